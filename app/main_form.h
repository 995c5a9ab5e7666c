// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TMainForm: the game's one window. It owns every control, picture holder and timer, named as
// the game's window has always named them; the game's state is its model, which the rules
// (board/, player/, opponent/, shell/) work on. Each handler calls a rule and then writes the
// controls from the model in one place (UpdateControls); nothing is read back from a control.
//   app/      start-up, layout, window, keys and help, the commands and the sounds
//   effects/  impacts and count tips over the board and the gauges
#include "audio/audio_output.h"
#include "audio/sound_library.h"
#include "effects/board_marks.h"
#include "effects/count_tips.h"
#include "effects/impacts.h"
#include "model/game_model.h"
#include "platform/application.h"
#include "platform/control.h"
#include "platform/text_lines.h"
#include "platform/timer.h"
#include "shell/sound_cues.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

class FileSteps;
class EditorView;

class TMainForm : public GameHost {
  public:
    explicit TMainForm(Application &app);
    TMainForm(const TMainForm &) = delete;
    TMainForm &operator=(const TMainForm &) = delete;
    ~TMainForm() override;

    Application &App;

    // ---- the game's state ----
    GameModel Model;

    // ---- panels ----
    Panel PanelMain{"PanelMain"};
    Panel PanelVal{"PanelVal"};
    Panel Panel1{"Panel1"};
    Panel Panel2{"Panel2"};
    Panel Panel4{"Panel4"};
    Panel Panel5{"Panel5"};
    Panel Panel6{"Panel6"};

    // ---- the board panel ----
    Image back{"back"};
    std::array<std::unique_ptr<Image>, kCells> Images; // Image1 .. Image1500: the cells' tiles
    Image marker{"marker"};
    Image cloud1{"cloud1"}, cloud2{"cloud2"}, cloud3{"cloud3"}, cloud4{"cloud4"};
    Image musyta{"musyta"};
    Image panelq{"panelq"};
    Label Labelq{"Labelq"};
    Image buttyes{"buttyes"}, buttno{"buttno"};
    Image Imagehelp{"Imagehelp"};
    // The second help page, and the button on the first that opens it.
    Image Imagehelp2{"Imagehelp2"};
    Image butthelpmore{"butthelpmore"};

    // ---- the top bar ----
    Image backtop{"backtop"};
    Label Labellevel{"Labellevel"};
    Image buttnew{"buttnew"}, buttload{"buttload"}, buttsave{"buttsave"}, buttquit{"buttquit"};
    Image imagegrey{"imagegrey"};
    Image butthouse{"butthouse"}, buttwall{"buttwall"}, buttindustry{"buttindustry"},
        buttground{"buttground"};
    Image Imagegrey2{"Imagegrey2"}, Imagegrey3{"Imagegrey3"}, Imagegrey4{"Imagegrey4"},
        Imagegrey5{"Imagegrey5"};
    Image Imagelogo{"Imagelogo"};
    Gauge GaugeIndustry{"GaugeIndustry"}, GaugeHouse{"GaugeHouse"};
    Image Imagefrage{"Imagefrage"};
    // The numbers the gauges stand for, written on them, so that they read without colour.
    Label GaugeIndustryText{"GaugeIndustryText"}, GaugeHouseText{"GaugeHouseText"};
    // Lines under the title: the computer's gold house is hidden; a save worked.
    Label LabelGoldHidden{"LabelGoldHidden"};
    Label LabelSaved{"LabelSaved"};
    // Push buttons that are never shown; each is wired to the handler of its image button.
    Button ButtonWall{"ButtonWall"}, ButtonIndustry{"ButtonIndustry"}, ButtonHouse{"ButtonHouse"},
        Buttonground{"Buttonground"}, NewGame{"NewGame"}, Quit{"Quit"}, ButtonCloud{"ButtonCloud"},
        Buttonload{"Buttonload"}, Buttonsave{"Buttonsave"};

    // ---- the frames ----
    Image backbottom{"backbottom"}, Imagecredits{"Imagecredits"}, backleft{"backleft"},
        backright{"backright"};

