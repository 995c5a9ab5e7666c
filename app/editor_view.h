// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level editor in the game's window: its bar over the top bar (the commands, the level's
// number, the palette of the ten map characters and the tools), the board drawn by the game's
// own refresh on the board's tiles, and the check's result on the bottom frame. It shows the
// level being edited (shell/level_editor.h) and passes the clicks on to it.
#include "app/editor_balance.h"
#include "model/game_model.h"
#include "platform/control.h"
#include "platform/timer.h"
#include "shell/level_check.h"
#include "shell/level_editor.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kv {

class TMainForm;

class EditorView {
  public:
    explicit EditorView(TMainForm &form);
    EditorView(const EditorView &) = delete;
    EditorView &operator=(const EditorView &) = delete;
    ~EditorView();

    TMainForm &form;
    LevelEditor editor;

    enum Command { New, Open, Save, SaveAs, Undo, Redo, Try, Back, kCommands };
    static constexpr size_t kTools = 5;
    static constexpr size_t kCheckLines = 5;
    static constexpr size_t kOpenEntries = 14;

    Panel Bar{"EditorBar"};
    std::array<Label, kCommands> Commands;
    Label LevelDown{"EditorLevelDown"}, LevelLabel{"EditorLevel"}, LevelUp{"EditorLevelUp"};
    Label FileLabel{"EditorFile"}, Message{"EditorMessage"};
    std::array<Panel, 10> SwatchBacks;
    std::array<Image, 10> Swatches;
    std::array<Label, 10> SwatchNames;
    std::array<Label, kTools> Tools;
    Label BalanceLine{"EditorBalance"};
    // Over the board's tiles: takes the clicks; the start of a line or rectangle.
    Image Mouse{"EditorMouse"};
    Panel StartMark{"EditorStartMark"};
    Panel CheckPanel{"EditorCheck"};
    std::array<Label, kCheckLines> CheckLines;
    // Open's list of the own levels.
    Panel OpenList{"EditorOpenList"};
    std::array<Label, kOpenEntries> OpenEntries;
    // A level tried ends: the editor comes back after the level-end panel has been seen.
    static constexpr int kBackAfterTryMs = 1500;
    Timer TimerBackToEditor;
    // The balance line follows the level: a new run once the level has changed and is playable.
    static constexpr int kBalanceSeeds = 200;
    static constexpr int kBalancePollMs = 500;
    Timer TimerBalance;
    // The player the balance runs with (the game plugs in the person player); none: no line.
    void setBalancePlayer(BalancePlayer player);
    BalanceRun *balance() { return balance_.get(); }
    void pollBalance();

    // ---- the handlers ----
    void open(const std::string &file); // the editor opens (with a file, if given)
    void command(Command c);
    void chooseChar(size_t i);
    void chooseTool(size_t i);
    void changeNumber(int by);
    void mouseMove(int x, int y);
    void clickBoard();
    void openEntryClick(size_t i);
    bool key(int key);
    void levelEnded();
    void backFromTry();

    // Writes the editor's controls; the board's tiles from the level as drawn for play.
    void show();
    const LevelCheck &check() const { return check_; }
    bool trying() const { return trying_; }

  private:
    template <class F> void handle(F &&f);
    // The level changed: drawn again for play, and checked.
    void changed();

    GameModel drawn_;
    LevelCheck check_;
    CellPlace hover_{};
    std::string message_;
    bool trying_ = false;
    bool listShown_ = false;
    std::vector<std::string> files_;
    std::unique_ptr<BalanceRun> balance_;
    std::string balanceLine_;
};

} // namespace kv
