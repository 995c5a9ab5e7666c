// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/level_check.h"

#include "board/level_format.h"
#include "model/game_model.h"
#include "shell/quiet_host.h"

#include <algorithm>
#include <stdexcept>

namespace kv {

namespace {

using Kind = LevelFinding::Kind;

// Judges whether a level can be played and lists what is wrong or odd about it. CheckLevelText
// takes a file's bytes through size, level number and rows, then loads a board and passes it to
// CheckLevelBoard, which also works alone on a board already in memory. Findings come through
// Refuse, which makes the level unplayable, or Warn, which does not. Their order matters, because
// summary quotes the first refusal.
void Refuse(LevelCheck &out, Kind k, std::string text) {
    out.findings.push_back({k, true, std::move(text)});
}
void Warn(LevelCheck &out, Kind k, std::string text) {
    out.findings.push_back({k, false, std::move(text)});
}
// The fixed texts go in whole, each with its terminating zero: copied by a length the compiler
// knows, a text may be kept without it, and a packaging check then reads its last word run on
// into the next text ("onThe").
[[gnu::noinline]] void Refuse(LevelCheck &out, Kind k, const char *text) {
    // The explicit std::string picks the other overload; passing text as it is would call this
    // function again without end.
    Refuse(out, k, std::string(text));
}
[[gnu::noinline]] void Warn(LevelCheck &out, Kind k, const char *text) {
    Warn(out, k, std::string(text));
}

bool IsPlayerPiece(MapChar m) {
    return m == MapChar::PlayerGoldHouse || m == MapChar::PlayerWall ||
           m == MapChar::PlayerIndustry || m == MapChar::PlayerHouse;
}
bool IsComputerPiece(MapChar m) {
    return m == MapChar::ComputerGoldHouse || m == MapChar::ComputerWall ||
           m == MapChar::ComputerIndustry || m == MapChar::ComputerHouse;
}

std::string Place(int r, int c) {
    return "row " + std::to_string(r) + ", column " + std::to_string(c);
}

// The first piece of a side that stands on the other half, and how many more do.
void CheckHalf(LevelCheck &out, const Board &b, bool player) {
    int count = 0, firstR = 0, firstC = 0;
    char first = 0;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            const MapChar m = b.map(r, c);
            // The middle column belongs to the player: with 50 columns, 25 is the last of the
            // player's half and 26 the first of the computer's.
            const bool wrong =
                player ? IsPlayerPiece(m) && c > kCols / 2 : IsComputerPiece(m) && c <= kCols / 2;
            // count rises only for misplaced pieces, and the first one, row by row from the top,
            // is remembered. Player's walls at row 2, columns 30 and 31, and at row 5, column 28,
            // give one refusal naming row 2, column 30 "(and 2 more)".
            if (wrong && count++ == 0) {
                firstR = r;
                firstC = c;
                first = Char(m);
            }
        }
    if (count == 0)
        return;
    std::string text = std::string(player ? "The player's " : "The computer's ") + "'" + first +
                       "' at " + Place(firstR, firstC) + " lies on the " +
                       (player ? "computer's" : "player's") + " half";
    if (count > 1)
        text += " (and " + std::to_string(count - 1) + " more)";
    Refuse(out, player ? Kind::PlayerPieceOnComputersHalf : Kind::ComputerPieceOnPlayersHalf, text);
}

} // namespace

bool LevelCheck::playable() const {
    // An empty list counts as playable, and so does one holding only warnings.
    return std::none_of(findings.begin(), findings.end(),
                        [](const LevelFinding &f) { return f.refusal; });
}

bool LevelCheck::has(LevelFinding::Kind k) const {
    return std::any_of(findings.begin(), findings.end(),
                       [k](const LevelFinding &f) { return f.kind == k; });
}

std::string LevelCheck::summary() const {
    const auto refusals = std::count_if(findings.begin(), findings.end(),
                                        [](const LevelFinding &f) { return f.refusal; });
    if (refusals == 0)
        return "Playable";
    const auto first = std::find_if(findings.begin(), findings.end(),
                                    [](const LevelFinding &f) { return f.refusal; });
    std::string s = "Not playable: " + first->text;
    // Only refusals are counted, so three refusals and a warning read as the first refusal's text
    // and "(2 more)".
    if (refusals > 1)
        s += " (" + std::to_string(refusals - 1) + " more)";
    return s;
}

std::vector<std::string> SplitLevelLines(const std::string &bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char ch = bytes[i];
        if (ch == '\r' || ch == '\n') {
            // CR LF is one line end, so its second half is skipped here; a lone CR or a lone LF
            // also ends a line. "1\r\n\r\n2" gives "1", an empty line and "2".
            if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            lines.push_back(line);
            line.clear();
            open = false;
        } else {
            line += ch;
            open = true;
        }
    }
    // A last line without a line end is kept, while a line end at the very end of the file adds no
    // empty line: "1\n" and "1" both give one line.
    if (open)
        lines.push_back(line);
    return lines;
}

