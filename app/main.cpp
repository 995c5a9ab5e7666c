// The program entry: SDL, the game's window and its one form, the sound device, the loop.
#include "app/main_form.h"
#include "audio/sdl/sdl_audio_device.h"
#include "platform/application.h"
#include "platform/sdl/event_loop.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/sdl_host.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>

int main() {
    const auto started = std::chrono::steady_clock::now();
    try {
        kv::SdlSession sdl;
        kv::SdlHost host;
        kv::Application app(host);
        kv::TMainForm form(app);
        form.FormCreate();
        const kv::DisplayMode mode; // full screen, fit
        kv::GameWindow window(mode);
        host.setWindow(window.handle());
        window.resizeGame(app);
        kv::SdlAudioDevice audio(form.DGCAudio1);
        kv::EventLoop loop(app, window);
        if (std::getenv("KELVARN_STARTUP_REPORT")) {
            // Wall-clock stamps, for a measurement from before exec (the loader and the
            // libraries start before main) and of the time to the first input handled.
            const auto realtimeUs = [] {
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
            };
            loop.OnFirstFrame = [started, realtimeUs] {
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - started);
                std::fprintf(stderr, "startup-to-first-frame-ms %lld\nfirst-frame-realtime-us %lld\n",
                             static_cast<long long>(ms.count()), realtimeUs());
            };
            loop.OnReady = [realtimeUs] { std::fprintf(stderr, "ready-realtime-us %lld\n", realtimeUs()); };
        }
        loop.run();
    } catch (const kv::NoDisplayError& e) {
        // Nothing to show a box on: one line, and out.
        std::fprintf(stderr, "%s: %s\n", kv::kAppTitle, e.what());
        return 1;
    } catch (const std::exception& e) {
        // SDL or the window failed to start: there is no game window to show the failure in.
        kv::reportStartupFailure(e.what());
        return 1;
    }
    return 0;
}
