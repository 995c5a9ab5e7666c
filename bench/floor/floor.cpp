// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the game's start-up, idle and memory figures stand beside: SDL and its font
// library started as the game starts them, a window with the game's flags over the display's
// usable area, one black frame put on its surface, then waiting for events until Escape or a
// close. After the first frame it opens a sound device as the game opens its own (22,050 Hz,
// mono, 512 samples a block) and plays a quiet tone on it for as long as it runs: the game keeps
// its one device open for the whole run too, paused while silent. It prints the same report
// lines as the game (KELVARN_STARTUP_REPORT).
#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
// A 440 Hz tone, quietly.
void tone(void *phase, Uint8 *stream, int bytes) {
    auto *at = static_cast<double *>(phase);
    auto *out = reinterpret_cast<int16_t *>(stream);
    for (int i = 0; i < bytes / 2; ++i) {
        out[i] = static_cast<int16_t>(1000 * std::sin(*at));
        *at = std::fmod(*at + 2 * 3.14159265358979 * 440 / 22050, 2 * 3.14159265358979);
    }
}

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
    double phase = 0;
    SDL_AudioDeviceID audio = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{};
        want.freq = 22050;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = tone;
        want.userdata = &phase;
        SDL_AudioSpec have{};
        audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audio)
            SDL_PauseAudioDevice(audio, 0);
    }
    for (SDL_Event e; SDL_WaitEvent(&e);) {
        if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE))
            break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED)
            SDL_UpdateWindowSurface(w);
    }
    if (audio)
        SDL_CloseAudioDevice(audio);
    SDL_DestroyWindow(w);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
