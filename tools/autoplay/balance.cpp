// SPDX-License-Identifier: GPL-3.0-or-later
// The balance run: the automatic players play each level with many seeds, in parallel worker
// processes, and the table of how often and how fast they win is printed.
//
//   kelvarn_balance [--levels DIR] [--level LIST] [--seeds LIST] [--players LIST] [--jobs N]
//                   [--limit MINUTES] [--reading SECONDS] [--start campaign|fresh]
//                   [--pace person|fast] [--csv FILE] [--trace]
//
// LIST is a number, a range "3-7", or a comma-separated mix of both; the players are
// "builder" and "clicker" (at a person's pace), "fast" (the quick builder at the best point)
// and "idle" (never clicks; it plays the first 10 s only, to see whether the level leaves a
// person time to take in the board). --reading sets how long the players at a person's pace
// look at a new board before their first click (3 s by default); the fast player never waits.
// --start says how a level begins: as in a campaign (the default), where levels 2-10 follow a
// won level and keep the computer's timers as it left them, or as in a fresh program, whose
// first firing window opens 200 ms after the start (autoplayer.h, LevelStart).
// By default: the levels of the source tree, levels 1-10, seeds 1-2000, all four players, one
// worker per processor, 30 virtual minutes a game. --csv writes one line per
// game; --trace plays in this process and prints every action of the player to stderr. The
// table on stdout depends only on the levels, seeds and players; the wall time goes to stderr.
//
// Every game is a headless game (the model, the rules and a virtual clock, no window), its
// level file held in memory and its random generator seeded by the game's seed, so a seed
// replays the same game whatever the number of workers.
#include "tools/autoplay/autoplayer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace kv;

