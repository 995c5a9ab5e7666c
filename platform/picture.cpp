#include "platform/picture.h"

namespace kv {

PictureRef makeSolidPicture(int w, int h, uint32_t colour, std::string name) {
    auto p = std::make_shared<Picture>();
    p->width = w;
    p->height = h;
    p->pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), colour);
    p->name = std::move(name);
    return p;
}

} // namespace kv
