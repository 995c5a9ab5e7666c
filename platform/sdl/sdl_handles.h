// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One owner per SDL resource, and the one way of turning an SDL failure into an exception.
// Only files of the backend include this header.
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace kv::sdl {

struct Deleter {
    void operator()(SDL_Window *p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer *p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture *p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface *p) const { SDL_FreeSurface(p); }
    void operator()(SDL_Cursor *p) const { SDL_FreeCursor(p); }
    void operator()(TTF_Font *p) const { TTF_CloseFont(p); }
};

using WindowPtr = std::unique_ptr<SDL_Window, Deleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, Deleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, Deleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, Deleter>;
using CursorPtr = std::unique_ptr<SDL_Cursor, Deleter>;
using FontPtr = std::unique_ptr<TTF_Font, Deleter>;

// Throws std::runtime_error "<what>: <SDL_GetError()>".
[[noreturn]] inline void fail(const std::string &what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// Takes ownership of what an SDL constructor returned, failing when it returned null.
template <class T> std::unique_ptr<T, Deleter> own(T *p, const char *what) {
    if (!p)
        fail(what);
    return std::unique_ptr<T, Deleter>(p);
}

} // namespace kv::sdl
