// SPDX-License-Identifier: GPL-3.0-or-later
// The sound start-up at each activation of the window, and what the game does without sounds.
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace kv;

namespace {

void mix(TMainForm &f, int frames) {
    std::vector<int16_t> buf(static_cast<size_t>(frames));
    f.DGCAudio1.mix(buf.data(), frames);
}

TEST(SoundStartUp, ActivationLoadsTheLibraryAndLoopsTheTuneFromItsBeginning) {
    test::Game g;
    TMainForm &f = g.form;
    EXPECT_TRUE(g.host.messages.empty());
    EXPECT_EQ(f.DGCSoundLib1.Count(), 17);
    ASSERT_EQ(f.DGCAudio1.voiceCount(), 17);
    EXPECT_EQ(f.DGCAudio1.state(0), VoiceState::Looping);
    EXPECT_EQ(f.DGCAudio1.position(0), 0u);
    for (int k = 1; k < 17; ++k)
        EXPECT_EQ(f.DGCAudio1.state(k), VoiceState::Stopped) << k;

    // Later activations (after a game message box) cut everything off and start over.
    mix(f, 50);
    f.RestartSound(9);
    f.StopSound(0);
    g.app.activate();
    EXPECT_EQ(f.DGCAudio1.state(9), VoiceState::Stopped);
    EXPECT_EQ(f.DGCAudio1.state(0), VoiceState::Looping);
    EXPECT_EQ(f.DGCAudio1.position(0), 0u);
    EXPECT_TRUE(g.host.messages.empty());
}

TEST(SoundStartUp, WithoutTheFileOneBoxTellsItAndTheGamePlaysOnInSilence) {
    test::Game g(false);
    TMainForm &f = g.form;
    ASSERT_EQ(g.host.messages, std::vector<std::string>{"Cannot open file sndfx.sdl"});
    EXPECT_TRUE(g.app.messageOpen());
    EXPECT_FALSE(f.DGCAudio1.hasLibrary());
    g.pressOk();
    EXPECT_FALSE(g.app.messageOpen());

    // New Game, a tool, a wall built beside a wall, the help opened and closed: every sound
    // they ask for is left out, and each does all it does with sound.
    g.dir.write("b1.qwe", test::levelText("1", {std::string(1, '1') + std::string(49, 'X')}));
    g.clickOn(f.buttnew);
    EXPECT_EQ(f.Labellevel.Caption, "Level 1");
    EXPECT_TRUE(f.musyta.Enabled);
    g.clickOn(f.buttwall);
    EXPECT_EQ(f.Model.tool, Tool::Wall);
    g.moveOver(f.musyta, 15 + 7, 6);
    g.clickOn(f.musyta, 15 + 7, 6);
    EXPECT_EQ(f.MemoBana.get(1).substr(0, 2), "11");
    g.clickOn(f.Imagefrage);
    EXPECT_TRUE(f.Imagehelp.Visible);
    g.clickOn(f.Imagehelp);
    EXPECT_FALSE(f.Imagehelp.Visible);
    EXPECT_EQ(g.host.messages.size(), 1u);
    EXPECT_EQ(f.DGCAudio1.voiceCount(), 0);

    // The next activation tries again, and with the file there the sounds are heard.
    g.dir.write("sndfx.sdl", test::soundLibraryBytes());
    g.app.activate();
    EXPECT_EQ(g.host.messages.size(), 1u);
    EXPECT_EQ(f.DGCAudio1.state(0), VoiceState::Looping);
    g.clickOn(f.Imagefrage);
    EXPECT_TRUE(f.Imagehelp.Visible);
    EXPECT_EQ(f.DGCAudio1.state(1), VoiceState::Once);
}

TEST(SoundStartUp, AFailedLaterStartUpKeepsTheVoicesOfTheLastGoodOne) {
    test::Game g;
    TMainForm &f = g.form;
    mix(f, 60);
    f.RestartSound(5);

    struct Case {
        const char *what;
        bool fileThere;
        const char *error;
        int libraryCount;
    } cases[] = {
        {"a file that is no library", true, "Not a valid Sound Library File", 0},
        {"no file", false, "Cannot open file sndfx.sdl", 0},
    };
    for (const Case &c : cases) {
        if (c.fileThere)
            g.dir.write("sndfx.sdl", "RIFF....WAVEfmt ");
        else
            std::filesystem::remove(g.dir.path() / "sndfx.sdl");
        const size_t before = g.host.messages.size();
        g.app.activate();
        ASSERT_EQ(g.host.messages.size(), before + 1) << c.what;
        EXPECT_EQ(g.host.messages.back(), c.error) << c.what;
        EXPECT_EQ(f.DGCSoundLib1.Count(), c.libraryCount) << c.what;
        // Neither attached nor looped again: the voices go on as they were.
        EXPECT_EQ(f.DGCAudio1.voiceCount(), 17) << c.what;
        EXPECT_EQ(f.DGCAudio1.state(0), VoiceState::Looping) << c.what;
        EXPECT_EQ(f.DGCAudio1.position(0), 60u) << c.what;
        EXPECT_EQ(f.DGCAudio1.state(5), VoiceState::Once) << c.what;
    }
    // And the sounds still play, although the library now holds none.
    while (g.app.messageOpen())
        g.pressOk();
    mix(f, 30);
    EXPECT_EQ(f.DGCAudio1.position(0), 90u);
    g.clickOn(f.Imagefrage);
    EXPECT_TRUE(f.Imagehelp.Visible);
    EXPECT_EQ(f.DGCAudio1.state(1), VoiceState::Once);
}

// The program reads the library ahead while its window opens. Whatever that reading found,
// the activation still says what it finds then, and a later one tries again.
TEST(SoundStartUp, ReadingAheadChangesNothingTheActivationShows) {
    test::TempDir dir;
    dir.write("sndfx.sdl", test::soundLibraryBytes());
    HeadlessHost host;
    Application app{host};
    TMainForm f{app};
    f.FormCreate();
    f.DGCSoundLib1.readAhead("sndfx.sdl");
    f.DGCSoundLib1.awaitReadAhead();
    std::filesystem::remove(dir.path() / "sndfx.sdl");
    app.resize(1024, 768);
    app.activate();
    EXPECT_EQ(host.messages, std::vector<std::string>{"Cannot open file sndfx.sdl"});
    EXPECT_FALSE(f.DGCAudio1.hasLibrary());
    EXPECT_EQ(f.DGCSoundLib1.Count(), 0);

    dir.write("sndfx.sdl", test::soundLibraryBytes(18));
    app.activate();
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(f.DGCAudio1.voiceCount(), 18);
    EXPECT_EQ(f.DGCAudio1.state(0), VoiceState::Looping);
}

TEST(SoundStartUp, AMissingFileAfterAGoodLoadLeavesTheLibraryAsItWas) {
    test::Game g;
    std::filesystem::remove(g.dir.path() / "sndfx.sdl");
    g.app.activate();
    EXPECT_EQ(g.host.messages, std::vector<std::string>{"Cannot open file sndfx.sdl"});
    EXPECT_EQ(g.form.DGCSoundLib1.Count(), 17);
}

TEST(SoundStartUp, TheHelpButtonPlaysTheClickWithoutRewindingIt) {
    test::Game g;
    TMainForm &f = g.form;
    g.clickOn(f.Imagefrage);
    EXPECT_EQ(f.DGCAudio1.state(1), VoiceState::Once);
    mix(f, 30);
    g.clickOn(f.Imagehelp, 100, 100); // closing it while the click still sounds
    EXPECT_FALSE(f.Imagehelp.Visible);
    EXPECT_EQ(f.DGCAudio1.position(1), 30u);
}

} // namespace
