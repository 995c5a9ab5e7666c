// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/replay.h"

#include "audio/sound_library.h"
#include "model/constants.h"
#include "platform/file_read.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace kv {

namespace {

// Plays a recorded game back through the real form, on a virtual clock, and checks that it ends
// the same way. ReplayPlayer lays out the recorded files and starts the game; ReplayFeed then
// steps through the events, moving the clock to each event's time before its input goes in. A
// recording that is not fresh first has its captured model and timer intervals restored and its
// level started. ModelDigest and DescribeOutcome boil the model down for comparison and report,
// and VerifyReplayFile ties it together.
const char *const kTimerNames[] = {"Timerrita", "TimerDator", "TimerDatorbygger", "TimerCloud"};

// The index must be 0 to 3. The order here, in kTimerNames and in CaptureReplayState's own array
// must agree, or an interval is restored to another timer than the one it was taken from.
Timer &timerNamed(TMainForm &f, int i) {
    Timer *t[] = {&f.Timerrita, &f.TimerDator, &f.TimerDatorbygger, &f.TimerCloud};
    return *t[i];
}

// Bools widen to 1 or 0, so join({3, true, false}) gives "3 1 0", the form that numbers() reads
// back.
std::string join(std::initializer_list<int64_t> v) {
    std::string s;
    for (int64_t x : v)
        s += (s.empty() ? "" : " ") + std::to_string(x);
    return s;
}

// The whole numbers of a state value, each within [lo, hi].
std::vector<int64_t> numbers(const std::string &name, const std::string &value, size_t count,
                             int64_t lo, int64_t hi) {
    std::vector<int64_t> out;
    std::istringstream in(value);
    std::string w;
    while (in >> w) {
        int64_t v = 0;
        const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        // The whole word must be consumed: "12x" stops at the x and is refused, as is a number too
        // large for 64 bits. The range check here lets callers narrow the results to int or an
        // enum.
        if (r.ec != std::errc() || r.ptr != w.data() + w.size() || v < lo || v > hi)
            throw ReplayFormatError("not a replay: bad state " + name);
        out.push_back(v);
    }
    // Callers index the result without further checks, so too few or too many numbers must both
    // fail here.
    if (out.size() != count)
        throw ReplayFormatError("not a replay: bad state " + name);
    return out;
}

// Goes through the enumerators one by one because the tools' codes are characters that need not be
// consecutive; a plain range check would let codes between them through.
bool validTool(int64_t c) {
    for (Tool t : {Tool::None, Tool::Wall, Tool::Industry, Tool::House, Tool::Ground})
        if (c == static_cast<char>(t))
            return true;
    return false;
}

void addBool(Fnv64 &d, bool b) {
    d.add(b ? "1" : "0", 1);
}
void addInt(Fnv64 &d, int64_t v) {
    d.add(std::to_string(v));
}

// Reads the file as raw bytes, with its size checked before the buffer is allocated, so an
// oversized file costs no memory.
std::string readWhole(const std::string &file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw FileError("File error", file, "cannot be opened");
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    // tellg gives -1 when the seek failed; the sign is tested first because the cast to size_t
    // would turn it into a huge number.
    if (size < 0 || static_cast<size_t>(size) > kMaxReplayBytes)
        throw ReplayFormatError("not a replay: the file is larger than 64 MB");
    in.seekg(0);
    std::string s(static_cast<size_t>(size), '\0');
    in.read(s.data(), size);
    return s;
}

} // namespace

