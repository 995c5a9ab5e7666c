// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A TMainForm on the headless host, in a temporary folder of its own.
#include "app/main_form.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kv::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path &path() const { return path_; }
    void write(const std::string &name, const std::string &data) const;
    std::string read(const std::string &name) const;
    bool exists(const std::string &name) const { return std::filesystem::exists(path_ / name); }

  private:
    std::filesystem::path path_;
    std::filesystem::path old_;
};

// A game in a fresh temporary folder (its current folder while it lives), created and
// activated as the real program does, with a seeded random generator.
struct Game {
    explicit Game(bool withSounds = true, uint64_t seed = 1);
    TempDir dir;
    HeadlessHost host;
    Application app{host};
    TMainForm form{app};

    void advance(int64_t ms) { advanceClock(app, host, ms); }
    // A click on a control through the real mouse routing, at the control's centre or at
    // (x, y) within it.
    void clickOn(const Control &c);
    void clickOn(const Control &c, int x, int y);
    void moveOver(const Control &c, int x, int y);
    // Closes the open message box with a click on its OK button, as the player does.
    void pressOk() { clickOn(app.messageBox().OK); }
};

// A game started as the program starts it, in the current folder (a TempDir the test made),
// with its random source seeded so that it plays the same game every run.
struct StartedGame {
    HeadlessHost host;
    Application app{host};
    TMainForm form{app};
    StartedGame() {
        form.FormCreate();
        form.Model.rng.seed(1); // the same game every run, whatever the clock said
        app.resize(1024, 768);
        app.activate();
    }
};

// A sound library file with `count` short sounds.
std::string soundLibraryBytes(int count = 17);

// The bytes of the shipped level file b<n>.qwe in the source tree; empty when it is missing.
std::string shippedLevel(int n);

// The 31 lines of a level: line 0, then 30 rows; rows not given are all 'X'.
std::string levelText(const std::string &line0, const std::vector<std::string> &rows);

// The 30 rows of a fixture level, all open ground until a test draws the few cells it is about.
// Rows and columns count from 1.
struct LevelMap {
    std::vector<std::string> rows =
        std::vector<std::string>(kRows, std::string(kCols, Char(MapChar::Ground)));

    // Writes `s` with its first character at (row, col).
    LevelMap &put(int row, int col, const std::string &s) {
        rows[static_cast<size_t>(row - 1)].replace(static_cast<size_t>(col - 1), s.size(), s);
        return *this;
    }
    // Writes `lines` one below the other, the first at (row, col).
    LevelMap &put(int row, int col, const std::vector<std::string> &lines) {
        for (size_t i = 0; i < lines.size(); ++i)
            put(row + static_cast<int>(i), col, lines[i]);
        return *this;
    }
    // A 2 x 2 block of `industry` with its top-left (the anchor) at (row, col), inside a full ring
    // of `wall`.
    LevelMap &cannon(int row, int col, char wall = Char(MapChar::PlayerWall),
                     char industry = Char(MapChar::PlayerIndustry)) {
        const std::string w(4, wall);
        const std::string mid = std::string(1, wall) + industry + industry + wall;
        return put(row - 1, col - 1, std::vector<std::string>{w, mid, mid, w});
    }
    char &at(int row, int col) {
        return rows[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)];
    }
    std::string text(const std::string &line0) const { return levelText(line0, rows); }
};

// A level the player can play: a finished cannon (anchor (6, 4)), a house, the gold house; the
// computer's walls, house and gold house.
inline LevelMap PlayableMap() {
    LevelMap m;
    m.cannon(6, 4).put(10, 4, "3").put(15, 5, "P");
    m.put(14, 44, "AAA").put(15, 45, "G").put(16, 45, "C");
    return m;
}

} // namespace kv::test
