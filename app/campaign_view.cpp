// SPDX-License-Identifier: GPL-3.0-or-later
// The campaign's controls: the title screen with Continue and the levels reached, Try again
// beside the Game Over panel, and the won level's record on the level-end panel. Laid out and
// written here, apart from the classic controls, and written from the model like them.
#include "app/main_form.h"
#include "app/palette.h"
#include "app/progress_file.h"
#include "model/constants.h"
#include "shell/campaign.h"

#include <algorithm>

namespace kv {

namespace {

// Lays out the campaign's controls once, hidden, and from then on ShowCampaign sets what they show
// from the model. Clicks go the other way: a handler runs inside Handle, passes the choice to the
// shell's functions, which get the model, and touches no control itself. The title's entries are
// computed afresh both for showing and for a click, so a label's index is the link between the
// two. The progress file is read before the title is shown, and the play clock leaves out the time
// spent on hold.
constexpr int kTitleLeft = 225, kTitleTop = 30, kTitleWidth = 300;
constexpr int kEntryTop = 44, kEntryHeight = 19;

void Put(Control &parent, Control &c, int l, int t, int w, int h) {
    c.setBounds(l, t, w, h);
    parent.add(c);
}

void Words(Label &l, int px, uint32_t color) {
    l.FontPx = px;
    l.Bold = true;
    l.Color = color;
    l.TransparentBack = true;
    l.Centered = true;
}

// The title box, as tall as its entries; at most to the board's foot.
int BoxHeight(size_t entries) {
    // One entry gives 44 + 19 + 12 = 75; the cap counts from the box's own top at 30, so a long
    // list ends at the board's foot.
    return std::min(kBoardHeight - kTitleTop,
                    kEntryTop + static_cast<int>(entries) * kEntryHeight + 12);
}

std::string Shots(int n) {
    return std::to_string(n) + (n == 1 ? " shot" : " shots");
}

} // namespace

// Over the board, under the level-end and question panel.
void TMainForm::LayOutTitle() {
    Put(Panel1, TitlePanel, kTitleLeft, kTitleTop, kTitleWidth, BoxHeight(1));
    TitlePanel.Color = palette::kTitleBox;
    TitlePanel.Visible = false;
    Put(TitlePanel, TitleHeading, 0, 10, kTitleWidth, 24);
    Words(TitleHeading, 20, palette::kRecordMark);
    TitleHeading.Caption = "Campaign";
    // The full set of labels is made here, since ShowCampaign only shows or hides them and never
    // adds one.
    for (size_t i = 0; i < kMaxTitleEntries; ++i) {
        Label &l = TitleEntryLabels[i];
        l.Name = "TitleEntry" + std::to_string(i + 1);
        Put(TitlePanel, l, 10, kEntryTop + static_cast<int>(i) * kEntryHeight, kTitleWidth - 20,
            kEntryHeight);
        Words(l, 15, palette::kWhite);
        l.Cursor = CursorKind::Hand;
        l.Visible = false;
        // The index is captured by value, so each label keeps its own place in the list after the
        // loop has ended.
        l.OnClick = [this, i] { TitleEntryClick(i); };
    }
}

// Over the level-end panel.
void TMainForm::LayOutLevelEndExtras() {
    Put(Panel1, TryAgainButton, 526, 147, 120, 50);
    // The picture is taken from panelq here, so panelq needs its own before this runs.
    TryAgainButton.Picture = panelq.Picture.value();
    TryAgainButton.Stretch = true;
    TryAgainButton.Transparent = true;
    TryAgainButton.Cursor = CursorKind::Hand;
    TryAgainButton.Visible = false;
    TryAgainButton.OnClick = [this] { TryAgainClick(); };
    Put(Panel1, TryAgainText, 536, 163, 100, 18);
    Words(TryAgainText, 15, palette::kWhite);
    TryAgainText.Caption = "Try again";
    TryAgainText.Cursor = CursorKind::Hand;
    TryAgainText.Visible = false;
    // The words lie within the button's area, so they need the same handler, or a click on them
    // would not reach the button.
    TryAgainText.OnClick = [this] { TryAgainClick(); };
    struct Line {
        Label &label;
        int top;
        uint32_t color;
    };
    for (const Line &l :
         {Line{RecordMark, 99, palette::kRecordMark}, Line{RecordThisWin, 118, palette::kWhite},
          Line{RecordBest, 174, palette::kWhite}}) {
        Put(Panel1, l.label, 266, l.top, 200, 17);
        Words(l.label, 14, l.color);
        l.label.Visible = false;
        // Words on the panel start the next level as the panel does.
        l.label.OnClick = [this] { panelqClick(); };
    }
}

void TMainForm::ShowCampaign() {
    const GameModel &m = Model;
    const Campaign &c = m.campaign;

    TitlePanel.Visible = c.titleShown;
    // The arguments must stay the same as in TitleEntryClick, or a label's index would pick
    // another entry than the one it shows.
    const std::vector<TitleEntry> entries =
        TitleEntries(c.progress, c.ownLevels, CanWatchFromTitle());
    // Entries beyond the last label are not shown, so the box is not made taller for them.
    TitlePanel.Height = BoxHeight(std::min(entries.size(), kMaxTitleEntries));
    for (size_t i = 0; i < kMaxTitleEntries; ++i) {
        Label &l = TitleEntryLabels[i];
        l.Visible = i < entries.size();
        if (i < entries.size()) {
            l.Caption = entries[i].text;
            l.Color = entries[i].kind == TitleEntry::Kind::Continue ||
                              entries[i].kind == TitleEntry::Kind::OwnHeading
                          ? palette::kRecordMark
                          : palette::kWhite;
        }
    }

    // Beside the Game Over panel, not while the panel asks a question.
    const bool levelEnd = m.panel.shown && !m.panel.answersShown;
    // Game Over is told by the panel's text, so that text and this test must change together.
    const bool tryAgain = c.tryAgainOffered && levelEnd && m.panel.text == "Game Over";
    TryAgainButton.Visible = tryAgain;
    TryAgainText.Visible = tryAgain;

    const WinRecord &w = c.lastWin;
    // The opposite test of the text keeps the record and Try again from showing at the same time.
    const bool record = w.shown && levelEnd && m.panel.text != "Game Over";
    RecordThisWin.Visible = record;
    RecordBest.Visible = record;
    RecordMark.Visible = record && (w.newBestTime || w.newBestShots);
    if (!record)
        return;
    RecordThisWin.Caption = FormatPlayTime(w.timeMs) + ", " + Shots(w.shots);
    // A win that was not recorded has no best to compare with, so the mark is taken back even if
    // one of the flags is set.
    if (!w.recorded) {
        RecordBest.Caption = "a saved game: no record";
        RecordMark.Visible = false;
        return;
    }
    RecordBest.Caption = "Best " + FormatPlayTime(w.best.timeMs) + ", " + Shots(w.best.shots);
    // With neither flag set the last wording is chosen, but the mark is hidden in that case.
    RecordMark.Caption = w.newBestTime && w.newBestShots ? "New best!"
                         : w.newBestTime                 ? "New best time!"
                                                         : "New best: fewest shots!";
}

bool TMainForm::CanWatchFromTitle() const {
    return !TitleReplay.empty() && WatchReplay != nullptr;
}

void TMainForm::TitleEntryClick(size_t index) {
    Handle([&] {
        const std::vector<TitleEntry> entries =
            TitleEntries(Model.campaign.progress, Model.campaign.ownLevels, CanWatchFromTitle());
        // The list may be shorter now than when the label was drawn, so the index is checked
        // against the fresh one.
        if (index >= entries.size())
            return;
        ChooseTitleEntry(Model, *this, entries[index]);
        // The model is asked again after the choice: the replay starts only if the title is still
        // shown then.
        if (entries[index].kind == TitleEntry::Kind::Watch && Model.campaign.titleShown)
            WatchReplay(TitleReplay);
    });
}

void TMainForm::TryAgainClick() {
    Handle([&] { TryAgain(Model, *this); });
}

void TMainForm::LoadProgress() {
    Handle([&] {
        // Without a file name the progress stays as the model holds it, and the title is shown all
        // the same.
        if (!ProgressFileName.empty())
            Model.campaign.progress = LoadProgressFile(
                ProgressFileName, [this](const std::string &f, const std::string &why) {
                    App.reportFileError(f, why);
                });
        Model.campaign.titleShown = true;
        FindOwnLevels();
    });
}

void TMainForm::KeepProgress(const Progress &progress) {
    // This comes before the early return, so a level tried from the editor leads back there even
    // when no progress file is in use.
    EditorLevelEnded();
    if (ProgressFileName.empty())
        return;
    SaveProgressFile(
        ProgressFileName, progress, ProgressFileSteps ? *ProgressFileSteps : PosixFileSteps(),
        [this](const std::string &f, const std::string &why) { App.reportFileError(f, why); });
}

int64_t TMainForm::PlayClockMs() {
    const int64_t now = App.timers().clock().nowMs();
    // With now at 10000, 2000 already held and a hold since 9000, the result is 10000 - 2000 -
    // 1000 = 7000, and it stays 7000 for as long as the hold lasts.
    return now - pausedMs_ - (pausedSince_ >= 0 ? now - pausedSince_ : 0);
}

void TMainForm::HoldPlayClock(bool held) {
    const int64_t now = App.timers().clock().nowMs();
    // A negative pausedSince_ means the clock runs. Asking for the state it is already in changes
    // nothing, so a second hold does not move the start of the first.
    if (held && pausedSince_ < 0)
        pausedSince_ = now;
    else if (!held && pausedSince_ >= 0) {
        // A hold from 9000 to 12000 adds 3000 to the sum, so the clock goes on from the value it
        // stood at, without a jump.
        pausedMs_ += now - pausedSince_;
        pausedSince_ = -1;
    }
}

} // namespace kv
