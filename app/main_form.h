// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TMainForm: the game's one window. It owns every control, picture holder, timer and piece of
// game state; its handlers are defined in the folder of their subsystem:
//   app/      start-up, layout, window, keys and help
//   board/    level files and level start, board refresh
//   player/   build tools, cursor marker, the player's click
//   opponent/ the computer's turn
//   shell/    sound cues, questions and commands, clouds
#include "audio/audio_output.h"
#include "audio/sound_library.h"
#include "board/board.h"
#include "platform/application.h"
#include "platform/control.h"
#include "platform/random.h"
#include "platform/text_lines.h"
#include "platform/timer.h"
#include "shell/count_tips.h"
#include "shell/impacts.h"
#include "shell/sound_cues.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kv {

using ImageControl = Image;

struct TCloud {
    ImageControl *Image = nullptr;
    int GoRight = 0;
    int GoDown = 0;
};

class FileSteps;

class TMainForm {
  public:
    explicit TMainForm(Application &app);
    TMainForm(const TMainForm &) = delete;
    TMainForm &operator=(const TMainForm &) = delete;
    ~TMainForm();

    Application &App;
    RandomSource Rng;
    int Random(int n) { return Rng.Random(n); }

    // ---- game state ----
    std::array<TBoardCell, kCells> Board{};
    int LevelNumber = 0;
    int PendingQuestion = 0;
    char BuildTool = 0;
    bool FiringWindow = false;
    bool ComputerGoldHouse = false;
    int CannonTally1 = 0, CannonTally2 = 0, HouseTally1 = 0, HouseTally2 = 0;
    std::array<TCloud, 4> Clouds{};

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
    std::array<std::unique_ptr<Image>, kCells> Images; // Image1 .. Image1500
    Image marker{"marker"};
    Image cloud1{"cloud1"}, cloud2{"cloud2"}, cloud3{"cloud3"}, cloud4{"cloud4"};
    Image musyta{"musyta"};
    Image panelq{"panelq"};
    Label Labelq{"Labelq"};
    Image buttyes{"buttyes"}, buttno{"buttno"};
    Image Imagehelp{"Imagehelp"};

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
    // Counter labels and the map text.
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

    // ---- sound ----
    SoundLibrary DGCSoundLib1;
    AudioOutput DGCAudio1;

    // ---- where files go ----
    // The system calls the save goes through: the real ones unless a test injects failures.
    FileSteps *SaveFileSteps = nullptr;

    // ---- app/: start-up, layout, window, keys, help ----
    void FormCreate();
    void InitGame();
    void UpdateToolButtons();
    void FormActivate();
    void FormResize();
    void FormKeyDown(int key);
    void ImagefrageClick();
    void ImagehelpClick();
    // The game's own message box: shown, then the window is activated again.
    void ShowGameMessage(const std::string &text);

    // ---- board/ ----
    void StartLevel(int number);
    void panelqClick();
    void RefreshBoard();
    void TimerritaTimer();

    // ---- player/ ----
    void ButtonWallClick();
    void ButtonIndustryClick();
    void ButtonHouseClick();
    void ButtongroundClick();
    void musytaMouseMove(int X, int Y);
    void musytaClick();
    void LevelWon();

    // ---- opponent/ ----
    void TimerDatorTimer();
    void TimerDatorbyggerTimer();
    void GameOver();

    // ---- shell/ ----
    void RestartSound(int k);
    void PlaySound(int k);
    void LoopSound(int k);
    void StopSound(int k);
    void AskQuestion();
    void NewGameClick();
    void ButtonloadClick();
    void ButtonsaveClick();
    void QuitClick();
    void buttyesClick();
    void buttnoClick();
    void PlaceClouds();
    void TimerCloudTimer();
    void HideClouds();
    void ButtonCloudClick();

    // ---- shared helpers ----
    // A map row read into a text of at most 51 characters, and written back whole.
    std::string ReadRow(int line) const;
    void WriteRow(int line, const std::string &row);
    // The number a counter label holds ("0" reads 0; text that is not a number reads 0).
    static int LabelValue(const Label &l);
    TBoardCell &Cell(int n) { return Board[static_cast<size_t>(n - 1)]; }
    // A level is in progress exactly while the cover over the Save button is hidden.
    bool LevelInProgress() const { return !imagegrey.Visible; }
    // Every picture holder, for tests that check all pictures exist.
    std::vector<Image *> PictureHolders();
    // The frame pictures: bright between levels, dark during a level.
    void SetFrames(bool dark);
    // The end of a level, won or lost: clouds hidden, the four timers stopped, the board
    // ignoring the mouse, bright frames.
    void StopPlay();
    // The grey covers over the Save button and the four tool buttons.
    void ShowGreyCovers(bool shown);

  private:
    void BuildLayout();
    void LayOutPanels();
    void LayOutPictureStore();
    void LayOutBoard();
    void LayOutBoardOverlays();
    void LayOutTopBar();
    void LayOutPushButtons();
    void LayOutFrames();
};

} // namespace kv
