// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/control.h"

#include <algorithm>

namespace kv {

namespace {
// Keeps the tree of controls and the marks of what changed in it, and folds a control's look into
// one 64-bit number. Each digest override runs Control::digest first, then mixes in its own
// fields; the order of the mix calls affects the result. Change marks climb through Parent, while
// hitTest descends through the children.
inline void mix(uint64_t &h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
}
void mixString(uint64_t &h, const std::string &s) {
    uint64_t x = 1469598103934665603ULL;
    for (unsigned char ch : s)
        x = (x ^ ch) * 1099511628211ULL;
    mix(h, x);
}
} // namespace

void Control::markChanged() {
    changed_ = true;
    // The climb stops at the first marked ancestor, because those above it are then marked too.
    // Clearing a parent while a child keeps holdsChanged_ would break that and hide later changes.
    for (Control *p = Parent; p && !p->holdsChanged_; p = p->Parent)
        p->holdsChanged_ = true;
}

void Control::add(Control &child) {
    child.Parent = this;
    children_.push_back(&child);
    // Comes after Parent is set, so that the mark reaches the new ancestors.
    child.markChanged();
}

void Control::remove(Control &child) {
    std::erase(children_, &child);
    if (child.Parent == this)
        child.Parent = nullptr;
    Control *root = this;
    while (root->Parent)
        root = root->Parent;
    ++root->removals_;
}

void Control::bringToFront(Control &child) {
    auto it = std::find(children_.begin(), children_.end(), &child);
    if (it == children_.end())
        return;
    children_.erase(it);
    children_.push_back(&child);
    child.markChanged();
}

void Control::digest(uint64_t &h) const {
    // The inner casts keep a negative value in its own half: Left -1 and Top 2 pack to
    // 0xFFFFFFFF00000002.
    mix(h, static_cast<uint64_t>(static_cast<uint32_t>(Left.value())) << 32 |
               static_cast<uint32_t>(Top.value()));
    mix(h, static_cast<uint64_t>(static_cast<uint32_t>(Width.value())) << 32 |
               static_cast<uint32_t>(Height.value()));
    mix(h, Visible ? 1u : 0u);
}

void Panel::digest(uint64_t &h) const {
    Control::digest(h);
    mix(h, Color);
}

void Image::digest(uint64_t &h) const {
    Control::digest(h);
    // A picture's pixels do not change, so its address stands for them.
    mix(h, reinterpret_cast<uintptr_t>(Picture.get()));
    mix(h, (Transparent ? 1u : 0u) | (Stretch ? 2u : 0u));
}

void Label::digest(uint64_t &h) const {
    Control::digest(h);
    mixString(h, Caption);
    // FontPx fills the low 32 bits and the flags take bits 32 to 35: 11 pixels in bold gives
    // 0x10000000B.
    mix(h, static_cast<uint64_t>(FontPx.value()) | (Bold ? 1ULL << 32 : 0) |
               (Centered ? 1ULL << 33 : 0) | (TransparentBack ? 1ULL << 34 : 0) |
               (AutoSize ? 1ULL << 35 : 0));
    mix(h, (static_cast<uint64_t>(Color.value()) << 32) | BackColor.value());
}

void Gauge::digest(uint64_t &h) const {
    Control::digest(h);
    mix(h, static_cast<uint64_t>(static_cast<uint32_t>(progress_.value())) << 32 |
               static_cast<uint32_t>(MaxValue.value()));
    mix(h, (static_cast<uint64_t>(ForeColor.value()) << 32) | BackColor.value());
}

void Button::digest(uint64_t &h) const {
    Control::digest(h);
    mixString(h, Caption);
}

Control *hitTest(Control &root, int x, int y, int &lx, int &ly) {
    if (!root.Visible || !root.Enabled || !root.contains(x, y))
        return nullptr;
    const int cx = x - root.Left;
    const int cy = y - root.Top;
    const auto &kids = root.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (Control *hit = hitTest(**it, cx, cy, lx, ly))
            return hit;
    }
    // Set only for the control that is hit; a miss leaves both alone. With root at Left 10 and a
    // child at Left 5, x = 20 becomes 10, then 5.
    lx = cx;
    ly = cy;
    return &root;
}

void absolutePosition(const Control &c, int &x, int &y) {
    x = 0;
    y = 0;
    for (const Control *p = &c; p; p = p->Parent) {
        x += p->Left;
        y += p->Top;
    }
}

} // namespace kv