namespace {

const std::vector<std::string> kPlayers = {"builder", "clicker", "fast", "idle"};

// The idle player's game: a level that ends before this leaves a person no time to look.
constexpr int64_t kIdleLimitMs = 10 * 1000;

// The builder, the clicker and the idle player play as a person (PersonPace) or at the fast
// edge of a person (HumanPace); the fast player is the same in both.
enum class Pace { Person, Fast };

autoplay::PlayOptions PlayerOptions(const std::string &player, int64_t readingMs, Pace pace) {
    if (player == "fast")
        return autoplay::FastPace(autoplay::Strategy::Builder);
    const autoplay::Strategy s = player == "clicker" ? autoplay::Strategy::Clicker
                                 : player == "idle"  ? autoplay::Strategy::Idle
                                                     : autoplay::Strategy::Builder;
    autoplay::PlayOptions o =
        pace == Pace::Person ? autoplay::PersonPace(s) : autoplay::HumanPace(s);
    o.readingMs = readingMs;
    return o;
}

// The chance that a player who wins level k in a share p[k] of games, playing each level again
// until it is won (Try again), has won levels 1 to 9 within `games` games: the games are taken
// as independent.
double ReachesLastLevelWithin(const std::vector<double> &p, int games) {
    std::vector<double> used(static_cast<size_t>(games) + 1, 0.0); // P(levels so far took g games)
    used[0] = 1.0;
    for (double q : p) {
        std::vector<double> next(used.size(), 0.0);
        for (size_t g = 0; g < used.size(); ++g) {
            double miss = 1.0; // (1 - q)^(n - 1)
            for (size_t n = 1; g + n < used.size(); ++n) {
                next[g + n] += used[g] * miss * q;
                miss *= 1.0 - q;
            }
        }
        used = std::move(next);
    }
    double sum = 0.0;
    for (double u : used)
        sum += u;
    return sum;
}

struct Item {
    int level = 0;
    uint64_t seed = 0;
    std::string player;
};

struct Outcome {
    int level = 0;
    uint64_t seed = 0;
    std::string player;
    std::string outcome;
    int64_t timeMs = 0;
    int clicks = 0;
    int shots = 0;
};

[[noreturn]] void Usage(const std::string &why) {
    std::cerr << "kelvarn_balance: " << why << "\n"
              << "usage: kelvarn_balance [--levels DIR] [--level LIST] [--seeds LIST]\n"
              << "                       [--players builder,clicker,fast] [--jobs N]\n"
              << "                       [--limit MINUTES] [--reading SECONDS]\n"
              << "                       [--start campaign|fresh] [--pace person|fast]\n"
              << "                       [--csv FILE] [--trace]\n";
    std::exit(2);
}

std::vector<uint64_t> ParseList(const std::string &text) {
    std::vector<uint64_t> out;
    std::stringstream ss(text);
    std::string part;
    while (std::getline(ss, part, ',')) {
        const size_t dash = part.find('-');
        try {
            if (dash == std::string::npos) {
                out.push_back(std::stoull(part));
            } else {
                const uint64_t a = std::stoull(part.substr(0, dash)),
                               b = std::stoull(part.substr(dash + 1));
                if (b < a || b - a > 1000000)
                    Usage("bad range " + part);
                for (uint64_t v = a; v <= b; ++v)
                    out.push_back(v);
            }
        } catch (const std::logic_error &) {
            Usage("not a number list: " + text);
        }
    }
    if (out.empty())
        Usage("empty list");
    return out;
}

std::string ReadFile(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// "b<N>.qwe", built by appending (GCC 12 warns falsely about "b" + std::to_string).
std::string LevelFile(int level) {
    std::string name(1, 'b');
    name.append(std::to_string(level)).append(".qwe");
    return name;
}

Outcome PlayOne(const Item &item, const std::string &levelText, int64_t limitMs, int64_t readingMs,
                Pace pace, autoplay::LevelStart start, std::ostream *trace) {
    Outcome o{item.level, item.seed, item.player, "failed", 0, 0, 0};
    HeadlessGame game(item.seed);
    game.setLevel(item.level, levelText);
    autoplay::BeginLevel(game, item.level, start, item.seed);
    autoplay::PlayOptions opt = PlayerOptions(item.player, readingMs, pace);
    opt.seed = item.seed;
    opt.limitMs = item.player == "idle" ? std::min(limitMs, kIdleLimitMs) : limitMs;
    opt.trace = trace;
    const autoplay::PlayResult r = autoplay::Play(game, opt);
    o.outcome = autoplay::OutcomeName(r.outcome);
    o.timeMs = r.timeMs;
    o.clicks = r.clicks;
    o.shots = r.shots;
    if (trace && !r.note.empty())
        *trace << "message: " << r.note << "\n";
    return o;
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2.0;
}

} // namespace

int main(int argc, char **argv) {
    fs::path levelsDir = fs::path(KELVARN_SOURCE_DIR) / "levels";
    std::vector<uint64_t> levels = ParseList("1-10");
    std::vector<uint64_t> seeds = ParseList("1-2000");
    std::vector<std::string> players = kPlayers;
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    double limitMinutes = 30;
    double readingSeconds = -1; // the pace's own
    Pace pace = Pace::Person;
    autoplay::LevelStart start = autoplay::LevelStart::Campaign;
    std::string csv;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                Usage(a + " needs a value");
            return argv[++i];
        };
        if (a == "--levels")
            levelsDir = value();
        else if (a == "--level")
            levels = ParseList(value());
        else if (a == "--seeds")
            seeds = ParseList(value());
        else if (a == "--players") {
            players.clear();
            std::stringstream ss(value());
            std::string p;
            while (std::getline(ss, p, ','))
                if (std::find(kPlayers.begin(), kPlayers.end(), p) != kPlayers.end())
                    players.push_back(p);
                else
                    Usage("unknown player " + p);
            if (players.empty())
                Usage("no players");
        } else if (a == "--jobs")
            jobs = std::max(1, std::atoi(value().c_str()));
        else if (a == "--limit")
            limitMinutes = std::atof(value().c_str());
        else if (a == "--reading")
            readingSeconds = std::max(0.0, std::atof(value().c_str()));
        else if (a == "--pace") {
            const std::string v = value();
            if (v == "person")
                pace = Pace::Person;
            else if (v == "fast")
                pace = Pace::Fast;
            else
                Usage("--pace is person or fast, not " + v);
        } else if (a == "--start") {
            const std::string v = value();
            if (v == "campaign")
                start = autoplay::LevelStart::Campaign;
            else if (v == "fresh")
                start = autoplay::LevelStart::Fresh;
            else
                Usage("--start is campaign or fresh, not " + v);
        } else if (a == "--csv")
            csv = value();
        else if (a == "--trace")
            trace = true;
        else
            Usage("unknown option " + a);
    }
    levelsDir = fs::absolute(levelsDir);
    std::map<int, std::string> texts;
    for (uint64_t l : levels) {
        const fs::path file = levelsDir / LevelFile(static_cast<int>(l));
        const std::string t = ReadFile(file);
        if (t.empty())
            Usage("cannot read " + file.string());
        texts[static_cast<int>(l)] = t;
    }
    const int64_t limitMs = static_cast<int64_t>(limitMinutes * 60000.0);
    if (readingSeconds < 0)
        readingSeconds = pace == Pace::Person ? 5 : 3;
    const int64_t readingMs = static_cast<int64_t>(readingSeconds * 1000.0);

    std::vector<Item> items;
    for (uint64_t l : levels)
        for (const std::string &p : players)
            for (uint64_t s : seeds)
                items.push_back({static_cast<int>(l), s, p});
    const fs::path root =
        fs::temp_directory_path() / ("kelvarn-balance-" + std::to_string(getpid()));
    const auto t0 = std::chrono::steady_clock::now();

    std::vector<Outcome> results;
    if (trace) {
        for (size_t i = 0; i < items.size(); ++i) {
            std::cerr << "== level " << items[i].level << ", seed " << items[i].seed << ", "
                      << items[i].player << "\n";
            results.push_back(PlayOne(items[i], texts[items[i].level], limitMs, readingMs, pace,
                                      start, &std::cerr));
        }
        std::error_code ec;
        fs::remove_all(root, ec);
    } else {
        // Worker w plays items w, w + jobs, ...: long and short levels mix in every worker.
        jobs = std::min<int>(jobs, static_cast<int>(items.size()));
        std::vector<pid_t> pids;
        for (int w = 0; w < jobs; ++w) {
            const pid_t pid = fork();
            if (pid < 0) {
                std::perror("fork");
                return 1;
            }
            if (pid == 0) {
                const fs::path mine = root / ("w" + std::to_string(w));
                fs::create_directories(mine);
                std::ofstream out(mine / "results.txt");
                for (size_t i = static_cast<size_t>(w); i < items.size();
                     i += static_cast<size_t>(jobs)) {
                    const Outcome o = PlayOne(items[i], texts[items[i].level], limitMs, readingMs,
                                              pace, start, nullptr);
                    out << o.level << ' ' << o.seed << ' ' << o.player << ' ' << o.outcome << ' '
                        << o.timeMs << ' ' << o.clicks << ' ' << o.shots << '\n';
                }
                out.close();
                std::_Exit(out ? 0 : 1);
            }
            pids.push_back(pid);
        }
        bool ok = true;
        for (pid_t pid : pids) {
            int status = 0;
            waitpid(pid, &status, 0);
            ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        for (int w = 0; w < jobs; ++w) {
            std::ifstream in(root / ("w" + std::to_string(w)) / "results.txt");
            Outcome o;
            while (in >> o.level >> o.seed >> o.player >> o.outcome >> o.timeMs >> o.clicks >>
                   o.shots)
                results.push_back(o);
        }
        std::error_code ec;
        fs::remove_all(root, ec);
        if (!ok || results.size() != items.size()) {
            std::cerr << "kelvarn_balance: a worker failed (" << results.size() << " of "
                      << items.size() << " games reported)\n";
            return 1;
        }
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    std::sort(results.begin(), results.end(), [](const Outcome &a, const Outcome &b) {
        return std::tie(a.level, a.player, a.seed) < std::tie(b.level, b.player, b.seed);
    });
    if (!csv.empty()) {
        std::ofstream out(csv);
        out << "level,player,seed,outcome,time_ms,clicks,shots\n";
        for (const Outcome &o : results)
            out << o.level << ',' << o.player << ',' << o.seed << ',' << o.outcome << ','
                << o.timeMs << ',' << o.clicks << ',' << o.shots << '\n';
    }

    // Per level and player: the share won and the median time to win.
    struct Figures {
        int games = 0;
        std::vector<double> times;
    };
    std::map<std::pair<int, std::string>, Figures> figures;
    std::map<std::string, int> other;
    for (const Outcome &o : results) {
        Figures &f = figures[{o.level, o.player}];
        ++f.games;
        if (o.outcome == "won")
            f.times.push_back(static_cast<double>(o.timeMs) / 1000.0);
        else if (o.player != "idle")
            ++other[o.player + " " + o.outcome];
    }
    auto won = [&](int level, const std::string &player) -> std::string {
        const auto it = figures.find({level, player});
        if (it == figures.end())
            return "-";
        std::ostringstream ss;
        ss << std::fixed << std::setprecision(1)
           << 100.0 * static_cast<double>(it->second.times.size()) / it->second.games;
        return ss.str();
    };
    auto median = [&](int level, const std::string &player) -> std::string {
        const auto it = figures.find({level, player});
        if (it == figures.end() || it->second.times.empty())
            return "-";
        std::ostringstream ss;
        ss << std::fixed << std::setprecision(1) << Median(it->second.times);
        return ss.str();
    };
    // The idle player cannot win: it survives what it does not lose within its 10 s.
    auto survived = [&](int level) -> std::string {
        int games = 0, lost = 0;
        for (const Outcome &o : results)
            if (o.level == level && o.player == "idle") {
                ++games;
                lost += o.outcome != "timeout";
            }
        if (games == 0)
            return "-";
        std::ostringstream ss;
        ss << std::fixed << std::setprecision(1) << 100.0 * (games - lost) / games;
        return ss.str();
    };
    std::cout << "| level | builder won % | builder median time to win (s) | clicker won % "
                 "| fast player won % | fast player median time to win (s) "
                 "| idle player survives the first 10 s % |\n"
              << "|---|---|---|---|---|---|---|\n";
    for (uint64_t l : levels) {
        const int level = static_cast<int>(l);
        std::cout << "| " << level << " | " << won(level, "builder") << " | "
                  << median(level, "builder") << " | " << won(level, "clicker") << " | "
                  << won(level, "fast") << " | " << median(level, "fast") << " | "
                  << survived(level) << " |\n";
    }
    std::cout << "\n" << results.size() << " games (" << seeds.size() << " seeds";
    for (const std::string &p : players)
        std::cout << ", " << p;
    std::cout << ")";
    if (pace == Pace::Person)
        std::cout << "; builder, clicker and idle at a person's pace";
    if (readingMs > 0 && (std::find(players.begin(), players.end(), "builder") != players.end() ||
                          std::find(players.begin(), players.end(), "clicker") != players.end()))
        std::cout << "; reading time " << readingSeconds << " s";
    if (start == autoplay::LevelStart::Fresh)
        std::cout << "; every level started as in a fresh program";
    for (const auto &[k, v] : other)
        std::cout << "; " << k << " " << v;
    std::cout << "\n";
    // The campaign as a person meets it: every level played again until it is won.
    std::vector<double> shares;
    for (int level = 1; level <= 9; ++level) {
        const auto it = figures.find({level, "builder"});
        if (it == figures.end())
            break;
        shares.push_back(static_cast<double>(it->second.times.size()) / it->second.games);
    }
    if (shares.size() == 9) {
        std::ostringstream ss;
        ss << std::fixed << std::setprecision(1) << 100.0 * ReachesLastLevelWithin(shares, 60);
        std::cout << "builder reaches level 10 within 60 games, each level played again until "
                     "won: "
                  << ss.str() << " %\n";
    }
    std::cerr << std::setprecision(3) << wall << " s of wall time\n";
    return 0;
}
