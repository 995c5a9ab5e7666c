// SPDX-License-Identifier: GPL-3.0-or-later
// The level editor's controls and handlers. The level being edited is drawn on the board's own
// tiles by the game's refresh, so that what shows is what a level start will show; the editor's
// bar lies over the top bar and its check over the bottom frame while it is open.
#include "app/editor_view.h"

#include "app/main_form.h"
#include "app/palette.h"
#include "board/level.h"
#include "platform/keys.h"
#include "shell/campaign.h"
#include "shell/quiet_host.h"
#include "shell/sound_cues.h"

namespace kv {

namespace {

// Builds the level editor's controls over the game's form and passes clicks and keys to the editor
// object, which holds the level. After an edit, changed() makes a drawn copy of the board and
// checks the level again; show() then copies that state to the controls. Trying a level hands its
// text to the game through LevelSource and hides the editor, and a timer brings the editor back
// once the level has ended. While the editor is open, a second timer has the level's balance
// measured in the background.
constexpr uint32_t kButton = rgba(60, 0, 60);
constexpr uint32_t kChosen = rgba(255, 230, 60);
constexpr uint32_t kRefusal = rgba(255, 110, 110);
constexpr uint32_t kWarning = rgba(255, 214, 96);
constexpr uint32_t kPlayable = rgba(140, 255, 140);

// The seed the editor's drawing takes its trees and house pictures from, the same at every
// change, so that an edit moves no picture far from it.
constexpr uint64_t kDrawingSeed = 30;

// The order must be that of the Command enum, because a button's index is cast straight to a
// Command.
const char *const kCommandNames[EditorView::kCommands] = {
    "New", "Open", "Save", "Save As", "Undo (Z)", "Redo (Y)", "Try it (T)", "Back"};
const char *const kToolNames[EditorView::kTools] = {"Brush", "Line", "Rectangle", "Your cannon",
                                                    "Their cannon"};
// This runs parallel to kToolNames: the button at an index shows that name and chooses the tool at
// the same place here.
constexpr EditTool kToolOrder[EditorView::kTools] = {EditTool::Brush, EditTool::Line,
                                                     EditTool::Rectangle, EditTool::PlayerCannon,
                                                     EditTool::ComputerCannon};
// The names, kCharLooks below and kPaletteChars share one index, so a change of order in one must
// be made in the others too.
const char *const kCharNames[10] = {"X ground",   "W water", "P your gold",  "1 your wall",
                                    "2 industry", "3 house", "G their gold", "A their wall",
                                    "B industry", "C house"};
constexpr TileLook kCharLooks[10] = {TileLook::Tree,
                                     TileLook::Water1,
                                     TileLook::GoldHouse,
                                     TileAt(TileLook::PlayerWall, 2),
                                     TileLook::PlayerIndustry,
                                     TileLook::House,
                                     TileLook::GoldHouse,
                                     TileAt(TileLook::ComputerWall, 2),
                                     TileLook::ComputerIndustry,
                                     TileAt(TileLook::House, 3)};

void Put(Control &parent, Control &c, int l, int t, int w, int h) {
    c.setBounds(l, t, w, h);
    parent.add(c);
}

void Words(Label &l, int px, uint32_t color, bool centred) {
    l.FontPx = px;
    l.Bold = true;
    l.Color = color;
    l.TransparentBack = true;
    l.Centered = centred;
}

void AsButton(Label &l) {
    Words(l, 13, palette::kWhite, true);
    // Words has just made the background transparent; it must be undone afterwards, or BackColor
    // would not show.
    l.TransparentBack = false;
    l.BackColor = kButton;
    l.Cursor = CursorKind::Hand;
}

} // namespace

EditorView::EditorView(TMainForm &f)
    : form(f), TimerBackToEditor(f.App.timers(), "TimerBackToEditor", kBackAfterTryMs),
      TimerBalance(f.App.timers(), "TimerBalance", kBalancePollMs) {
    // Both timers start switched off: show() runs the balance poll while the editor is open, and
    // levelEnded() starts the way back from a tried level.
    TimerBalance.setEnabled(false);
    TimerBalance.OnTimer = [this] { pollBalance(); };
    TimerBackToEditor.setEnabled(false);
    TimerBackToEditor.OnTimer = [this] { backFromTry(); };

    Put(form.PanelMain, Bar, 0, 0, 800, 140);
    Bar.Color = rgba(40, 0, 40);
    for (size_t i = 0; i < kCommands; ++i) {
        Label &l = Commands[i];
        l.Name = std::string("Editor") + kCommandNames[i];
        // A step of 98 puts the eighth button at 8 + 7 * 98 = 694, so it ends at 786, within the
        // bar's 800.
        Put(Bar, l, 8 + static_cast<int>(i) * 98, 6, 92, 22);
        AsButton(l);
        l.Caption = kCommandNames[i];
        l.OnClick = [this, i] { command(static_cast<Command>(i)); };
    }
    Put(Bar, LevelDown, 8, 34, 22, 20);
    AsButton(LevelDown);
    LevelDown.Caption = "-";
    LevelDown.OnClick = [this] { changeNumber(-1); };
    Put(Bar, LevelLabel, 32, 34, 76, 20);
    Words(LevelLabel, 14, palette::kWhite, true);
    Put(Bar, LevelUp, 110, 34, 22, 20);
    AsButton(LevelUp);
    LevelUp.Caption = "+";
    LevelUp.OnClick = [this] { changeNumber(1); };
    Put(Bar, FileLabel, 142, 34, 250, 20);
    Words(FileLabel, 13, palette::kWhite, false);
    Put(Bar, Message, 400, 34, 395, 20);
    Words(Message, 13, kWarning, false);
    for (size_t i = 0; i < 10; ++i) {
        const int left = 6 + static_cast<int>(i) * 79;
        Put(Bar, SwatchBacks[i], left, 60, 77, 24);
        SwatchBacks[i].Name = "EditorSwatchBack" + std::to_string(i + 1);
        Put(SwatchBacks[i], Swatches[i], 3, 4, 15, 15);
        Swatches[i].Name = "EditorSwatch" + std::to_string(i + 1);
        Swatches[i].Transparent = true;
        Put(SwatchBacks[i], SwatchNames[i], 20, 4, 57, 16);
        SwatchNames[i].Name = "EditorChar" + std::to_string(i + 1);
        Words(SwatchNames[i], 10, palette::kWhite, false);
        SwatchNames[i].Caption = kCharNames[i];
        // The back, the picture and the name lie on top of one another, so all three get the same
        // handler and a click anywhere on the swatch chooses its character.
        for (Control *c :
             {static_cast<Control *>(&SwatchBacks[i]), static_cast<Control *>(&Swatches[i]),
              static_cast<Control *>(&SwatchNames[i])}) {
            c->Cursor = CursorKind::Hand;
            c->OnClick = [this, i] { chooseChar(i); };
        }
    }
    for (size_t i = 0; i < kTools; ++i) {
        Label &l = Tools[i];
        l.Name = std::string("EditorTool") + std::to_string(i + 1);
        Put(Bar, l, 8 + static_cast<int>(i) * 118, 90, 112, 20);
        AsButton(l);
        l.Caption = kToolNames[i];
        l.OnClick = [this, i] { chooseTool(i); };
    }
    Put(Bar, BalanceLine, 8, 116, 784, 18);
    Words(BalanceLine, 13, palette::kWhite, false);

    // Mouse covers the whole board and takes its moves and clicks while the editor is open. Moves
    // bring a position but clicks do not, so the two handlers work together through hover_.
    Put(form.Panel1, Mouse, 0, 0, kBoardWidth, kBoardHeight);
    Mouse.Cursor = CursorKind::Cross;
    Mouse.OnMouseMove = [this](int x, int y) { mouseMove(x, y); };
    Mouse.OnClick = [this] { clickBoard(); };
    Put(form.Panel1, StartMark, 0, 0, 15, 12);
    StartMark.Color = kChosen;

    Put(form.PanelMain, CheckPanel, 0, 505, 800, 95);
    CheckPanel.Color = rgba(20, 40, 20);
    for (size_t i = 0; i < kCheckLines; ++i) {
        Put(CheckPanel, CheckLines[i], 10, 4 + static_cast<int>(i) * 18, 780, 17);
        CheckLines[i].Name = "EditorCheck" + std::to_string(i + 1);
        Words(CheckLines[i], 13, palette::kWhite, false);
    }

    Put(form.PanelMain, OpenList, 250, 160, 300, 30 + static_cast<int>(kOpenEntries) * 20);
    OpenList.Color = palette::kTitleBox;
    for (size_t i = 0; i < kOpenEntries; ++i) {
        Label &l = OpenEntries[i];
        l.Name = "EditorOpen" + std::to_string(i + 1);
        Put(OpenList, l, 10, 10 + static_cast<int>(i) * 20, 280, 19);
        Words(l, 13, palette::kWhite, true);
        l.Cursor = CursorKind::Hand;
        l.OnClick = [this, i] { openEntryClick(i); };
    }
    // Fills drawn_ and check_ for the editor's first level, so that show() and the commands have
    // something valid to read from the start.
    changed();
}

EditorView::~EditorView() {
    balance_.reset(); // the worker ends before the controls go
    // The form's panels were given these controls, which belong to this view, so they must be
    // taken out before the view's members are destroyed.
    for (Control *c : {static_cast<Control *>(&Bar), static_cast<Control *>(&CheckPanel),
                       static_cast<Control *>(&OpenList)})
        form.PanelMain.remove(*c);
    form.Panel1.remove(Mouse);
    form.Panel1.remove(StartMark);
}

// Drops the action when the editor is not shown, so a late click cannot edit behind a running
// game. open(), pollBalance() and backFromTry() call form.Handle directly, because two of them run
// with the editor hidden and the third makes its own test.
template <class F> void EditorView::handle(F &&f) {
    form.Handle([&] {
        if (form.Model.campaign.editorShown)
            f();
    });
}

void EditorView::changed() {
    // Starting from a fresh model and the same seed makes the drawing depend on the board alone
    // and not on the edits before. DrawAsInPlay works on drawn_, so the editor's own board keeps
    // its content.
    drawn_ = GameModel();
    drawn_.rng.seed(kDrawingSeed);
    drawn_.board = editor.board();
    DrawAsInPlay(drawn_);
    // The verdict is kept for show(), Save, Try and the balance poll, so whatever alters the level
    // must end in changed(), or they would judge the level as it was.
    check_ = editor.check();
}

void EditorView::open(const std::string &file) {
    form.Handle([&] {
        Campaign &c = form.Model.campaign;
        c.titleShown = false;
        c.editorShown = true;
        if (!file.empty()) {
            std::string why;
            message_ = editor.openFile(file, why) ? "Opened " + file : why;
            if (!editor.fileName.empty() || why.empty())
                changed();
            // A file not there yet is the one to save to.
            if (editor.fileName.empty() && why.find("not a level file") != std::string::npos) {
                // The case is told by the words of the refusal, so the test above depends on how
                // openFile phrases it.
                editor.fileName = file;
                message_ = "New level: " + file;
            }
        }
    });
}

void EditorView::command(Command c) {
    handle([&] {
        form.RestartSound(cue::kClick);
        std::string why;
        // Any command closes the list of files; Open alone shows it again below.
        listShown_ = false;
        switch (c) {
        case New:
            editor.newLevel();
            message_ = "A new level";
            break;
        case Open:
            // The list is kept as found at this moment, and openEntryClick looks up its index in
            // the same list.
            files_ = OwnLevelFiles(kOwnLevelsFolder);
            listShown_ = true;
            message_ = files_.empty() ? "No levels in levels/ yet" : "Choose a level";
            break;
        case Save:
        case SaveAs: {
            // Save without a file name takes the same way as Save As, because there is no file to
            // write to yet.
            const bool ok = c == Save && !editor.fileName.empty()
                                ? editor.save(why)
                                : editor.saveAsNew(kOwnLevelsFolder, why);
            // A level that is not playable is saved as well; check_ only decides which message is
            // given.
            message_ = !ok                 ? "Not saved: " + why
                       : check_.playable() ? "Saved " + editor.fileName
                                           : "Saved as a draft: " + editor.fileName;
            break;
        }
        case Undo:
            editor.undo();
            break;
        case Redo:
            editor.redo();
            break;
        case Try:
            if (!check_.playable()) {
                message_ = "Cannot try it: not playable";
                break;
            }
            {
                // The text is copied into the function below, so a later start through LevelSource
                // still gets the level as it was when Try was chosen. The file name passed to that
                // function is ignored.
                const std::string text = editor.text();
                // Only a level saved among the own levels keeps its record.
                std::string own = editor.modified() ? std::string() : OwnLevelKey(editor.fileName);
                // A level with changes, or one whose file gives no key, runs under the shared key
                // for unsaved levels, so its result is not credited to the saved file.
                if (own.empty())
                    own = kUnsavedOwnLevel;
                form.LevelSource = [text](const std::string &) -> std::optional<LevelText> {
                    LevelText t;
                    t.read = true;
                    t.lines = SplitLevelLines(text);
                    t.endsWithBreak = true;
                    return t;
                };
                // LevelSource, the hidden editor and trying_ are all set before the level starts,
                // so the start reads the edited text and the end of the level finds trying_ set.
                form.Model.campaign.editorShown = false;
                trying_ = true;
                message_.clear();
                StartOwnLevel(form.Model, form,
                              editor.fileName.empty() ? std::string("(the level edited)")
                                                      : editor.fileName,
                              own);
            }
            // Try and Back leave without changed(), as neither alters the level and the editor is
            // no longer shown.
            return;
        case Back:
            // The folder is read again, so that a level saved in this session appears on the
            // title. The level being edited stays in the editor.
            form.FindOwnLevels();
            form.Model.campaign.editorShown = false;
            form.Model.campaign.titleShown = true;
            return;
        // kCommands is the number of commands, not one of them; the buttons stop before it.
        case kCommands:
            break;
        }
        changed();
    });
}

void EditorView::chooseChar(size_t i) {
    handle([&] {
        editor.paint = kPaletteChars[i];
        // Choosing a character while a cannon tool is active goes back to the brush, so the next
        // click paints it. Line and Rectangle stay chosen.
        if (editor.tool == EditTool::PlayerCannon || editor.tool == EditTool::ComputerCannon)
            editor.chooseTool(EditTool::Brush);
    });
}

void EditorView::chooseTool(size_t i) {
    handle([&] { editor.chooseTool(kToolOrder[i]); });
}

void EditorView::changeNumber(int by) {
    handle([&] {
        // The step is left out at either end of the range, because adding to the largest value or
        // taking from the smallest would overflow a signed integer.
        const int n = editor.number();
        // The level number's range as a file holds it.
        if ((by > 0 && n < INT32_MAX) || (by < 0 && n > INT32_MIN))
            editor.setNumber(n + by);
        changed();
    });
}

void EditorView::mouseMove(int x, int y) {
    // The tile under the point: tiles overlap the row above, so the lower one wins.
    const int row = std::min(kRows, y / kTileStepY + 1);
    // Columns count from 1, so the division's result is raised by one. Points beyond the last full
    // step still belong to the last column, as the cap above does for rows.
    const int col = std::min(kCols, x / kTileStepX + 1);
    hover_ = {row, col};
}

void EditorView::clickBoard() {
    handle([&] {
        // The cell is the one the last mouse move left in hover_; if that is not on the board, the
        // click does nothing.
        if (!OnBoard(hover_.row, hover_.col))
            return;
        editor.clickCell(hover_.row, hover_.col);
        // A start still pending after the click means the tool needs a second one, and the message
        // asks for it. Otherwise the old message is cleared.
        message_ = editor.pendingStart() ? "Click where it ends" : "";
        changed();
    });
}

void EditorView::openEntryClick(size_t i) {
    handle([&] {
        listShown_ = false;
        // The entry after the last file is Cancel, so an index past the files just closes the
        // list.
        if (i >= files_.size())
            return;
        std::string why;
        message_ = editor.openFile(files_[i], why) ? "Opened " + files_[i] : why;
        changed();
    });
}

// The result says whether the editor used the key. With the editor closed it is false for every
// key, so the letters and Escape keep their meaning in the game.
bool EditorView::key(int k) {
    if (!form.Model.campaign.editorShown)
        return false;
    switch (k) {
    case kKeyT:
        command(Try);
        return true;
    case kKeyZ:
        command(Undo);
        return true;
    case kKeyY:
        command(Redo);
        return true;
    case kKeyEscape:
        command(Back);
        return true;
    default:
        return false;
    }
}

void EditorView::setBalancePlayer(BalancePlayer player) {
    // Replacing a run destroys the old one, whose destructor stops its worker and waits for it.
    // Until a player has been set, balance_ is null and show() leaves the poll off.
    balance_ = std::make_unique<BalanceRun>(std::move(player));
}

void EditorView::pollBalance() {
    form.Handle([&] {
        if (!balance_ || !form.Model.campaign.editorShown)
            return;
        if (!check_.playable()) {
            // The figures of an earlier text say nothing about a level that cannot be played, so
            // the worker is stopped instead of running on.
            balance_->stop();
            balanceLine_ = "Balance: shown once the level is playable";
            return;
        }
        const std::string text = editor.text();
        // The text measured is compared with the text edited, so an edit starts a new run at the
        // next poll. start() notes the text, so the polls after that leave the run alone and just
        // read its figures.
        if (balance_->text() != text)
            balance_->start(text, kBalanceSeeds);
        balanceLine_ = kv::BalanceLine(balance_->figures(), kBalanceSeeds);
    });
}

void EditorView::levelEnded() {
    // Only a level started by Try leads back here; the end of a campaign level passes through this
    // hook without effect. The timer's delay leaves the level-end panel in view for a while.
    if (trying_)
        TimerBackToEditor.setEnabled(true);
}

void EditorView::backFromTry() {
    // The timer is switched off at once, so that it fires a single time for each level tried.
    TimerBackToEditor.setEnabled(false);
    form.Handle([&] {
        GameModel &m = form.Model;
        // The win and the playing state are read before anything is reset, because the lines below
        // stop the play and clear lastWin.
        const bool won = m.campaign.lastWin.shown;
        if (won)
            message_ = "Won in " + FormatPlayTime(m.campaign.lastWin.timeMs);
        else if (!m.playing)
            message_ = "Game Over";
        else
            message_ = "Back from the level";
        if (m.playing)
            StopPlay(m, form);
        // The rest of the tried level is cleared from the model, so that ShowCampaign shows
        // neither its panel nor Try again nor its record over the editor.
        m.panel.shown = false;
        m.campaign.tryAgainOffered = false;
        m.campaign.lastWin = {};
        m.campaign.ownLevel.clear();
        m.campaign.editorShown = true;
        // Without this, later level starts would still be given the text that was tried.
        form.LevelSource = nullptr;
        trying_ = false;
    });
}

void EditorView::show() {
    const GameModel &m = form.Model;
    const bool shown = m.campaign.editorShown;
    Bar.Visible = shown;
    TimerBalance.setEnabled(shown && balance_ != nullptr);
    CheckPanel.Visible = shown;
    Mouse.Visible = shown;
    OpenList.Visible = shown && listShown_;
    StartMark.Visible = shown && editor.pendingStart().has_value();
    // With the editor closed the board's tiles and marker are left alone, as they show the game.
    if (!shown)
        return;
    for (int n = 1; n <= kCells; ++n) {
        // The tiles take their pictures from the drawn copy and not from the game's board. A tile
        // without a holder gets no picture.
        const Image *holder = form.TileHolder(drawn_.board.cell(n).Tile);
        form.Tile(n).Picture = holder ? holder->Picture.value() : nullptr;
    }
    form.marker.Picture = nullptr;
    if (editor.pendingStart()) {
        StartMark.Left = TileLeft(editor.pendingStart()->col);
        StartMark.Top = TileTop(editor.pendingStart()->row);
    }
    LevelLabel.Caption = "Level " + std::to_string(editor.number());
    FileLabel.Caption =
        (editor.fileName.empty() ? std::string("(not saved yet)") : editor.fileName) +
        (editor.modified() ? " *" : "");
    Message.Caption = message_;
    BalanceLine.Caption = balanceLine_;
    // The holder is used without a test for null, so each look in kCharLooks must be one that has
    // a holder.
    for (size_t i = 0; i < 10; ++i)
        Swatches[i].Picture = form.TileHolder(kCharLooks[i])->Picture.value();
    for (size_t i = 0; i < 10; ++i)
        SwatchBacks[i].Color = editor.paint == kPaletteChars[i] ? kChosen : kButton;
    for (size_t i = 0; i < 10; ++i)
        SwatchNames[i].Color = editor.paint == kPaletteChars[i] ? palette::kBlack : palette::kWhite;
    for (size_t i = 0; i < kTools; ++i) {
        Tools[i].BackColor = editor.tool == kToolOrder[i] ? kChosen : kButton;
        Tools[i].Color = editor.tool == kToolOrder[i] ? palette::kBlack : palette::kWhite;
    }
    // The three commands are only dimmed and can still be clicked; Try then answers with a message
    // instead of starting.
    Commands[Undo].Color = editor.canUndo() ? palette::kWhite : rgba(130, 110, 130);
    Commands[Redo].Color = editor.canRedo() ? palette::kWhite : rgba(130, 110, 130);
    Commands[Try].Color = check_.playable() ? palette::kWhite : rgba(130, 110, 130);

    const std::vector<LevelFinding> &f = check_.findings;
    CheckLines[0].Caption = check_.playable()
                                ? std::string("Playable: T tries it")
                                : "Not playable: it can be saved as a draft, not played";
    CheckLines[0].Color = check_.playable() ? kPlayable : kRefusal;
    for (size_t i = 1; i < kCheckLines; ++i) {
        const size_t k = i - 1;
        // The first line holds the verdict, so the findings have kCheckLines - 1 lines. If
        // kCheckLines were 5, seven findings would show four, the last at k = 3 with "(and 3
        // more)" from 7 - 3 - 1.
        const bool more = k == kCheckLines - 2 && f.size() > kCheckLines - 1;
        CheckLines[i].Caption =
            k < f.size() ? (f[k].refusal ? "- " : "warning: ") + f[k].text +
                               (more ? "  (and " + std::to_string(f.size() - k - 1) + " more)" : "")
                         : std::string();
        CheckLines[i].Color = k < f.size() && f[k].refusal ? kRefusal : kWarning;
    }
    for (size_t i = 0; i < kOpenEntries; ++i) {
        // With three files, entries 0 to 2 show them, entry 3 is Cancel and the rest are hidden.
        // An empty folder leaves Cancel alone.
        OpenEntries[i].Visible = i < files_.size() || i == files_.size();
        OpenEntries[i].Caption = i < files_.size() ? files_[i] : "Cancel";
    }
}

// ---- the form's hooks ----

void TMainForm::LayOutEditor() {
    Editor = std::make_unique<EditorView>(*this);
}

void TMainForm::ShowEditor() {
    // The view exists only after LayOutEditor, so this hook and the ones below do nothing before
    // that.
    if (Editor)
        Editor->show();
}

void TMainForm::OpenEditor(const std::string &file) {
    if (Editor)
        Editor->open(file);
}

void TMainForm::EditorLevelEnded() {
    if (Editor)
        Editor->levelEnded();
}

void TMainForm::FindOwnLevels() {
    std::vector<std::string> names;
    // Files whose path gives no key are left out of the title's list. The names are collected
    // first and then replace the old list as a whole, so levels deleted since the last search
    // disappear.
    for (const std::string &path : OwnLevelFiles(kOwnLevelsFolder))
        if (const std::string key = OwnLevelKey(path); !key.empty())
            names.push_back(key);
    Model.campaign.ownLevels = std::move(names);
}

bool TMainForm::EditorKey(int key) {
    return Editor && Editor->key(key);
}

} // namespace kv
