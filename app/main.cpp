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
#include <exception>

int main() {
    const auto started = std::chrono::steady_clock::now();
    try {
        kv::SdlSession sdl;
        kv::SdlHost host;
        kv::Application app(host);
        kv::TMainForm form(app);
        form.FormCreate();
        kv::GameWindow window;
        host.setWindow(window.handle());
        window.resizeGame(app);
        kv::SdlAudioDevice audio(form.DGCAudio1);
        kv::EventLoop loop(app, window);
        if (std::getenv("KELVARN_STARTUP_REPORT")) {
            loop.OnFirstFrame = [started] {
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - started);
                std::fprintf(stderr, "startup-to-first-frame-ms %lld\n", static_cast<long long>(ms.count()));
            };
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
