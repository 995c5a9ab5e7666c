// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the game's start-up, idle and memory figures stand beside: SDL and its font
// library started as the game starts them, a window with the game's flags over the display's
// usable area, one black frame put on its surface, then waiting for events until Escape or a
// close. It prints the same report lines as the game (KELVARN_STARTUP_REPORT).
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
long long realtimeUs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
} // namespace

int main(int, char **) {
    SDL_SetHint(SDL_HINT_APP_NAME, "Kelvarn floor");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Rect area{0, 0, 800, 600};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0)
        SDL_GetDisplayBounds(0, &area);
    SDL_Window *w = SDL_CreateWindow("Kelvarn floor", area.x, area.y, area.w, area.h,
                                     SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (!w)
        return 1;
    SDL_ShowWindow(w);
    SDL_Surface *s = SDL_GetWindowSurface(w);
    if (!s)
        return 1;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    SDL_UpdateWindowSurface(w);
    if (std::getenv("KELVARN_STARTUP_REPORT")) {
        const long long t = realtimeUs();
        std::fprintf(
            stderr,
            "startup-to-first-frame-ms 0\nfirst-frame-realtime-us %lld\nready-realtime-us %lld\n",
            t, realtimeUs());
    }
    for (SDL_Event e; SDL_WaitEvent(&e);) {
        if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE))
            break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED)
            SDL_UpdateWindowSurface(w);
    }
    SDL_DestroyWindow(w);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
