// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/questions.h"

#include "shell/sound_cues.h"

namespace kv {

// Puts a yes/no question on the shared panel and takes it down again. HideQuestion leaves
// `m.question` set, so the question can still be read after the panel is hidden.
void AskQuestion(GameModel &m, GameHost &host, Question q) {
    m.question = q;
    host.PlaySound(cue::kClick);
    m.panel.answersShown = true;
    switch (q) {
    case Question::NewGame:
        m.panel.text = "New game?";
        break;
    case Question::Load:
        m.panel.text = "Load saved game?";
        break;
    case Question::Save:
        m.panel.text = "Save game?";
        break;
    case Question::Quit:
        // During a game the answer is about saving, otherwise about quitting.
        m.panel.text = m.gameOn ? "Save game before quit?" : "Quit game?";
        break;
    case Question::None:
        break;
    }
    m.panel.shown = true;
    m.panel.takesClicks = false;
}

void HideQuestion(GameModel &m) {
    m.panel.shown = false;
    m.panel.answersShown = false;
}

} // namespace kv
