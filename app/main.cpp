// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry: the command line and the settings, SDL, the game's window and its one
// form, the sound device, the loop.
#include "app/command_line.h"
#include "app/main_form.h"
#include "app/session.h"
#include "app/settings.h"
#include "audio/sdl/sdl_audio_device.h"
#include "platform/application.h"
#include "platform/scaling.h"
#include "platform/sdl/event_loop.h"
#include "platform/sdl/game_frame.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/png_pictures.h"
#include "platform/sdl/sdl_host.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>

namespace {
#ifdef __EMSCRIPTEN__
// In a web page: no thread, and the loop driven by the browser's frames.
constexpr bool kInBrowser = true;
using GameHost = kv::BrowserHost;
#else
constexpr bool kInBrowser = false;
using GameHost = kv::SdlHost;
#endif
} // namespace

int main(int argc, char **argv) {
#ifdef __EMSCRIPTEN__
    kv::openBrowserGameFolder();
#endif
    const auto started = std::chrono::steady_clock::now();
    // A page has no command line (and leaves the parser out of its download).
    const kv::CommandLine options =
        kInBrowser ? kv::CommandLine{} : kv::parseCommandLine(argc, argv, std::cout, std::cerr);
    if (options.exitCode)
        return *options.exitCode;
    // The launcher asks first whether the options are good, before it makes the player's game
    // folder: nothing is made on disk for a command line that is wrong.
    if (std::getenv("KELVARN_CHECK_OPTIONS"))
        return 0;

    // The settings never keep the game from starting: whatever is wrong with them is said in
    // one line, and the defaults stand in.
    const std::filesystem::path settingsFile =
        kv::settingsFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    kv::LoadedSettings loaded;
    if (!settingsFile.empty())
        loaded = kv::loadSettings(settingsFile);
    if (!loaded.problem.empty())
        std::fprintf(stderr, "kelvarn: %s\n", loaded.problem.c_str());
    kv::Settings settings = options.applyTo(loaded.settings);
    // A page may go full screen only when the player asks (F11, which the page handles): it
    // starts in the page.
    if (kInBrowser)
        settings.display.fullscreen = false;

    try {
        kv::usePngPictures();
        kv::FontLibrary fonts;
        GameHost host;
        kv::Application app(host);
        kv::TMainForm form(app);
        form.FormCreate();
        kv::Session session(form, settings, loaded.settings, settingsFile);
        app.OnDeactivate = [&session] { session.focusLost(); };
        app.resize(kv::kGameWidth, kv::kGameHeight); // the game's size, whatever the window's
        // The title screen is drawn while SDL's video starts, so the window shows it whole as
        // soon as it opens. Nothing else touches the form until then.
        std::unique_ptr<kv::GameFrame> drawnAhead;
        const auto drawAhead = [&drawnAhead, &app] {
            drawnAhead = std::make_unique<kv::GameFrame>();
            drawnAhead->draw(app.form());
        };
        kv::SdlVideo video(kInBrowser ? std::function<void()>{} : drawAhead);
        if (kInBrowser)
            drawAhead();
        // The window's first activation loads the sound library; reading it meanwhile, while
        // the window opens and draws its first frame, lets the game take input at once then.
        // Begun only now: beside SDL's start and the drawing above, it slowed both.
        if (!kInBrowser)
            form.DGCSoundLib1.readAhead("sndfx.sdl");
        kv::GameWindow window(settings.display, std::move(drawnAhead));
        host.setWindow(window.handle());
        // In a page the sound device waits until the first frame is drawn: opening the
        // browser's audio took from 3 to 44 ms, and no sound may play before a click anyway.
        std::optional<kv::SdlAudioDevice> audio;
        if (!kInBrowser)
            audio.emplace(form.DGCAudio1);
        kv::EventLoop loop(app, window);
        loop.AfterEvents = [&audio] {
            if (audio)
                audio->settle();
        };
        if (kInBrowser)
            loop.OnFirstFrame = [&audio, &form] { audio.emplace(form.DGCAudio1); };
        // The player's switch between window and full screen is remembered.
        loop.OnDisplayModeChanged = [&session](const kv::DisplayMode &m) {
            session.displayModeChanged(m);
        };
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
                std::fprintf(stderr,
                             "startup-to-first-frame-ms %lld\nfirst-frame-realtime-us %lld\n",
                             static_cast<long long>(ms.count()), realtimeUs());
            };
            loop.OnReady = [realtimeUs] {
                std::fprintf(stderr, "ready-realtime-us %lld\n", realtimeUs());
            };
        }
#ifdef __EMSCRIPTEN__
        kv::runInBrowser(loop); // does not return: the browser steps the loop from here on
#endif
        loop.run();
        app.OnDeactivate = nullptr;
    } catch (const kv::NoDisplayError &e) {
        // Nothing to show a box on: one line, and out.
        std::fprintf(stderr, "kelvarn: %s\n", e.what());
        return 1;
    } catch (const std::exception &e) {
        // SDL or the window failed to start: there is no game window to show the failure in.
        kv::reportStartupFailure(e.what());
        return 1;
    }
    return 0;
}