    // ---- picture holders (in the hidden Panel2) ----
    Image back1{"back1"};
    Image top1{"top1"}, bottom1{"bottom1"}, left1{"left1"}, right1{"right1"};
    Image top2{"top2"}, bottom2{"bottom2"}, left2{"left2"}, right2{"right2"};
    Image tree1{"tree1"}, water1{"water1"}, water2{"water2"}, goldhouse{"goldhouse"};
    Image wall1{"wall1"}, wall2{"wall2"}, wall3{"wall3"}, wall4{"wall4"}, wall5{"wall5"},
        wall6{"wall6"}, wall7{"wall7"}, wall9{"wall9"}, wall10{"wall10"}, wall11{"wall11"},
        wall12{"wall12"}, wall13{"wall13"};
    Image w1{"w1"}, w2{"w2"}, w3{"w3"}, w4{"w4"}, w5{"w5"}, w6{"w6"}, w7{"w7"}, w9{"w9"},
        w10{"w10"}, w11{"w11"}, w12{"w12"}, w13{"w13"};
    Image kanon1{"kanon1"}, kanon2{"kanon2"}, kanon3{"kanon3"}, kanon4{"kanon4"}, kanon5{"kanon5"},
        kanon6{"kanon6"}, kanon7{"kanon7"}, kanon8{"kanon8"}, kanon9{"kanon9"}, kanon10{"kanon10"};
    Image house1{"house1"}, house2{"house2"}, house3{"house3"}, house4{"house4"}, house5{"house5"},
        house6{"house6"};
    Image hole1{"hole1"}, hole2{"hole2"};
    Image mark1{"mark1"}, mark2{"mark2"}, mark3{"mark3"}, mark4{"mark4"}, mark5{"mark5"};
    Image Imagevagg1{"Imagevagg1"}, Imagevagg2{"Imagevagg2"}, Imageindustri1{"Imageindustri1"},
        ImageIndustri2{"ImageIndustri2"}, Imagehus1{"Imagehus1"}, ImageHus2{"ImageHus2"},
        Imagegrund1{"Imagegrund1"}, Imagegrund2{"Imagegrund2"};
    // Counter labels and the map text, written from the model.
    Label AntalKan1{"AntalKan1"}, AntalKan2{"AntalKan2"}, AntalHus1{"AntalHus1"},
        AntalHus2{"AntalHus2"};
    TextLines MemoBana;

    // ---- timers ----
    Timer Timerrita;
    Timer TimerDator;
    Timer TimerDatorbygger;
    Timer TimerCloud;

    // ---- effects: they show what the rules did and are never read by them ----
    ImpactLayer Impacts{App.timers()};
    CountTips Tips{PanelVal, GaugeIndustry, GaugeHouse, AntalKan1, AntalKan2, AntalHus1, AntalHus2};
    RefusalMarks Refusals{App.timers()};
    CannonReads Reads;
    // "Game saved" shows this long after a save that worked.
    static constexpr int kSavedShowMs = 1200;
    Timer TimerSaved{App.timers(), "TimerSaved", kSavedShowMs};

    // ---- the campaign around the levels (app/campaign_view.cpp) ----
    // The title screen over the idle board: Continue and the levels reached. Its entries are
    // made from the model (TitleEntries) and the labels here show the first kMaxTitleEntries.
    static constexpr size_t kMaxTitleEntries = 16;
    Panel TitlePanel{"TitlePanel"};
    Label TitleHeading{"TitleHeading"};
    std::array<Label, kMaxTitleEntries> TitleEntryLabels;
    // Try again, beside the Game Over panel.
    Image TryAgainButton{"TryAgainButton"};
    Label TryAgainText{"TryAgainText"};
    // The won level's record on the level-end panel.
    Label RecordMark{"RecordMark"}, RecordThisWin{"RecordThisWin"}, RecordBest{"RecordBest"};
    // Where the player's progress is kept; empty: kept for this run only.
    std::string ProgressFileName = kProgressFileName;
    // The system calls the progress file's writes go through (a test may inject failures).
    FileSteps *ProgressFileSteps = nullptr;

    // ---- the level editor (app/editor_view.cpp), over the idle board ----
    std::unique_ptr<EditorView> Editor;
    // Opens the editor, with a level file when `file` is not empty.
    void OpenEditor(const std::string &file);
    // When set, the level start reads its files here first (the editor's Try it).
    std::function<std::optional<LevelText>(const std::string &file)> LevelSource;

    // ---- sound ----
    SoundLibrary DGCSoundLib1;
    AudioOutput DGCAudio1;

    // When set, every sound operation the game asks for is appended here, so that tests can
    // check which sounds the rules started and stopped, whether the library plays them or not.
    enum class SoundOp { Restart, Play, Loop, Stop };
    struct SoundRequest {
        SoundOp op;
        int sound;
    };
    std::vector<SoundRequest> *SoundRequests = nullptr;