// The names and the order of numbers inside each value are the recording's format:
// RestoreReplayState reads them back by position, and takes its list of expected names from this
// function. A field added here needs its counterpart there.
ReplayState CaptureReplayState(const TMainForm &form) {
    const GameModel &m = form.Model;
    ReplayState s;
    s.emplace_back("rng",
                   std::to_string(m.rng.stateWord()) + " " + std::to_string(m.rng.incWord()));
    const Timer *timers[] = {&form.Timerrita, &form.TimerDator, &form.TimerDatorbygger,
                             &form.TimerCloud};
    for (int i = 0; i < 4; ++i)
        s.emplace_back(std::string("interval.") + kTimerNames[i],
                       std::to_string(timers[i]->Interval()));
    s.emplace_back("counted", join({m.counted.playerCannons, m.counted.computerCannons,
                                    m.counted.playerHouses, m.counted.computerHouses}));
    s.emplace_back("gauges", join({m.gauges.cannons, m.gauges.houses, m.gauges.cannonsRed,
                                   m.gauges.housesRed}));
    s.emplace_back("level", std::to_string(m.level));
    // Always two numbers, so that the count check holds: "1 5" is level 5 shown, "0 0" is no level
    // shown.
    s.emplace_back("levelShown", m.levelShown ? "1 " + std::to_string(*m.levelShown) : "0 0");
    s.emplace_back("tool", std::to_string(static_cast<int>(static_cast<char>(m.tool))));
    s.emplace_back("question", std::to_string(static_cast<int>(m.question)));
    s.emplace_back("flags", join({m.firingWindow, m.computerGoldHouse, m.playing, m.gameOn,
                                  m.darkFrames, m.helpShown}));
    s.emplace_back("marker", join({m.marker.left, m.marker.top, static_cast<int>(m.marker.look)}));
    for (size_t k = 0; k < m.clouds.size(); ++k) {
        const Cloud &c = m.clouds[k];
        s.emplace_back(
            "cloud" + std::to_string(k + 1),
            join({c.width, c.height, c.left, c.top, c.goRight, c.goDown, c.shown, c.placed}));
    }
    s.emplace_back("panel", join({m.panel.shown, m.panel.takesClicks, m.panel.answersShown}));
    s.emplace_back("panelText", m.panel.text);
    return s;
}

// Puts a captured state back into the model and the four timers. The names are checked as a set
// before anything is changed; each value is checked just before it is written. No control is
// updated here: the level start that follows in ReplayFeed::start shows the model.
void RestoreReplayState(TMainForm &form, const ReplayState &state) {
    std::map<std::string, std::string> v;
    for (const auto &[k, value] : state)
        if (!v.emplace(k, value).second)
            throw ReplayFormatError("not a replay: the state " + k + " is given twice");
    // Captured only for its field names; the values are ignored.
    const ReplayState names = CaptureReplayState(form);
    if (v.size() != names.size())
        throw ReplayFormatError("not a replay: its state has other fields than this game's");
    // Equal counts alone are not enough: one missing and one unknown name would balance out. With
    // no duplicates, equal counts and every expected name found, the two sets are the same, so the
    // v[...] lookups below never insert an empty value.
    for (const auto &[k, ignored] : names)
        if (!v.count(k))
            throw ReplayFormatError("not a replay: its state lacks " + k);
    // Wide enough for positions that lie off the board, negative ones included, yet well within
    // int, so that the casts below keep the value.
    constexpr int64_t kBig = 1000000;
    GameModel &m = form.Model;
    {
        const std::string &r = v["rng"];
        std::istringstream in(r);
        uint64_t st = 0, inc = 0;
        std::string rest;
        // Exactly two words are wanted: the second read must fail, for a third word means the
        // value is malformed. numbers() is not used because the generator's words are unsigned and
        // may exceed int64_t.
        if (!(in >> st >> inc) || (in >> rest))
            throw ReplayFormatError("not a replay: bad state rng");
        m.rng.restore(st, inc);
    }
    for (int i = 0; i < 4; ++i) {
        const std::string name = std::string("interval.") + kTimerNames[i];
        // An interval of 0 is refused; the upper bound is one hour in milliseconds.
        timerNamed(form, i).setInterval(static_cast<int>(numbers(name, v[name], 1, 1, 3600000)[0]));
    }
    const auto c = numbers("counted", v["counted"], 4, 0, kCells);
    m.counted = {static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2]),
                 static_cast<int>(c[3])};
    const auto g = numbers("gauges", v["gauges"], 4, -kBig, kBig);
    m.gauges = {static_cast<int>(g[0]), static_cast<int>(g[1]), g[2] != 0, g[3] != 0};
    m.level = static_cast<int>(numbers("level", v["level"], 1, -kBig, kBig)[0]);
    const auto shown = numbers("levelShown", v["levelShown"], 2, -kBig, kBig);
    m.levelShown = shown[0] ? std::optional<int>(static_cast<int>(shown[1])) : std::nullopt;
    const auto tool = numbers("tool", v["tool"], 1, 0, 127)[0];
    // Checked before the cast, since a cast to Tool would accept a code that no enumerator has.
    if (!validTool(tool))
        throw ReplayFormatError("not a replay: bad state tool");
    m.tool = static_cast<Tool>(static_cast<char>(tool));
    m.question = static_cast<Question>(numbers("question", v["question"], 1, 0, 4)[0]);
    const auto f = numbers("flags", v["flags"], 6, 0, 1);
    // The positions follow the order in which CaptureReplayState joins the flags.
    m.firingWindow = f[0], m.computerGoldHouse = f[1], m.playing = f[2], m.gameOn = f[3];
    m.darkFrames = f[4], m.helpShown = f[5];
    const auto mk = numbers("marker", v["marker"], 3, -kBig, kBig);
    // The three numbers share one wide range for the sake of the position, so the look needs its
    // own bounds before it becomes an enum.
    if (mk[2] < 0 || mk[2] > static_cast<int>(MarkerLook::Target))
        throw ReplayFormatError("not a replay: bad state marker");
    m.marker = {static_cast<int>(mk[0]), static_cast<int>(mk[1]), static_cast<MarkerLook>(mk[2])};
    for (size_t k = 0; k < m.clouds.size(); ++k) {
        const std::string name = "cloud" + std::to_string(k + 1);
        const auto cl = numbers(name, v[name], 8, -kBig, kBig);
        Cloud &cloud = m.clouds[k];
        cloud.width = static_cast<int>(cl[0]), cloud.height = static_cast<int>(cl[1]);
        cloud.left = static_cast<int>(cl[2]), cloud.top = static_cast<int>(cl[3]);
        cloud.goRight = cl[4] != 0, cloud.goDown = cl[5] != 0, cloud.shown = cl[6] != 0;
        cloud.placed = cl[7] != 0;
    }
    const auto p = numbers("panel", v["panel"], 3, 0, 1);
    m.panel.shown = p[0], m.panel.takesClicks = p[1], m.panel.answersShown = p[2];
    // The length is counted in bytes; a text of exactly 200 is still accepted.
    if (v["panelText"].size() > 200)
        throw ReplayFormatError("not a replay: bad state panelText");
    m.panel.text = v["panelText"];
}

