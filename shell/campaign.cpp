// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/campaign.h"

#include "board/level.h"
#include "model/constants.h"
#include "shell/level_editor.h"
#include "shell/sound_cues.h"

#include <algorithm>
#include <cstdio>

namespace kv {

// Follows one level run from its start to its end and turns the result into records and title
// screen entries. A run opens here, gathers shots through CountShot and closes in RecordWin or
// RecordLoss, which hand the updated progress to the host. All of them share m.campaign: run holds
// the figures of the current attempt, lastWin those of the latest win, and progress what lasts
// between games. A non-empty ownLevel sends wins and restarts down a separate path, away from the
// campaign's levels.
void BeginLevelRun(GameModel &m, GameHost &host, int startedWith) {
    Campaign &c = m.campaign;
    c.titleShown = false;
    c.tryAgainOffered = false;
    c.lastWin = {};
    c.run.startMs = host.PlayClockMs();
    c.run.shots = 0;
    c.run.startedWith = startedWith;
    // A saved game is a level part played, and a file numbered otherwise than its name is
    // another level: neither is measured against the campaign's records.
    c.run.recorded = c.ownLevel.empty() && startedWith >= 1 && startedWith <= rules::kLastLevel &&
                     m.levelShown == startedWith;
}

void CountShot(GameModel &m) {
    ++m.campaign.run.shots;
}

namespace {

// A win of the player's own level: its best, by file, and nothing of the campaign.
void RecordOwnWin(Campaign &c, WinRecord &w) {
    // An unsaved level has no file name to keep a best under. RecordWin has already filled in the
    // time and shots, so the win is still shown, with recorded left false.
    if (c.ownLevel == kUnsavedOwnLevel)
        return;
    w.recorded = true;
    // try_emplace stores this win only when the level has no best yet, and otherwise leaves the
    // old one for the comparisons, which must come before it is overwritten. With a best of 40000
    // ms and 12 shots, a win in 38000 ms with 15 shots is a new best time but not a new best for
    // shots, and 38000 ms with 12 shots is kept.
    auto [it, fresh] = c.progress.ownBest.try_emplace(c.ownLevel, LevelBest{w.timeMs, w.shots});
    w.newBestTime = fresh || w.timeMs < it->second.timeMs;
    w.newBestShots = fresh || w.shots < it->second.shots;
    it->second = {std::min(w.timeMs, it->second.timeMs), std::min(w.shots, it->second.shots)};
    w.best = it->second;
}

} // namespace

void RecordWin(GameModel &m, GameHost &host) {
    Campaign &c = m.campaign;
    Progress &p = c.progress;
    ++p.gamesPlayed;
    ++p.gamesWon;
    WinRecord &w = c.lastWin;
    w = {};
    w.shown = true;
    // Clamped so that a clock reading earlier than the start gives 0 and not a negative time,
    // which would beat every real best.
    w.timeMs = std::max<int64_t>(0, host.PlayClockMs() - c.run.startMs);
    w.shots = c.run.shots;
    if (!c.ownLevel.empty()) {
        RecordOwnWin(c, w);
        host.KeepProgress(p);
        return;
    }
    // The level offered next (the last level offers itself again) has now been reached.
    if (m.level >= 1 && m.level <= rules::kLastLevel)
        p.highestLevel = std::max(p.highestLevel, m.level);
    if (c.run.recorded) {
        w.recorded = true;
        // Looked up by the level the run started with, because LevelWon has already raised
        // m.level: after winning level 3, m.level is 4 but the best belongs under 3.
        const auto it = p.best.find(c.run.startedWith);
        if (it == p.best.end()) {
            w.newBestTime = w.newBestShots = true;
            w.best = {w.timeMs, w.shots};
        } else {
            // Equalling the old best is not a new one. Time and shots are compared separately, so
            // the best kept may join figures from two different wins.
            w.newBestTime = w.timeMs < it->second.timeMs;
            w.newBestShots = w.shots < it->second.shots;
            w.best = {std::min(w.timeMs, it->second.timeMs), std::min(w.shots, it->second.shots)};
        }
        p.best[c.run.startedWith] = w.best;
    }
    host.KeepProgress(p);
}

void RecordLoss(GameModel &m, GameHost &host) {
    Campaign &c = m.campaign;
    ++c.progress.gamesPlayed;
    c.tryAgainOffered = true;
    host.KeepProgress(c.progress);
}

void TryAgain(GameModel &m, GameHost &host) {
    if (!m.campaign.tryAgainOffered || m.playing)
        return;
    host.RestartSound(cue::kClick);
    if (!m.campaign.ownLevel.empty())
        StartOwnLevel(m, host, m.campaign.run.ownFile, m.campaign.ownLevel);
    else
        StartLevel(m, host, m.campaign.run.startedWith);
}

std::string FormatPlayTime(int64_t ms) {
    // Rounded to the nearest tenth before the form is chosen, so "60.0 s" cannot appear: 59949 ms
    // gives 599 tenths and "59.9 s", while 59950 ms gives 600 and "1:00.0". Minutes run on past
    // 59, with no hours.
    const int64_t tenths = (ms + 50) / 100;
    char out[32];
    if (tenths < 600)
        std::snprintf(out, sizeof out, "%lld.%lld s", static_cast<long long>(tenths / 10),
                      static_cast<long long>(tenths % 10));
    else
        std::snprintf(out, sizeof out, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                      static_cast<long long>(tenths / 10 % 60),
                      static_cast<long long>(tenths % 10));
    return out;
}

std::vector<TitleEntry> TitleEntries(const Progress &p, const std::vector<std::string> &own,
                                     bool canWatch) {
    std::vector<TitleEntry> out;
    // A stored level outside the campaign is pulled into range, so the list has at least Continue
    // and level 1.
    const int highest = std::clamp(p.highestLevel, 1, rules::kLastLevel);
    out.push_back(
        {TitleEntry::Kind::Continue, highest, "Continue at level " + std::to_string(highest), {}});
    for (int level = 1; level <= highest; ++level) {
        std::string text = "Level " + std::to_string(level);
        const auto it = p.best.find(level);
        text +=
            it == p.best.end() ? "   not won yet" : "   best " + FormatPlayTime(it->second.timeMs);
        out.push_back({TitleEntry::Kind::Level, level, text, {}});
    }
    if (canWatch)
        out.push_back({TitleEntry::Kind::Watch, 0, "Watch the last level played", {}});
    out.push_back({TitleEntry::Kind::Editor, 0, "Level editor", {}});
    if (!own.empty())
        out.push_back({TitleEntry::Kind::OwnHeading, 0, "Your levels", {}});
    for (const std::string &name : own) {
        const auto it = p.ownBest.find(name);
        std::string text = name.substr(0, name.size() - 4); // without .qwe
        text += it == p.ownBest.end() ? "   not won yet"
                                      : "   best " + FormatPlayTime(it->second.timeMs);
        // The entry carries the full file name, since ownBest is keyed by it and ChooseTitleEntry
        // builds the path from it; only the text shown is shortened.
        out.push_back({TitleEntry::Kind::OwnLevel, 0, text, name});
    }
    return out;
}

void ChooseTitleEntry(GameModel &m, GameHost &host, const TitleEntry &entry) {
    if (!m.campaign.titleShown)
        return;
    host.RestartSound(cue::kClick);
    switch (entry.kind) {
    case TitleEntry::Kind::Continue:
    case TitleEntry::Kind::Level:
        // The one way into a level, as the campaign's own starts take it.
        StartLevel(m, host, entry.level);
        break;
    case TitleEntry::Kind::Watch:
        break; // the window plays the recording
    case TitleEntry::Kind::OwnHeading:
        break;
    case TitleEntry::Kind::OwnLevel:
        StartOwnLevel(m, host, std::string(kOwnLevelsFolder) + "/" + entry.ownLevel,
                      entry.ownLevel);
        break;
    case TitleEntry::Kind::Editor:
        // No level starts here, so BeginLevelRun does not put the title away and the two screens
        // are swapped by hand.
        m.campaign.titleShown = false;
        m.campaign.editorShown = true;
        break;
    }
}

} // namespace kv