    // Set by the program: watches a replay file in the window, from where the game stands (a
    // title screen or the level-end panel calls it). False, and a message box says why, when
    // the file cannot be watched.
    std::function<bool(const std::string &file)> WatchReplay;
    // The newest recording when the game started, which the title screen offers to watch ("":
    // none).
    std::string TitleReplay;

    // Told of every level file a level start is about to read (the replay recorder keeps it).
    std::function<void(const std::string &file)> OnLevelRead;

    // ---- where files go ----
    // The system calls the save goes through: the real ones unless a test injects failures.
    FileSteps *SaveFileSteps = nullptr;

    // ---- app/: start-up, layout, window, keys, help ----
    void FormCreate();
    void InitGame();
    void FormActivate();
    void FormResize();
    void FormKeyDown(int key);
    void ImagefrageClick();
    void ImagehelpClick();
    // The first help page's "More help" button, and a click on the second page.
    void HelpMoreClick();
    void Imagehelp2Click();
    // The game's own message box: shown, then the window is activated again.
    void ShowGameMessage(const std::string &text);

    // ---- the handlers: each runs its rule, then shows the model ----
    void StartLevel(int number);
    void panelqClick();
    void RefreshBoard();
    void TimerritaTimer();
    void ButtonWallClick();
    void ButtonIndustryClick();
    void ButtonHouseClick();
    void ButtongroundClick();
    void musytaMouseMove(int X, int Y);
    void musytaClick();
    void TimerDatorTimer();
    void TimerDatorbyggerTimer();
    void TimerCloudTimer();
    void ButtonCloudClick();
    void NewGameClick();
    void ButtonloadClick();
    void ButtonsaveClick();
    void QuitClick();
    void buttyesClick();
    void buttnoClick();
    void TitleEntryClick(size_t index);
    bool CanWatchFromTitle() const;
    void TryAgainClick();
    // The play clock stands still while the session pauses the game.
    void HoldPlayClock(bool held);

    // ---- what the rules ask of the window ----
    void RestartSound(int k) override;
    void PlaySound(int k) override;
    void LoopSound(int k) override;
    void StopSound(int k) override;
    void ShowImpact(int row, int col, ImpactKind kind) override;
    void StopImpacts() override;
    void EnableTimer(GameTimer t, bool on) override;
    void SetTimerInterval(GameTimer t, int ms) override;
    LevelText ReadLevel(const std::string &file) override;
    void LevelFailed(const std::string &file, const std::string &reason) override;
    void BuildRefused(int row, int col) override;
    int64_t PlayClockMs() override;
    void KeepProgress(const Progress &progress) override;

    // Writes every control that shows the game from the model: the tiles, the marker, the
    // clouds, the panel, the top bar's counters, gauges, tools and covers, the frames and the
    // map text. Runs after every handler, also one that a failure ended.
    void UpdateControls();
    // Runs after UpdateControls, for what the session shows beside the game.
    std::function<void()> OnShown;

    // The picture holder that shows a tile's look (nullptr: no picture).
    const Image *TileHolder(TileLook look) const;
    // Every picture holder, for tests that check all pictures exist.
    std::vector<Image *> PictureHolders();
    // The tile of cell n (1 to 1500).
    Image &Tile(int n) { return *Images[static_cast<size_t>(n - 1)]; }

  private:
    void BuildLayout();
    void LayOutPanels();
    void LayOutPictureStore();
    void LayOutBoard();
    void LayOutBoardOverlays();
    void LayOutTopBar();
    void LayOutPushButtons();
    void LayOutFrames();
    void LayOutNotices();
    void LayOutTitle();
    void LayOutLevelEndExtras();
    void ShowCampaign();
    void LayOutEditor();
    void ShowEditor();
    void EditorLevelEnded();
    // The own levels in the levels folder, for the title screen.
    void FindOwnLevels();
    bool EditorKey(int key);
    friend class EditorView;
    void LoadProgress();
    // Runs a rule, then shows the model, whether the rule ended or failed.
    template <class Rule> void Handle(Rule &&rule);
    bool TrySave();
    Timer &TimerOf(GameTimer t);
    std::array<const Image *, static_cast<size_t>(TileLook::Count)> tileHolders_{};
    int64_t pausedMs_ = 0;
    int64_t pausedSince_ = -1;
};

template <class Rule> void TMainForm::Handle(Rule &&rule) {
    struct Show {
        TMainForm &form;
        ~Show() { form.UpdateControls(); }
    } show{*this};
    rule();
}

} // namespace kv