// Folds the model into one 64-bit value. The order of the fields is part of the result: moving,
// adding or dropping one changes the digest of the same model, and digests stored earlier no
// longer match. Timer intervals are not included, as they belong to the form.
uint64_t ModelDigest(const GameModel &m) {
    Fnv64 d;
    for (const std::string &l : m.board.lines())
        d.add(l);
    addBool(d, m.board.endsWithBreak());
    addBool(d, m.board.holdsLevel());
    for (const TBoardCell &c : m.board.cells()) {
        // One byte from each of the four fields, so a cell that differs only in what it shows
        // still changes the digest.
        const char cell[4] = {static_cast<char>(c.Map), static_cast<char>(c.Code),
                              static_cast<char>(c.Shown), static_cast<char>(c.Tile)};
        d.add(cell, 4);
    }
    for (int64_t v : {m.counted.playerCannons, m.counted.computerCannons, m.counted.playerHouses,
                      m.counted.computerHouses, m.gauges.cannons, m.gauges.houses})
        addInt(d, v);
    addBool(d, m.gauges.cannonsRed);
    addBool(d, m.gauges.housesRed);
    addInt(d, m.level);
    // INT64_MIN stands for no level shown; no int can equal it, so it cannot be confused with a
    // real level number.
    addInt(d, m.levelShown ? *m.levelShown : INT64_MIN);
    addInt(d, static_cast<char>(m.tool));
    addInt(d, static_cast<int>(m.question));
    for (bool b :
         {m.firingWindow, m.computerGoldHouse, m.playing, m.gameOn, m.darkFrames, m.helpShown})
        addBool(d, b);
    addInt(d, m.marker.left);
    addInt(d, m.marker.top);
    addInt(d, static_cast<int>(m.marker.look));
    for (const Cloud &c : m.clouds) {
        for (int64_t v : {c.width, c.height, c.left, c.top})
            addInt(d, v);
        for (bool b : {c.goRight, c.goDown, c.shown, c.placed})
            addBool(d, b);
    }
    addBool(d, m.panel.shown);
    addBool(d, m.panel.takesClicks);
    addBool(d, m.panel.answersShown);
    d.add(m.panel.text);
    // The generator's words count too: two games that look alike but would draw different numbers
    // next get different digests. The cast may give a negative number, but distinct words stay
    // distinct.
    addInt(d, static_cast<int64_t>(m.rng.stateWord()));
    addInt(d, static_cast<int64_t>(m.rng.incWord()));
    return d.h;
}

