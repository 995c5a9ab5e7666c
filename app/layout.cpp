// SPDX-License-Identifier: GPL-3.0-or-later
// The window's controls in their places, and the helpers the game shares.
#include "app/editor_view.h"
#include "app/main_form.h"
#include "app/palette.h"
#include "model/constants.h"
#include "platform/assets.h"

namespace kv {

namespace {
void place(Control &parent, Control &c, int l, int t, int w, int h) {
    c.setBounds(l, t, w, h);
    parent.add(c);
}

// The asset is looked up by the control's own Name, so renaming a control also changes the picture
// it asks for. The same width and height serve the picture and the bounds. Holders all sit at 0,0
// on top of each other, which does no harm because their panel is hidden.
void holder(Panel &store, Image &img, int w, int h) {
    img.Picture = AssetPicture(img.Name, w, h);
    place(store, img, 0, 0, w, h);
}

// Picture buttons share one size, 100 by 40, so only the corner is passed. The picture is left to
// the caller; the four build buttons of the top bar get none during layout.
void button(Control &parent, Image &img, int l, int t, std::function<void()> onClick) {
    place(parent, img, l, t, 100, 40);
    img.Transparent = true;
    img.Cursor = CursorKind::Hand;
    img.OnClick = std::move(onClick);
}
} // namespace

// The timers are made first with their starting intervals, then the controls, and only then are
// the application's events and the timers' ticks connected, so no handler can run on a half-built
// layout.
TMainForm::TMainForm(Application &app)
    : App(app), Timerrita(app.timers(), "Timerrita", rules::kRefreshMs),
      TimerDator(app.timers(), "TimerDator", rules::kFirstComputerTickMs),
      TimerDatorbygger(app.timers(), "TimerDatorbygger", rules::kFirstFiringToggleMs),
      TimerCloud(app.timers(), "TimerCloud", rules::kCloudStepMs) {
    BuildLayout();
    App.OnResize = [this] { FormResize(); };
    App.OnKeyDown = [this](int key) { FormKeyDown(key); };
    App.OnActivate = [this] { FormActivate(); };
    App.OnPointerMove = [this](int x, int y) { Tips.Follow(x, y, !App.messageOpen()); };
    Timerrita.OnTimer = [this] { TimerritaTimer(); };
    TimerDator.OnTimer = [this] { TimerDatorTimer(); };
    TimerDatorbygger.OnTimer = [this] { TimerDatorbyggerTimer(); };
    TimerCloud.OnTimer = [this] { TimerCloudTimer(); };
}

// The application outlives the form (main declares it first), and these four callbacks hold a
// pointer to the form. Left in place, a late resize or key press would call into a destroyed
// object.
TMainForm::~TMainForm() {
    App.OnResize = nullptr;
    App.OnKeyDown = nullptr;
    App.OnActivate = nullptr;
    App.OnPointerMove = nullptr;
}

// Each panel in turn; within a panel, later controls lie above earlier ones.
void TMainForm::BuildLayout() {
    // Has to come first: the later steps put their controls into the panels placed here.
    LayOutPanels();
    LayOutPictureStore();
    LayOutBoard();
    LayOutTitle(); // under the panel, so that a question asked before the first level shows
    LayOutBoardOverlays();
    LayOutLevelEndExtras();
    LayOutTopBar();
    LayOutPushButtons();
    LayOutNotices();
    Tips.Place(); // over the gauges and everything else of the top bar
    LayOutFrames();
    LayOutEditor();
}

void TMainForm::LayOutPanels() {
    Panel &form = App.form();
    form.Color = palette::kBlack;
    place(form, PanelMain, 0, 0, 800, 600);
    PanelMain.Color = palette::kBlack;

    struct Area {
        Panel &panel;
        int left, top, width, height;
        uint32_t color;
    };
    // The areas meet without gaps: 25 + 750 + 25 = 800 across the middle, and 140 + 365 = 505 is
    // where the bottom frame begins. The board's tiles count from Panel1's corner, so moving that
    // panel moves the whole board with its overlays.
    const Area areas[] = {
        {PanelVal, 0, 0, 800, 140, palette::kTopBar},
        {Panel1, 25, 140, 750, 365, palette::kBoard},
        {Panel4, 0, 505, 800, 96, palette::kBottomFrame},
        {Panel5, 0, 140, 25, 365, palette::kSideFrame},
        {Panel6, 775, 140, 25, 365, palette::kSideFrame},
    };
    for (const Area &a : areas) {
        place(PanelMain, a.panel, a.left, a.top, a.width, a.height);
        a.panel.Color = a.color;
    }
}

// The hidden store of picture holders, counters and the map text.
void TMainForm::LayOutPictureStore() {
    // The store lies inside the board's panel but is hidden, so its children only keep pictures
    // ready for others to show. PictureHolders later walks these children, so an image added here
    // is found there without further work.
    place(Panel1, Panel2, 200, 32, 417, 201);
    Panel2.Visible = false;
    Panel2.Color = palette::kPictureStore;
    holder(Panel2, back1, 750, 365);
    for (Image *f : {&top1, &top2})
        holder(Panel2, *f, 800, 140);
    for (Image *f : {&bottom1, &bottom2})
        holder(Panel2, *f, 800, 96);
    for (Image *f : {&left1, &left2, &right1, &right2})
        holder(Panel2, *f, 25, 396);
    for (Image *t :
         {&tree1,   &water1, &water2, &goldhouse, &wall1,  &wall2,  &wall3,  &wall4,  &wall5,
          &wall6,   &wall7,  &wall9,  &wall10,    &wall11, &wall12, &wall13, &w1,     &w2,
          &w3,      &w4,     &w5,     &w6,        &w7,     &w9,     &w10,    &w11,    &w12,
          &w13,     &kanon1, &kanon2, &kanon3,    &kanon5, &kanon6, &kanon7, &kanon8, &kanon9,
          &kanon10, &house1, &house2, &house3,    &house4, &house5, &house6, &hole1,  &hole2,
          &mark1,   &mark2,  &mark3,  &mark4,     &mark5})
        holder(Panel2, *t, 15, 15);
    // One pixel narrower than the other tile pictures, so it cannot join the list above.
    holder(Panel2, kanon4, 14, 15);
    for (Image *b : {&Imagevagg1, &Imagevagg2, &Imageindustri1, &ImageIndustri2, &Imagehus1,
                     &ImageHus2, &Imagegrund1, &Imagegrund2})
        holder(Panel2, *b, 100, 40);
    for (Label *l : {&AntalKan1, &AntalKan2, &AntalHus1, &AntalHus2}) {
        l->Caption = "0";
        place(Panel2, *l, 0, 0, 30, 13);
    }
    MemoBana.clear();
    MemoBana.add("");

    // Which holder shows each look of a tile, in the order of TileLook.
    const Image *looks[] = {nullptr, &tree1,  &water1,  &water2, &goldhouse, &wall1,  &wall2,
                            &wall3,  &wall4,  &wall5,   &wall6,  &wall7,     &wall9,  &wall10,
                            &wall11, &wall12, &wall13,  &w1,     &w2,        &w3,     &w4,
                            &w5,     &w6,     &w7,      &w9,     &w10,       &w11,    &w12,
                            &w13,    &kanon5, &kanon10, &kanon1, &kanon2,    &kanon3, &kanon4,
                            &kanon6, &kanon7, &kanon8,  &kanon9, &house1,    &house2, &house3,
                            &house4, &house5, &house6,  &hole1,  &hole2};
    // The array takes its length from its entries, so a look added to TileLook without a holder
    // here stops the build. Only the number is checked: two entries swapped would compile and show
    // the wrong tiles. The first look has no holder, so readers of tileHolders_ must expect a null
    // pointer.
    static_assert(std::size(looks) == static_cast<size_t>(TileLook::Count));
    std::copy(std::begin(looks), std::end(looks), tileHolders_.begin());
}

// The board, bottom to top: background, tiles, marker, clouds, and the mouse surface.
void TMainForm::LayOutBoard() {
    place(Panel1, back, 0, 0, 750, 365);
    back.Cursor = CursorKind::Cross;
    // The background takes board clicks only where no tile covers it, and only while a level
    // is played: between levels the board ignores the mouse.
    back.OnClick = [this] {
        if (Model.playing)
            musytaClick();
    };
    back.OnMouseMove = [this](int x, int y) {
        if (Model.playing)
            musytaMouseMove(x, y);
    };
    // Cells count from 1 but Images from 0: cell 1 is named Image1 and is kept in Images[0].
    for (int n = 1; n <= kCells; ++n) {
        auto img = std::make_unique<Image>("Image" + std::to_string(n));
        place(Panel1, *img, TileLeft(ColumnOf(n)), TileTop(RowOf(n)), 15, 15);
        img->Transparent = true;
        // The panel was given the image itself, not the pointer to it. Moving the unique_ptr
        // leaves the image at its address, so the panel's reference stays good, and Images owns it
        // from here on.
        Images[static_cast<size_t>(n - 1)] = std::move(img);
    }
    Reads.Place(Panel1);    // hatching over what does not fire, right over the tiles
    Impacts.Place(Panel1);  // over the tiles, under the marker, the clouds and the panels
    Refusals.Place(Panel1); // a refused build's cross, over an impact
    place(Panel1, marker, 0, 0, 15, 15);
    marker.Stretch = true;
    marker.Transparent = true;
    Image *clouds[4] = {&cloud1, &cloud2, &cloud3, &cloud4};
    // The sizes come from the rules by index, so the order of the array above must match the order
    // of the two size tables.
    for (int k = 0; k < 4; ++k) {
        const int cw = rules::kCloudWidths[k], ch = rules::kCloudHeights[k];
        place(Panel1, *clouds[k], 0, 0, cw, ch);
        clouds[k]->Picture = AssetPicture(clouds[k]->Name, cw, ch);
        clouds[k]->Transparent = true;
        clouds[k]->Visible = false;
    }
    place(Panel1, musyta, 0, 0, kBoardWidth, kBoardHeight);
    // Starts disabled, with no level played yet. Its handlers do not look at Model.playing as the
    // background's do, so whoever enables this surface decides when the tiles take clicks.
    musyta.Enabled = false;
    musyta.Cursor = CursorKind::Cross;
    musyta.OnClick = [this] { musytaClick(); };
    musyta.OnMouseMove = [this](int x, int y) { musytaMouseMove(x, y); };
}

// Over the board: the level-end and question panel with its buttons, and the help page.
void TMainForm::LayOutBoardOverlays() {
    // Loaded before it is placed, because the bounds come from the picture's own size.
    panelq.Picture = AssetPicture("panelq", 300, 200);
    place(Panel1, panelq, 216, 72, panelq.Picture->width, panelq.Picture->height);
    panelq.Transparent = true;
    panelq.Visible = false;
    panelq.Cursor = CursorKind::Hand;
    panelq.OnClick = [this] { panelqClick(); };
    place(Panel1, Labelq, 248, 141, 241, 29);
    Labelq.Caption = "Click for level 1";
    Labelq.Centered = true;
    Labelq.Color = palette::kWhite;
    Labelq.Bold = true;
    Labelq.FontPx = 19;
    Labelq.TransparentBack = true;
    Labelq.Visible = false;
    // The words on the level-end panel are where most players click; they start the level as
    // the oval around them does (the handler refuses while the panel shows a question).
    Labelq.OnClick = [this] { panelqClick(); };
    // Both answers lie inside the question panel. With a picture of 300 by 200 it reaches from 216
    // to 516 across and from 72 to 272 down, while the buttons span 263 to 475 and 199 to 239.
    // They are added after the panel, so they lie above it.
    button(Panel1, buttyes, 263, 199, [this] { buttyesClick(); });
    button(Panel1, buttno, 375, 199, [this] { buttnoClick(); });
    buttyes.Picture = AssetPicture("buttyes", 100, 40);
    buttno.Picture = AssetPicture("buttno", 100, 40);
    buttyes.Visible = false;
    buttno.Visible = false;
    place(Panel1, Imagehelp, 1, 0, 740, 360);
    Imagehelp.Picture = AssetPicture("Imagehelp", 740, 360);
    Imagehelp.Transparent = true;
    Imagehelp.Visible = false;
    Imagehelp.Cursor = CursorKind::Hand;
    Imagehelp.OnClick = [this] { ImagehelpClick(); };
    // In the first page's lower right, clear of its lines.
    button(Panel1, butthelpmore, 1 + 560, 290, [this] { HelpMoreClick(); });
    butthelpmore.Picture = AssetPicture("butthelpmore", 100, 40);
    butthelpmore.Visible = false;
    // The second page has the same bounds as the first and is added after butthelpmore, so when
    // shown it covers both the first page and its button.
    place(Panel1, Imagehelp2, 1, 0, 740, 360);
    Imagehelp2.Picture = AssetPicture("Imagehelp2", 740, 360);
    Imagehelp2.Transparent = true;
    Imagehelp2.Visible = false;
    Imagehelp2.Cursor = CursorKind::Hand;
    Imagehelp2.OnClick = [this] { Imagehelp2Click(); };
}

void TMainForm::LayOutTopBar() {
    place(PanelVal, backtop, 0, 0, 800, 140);
    place(PanelVal, Labellevel, 5, 2, 80, 19);
    Labellevel.Caption = "Level 1";
    Labellevel.Color = palette::kWhite;
    Labellevel.Bold = true;
    Labellevel.FontPx = 16;
    Labellevel.TransparentBack = true;
    Labellevel.AutoSize = true;
    Labellevel.Visible = false;
    button(PanelVal, buttnew, 565, 8, [this] { NewGameClick(); });
    button(PanelVal, buttload, 664, 32, [this] { ButtonloadClick(); });
    button(PanelVal, buttsave, 586, 71, [this] { ButtonsaveClick(); });
    button(PanelVal, buttquit, 685, 96, [this] { QuitClick(); });
    for (Image *b : {&buttnew, &buttload, &buttsave, &buttquit})
        b->Picture = AssetPicture(b->Name, 100, 40);
    // Same bounds as buttsave and added after it, so while visible it hides that button. Move the
    // two together.
    place(PanelVal, imagegrey, 586, 71, 100, 40);
    imagegrey.Picture = AssetPicture("imagegrey", 100, 40);
    imagegrey.Transparent = true;
    button(PanelVal, butthouse, 38, 32, [this] { ButtonHouseClick(); });
    button(PanelVal, buttwall, 15, 96, [this] { ButtonWallClick(); });
    button(PanelVal, buttindustry, 114, 71, [this] { ButtonIndustryClick(); });
    button(PanelVal, buttground, 137, 8, [this] { ButtongroundClick(); });
    // Each grey picture repeats the bounds of one build button and lies above it: in turn ground,
    // house, industry and wall, which is not the order in which the buttons were added. A button
    // that moves needs the same change here.
    place(PanelVal, Imagegrey2, 137, 8, 100, 40);
    place(PanelVal, Imagegrey3, 38, 32, 100, 40);
    place(PanelVal, Imagegrey4, 114, 71, 100, 40);
    place(PanelVal, Imagegrey5, 15, 96, 100, 40);
    for (Image *g : {&Imagegrey2, &Imagegrey3, &Imagegrey4, &Imagegrey5})
        g->Transparent = true;
    place(PanelVal, Imagelogo, 280, 32, 245, 61);
    Imagelogo.Picture = AssetPicture("Imagelogo", 245, 61);
    Imagelogo.Transparent = true;
    place(PanelVal, GaugeIndustry, 144, 111, 40, 9);
    // Both gauges are 40 wide but end at different values, 20 here and 40 for the house gauge. A
    // progress of 10 is half of this one and a quarter of the other.
    GaugeIndustry.MaxValue = 20;
    place(PanelVal, GaugeHouse, 68, 72, 40, 9);
    GaugeHouse.MaxValue = 40;
    for (Gauge *g : {&GaugeIndustry, &GaugeHouse}) {
        g->ForeColor = palette::kGaugeFull;
        g->BackColor = palette::kGaugeEmpty;
        g->setProgress(1);
    }
    place(PanelVal, Imagefrage, 757, 2, 41, 41);
    Imagefrage.Picture = AssetPicture("Imagefrage", 41, 41);
    Imagefrage.Transparent = true;
    Imagefrage.Cursor = CursorKind::Hand;
    Imagefrage.OnClick = [this] { ImagefrageClick(); };
}

// Push buttons that are never shown, on the top bar above everything else there.
void TMainForm::LayOutPushButtons() {
    struct PushButton {
        Button &b;
        const char *caption;
        std::function<void()> handler;
    };
    // These run the same handlers as the picture buttons of the top bar, so both ways in behave
    // alike. ButtonCloud is the exception: it has no picture button beside it.
    const PushButton pushButtons[] = {
        {ButtonWall, "Wall", [this] { ButtonWallClick(); }},
        {ButtonIndustry, "Industry", [this] { ButtonIndustryClick(); }},
        {ButtonHouse, "House", [this] { ButtonHouseClick(); }},
        {Buttonground, "Ground", [this] { ButtongroundClick(); }},
        {NewGame, "New Game", [this] { NewGameClick(); }},
        {Quit, "Quit", [this] { QuitClick(); }},
        {ButtonCloud, "Cloud on/off", [this] { ButtonCloudClick(); }},
        {Buttonload, "Load Game", [this] { ButtonloadClick(); }},
        {Buttonsave, "Save Game", [this] { ButtonsaveClick(); }},
    };
    // One set of bounds serves them all, since they are hidden. The table is const, so each
    // handler is copied into its button and the table can go when the function returns.
    for (const PushButton &p : pushButtons) {
        place(PanelVal, p.b, 0, 0, 75, 25);
        p.b.Caption = p.caption;
        p.b.OnClick = p.handler;
        p.b.Visible = false;
    }
    ButtonCloud.Enabled = false;
    Buttonsave.Enabled = false;
}

// What the top bar adds to the classic one: the gauges' numbers and two lines under the title.
// None takes the mouse, so the buttons and gauges below them work as before.
void TMainForm::LayOutNotices() {
    // The numbers start one pixel above their gauge and end one below it: 71 to 82 around a gauge
    // from 72 to 81. Move a gauge and its text together.
    place(PanelVal, GaugeHouseText, 68, 71, 40, 11);
    place(PanelVal, GaugeIndustryText, 144, 110, 40, 11);
    for (Label *l : {&GaugeHouseText, &GaugeIndustryText}) {
        l->FontPx = 10;
        l->Bold = true;
        l->Centered = true;
        l->TransparentBack = true;
        l->Color = palette::kWhite;
        l->Enabled = false;
    }
    // The two lines fit between the logo, which ends at 32 + 61 = 93, and the bar's lower edge at
    // 140: this one takes 97 to 115, the next 116 to 134.
    place(PanelVal, LabelGoldHidden, 240, 97, 335, 18);
    LabelGoldHidden.Caption = "The computer's gold house is hidden";
    LabelGoldHidden.Color = palette::kNoticeGold;
    place(PanelVal, LabelSaved, 240, 116, 335, 18);
    LabelSaved.Caption = "Game saved";
    LabelSaved.Color = palette::kWhite;
    for (Label *l : {&LabelGoldHidden, &LabelSaved}) {
        l->FontPx = 14;
        l->Bold = true;
        l->Centered = true;
        l->TransparentBack = true;
        l->Visible = false;
        l->Enabled = false;
    }
    // The timer switches itself off at its first tick, so each start of it gives the notice one
    // showing. Otherwise a leftover tick could cut the next notice short.
    TimerSaved.OnTimer = [this] {
        TimerSaved.setEnabled(false);
        LabelSaved.Visible = false;
    };
}

void TMainForm::LayOutFrames() {
    // Placed one pixel up so that its lower edge meets the window's: 505 - 1 + 96 = 600.
    place(Panel4, backbottom, 0, -1, 800, 96);
    place(Panel4, Imagecredits, 257, 1, 300, 80);
    Imagecredits.Picture = AssetPicture("Imagecredits", 300, 80);
    Imagecredits.Transparent = true;
    place(Panel5, backleft, 0, 0, 25, 365);
    place(Panel6, backright, 0, 0, 25, 365);
}

// Gathers pointers to the form's own images, which stay valid only as long as the form does. The
// store's labels are passed over by their kind, and that test is also what makes the cast correct.
// Before BuildLayout has run, the store has no children and the first loop adds nothing.
std::vector<Image *> TMainForm::PictureHolders() {
    std::vector<Image *> out;
    for (Control *c : Panel2.children())
        if (c->kind() == ControlKind::Image)
            out.push_back(static_cast<Image *>(c));
    // These images live outside the store, so none is listed twice. They are named by hand: a new
    // image placed elsewhere is not returned until it is added here.
    for (Image *i :
         {&cloud1, &cloud2, &cloud3, &cloud4, &panelq, &buttyes, &buttno, &Imagehelp, &buttnew,
          &buttload, &buttsave, &buttquit, &imagegrey, &Imagelogo, &Imagefrage, &Imagecredits})
        out.push_back(i);
    return out;
}

} // namespace kv