LevelCheck CheckLevelText(const std::string &bytes) {
    LevelCheck out;
    // Checked before anything is split, so an oversized file costs no further work and gets this
    // single finding.
    if (bytes.size() > kMaxLevelFileBytes) {
        Refuse(out, Kind::TooLarge, "The file is larger than 1 MiB");
        return out;
    }
    const std::vector<std::string> lines = SplitLevelLines(bytes);
    try {
        // The number itself is not used; only the exception matters. Its text finishes the
        // sentence begun in the refusal, and checking goes on afterwards, so faults in the map are
        // reported along with a bad number.
        ParseLevelNumber(lines.empty() ? std::string() : lines[0]);
    } catch (const std::exception &e) {
        Refuse(out, Kind::NotANumber, std::string("The file's ") + e.what());
    }
    try {
        CheckRows(lines);
    } catch (const std::exception &e) {
        Refuse(out, Kind::ShortRows, std::string("The file has ") + e.what());
        return out; // no board to look at
    }
    Board board;
    board.loadLevel(lines, false);
    LevelCheck map = CheckLevelBoard(board);
    // Added after the file's own findings, so a bad number comes before the map's faults in
    // summary.
    out.findings.insert(out.findings.end(), map.findings.begin(), map.findings.end());
    return out;
}

LevelCheck CheckLevelBoard(const Board &board) {
    LevelCheck out;
    // A model of its own, so drawing changes a copy and leaves the caller's board alone.
    // DrawAsInPlay also fills in m.counted, which the cannon and house checks below rely on, so it
    // must run before them.
    GameModel m;
    m.board = board;
    DrawAsInPlay(m);
    const Board &b = m.board;

    // goldR and goldC keep the first gold house found. The corner warning reads them only when
    // there is exactly one, since a second could still be hit elsewhere.
    int playerGold = 0, computerGold = 0, goldR = 0, goldC = 0;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            if (b.map(r, c) == MapChar::PlayerGoldHouse) {
                if (playerGold++ == 0) {
                    goldR = r;
                    goldC = c;
                }
            }
            if (b.map(r, c) == MapChar::ComputerGoldHouse)
                ++computerGold;
        }
    if (playerGold == 0)
        Refuse(out, Kind::NoPlayerGoldHouse, "The player has no gold house (P)");
    if (computerGold == 0)
        Refuse(out, Kind::NoComputerGoldHouse, "The computer has no gold house (G)");
    if (m.counted.playerCannons == 0)
        Refuse(out, Kind::NoPlayerCannon,
               "The player has no cannon: twelve walls (1) round 2 x 2 industry (2)");
    if (m.counted.playerHouses == 0)
        Refuse(out, Kind::NoPlayerHouse, "The player has no house (3)");
    if (m.counted.computerHouses == 0)
        Refuse(out, Kind::NoComputerHouse, "The computer has no house (C)");
    // Run once for each side, so each side adds at most one refusal however many pieces are
    // misplaced.
    CheckHalf(out, b, true);
    CheckHalf(out, b, false);

    // The computer's aim is "no shot" exactly when it falls on the top-left tile.
    if (playerGold == 1 && goldR == 1 && goldC == 1)
        Warn(out, Kind::GoldHouseNeverHit,
             "The player's gold house at row 1, column 1 can never be hit by the computer");
    if (m.counted.computerCannons == 0)
        Warn(out, Kind::NoComputerCannon,
             "The computer has no cannon: it fires only once it has built one");
    // The player builds on open ground beside a wall of its own (the building rule's
    // neighbours); the computer builds on open ground in columns 27 to 50.
    bool playerRoom = false, computerRoom = false;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            if (b.map(r, c) != MapChar::Ground)
                continue;
            // Without houses ClickBoard lets the player build beside other things too, but such a
            // level has already been refused above, so the wall rule is the one that counts here.
            if (c <= kCols / 2 && NeighboursOf(b, r, c).any(MapChar::PlayerWall))
                playerRoom = true;
            // With 50 columns this is column 27 onwards, so open ground in column 26 counts as
            // room for neither side.
            if (c >= kCols / 2 + 2)
                computerRoom = true;
        }
    if (!playerRoom)
        Warn(out, Kind::PlayerNoRoomToBuild,
             "The player has no open ground beside its walls to build on");
    if (!computerRoom)
        Warn(out, Kind::ComputerNoRoomToBuild,
             "The computer has no open ground in columns 27 to 50 to build on");
    return out;
}

} // namespace kv