// Reads the result from the panel's text, so these strings must match what the game writes there.
// A game in play is reported as such whatever the panel says.
std::string DescribeOutcome(const GameModel &m) {
    if (m.playing)
        return "in play";
    if (m.panel.shown && m.panel.text == "Game Over")
        return "lost";
    // The rfind from position 0 tests for a prefix: "Click for level 7" counts as won whatever
    // number follows.
    if (m.panel.shown &&
        (m.panel.text == "You Won!" || m.panel.text.rfind("Click for level", 0) == 0))
        return "won";
    return "stopped";
}

// Makes a fresh temporary folder and makes it the current one, so that relative file names resolve
// there. The current folder belongs to the whole process, so folders that overlap in time must be
// destroyed in reverse order of creation.
ReplayFolder::ReplayFolder() {
    static int counter = 0;
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("kelvarn-replay-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(rd()));
    std::filesystem::create_directories(path_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
}

ReplayFolder::~ReplayFolder() {
    std::error_code ec;
    // The old folder becomes current again before the temporary one is removed. The error_code
    // overloads are used so that a file system error does not throw out of the destructor.
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(path_, ec);
}

void WriteReplayFiles(const ReplayFile &replay, const std::filesystem::path &folder) {
    for (const auto &[name, bytes] : replay.files) {
        // With a leading dot and every slash refused, a name such as "../x" cannot leave the
        // folder. A bad name stops the loop; files listed before it have been written.
        if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos)
            throw ReplayFormatError("not a replay: bad file name " + name);
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
}

ReplayFile ReadReplayFile(const std::string &file) {
    return ReadReplay(readWhole(file));
}

ReplayFeed::ReplayFeed(const ReplayFile &replay, Application &app, TMainForm &form,
                       VirtualClock &clock, Session *session)
    : replay_(replay), app_(app), form_(form), clock_(clock), session_(session) {
    // Every control an input names must be there before anything is played.
    std::vector<Control *> stack{&app_.form()};
    while (!stack.empty()) {
        Control *c = stack.back();
        stack.pop_back();
        // emplace keeps the first control met under a name; a later one of the same name is not
        // entered. The map holds plain pointers, so the controls must outlive the feed.
        controls_.emplace(c->Name, c);
        for (Control *child : c->children())
            stack.push_back(child);
    }
    for (const ReplayEvent &e : replay_.events)
        if ((e.kind == ReplayEvent::Kind::Move || e.kind == ReplayEvent::Kind::Click) &&
            !controls_.count(e.control))
            throw ReplayFormatError("not a replay: the game has no control " + e.control);
}

// Event times count from this moment, so base_ is taken before anything else. A fresh recording
// needs only the seed, and its inputs do the rest; otherwise the state goes in first, so that the
// level starts on the restored model.
void ReplayFeed::start() {
    base_ = clock_.now;
    if (replay_.fresh) {
        form_.Model.rng.seed(replay_.seed);
        return;
    }
    RestoreReplayState(form_, replay_.state);
    form_.StartLevel(replay_.startLevel);
}

// Measured from start(), like the events; once no input is left it is the recorded end.
int64_t ReplayFeed::nextTime() const {
    return done() ? replay_.endTime : replay_.events[next_].time;
}

// Never turns the clock back. With base_ 5000, t 1200 and the clock at 5700, it advances by 500; a
// t already passed does nothing.
void ReplayFeed::advanceTo(int64_t t) {
    if (base_ + t > clock_.now)
        advanceClock(app_, clock_, base_ + t - clock_.now);
}

bool ReplayFeed::step() {
    if (next_ >= replay_.events.size())
        return false;
    // next_ moves on before the event plays, so an event that throws is not played again by the
    // next step.
    play(replay_.events[next_++]);
    return true;
}

void ReplayFeed::play(const ReplayEvent &e) {
    // Once the game has closed, the remaining events are used up without effect, so a loop over
    // step() still ends.
    if (app_.closed())
        return;
    advanceTo(e.time);
    switch (e.kind) {
    case ReplayEvent::Kind::Wait:
        break;
    case ReplayEvent::Kind::Move:
    case ReplayEvent::Kind::Click: {
        const auto found = controls_.find(e.control);
        if (found == controls_.end())
            throw ReplayFormatError("not a replay: the game has no control " + e.control);
        const Control &c = *found->second;
        int ax = 0, ay = 0;
        // Recorded positions are relative to the control, so 5, 7 on a control at 40, 60 becomes
        // 45, 67 in the window.
        absolutePosition(c, ax, ay);
        if (e.kind == ReplayEvent::Kind::Move) {
            app_.mouseMove(ax + e.x, ay + e.y);
        } else {
            // Counted before the click is sent, because the click may change the marker or end the
            // level. Only a click on one of these two controls, in play and with the target marker
            // showing, is a shot.
            if ((e.control == "musyta" || e.control == "back") && form_.Model.playing &&
                form_.Model.marker.look == MarkerLook::Target)
                ++shots_;
            app_.click(ax + e.x, ay + e.y);
        }
        break;
    }
    case ReplayEvent::Kind::Key:
        // A key event carries its key code in x.
        app_.keyDown(e.x);
        break;
    // The session's own pause, where it took part: its notice and cover then stand as they
    // did (a pause the keys already made is not made twice).
    // Outside a level the session does not pause; the timers are held all the same.
    case ReplayEvent::Kind::Pause:
        if (session_)
            session_->pause();
        app_.timers().pause();
        break;
    case ReplayEvent::Kind::Resume:
        if (session_)
            session_->resume();
        app_.timers().resume();
        break;
    }
}

// The order matters: the recorded files and the sound library are in the folder before FormCreate
// runs, and the feed checks the control names before the game starts.
ReplayPlayer::ReplayPlayer(const ReplayFile &replay) : replay_(replay) {
    WriteReplayFiles(replay_, folder_.path());
    // Sounds are not the rules': any library plays the same game. Silent, and as many sounds
    // as the game's cues reach.
    std::vector<Sound> silent;
    for (int i = 0; i < 17; ++i)
        silent.push_back(Sound{"s" + std::to_string(i), std::vector<int16_t>(1, 0)});
    const auto lib = encodeSoundLibrary(silent);
    // Written after the recorded files, so it replaces one of the same name. The stream is a
    // temporary and closes at the end of the statement, which puts the bytes on disk before the
    // form needs them.
    std::ofstream(folder_.path() / "sndfx.sdl", std::ios::binary)
        .write(reinterpret_cast<const char *>(lib.data()),
               static_cast<std::streamsize>(lib.size()));

    if (replay_.session)
        session.emplace(form, Settings{}, Settings{}, std::filesystem::path());
    feed_.emplace(replay_, app, form, host, session ? &*session : nullptr);

    // As the program starts the game.
    form.FormCreate();
    // A fresh game gets its seed before the window is sized and activated, so whatever those steps
    // draw comes from the recorded seed. A restored one starts after them, so that they cannot
    // alter the state put back.
    if (replay_.fresh)
        feed_->start();
    app.resize(1024, 768);
    app.activate();
    if (!replay_.fresh)
        feed_->start();
}

void ReplayPlayer::finish() {
    while (step()) {
    }
    // The clock runs on past the last input to the recorded end; what the timers do in that
    // stretch belongs to the game being compared.
    feed_->advanceTo(replay_.endTime);
}

ReplaySummary ReplayPlayer::summary() const {
    ReplaySummary s;
    const GameModel &m = form.Model;
    s.level = m.levelShown ? std::to_string(*m.levelShown) : "-";
    s.result = DescribeOutcome(m);
    // The recorded length, not a measured one, so it is the same however fast the replay ran.
    s.timeMs = replay_.endTime;
    s.shots = feed_->shots();
    return s;
}

// Returns 0 when the game ends as recorded, 1 when it differs and 2 when the file could not be
// read or played. The first two print one line to out, the last one to err.
int VerifyReplayFile(const std::string &file, std::ostream &out, std::ostream &err) {
    try {
        // Read before the player exists, so a relative name is still looked up in the caller's
        // folder.
        const ReplayFile replay = ReadReplayFile(file);
        ReplayPlayer player(replay);
        player.finish();
        const ReplaySummary s = player.summary();
        const bool same = player.endsAsRecorded();
        char time[32];
        std::snprintf(time, sizeof time, "%.1f s", static_cast<double>(s.timeMs) / 1000.0);
        out << file << ": level " << s.level << ", " << s.result << ", " << time << ", " << s.shots
            << (s.shots == 1 ? " shot" : " shots") << ": "
            << (same ? "ends as recorded" : "DIFFERS from the recording") << "\n";
        return same ? 0 : 1;
    } catch (const FileError &e) {
        err << "kelvarn: " << file << ": " << e.reason() << "\n";
    } catch (const std::exception &e) {
        err << "kelvarn: " << file << ": " << e.what() << "\n";
    }
    return 2;
}

} // namespace kv
