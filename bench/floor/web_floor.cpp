// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the browser's figures: the smallest SDL2 page, built with the same libraries and
// options as the game's and loaded by the same page. SDL's video and its font library started,
// a window over the page, one black frame put on its surface, then a loop stepped once a frame
// by the browser that takes the events. It marks the page's timeline as the game does.
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>

namespace {
SDL_Window *window = nullptr;

void step() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
}
} // namespace

int main(int, char **) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0)
        return 1;
    window = SDL_CreateWindow("Kelvarn floor", 0, 0, 800, 600, SDL_WINDOW_RESIZABLE);
    SDL_Surface *s = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!s)
        return 1;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
    EM_ASM({
        performance.mark('kelvarn-first-frame');
        performance.mark('kelvarn-ready');
    });
    emscripten_set_main_loop(step, 0, 1);
}
