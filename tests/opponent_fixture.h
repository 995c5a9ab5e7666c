// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A running level for the computer's turn: a map to start from, direct access to map
// characters and marks, scripted draws and the sounds that played.
#include "tests/test_support.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace kv::test {

// The player's cannon (anchor (15, 15)), two houses, the gold house; the computer's cannon
// (anchor (27, 45)) and gold house. Nothing else.
inline LevelMap BaseMap() {
    LevelMap m;
    m.cannon(15, 15).put(25, 5, "3").put(25, 7, "3").put(28, 3, "P");
    m.cannon(27, 45, 'A', 'B').put(28, 40, "G");
    return m;
}

inline constexpr int kPlayerAnchor = 50 * 14 + 15;

class OpponentBoard {
  public:
    explicit OpponentBoard(bool withSounds = true) : g(withSounds) {}
    OpponentBoard(const OpponentBoard &) = delete;
    OpponentBoard &operator=(const OpponentBoard &) = delete;
    ~OpponentBoard() { f.Model.rng.requests = nullptr; }

    Game g;
    TMainForm &f = g.form;
    std::vector<int> req;

    // Starts the map as level 1 and refreshes once more, so that finished cannons are counted,
    // as they are from the first tick of a level on. Sounds are then silenced and draws recorded.
    void start(const LevelMap &m, const std::string &line0 = "1", int refreshes = 1,
               const std::vector<std::string> &extraLines = {}) {
        std::string text = levelText(line0, m.rows);
        for (const std::string &l : extraLines)
            text += l + "\r\n";
        g.dir.write("b1.qwe", text);
        f.StartLevel(1);
        for (int i = 0; i < refreshes; ++i)
            f.RefreshBoard();
        silence();
        req.clear();
        f.Model.rng.requests = &req;
    }

    char map(int r, int c) const { return Char(f.Model.board.map(r, c)); }
    TBoardCell &cell(int r, int c) { return f.Model.board.at(r, c); }
    char code(int r, int c) { return static_cast<char>(cell(r, c).Code); }
    char shown(int r, int c) { return static_cast<char>(cell(r, c).Shown); }
    // Puts a map character and the code that the refresh would have given it.
    void setCell(int r, int c, char m, char code) {
        cell(r, c).Map = static_cast<MapChar>(m);
        cell(r, c).Code = static_cast<CodeMark>(code);
    }
    void crater(int r, int c) { setCell(r, c, 'X', 'H'); }

    void script(std::initializer_list<int> v) {
        f.Model.rng.script.insert(f.Model.rng.script.end(), v);
    }
    void scriptRepeat(int v, int count) {
        f.Model.rng.script.insert(f.Model.rng.script.end(), static_cast<size_t>(count), v);
    }
    // A draw sequence of `count` zeros with a 1 at the `acceptAt`-th (1-based), as the
    // cannon scan makes when it takes the cell numbered acceptAt.
    void scriptCannonScan(int acceptAt) {
        scriptRepeat(0, acceptAt - 1);
        script({1});
    }

    void silence() {
        for (int k = 0; k < 17; ++k)
            f.DGCAudio1.StopSound(k);
    }
    std::set<int> sounds() const {
        std::set<int> s;
        for (int k = 0; k < f.DGCAudio1.voiceCount(); ++k)
            if (f.DGCAudio1.state(k) != VoiceState::Stopped)
                s.insert(k);
        return s;
    }
    // The requests from index `from` on, `count` of them.
    std::vector<int> requests(size_t from, size_t count) const {
        if (from >= req.size())
            return {};
        return {req.begin() + static_cast<long>(from),
                req.begin() + static_cast<long>(std::min(req.size(), from + count))};
    }
    bool gameOver() const { return f.panelq.Visible && f.Labelq.Caption == "Game Over"; }
};

} // namespace kv::test
