// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/board_marks.h"

#include "platform/assets.h"

namespace kv {

namespace {

// Puts two kinds of picture over the board: short-lived crosses on chosen cells, and hatching on
// cannon or industry tiles outside a whole cannon. Both use fixed pools of images that Place adds
// to the panel hidden, after which showing a mark only moves an image and makes it visible.
// Crosses age on a shared timer that runs while one is up. Hatching has no clock: it changes only
// when Update reads the board again, so Update must follow a refresh to match it.
constexpr int kTickMs = 100;

// The range test relies on the eight cannon quarters having consecutive TileLook values, starting
// at PlayerCannon.
bool IsCannonOrIndustry(TileLook t) {
    const int v = static_cast<int>(t);
    const int cannons = static_cast<int>(TileLook::PlayerCannon);
    return t == TileLook::PlayerIndustry || t == TileLook::ComputerIndustry ||
           (v >= cannons && v < cannons + 8);
}

// Marks the four cells of every cannon the count would find, as the refresh's count reads one.
void MarkFiring(const Board &b, ShownMark anchor, MapChar industry, std::vector<bool> &firing) {
    for (int n = 1; n <= kCells; ++n) {
        // Without the edge test the block would wrap or run off the board: from cell 50, n + 1 is
        // cell 51 in the next row, and from 1451, n + kCols is 1501.
        if (b.cell(n).Shown != anchor || ColumnOf(n) == kCols || RowOf(n) == kRows)
            continue;
        const int others[3] = {n + 1, n + kCols, n + kCols + 1};
        bool whole = true;
        for (int o : others)
            whole = whole && b.cell(o).Code == CodeOf(industry);
        if (!whole)
            continue;
        firing[static_cast<size_t>(n)] = true;
        for (int o : others)
            firing[static_cast<size_t>(o)] = true;
    }
}

void PlaceOver(Image &v, int n) {
    v.setBounds(TileLeft(ColumnOf(n)), TileTop(RowOf(n)), 15, 15);
}

} // namespace

std::vector<int> CellsNotFiring(const Board &board) {
    // Cells count from 1, so entry 0 stays unused.
    std::vector<bool> firing(kCells + 1, false);
    MarkFiring(board, ShownMark::PlayerAnchor, MapChar::PlayerIndustry, firing);
    MarkFiring(board, ShownMark::ComputerAnchor, MapChar::ComputerIndustry, firing);
    std::vector<int> out;
    for (int n = 1; n <= kCells; ++n)
        if (IsCannonOrIndustry(board.cell(n).Tile) && !firing[static_cast<size_t>(n)])
            out.push_back(n);
    return out;
}

// The handler keeps this object's address, so the object must stay where it was built.
RefusalMarks::RefusalMarks(TimerSet &timers) : TimerRefused(timers, "TimerRefused", kTickMs) {
    TimerRefused.OnTimer = [this] { Step(); };
}

void RefusalMarks::Place(Panel &board) {
    const PictureRef cross = AssetPicture("refused");
    for (Image &v : Views) {
        v.Name = "refused";
        v.Picture = cross;
        v.Transparent = true;
        v.Visible = false;
        v.Enabled = false; // the mouse routing passes it by: clicks reach the board
        board.add(v);
    }
}

void RefusalMarks::Show(int row, int col) {
    const int n = CellNumber(row, col);
    // Views.size() stands for "no slot yet", and each search runs only while that holds.
    size_t slot = Views.size();
    for (size_t k = 0; k < Views.size() && slot == Views.size(); ++k)
        if (Views[k].Visible && Views[k].Left == TileLeft(col) && Views[k].Top == TileTop(row))
            slot = k;
    for (size_t k = 0; k < Views.size() && slot == Views.size(); ++k)
        if (!Views[k].Visible)
            slot = k;
    if (slot == Views.size()) { // all busy: the oldest gives way
        slot = 0;
        // On equal ages the lowest slot gives way, since only a strictly greater age replaces it.
        for (size_t k = 1; k < Views.size(); ++k)
            if (shownFor_[k] > shownFor_[slot])
                slot = k;
    }
    PlaceOver(Views[slot], n);
    Views[slot].Visible = true;
    shownFor_[slot] = 0;
    TimerRefused.setEnabled(true);
}

void RefusalMarks::Step() {
    for (size_t k = 0; k < Views.size(); ++k) {
        if (!Views[k].Visible)
            continue;
        // With 100 ms ticks a cross goes at its fourth, when its age reaches 400.
        shownFor_[k] += kTickMs;
        if (shownFor_[k] >= kShowMs)
            Views[k].Visible = false;
    }
    if (Showing() == 0)
        TimerRefused.setEnabled(false);
}

void RefusalMarks::Stop() {
    for (Image &v : Views)
        v.Visible = false;
    TimerRefused.setEnabled(false);
}

int RefusalMarks::Showing() const {
    int n = 0;
    for (const Image &v : Views)
        n += v.Visible ? 1 : 0;
    return n;
}

CannonReads::CannonReads() = default;

void CannonReads::Place(Panel &board) {
    const PictureRef hatch = AssetPicture("notfiring");
    for (Image &v : Views) {
        v.Name = "notfiring";
        v.Picture = hatch;
        v.Transparent = true;
        v.Visible = false;
        v.Enabled = false;
        board.add(v);
    }
}

// Cells come in ascending order, so beyond 160 the highest-numbered ones get no hatching.
void CannonReads::Update(const Board &board) {
    const std::vector<int> cells = CellsNotFiring(board);
    for (size_t k = 0; k < Views.size(); ++k) {
        const bool shown = k < cells.size();
        if (shown)
            PlaceOver(Views[k], cells[k]);
        Views[k].Visible = shown;
    }
}

int CannonReads::Showing() const {
    int n = 0;
    for (const Image &v : Views)
        n += v.Visible ? 1 : 0;
    return n;
}

} // namespace kv
