// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level being edited, without a window: its map and number, the drawing tools, undo and
// redo, its text in the level files' format, and the files of the player's own levels. The
// editor's window (app/editor*.cpp) only shows it and passes the clicks on.
#include "model/board.h"
#include "shell/level_check.h"

#include <optional>
#include <string>
#include <vector>

namespace kv {

// The folder of the player's own levels, beside the saved game.
inline constexpr const char *kOwnLevelsFolder = "levels";

enum class EditTool {
    Brush,          // one cell
    Line,           // from the first click to the second
    Rectangle,      // the outline from the first click's corner to the second's
    PlayerCannon,   // a ring of the player's walls round 2 x 2 of its industry
    ComputerCannon, // the same of the computer's
};

// The ten map characters, in the palette's order.
inline constexpr MapChar kPaletteChars[10] = {
    MapChar::Ground,
    MapChar::Water,
    MapChar::PlayerGoldHouse,
    MapChar::PlayerWall,
    MapChar::PlayerIndustry,
    MapChar::PlayerHouse,
    MapChar::ComputerGoldHouse,
    MapChar::ComputerWall,
    MapChar::ComputerIndustry,
    MapChar::ComputerHouse,
};

class LevelEditor {
  public:
    LevelEditor() { newLevel(); }

    // ---- the level ----
    // All open ground, level 1, no file, nothing to undo.
    void newLevel();
    MapChar at(int row, int col) const;
    int number() const { return now_.number; }
    // The level's text: line 0 and the 30 rows, each line ending with CR LF.
    std::string text() const;
    // The level's map on a board, as a level start loads it.
    Board board() const;
    LevelCheck check() const { return CheckLevelText(text()); }

    // ---- editing: each call is one step that undo takes back ----
    void setNumber(int n);
    void paintCell(int row, int col, MapChar m);
    void paintLine(CellPlace from, CellPlace to, MapChar m);
    void paintRectangle(CellPlace a, CellPlace b, MapChar m);
    // The block's top-left cell at (row, col), moved so that the ring lies on the board.
    void stampCannon(int row, int col, bool player);

    // The chosen tool and character, and a click on a cell with them. A line or a rectangle
    // takes two clicks: the first marks its start.
    EditTool tool = EditTool::Brush;
    MapChar paint = MapChar::PlayerWall;
    void chooseTool(EditTool t) {
        tool = t;
        start_.reset();
    }
    void clickCell(int row, int col);
    const std::optional<CellPlace> &pendingStart() const { return start_; }

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    void undo();
    void redo();
    // Changed since it was last opened, made new or saved.
    bool modified() const { return modified_; }

    // ---- files ----
    // The file the level was opened from or last saved to; empty for a new level.
    std::string fileName;
    // A level file's bytes: taken when the level files accept them (the map's first 50
    // characters of each row and the number; nothing else of the file is kept). Otherwise
    // `why` says what is wrong and nothing changes.
    bool open(const std::string &bytes, std::string &why);
    // Opens a file; false with `why` when it cannot be read or is no level.
    bool openFile(const std::string &path, std::string &why);
    // Writes the level to `fileName`, a draft that fails the check included (its folder is
    // made when missing). False with `why` when the file cannot be written.
    bool save(std::string &why);
    // Saves as a new file of the own levels' folder, the first free levels/level<N>.qwe.
    bool saveAsNew(const std::string &folder, std::string &why);

  private:
    struct State {
        std::string map; // 1500 characters in reading order
        int number = 1;
        bool operator==(const State &) const = default;
    };
    void begin();  // before a step: the state goes onto the undo list
    void finish(); // after a step: drops it again when nothing changed
    void set(int row, int col, MapChar m);

    State now_;
    std::vector<State> undo_, redo_;
    std::optional<CellPlace> start_;
    bool modified_ = false;
};

// The name a file of the own levels' folder is known by in the progress and on the title
// screen ("level1.qwe"); empty for a file elsewhere or of a name the progress cannot keep.
std::string OwnLevelKey(const std::string &path);
// Whether a name is one the progress file keeps: letters, digits, '.', '-', '_', ending in .qwe.
bool IsOwnLevelName(const std::string &name);

// The own levels' files in `folder`, sorted by name (the folder's path joined).
std::vector<std::string> OwnLevelFiles(const std::string &folder);
// The first free name levels/level<N>.qwe in `folder`.
std::string NextOwnLevelName(const std::string &folder);

} // namespace kv
