// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/replay_file.h"

#include "model/constants.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace kv {

namespace {

// Writes a recorded game as text and reads it back. The order is fixed: format and rules versions,
// an optional session line, the start, state lines, embedded files, timed input events, the end,
// and a digest of all before it. ReadReplay walks these through one Reader, whose position moves
// past each line or file block, and leaves by an exception at the first thing out of place.
// WriteReplay checks nothing, so what it is given must keep within the limits the reader sets.
const char *const kMagic = "kelvarn replay";

// The line says why, and may quote the file: whatever it quotes that is not printable ASCII
// (a terminal's escape sequences, say) is shown as \xNN.
[[noreturn]] void refuse(const std::string &why) {
    std::string line = "not a replay: ";
    for (char c : why) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f) {
            line += c;
        } else {
            // Room for a backslash, an x, two digits and the closing zero. The value is unsigned
            // so that a byte such as 0xff prints as two digits, not as a sign-extended number.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            line += hex;
        }
    }
    throw ReplayFormatError(line);
}

bool nameOk(const std::string &s, size_t most) {
    if (s.empty() || s.size() > most)
        return false;
    // The cast matters: isalnum is undefined for negative values, which a plain char above 0x7f
    // may have.
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-')
            return false;
    return true;
}

// A whole number in [lo, hi], written as the writer writes it: digits, a minus sign at most.
template <class T> T number(const std::string &s, T lo, T hi, const char *what) {
    T v{};
    const char *end = s.data() + s.size();
    // from_chars ignores the locale and takes no leading space or plus sign; an end short of the
    // text's end refuses "12x". The quoted text is cut at 24 characters to keep the message short.
    const auto r = std::from_chars(s.data(), end, v);
    if (s.empty() || r.ec != std::errc() || r.ptr != end || v < lo || v > hi)
        refuse(std::string("bad ") + what + " \"" + s.substr(0, 24) + "\"");
    return v;
}

uint64_t hexNumber(const std::string &s, const char *what) {
    uint64_t v = 0;
    const char *end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, v, 16);
    // Exactly 16 digits, as Hex64 writes them with leading zeros.
    if (s.size() != 16 || r.ec != std::errc() || r.ptr != end)
        refuse(std::string("bad ") + what);
    return v;
}

// A doubled space gives an empty word, but a single space at the end gives none, and an empty line
// gives no words. Callers therefore check the count before they index.
std::vector<std::string> words(const std::string &line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        const size_t j = line.find(' ', i);
        const size_t e = j == std::string::npos ? line.size() : j;
        out.push_back(line.substr(i, e - i));
        i = e + 1;
    }
    return out;
}

const char *verbOf(ReplayEvent::Kind k) {
    switch (k) {
    case ReplayEvent::Kind::Wait:
        return "wait";
    case ReplayEvent::Kind::Move:
        return "move";
    case ReplayEvent::Kind::Click:
        return "click";
    case ReplayEvent::Kind::Key:
        return "key";
    case ReplayEvent::Kind::Pause:
        return "pause";
    case ReplayEvent::Kind::Resume:
        break;
    }
    return "resume";
}

// Lines of the file, each taken whole with its line feed; a file block by its length.
class Reader {
  public:
    // Keeps a reference, so the bytes must outlive the reader.
    explicit Reader(const std::string &b) : b_(b) {}
    bool atEnd() const { return at_ >= b_.size(); }
    size_t at() const { return at_; }
    std::string line() {
        const size_t nl = b_.find('\n', at_);
        if (nl == std::string::npos)
            refuse("the file is cut short (it has no end)");
        std::string l = b_.substr(at_, nl - at_);
        // Refuses a file whose line ends were turned into CR LF on the way.
        if (l.find('\r') != std::string::npos || l.find('\0') != std::string::npos)
            refuse("a line holds a carriage return or a zero byte");
        at_ = nl + 1;
        return l;
    }
    std::string bytes(size_t n) {
        // The order of the tests matters: once n is known to fit, the second subtraction cannot
        // wrap. One more byte must remain for the line feed that closes the block.
        if (n > b_.size() - at_ || b_.size() - at_ - n < 1 || b_[at_ + n] != '\n')
            refuse("a file block is cut short");
        std::string s = b_.substr(at_, n);
        at_ += n + 1;
        return s;
    }

