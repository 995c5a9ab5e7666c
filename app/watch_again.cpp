// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/watch_again.h"

#include "app/palette.h"

namespace kv {

WatchAgain::WatchAgain(TMainForm &form, ReplayRecorder &recorder, std::function<bool()> isWatching)
    : form_(form), recorder_(recorder), isWatching_(std::move(isWatching)) {
    // Just under the panel's picture, in its words' colours.
    const Image &panel = form_.panelq;
    Line.setBounds(panel.Left + 40, panel.Top + panel.Height + 4, panel.Width - 80, 22);
    Line.Caption = kCaption;
    Line.FontPx = 14;
    Line.Bold = true;
    Line.Centered = true;
    Line.Color = palette::kNoticeGold;
    Line.BackColor = rgba(24, 32, 24);
    Line.Cursor = CursorKind::Hand;
    Line.Visible = false;
    Line.OnClick = [this] { clicked(); };
    form_.Panel1.add(Line);
    attach();
}

// Puts back the hook found by attach() and takes Line off the panel before Line is destroyed. A
// hook chained on after this one has to be removed first, since the assignment replaces whatever
// OnShown holds.
WatchAgain::~WatchAgain() {
    form_.OnShown = before_;
    form_.Panel1.remove(Line);
}

// Runs once, from the constructor: a second call would save this object's own hook as before_,
// which would then call itself without end.
void WatchAgain::attach() {
    before_ = form_.OnShown;
    form_.OnShown = [this] {
        if (before_)
            before_();
        update();
    };
    update();
}

void WatchAgain::update() {
    const MessagePanel &p = form_.Model.panel;
    Line.Visible = p.shown && p.takesClicks && !p.answersShown && !form_.Model.helpShown &&
                   !form_.Model.playing && recorder_.recording() && form_.WatchReplay &&
                   !(isWatching_ && isWatching_());
}

void WatchAgain::clicked() {
    if (!Line.Visible || !form_.WatchReplay)
        return;
    // Written to the end as the level stands now: the replay ends at this panel.
    recorder_.close();
    const std::string file = recorder_.file().string();
    // Hidden before the replay starts, so that another click stops at the check above until
    // update() shows the line again.
    Line.Visible = false;
    form_.WatchReplay(file);
}

} // namespace kv
