// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry: the command line and the settings, SDL, the game's window and its one
// form, the sound device, the loop.
#include "app/command_line.h"
#include "app/editor_view.h"
#include "app/main_form.h"
#include "app/replay.h"
#include "app/replay_recorder.h"
#include "app/replay_watch.h"
#include "app/session.h"
#include "app/settings.h"
#include "app/watch_again.h"
#include "audio/sdl/sdl_audio_device.h"
#include "platform/application.h"
#include "platform/scaling.h"
#include "platform/sdl/event_loop.h"
#include "platform/sdl/game_frame.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/png_pictures.h"
#include "platform/sdl/sdl_host.h"
#include "tools/autoplay/level_balance.h"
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
using PlatformHost = kv::BrowserHost;
#else
constexpr bool kInBrowser = false;
using PlatformHost = kv::SdlHost;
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
    if (options.verify)
        return kv::VerifyReplayFile(options.replay, std::cout, std::cerr);
    // `--replay FILE`: watched in the window; a file that is no replay is said at once.
    std::optional<kv::ReplayFile> watched;
    if (!options.replay.empty()) {
        try {
            watched = kv::ReadReplayFile(options.replay);
        } catch (const kv::FileError &e) {
            std::fprintf(stderr, "kelvarn: %s: %s\n", options.replay.c_str(), e.reason().c_str());
            return 2;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "kelvarn: %s: %s\n", options.replay.c_str(), e.what());
            return 2;
        }
    }

    // The settings never keep the game from starting: whatever is wrong with them is said in
    // one line, and the defaults stand in.
    std::filesystem::path settingsFile;
    kv::LoadedSettings loaded;
    try {
        settingsFile = kv::settingsFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
        if (!settingsFile.empty())
            loaded = kv::loadSettings(settingsFile);
    } catch (const std::exception &e) {
        loaded = {};
        loaded.problem = "settings not read: " + kv::printable(e.what()) + "; using the defaults";
    }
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
        PlatformHost realHost;
        // The timers' clock: the wall clock's, but while a replay is watched.
        kv::SteeredHost host(realHost);
        kv::Application app(host);
        kv::TMainForm form(app);
        form.FormCreate();
        // Every level played is kept as a replay beside the saved game.
        kv::ReplayRecorder recorder(form, "replays");
        form.TitleReplay = kv::NewestReplay("replays");
        // The session is around the game from the start, but for a replay played without it,
        // which has it once the player takes over.
        std::optional<kv::Session> session;
        const auto attachSession = [&] {
            if (session)
                return;
            session.emplace(form, settings, loaded.settings, settingsFile);
            app.OnDeactivate = [&session] { session->focusLost(); };
            recorder.attach(*session);
        };
        if (!watched || watched->session)
            attachSession();
        else
            form.DGCAudio1.setMuted(settings.mute);
        // Replays watched in the window, and the line under the level-end panel that watches
        // the level just played.
        kv::ReplayWatch watch(form, host);
        watch.recorder = &recorder;
        watch.session = session ? &*session : nullptr;
        watch.OnClockTaken = [&host] { host.steer(); };
        watch.OnClockGiven = [&host] { host.release(); };
        kv::WatchAgain watchAgain(form, recorder, [&watch] { return watch.watching(); });
        watch.OnTakeOver = [&] {
            if (!session) {
                attachSession();
                watchAgain.attach();
                watch.session = &*session;
            }
        };
        form.WatchReplay = [&watch, &app](const std::string &file) {
            try {
                watch.watch(kv::ReadReplayFile(file));
                return true;
            } catch (const kv::FileError &e) {
                app.showMessage("This replay cannot be watched: " + e.reason());
            } catch (const std::exception &e) {
                app.showMessage(std::string("This replay cannot be watched: ") + e.what());
            }
            return false;
        };
        form.UpdateControls(); // the title offers the newest recording
        form.Editor->setBalancePlayer(kv::autoplay::PersonWins);
        if (options.edit)
            form.OpenEditor(options.editFile);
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
        kv::GameWindow window(settings.display, std::move(drawnAhead), settings.window);
        realHost.setWindow(window.handle());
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
            if (session)
                session->displayModeChanged(m);
        };
        loop.OnWake = [&watch, &realHost] { watch.wake(realHost.nowMs()); };
        loop.AdjustWait = [&watch](int timeout) { return watch.waitMs(timeout); };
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
        if (watched) {
            // Once the game is activated (its sounds read), as the program starts one.
            auto ready = loop.OnReady;
            loop.OnReady = [ready, &watch, &watched, &app] {
                if (ready)
                    ready();
                try {
                    watch.watch(*watched);
                } catch (const std::exception &e) {
                    app.showMessage(std::string("This replay cannot be watched: ") + e.what());
                }
            };
        }
#ifdef __EMSCRIPTEN__
        kv::runInBrowser(loop); // does not return: the browser steps the loop from here on
#endif
        loop.run();
        // The recording ends where the game did, while the clock still runs: the window's end
        // takes SDL's clock with it.
        recorder.close();
        // The window as the player left it opens so the next time.
        if (session)
            session->windowPlaced(window.windowedPlace());
        app.OnDeactivate = nullptr;
        form.WatchReplay = nullptr;
    } catch (const kv::NoDisplayError &e) {
        // Nothing to show a box on: one line, and out.
        std::fprintf(stderr, "kelvarn: %s\n", kv::printable(e.what(), 400).c_str());
        return 1;
    } catch (const std::exception &e) {
        // SDL or the window failed to start: there is no game window to show the failure in.
        kv::reportStartupFailure(e.what());
        return 1;
    }
    return 0;
}