  private:
    const std::string &b_;
    size_t at_ = 0;
};

} // namespace

// Always 16 lowercase digits; the buffer holds one more for the closing zero.
std::string Hex64(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

std::string WriteReplay(const ReplayFile &r) {
    std::string o;
    o += std::string(kMagic) + " " + std::to_string(kReplayFormatVersion) + "\n";
    o += "rules " + std::to_string(r.rules) + "\n";
    if (r.session)
        o += "session 1\n";
    if (r.fresh)
        o += "fresh " + std::to_string(r.seed) + "\n";
    else
        o += "level " + std::to_string(r.startLevel) + "\n";
    for (const auto &[k, v] : r.state)
        o += "state " + k + " " + v + "\n";
    // The length goes before the bytes, so a file's content may hold line feeds or anything else
    // without being taken for replay lines.
    for (const auto &[name, bytes] : r.files)
        o += "file " + name + " " + std::to_string(bytes.size()) + "\n" + bytes + "\n";
    for (const ReplayEvent &e : r.events) {
        o += std::to_string(e.time) + " " + verbOf(e.kind);
        if (e.kind == ReplayEvent::Kind::Move || e.kind == ReplayEvent::Kind::Click)
            o += " " + e.control + " " + std::to_string(e.x) + " " + std::to_string(e.y);
        else if (e.kind == ReplayEvent::Kind::Key)
            o += " " + std::to_string(e.x);
        o += "\n";
    }
    o += "end " + std::to_string(r.endTime) + " " + Hex64(r.endModel) + "\n";
    // The digest covers everything up to and including the line feed of the "end" line; ReadReplay
    // must hash the same stretch.
    Fnv64 d;
    d.add(o.data(), o.size());
    o += "digest " + Hex64(d.h) + "\n";
    return o;
}

ReplayFile ReadReplay(const std::string &bytes) {
    if (bytes.size() > kMaxReplayBytes)
        refuse("the file is larger than 64 MB");
    if (bytes.compare(0, std::string(kMagic).size(), kMagic) != 0)
        refuse("it does not begin with \"kelvarn replay\"");
    Reader in(bytes);
    ReplayFile r;
    {
        const auto w = words(in.line());
        if (w.size() != 3)
            refuse("bad first line");
        // The version is settled before anything else is read, so another format is named as such
        // and not reported as a bad line.
        const int version = number<int>(w[2], 0, 1000000, "format version");
        if (version != kReplayFormatVersion)
            refuse("format version " + std::to_string(version) + " (this game reads version " +
                   std::to_string(kReplayFormatVersion) + ")");
    }
    {
        const auto w = words(in.line());
        if (w.size() != 2 || w[0] != "rules")
            refuse("no rules line");
        r.rules = number<int>(w[1], 0, 1000000, "rules version");
    }
    {
        // The session line is optional: when it is there, the next line is fetched in its place
        // and must be the start line.
        auto w = words(in.line());
        if (w.size() == 2 && w[0] == "session" && w[1] == "1") {
            r.session = true;
            w = words(in.line());
        }
        if (w.size() == 2 && w[0] == "fresh") {
            r.fresh = true;
            r.seed = number<uint64_t>(w[1], 0, UINT64_MAX, "seed");
        } else if (w.size() == 2 && w[0] == "level") {
            r.startLevel = number<int>(w[1], 0, 1000000, "level");
        } else {
            refuse("no start line (fresh or level)");
        }
    }
    bool ended = false;
    int64_t last = 0;
    while (!ended) {
        const std::string l = in.line();
        const auto w = words(l);
        // The second test catches a line that begins with a space, whose first word is empty.
        if (w.empty() || w[0].empty())
            refuse("an empty line");
        if (w[0] == "state") {
            // State lines must come before any file or event, and files before any event.
            if (!r.events.empty() || !r.files.empty() || w.size() < 2 || !nameOk(w[1], 32) ||
                r.state.size() >= 256)
                refuse("bad state line");
            // The value is the rest of the line, spaces included. For "state gold 12 3" it starts
            // at 6 + 4 + 1 = 11 and is "12 3"; without a value the position lies past the end and
            // the value is empty.
            const size_t valueAt = 6 + w[1].size() + 1;
            r.state.emplace_back(w[1], valueAt <= l.size() ? l.substr(valueAt) : std::string());
        } else if (w[0] == "file") {
            if (!r.events.empty() || w.size() != 3 || !nameOk(w[1], 64) ||
                r.files.size() >= kMaxReplayFiles)
                refuse("bad file line");
            for (const auto &f : r.files)
                if (f.first == w[1])
                    refuse("the file " + w[1] + " is given twice");
            // The length is limited before the block is taken, and the block is then copied as it
            // stands, not split into lines.
            const auto n = number<size_t>(w[2], 0, 8u * 1024 * 1024, "file length");
            r.files.emplace_back(w[1], in.bytes(n));
        } else if (w[0] == "end") {
            if (w.size() != 3)
                refuse("bad end line");
            // The end may not come before the last event; with no events the lower limit is 0.
            r.endTime = number<int64_t>(w[1], last, kMaxReplayMs, "end time");
            r.endModel = hexNumber(w[2], "model digest");
            ended = true;
        } else {
            ReplayEvent e;
            e.time = number<int64_t>(w[0], 0, kMaxReplayMs, "time");
            // Equal times are allowed, so several inputs may share one moment and keep their order
            // in the file.
            if (e.time < last)
                refuse("time " + w[0] + " runs back");
            last = e.time;
            // A line holding only a time gets an empty verb, which matches no kind and is refused
            // below.
            const std::string &verb = w.size() > 1 ? w[1] : std::string();
            if ((verb == "move" || verb == "click") && w.size() == 5 && nameOk(w[2], 40)) {
                e.kind = verb == "move" ? ReplayEvent::Kind::Move : ReplayEvent::Kind::Click;
                e.control = w[2];
                e.x = number<int>(w[3], -kMaxReplayCoordinate, kMaxReplayCoordinate, "x");
                e.y = number<int>(w[4], -kMaxReplayCoordinate, kMaxReplayCoordinate, "y");
            } else if (verb == "key" && w.size() == 3) {
                e.kind = ReplayEvent::Kind::Key;
                e.x = number<int>(w[2], 0, 65535, "key");
            } else if (verb == "wait" && w.size() == 2) {
                e.kind = ReplayEvent::Kind::Wait;
            } else if (verb == "pause" && w.size() == 2) {
                e.kind = ReplayEvent::Kind::Pause;
            } else if (verb == "resume" && w.size() == 2) {
                e.kind = ReplayEvent::Kind::Resume;
            } else {
                refuse("bad input line \"" + l.substr(0, 40) + "\"");
            }
            r.events.push_back(std::move(e));
        }
    }
    // Taken after the "end" line and before the digest line is read, so it marks the end of the
    // stretch the writer hashed.
    const size_t digested = in.at();
    const auto w = words(in.line());
    if (w.size() != 2 || w[0] != "digest")
        refuse("the file is cut short (it has no digest)");
    Fnv64 d;
    d.add(bytes.data(), digested);
    if (hexNumber(w[1], "digest") != d.h)
        refuse("its digest does not match: the file was cut or changed");
    if (!in.atEnd())
        refuse("something follows the digest");
    // Tested last, so that ReplayRulesError is thrown only for a file whose format and digest have
    // passed; damage is reported as a format error first.
    if (r.rules != rules::kRulesVersion)
        throw ReplayRulesError("recorded with rules version " + std::to_string(r.rules) +
                               "; this game plays rules version " +
                               std::to_string(rules::kRulesVersion) + " and cannot replay it");
    return r;
}

} // namespace kv
