// SPDX-License-Identifier: GPL-3.0-or-later
// The controls written from the model, one way.
#include "app/main_form.h"
#include "app/palette.h"

namespace kv {

namespace {

void ShowIf(Control &c, bool shown) {
    c.Visible = shown;
}

} // namespace

// The look's number is the index, so tileHolders_ has to follow the order of TileLook. An entry
// may be null, which UpdateControls turns into a cell without a picture.
const Image *TMainForm::TileHolder(TileLook look) const {
    return tileHolders_[static_cast<size_t>(look)];
}

// Copies Model into the controls, so a change to the game belongs in Model: a value put straight
// into a control written here lasts until the next call.
void TMainForm::UpdateControls() {
    const GameModel &m = Model;

    for (int n = 1; n <= kCells; ++n) {
        const Image *holder = TileHolder(m.board.cell(n).Tile);
        Tile(n).Picture = holder ? holder->Picture.value() : nullptr;
    }

    // Indexed by the look's number: 0 gives no picture and 1 to 5 give mark1 to mark5, so a new
    // look needs its entry at the matching place.
    const Image *markers[] = {nullptr, &mark1, &mark2, &mark3, &mark4, &mark5};
    const Image *look = markers[static_cast<size_t>(m.marker.look)];
    marker.Picture = look ? look->Picture.value() : nullptr;
    marker.Left = m.marker.left;
    marker.Top = m.marker.top;

    Image *clouds[4] = {&cloud1, &cloud2, &cloud3, &cloud4};
    for (size_t k = 0; k < 4; ++k) {
        clouds[k]->Left = m.clouds[k].left;
        clouds[k]->Top = m.clouds[k].top;
        ShowIf(*clouds[k], m.clouds[k].shown);
    }

    ShowIf(panelq, m.panel.shown);
    ShowIf(Labelq, m.panel.shown);
    panelq.Enabled = m.panel.takesClicks;
    Labelq.Caption = m.panel.text;
    ShowIf(buttyes, m.panel.answersShown);
    ShowIf(buttno, m.panel.answersShown);
    // helpShown decides whether the help is up and helpMore picks the page: with both true
    // Imagehelp2 shows, with helpMore false Imagehelp and its button do. While helpShown is false,
    // helpMore has no effect.
    ShowIf(Imagehelp, m.helpShown && !m.helpMore);
    ShowIf(butthelpmore, m.helpShown && !m.helpMore);
    ShowIf(Imagehelp2, m.helpShown && m.helpMore);

    // The board takes the mouse only while a level is played.
    musyta.Enabled = m.playing;
    // With no level to show, the caption, its visibility and ButtonCloud stay as an earlier call
    // left them.
    if (m.levelShown) {
        Labellevel.Caption = "Level " + std::to_string(*m.levelShown);
        Labellevel.Visible = true;
        ButtonCloud.Enabled = true;
    }

    AntalKan1.Caption = std::to_string(m.counted.playerCannons);
    AntalKan2.Caption = std::to_string(m.counted.computerCannons);
    AntalHus1.Caption = std::to_string(m.counted.playerHouses);
    AntalHus2.Caption = std::to_string(m.counted.computerHouses);
    GaugeIndustry.setProgress(m.gauges.cannons);
    GaugeHouse.setProgress(m.gauges.houses);
    GaugeIndustry.ForeColor = m.gauges.cannonsRed ? palette::kGaugeLow : palette::kGaugeFull;
    GaugeHouse.ForeColor = m.gauges.housesRed ? palette::kGaugeLow : palette::kGaugeFull;
    GaugeIndustryText.Caption = std::to_string(m.gauges.cannons);
    GaugeHouseText.Caption = std::to_string(m.gauges.houses);
    Tips.Update(); // a tip on show follows the counters
    ShowIf(LabelGoldHidden, m.playing && !m.computerGoldHouse);
    Reads.Update(m.board);

    // The tool is a single value, so at most one button gets its second picture; Tool::None, set
    // by InitGame, leaves the four with their first.
    butthouse.Picture = (m.tool == Tool::House ? ImageHus2 : Imagehus1).Picture;
    buttground.Picture = (m.tool == Tool::Ground ? Imagegrund2 : Imagegrund1).Picture;
    buttindustry.Picture = (m.tool == Tool::Industry ? ImageIndustri2 : Imageindustri1).Picture;
    buttwall.Picture = (m.tool == Tool::Wall ? Imagevagg2 : Imagevagg1).Picture;
    // Grey covers lie over Save and the four tools while no game is on.
    for (Image *g : {&imagegrey, &Imagegrey2, &Imagegrey3, &Imagegrey4, &Imagegrey5})
        ShowIf(*g, !m.gameOn);

    const bool dark = m.darkFrames;
    backleft.Picture = (dark ? left2 : left1).Picture;
    backright.Picture = (dark ? right2 : right1).Picture;
    backtop.Picture = (dark ? top2 : top1).Picture;
    backbottom.Picture = (dark ? bottom2 : bottom1).Picture;

    MemoBana.assign(m.board.lines(), m.board.endsWithBreak());
    ShowCampaign();
    ShowEditor();
    // Runs last, so that a hook such as the one WatchAgain chains on finds the controls above
    // already written.
    if (OnShown)
        OnShown();
}

} // namespace kv
