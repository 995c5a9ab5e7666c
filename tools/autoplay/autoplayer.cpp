// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic player. Each step it looks at the board, picks one action (a salvo at the
// computer's gold house, a click on a tool button, or a click that builds on its own half) and
// then lets the virtual clock run for one pace, so the computer's timers play meanwhile.
#include "tools/autoplay/autoplayer.h"

#include "model/constants.h"
#include "platform/assets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

namespace kv::autoplay {

const char *OutcomeName(Outcome o) {
    switch (o) {
    case Outcome::Won:
        return "won";
    case Outcome::Lost:
        return "lost";
    case Outcome::TimedOut:
        return "timeout";
    case Outcome::Failed:
        return "failed";
    }
    return "?";
}

const char *StrategyName(Strategy s) {
    switch (s) {
    case Strategy::Clicker:
        return "clicker";
    case Strategy::Idle:
        return "idle";
    case Strategy::Builder:
        break;
    }
    return "builder";
}

PlayOptions FastPace(Strategy s) {
    PlayOptions o;
    o.strategy = s;
    return o;
}

PlayOptions HumanPace(Strategy s) {
    PlayOptions o;
    o.strategy = s;
    o.paceMs = 600;
    o.reactionMs = 400;
    o.readingMs = 3000;
    o.aimSigmaPx = 4.0;
    o.seesUnderClouds = false;
    return o;
}

PlayOptions PersonPace(Strategy s) {
    PlayOptions o;
    o.strategy = s;
    o.paceMs = 1000;
    o.reactionMs = 400;
    o.readingMs = 5000;
    o.aimSigmaPx = 6.0;
    o.seesUnderClouds = false;
    o.seesOnlyScreen = true;
    o.slipChance = 1.0 / 20.0;
    o.aimNudges = 3;
    return o;
}

ComputerTimers TimersAfterAWin(uint64_t seed) {
    // A draw of its own from the seed (splitmix64), so the game's own draws are untouched.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    const bool wonInAClosedWindow = z % 4 != 0;
    return {wonInAClosedWindow ? 15000 : 5000, static_cast<int>((z >> 8) % 10 + 1) * 100};
}

void BeginLevel(HeadlessGame &game, int level, LevelStart start, uint64_t seed) {
    if (start == LevelStart::Campaign && level > 1) {
        const ComputerTimers t = TimersAfterAWin(seed);
        game.SetTimerInterval(GameTimer::Firing, t.firingRhythm);
        game.SetTimerInterval(GameTimer::Computer, t.tick);
    }
    game.startLevel(level);
}

namespace {

// The player looks at the board as characters: its snapshot of the map and the marks.
namespace map {
constexpr char kGround = Char(MapChar::Ground);
constexpr char kWater = Char(MapChar::Water);
constexpr char kPlayerGoldHouse = Char(MapChar::PlayerGoldHouse);
constexpr char kPlayerWall = Char(MapChar::PlayerWall);
constexpr char kPlayerIndustry = Char(MapChar::PlayerIndustry);
constexpr char kPlayerHouse = Char(MapChar::PlayerHouse);
constexpr char kComputerWall = Char(MapChar::ComputerWall);
constexpr char kComputerIndustry = Char(MapChar::ComputerIndustry);
constexpr char kComputerGoldHouse = Char(MapChar::ComputerGoldHouse);
constexpr char kComputerHouse = Char(MapChar::ComputerHouse);
constexpr char kCrater = static_cast<char>(CodeMark::Crater);
} // namespace map
namespace mark {
constexpr char kPlayerAnchor = static_cast<char>(ShownMark::PlayerAnchor);
} // namespace mark
namespace tool {
constexpr char kWall = static_cast<char>(Tool::Wall);
} // namespace tool

constexpr int kCellW = 15;
constexpr int kCellH = 12;
constexpr int kBoardW = 750;
constexpr int kBoardH = 365;
constexpr int kHalf = kBoardW / 2;
constexpr int kLastPlayerCol = 25;
constexpr int kHouseTarget = 41;     // from 41 houses on the aim error is at its smallest
constexpr int kMinHouses = 4;        // below this a few hits could leave the player without a house
constexpr int kQuickCannon = 6;      // cells a new cannon may lack to be finished before firing on
constexpr int kBegunRing = 8;        // cells a ring in the level may lack to be kept for a cannon
constexpr int kCheapRing = 2;        // cells a begun ring may lack to be closed first of all
constexpr int64_t kBlockedMs = 2000; // how long a cell that refused a build is left alone

struct Pos {
    int r = 0, c = 0;
    bool operator==(const Pos &) const = default;
};

// The clouds' pictures, as the window draws them.
const Picture &CloudPicture(size_t k) {
    static const std::array<PictureRef, 4> pictures = [] {
        std::array<PictureRef, 4> out;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = AssetPicture("cloud" + std::to_string(i + 1), rules::kCloudWidths[i],
                                  rules::kCloudHeights[i]);
        return out;
    }();
    return *pictures[k];
}

int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// ---- aiming -------------------------------------------------------------------------------
// Along one axis the marker's cell is a random walk: the mouse move jitters it from the mouse
// point, and every pass of the click jitters it again from the corner of the cell it stands
// on. The two axes draw independently, so the chance that pass k hits the target cell is the
// product of the chances per axis; their sum over the passes is the salvo's expected number
// of hits, the measure by which the player chooses where to hold the mouse.
class AxisWalk {
  public:
    static constexpr int kLo = -2; // mouse offsets from the target cell's edge, in cells
    static constexpr int kHi = 5;
    static constexpr int kSpan = 90; // cells the walk may wander either way

    AxisWalk(int cellSize, int values, int passes) : size_(cellSize), passes_(passes) {
        const int count = (kHi - kLo) * cellSize;
        hits_.assign(static_cast<size_t>(count),
                     std::vector<double>(static_cast<size_t>(passes), 0.0));
        std::vector<double> step(2 * kSpan + 1, 0.0);
        for (int d = 0; d < values; ++d) {
            const int px = d % 2 == 1 ? -d : d;
            step[static_cast<size_t>(FloorDiv(px, cellSize) + kSpan)] += 1.0 / values;
        }
        for (int i = 0; i < count; ++i) {
            const int o = kLo * cellSize + i;
            std::vector<double> dist(2 * kSpan + 1, 0.0);
            for (int d = 0; d < values; ++d) {
                const int px = o + (d % 2 == 1 ? -d : d);
                const int cell = std::clamp(FloorDiv(px, cellSize), -kSpan, kSpan);
                dist[static_cast<size_t>(cell + kSpan)] += 1.0 / values;
            }
            for (int k = 0; k < passes; ++k) {
                std::vector<double> next(dist.size(), 0.0);
                for (int a = 0; a < static_cast<int>(dist.size()); ++a) {
                    if (dist[static_cast<size_t>(a)] == 0.0)
                        continue;
                    for (int b = 0; b < static_cast<int>(step.size()); ++b) {
                        if (step[static_cast<size_t>(b)] == 0.0)
                            continue;
                        const int to = a + b - kSpan;
                        if (to < 0 || to >= static_cast<int>(next.size()))
                            continue;
                        next[static_cast<size_t>(to)] +=
                            dist[static_cast<size_t>(a)] * step[static_cast<size_t>(b)];
                    }
                }
                dist = std::move(next);
                hits_[static_cast<size_t>(i)][static_cast<size_t>(k)] = dist[kSpan];
            }
        }
    }
    int firstOffset() const { return kLo * size_; }
    int lastOffset() const { return kHi * size_ - 1; }
    // Chance that pass k (0-based) ends on the target, for the mouse at `offset` px from the
    // target cell's left (or top) edge.
    double hit(int offset, int k) const {
        return hits_[static_cast<size_t>(offset - firstOffset())][static_cast<size_t>(k)];
    }
    int passes() const { return passes_; }

  private:
    int size_;
    int passes_;
    std::vector<std::vector<double>> hits_;
};

const AxisWalk &Walk(int cellSize, int values, int passes) {
    static std::map<std::tuple<int, int, int>, AxisWalk> cache;
    const auto key = std::make_tuple(cellSize, values, passes);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, AxisWalk(cellSize, values, passes)).first;
    return it->second;
}

struct Aim {
    int x = 0, y = 0;      // mouse point on the board
    double expected = 0.0; // expected hits on the target
};

// The mouse point, on the computer's half of the board, with the most expected hits on the
// cell whose tile's top-left corner is (left, top).
Aim BestAim(int left, int top, int houses, int cannons) {
    const int values = houses <= 40 ? 50 - houses : 5;
    const int passes = std::min(cannons, 10) + 1;
    const AxisWalk &wx = Walk(kCellW, values, passes);
    const AxisWalk &wy = Walk(kCellH, values, passes);
    Aim best;
    best.expected = -1.0;
    for (int ox = wx.firstOffset(); ox <= wx.lastOffset(); ++ox) {
        const int x = left + ox;
        if (x <= kHalf || x >= kBoardW)
            continue;
        for (int oy = wy.firstOffset(); oy <= wy.lastOffset(); ++oy) {
            const int y = top + oy;
            if (y < 0 || y >= kBoardH)
                continue;
            double e = 0.0;
            for (int k = 0; k < passes; ++k)
                e += wx.hit(ox, k) * wy.hit(oy, k);
            if (e > best.expected)
                best = {x, y, e};
        }
    }
    return best;
}

// ---- the player -----------------------------------------------------------------------------

// A cannon of the player's: its anchor is the top-left of the 2 x 2 industry block.
struct Site {
    Pos anchor;
    bool project = false; // still being built for the first time
};

// What the player saw at its last look: the map text, the tiles drawn, the counters. A player
// with a reaction time acts on this picture while the game has moved on.
struct SeenCell {
    char Code = map::kGround;
    char Shown = 0;
};

struct Seen {
    std::vector<std::string> lines;
    std::array<SeenCell, kCells> cells{};
    std::string housesCaption;
    int cannons = 0, houses = 0, computerCannons = 0;
    Pos gold{}; // the computer's gold house in sight, first in reading order
};

struct Task {
    int priority = 0;
    Pos at;
    char tool = tool::kWall;
    const char *why = "";
};

class Player {
  public:
    Player(HeadlessGame &g, const PlayOptions &o)
        : g_(g), opt_(o), hand_(o.seed ^ 0x9e3779b97f4a7c15ULL) {}

    PlayResult run();

  private:
    // -- what the player sees --
    void look();
    void lookAtTheModel();
    void lookAtTheScreen();
    bool hiddenByCloud(int r, int c) const;
    bool middleUnderCloud(int r, int c) const;
    // A slip of the hand: now and then a click lands one cell off.
    std::pair<int, int> slip(int x, int y);
    char mapAt(int r, int c) const {
        if (!OnBoard(r, c))
            return 0;
        const auto &lines = seen_.lines;
        if (r >= static_cast<int>(lines.size()))
            return 0;
        const std::string &s = lines[static_cast<size_t>(r)];
        return c <= static_cast<int>(s.size()) ? s[static_cast<size_t>(c - 1)] : 0;
    }
    // A neighbour as the building rule reads it: a missing line or character is ground.
    char lineChar(int line, int c) const {
        const auto &lines = seen_.lines;
        if (line < 0 || line >= static_cast<int>(lines.size()))
            return map::kGround;
        const std::string &s = lines[static_cast<size_t>(line)];
        return c <= static_cast<int>(s.size()) ? s[static_cast<size_t>(c - 1)] : map::kGround;
    }
    const SeenCell &cell(int r, int c) const {
        return seen_.cells[static_cast<size_t>(CellNumber(r, c) - 1)];
    }
    int cannons() const { return seen_.cannons; }
    int houses() const { return seen_.houses; }
    // The computer's cannons as a person counts them: the counter, or the cannons drawn on
    // its half before the first count.
    int computerCannons() const { return std::max(seen_.computerCannons, computerCannonsDrawn()); }
    int computerCannonsDrawn() const;
    bool levelOver() const { return g_.model.panel.shown && !g_.model.playing; }
    int64_t now() const { return g_.now(); }

    // Whether a click with a build tool on (r, c) would build there now.
    bool buildable(int r, int c) const {
        if (r < 1 || r > kRows || c < 1 || c > kLastPlayerCol)
            return false;
        const int n = CellNumber(r, c);
        const auto &cells = seen_.cells;
        if (cells[static_cast<size_t>(n - 1)].Code != map::kGround)
            return false;
        if (blockedUntil_[static_cast<size_t>(n - 1)] > now())
            return false;
        const std::array<char, 4> around = {
            n > 1 ? cells[static_cast<size_t>(n - 2)].Code : map::kGround,
            n < kCells ? cells[static_cast<size_t>(n)].Code : map::kGround, lineChar(r - 1, c),
            lineChar(r + 1, c)};
        const bool touches =
            std::any_of(around.begin(), around.end(), [](char a) { return a != map::kGround; });
        if (!touches)
            return false;
        return seen_.housesCaption == "0" || std::any_of(around.begin(), around.end(), [](char a) {
                   return a == map::kPlayerWall;
               });
    }

    char &want(int r, int c) { return want_[static_cast<size_t>(CellNumber(r, c) - 1)]; }
    char wantAt(int r, int c) const {
        if (!OnBoard(r, c))
            return 0;
        return want_[static_cast<size_t>(CellNumber(r, c) - 1)];
    }

    template <typename F> static void forSiteCells(Pos a, F &&fn) {
        for (int r = a.r - 1; r <= a.r + 2; ++r)
            for (int c = a.c - 1; c <= a.c + 2; ++c) {
                const bool inner = (r == a.r || r == a.r + 1) && (c == a.c || c == a.c + 1);
                fn(r, c, inner ? map::kPlayerIndustry : map::kPlayerWall);
            }
    }

    bool working(const Site &s) const {
        const Pos a = s.anchor;
        return cell(a.r, a.c).Shown == mark::kPlayerAnchor &&
               cell(a.r, a.c + 1).Code == map::kPlayerIndustry &&
               cell(a.r + 1, a.c).Code == map::kPlayerIndustry &&
               cell(a.r + 1, a.c + 1).Code == map::kPlayerIndustry;
    }

    // -- planning --
    void planSites();
    // How many cells a cannon at anchor `a` still needs, or -1 when it cannot stand there.
    int siteCost(Pos a) const;
    void reserve(const Site &s) {
        forSiteCells(s.anchor, [this](int r, int c, char w) { want(r, c) = w; });
    }
    bool startProject();
    bool inDangerOfHouse(int hr, int hc, bool industryToo) const;
    std::vector<Task> tasks();
    void addHouseTasks(std::vector<Task> &out, int priority);
    void addProjectTasks(std::vector<Task> &out, const Site &s);
    bool connectTask(std::vector<Task> &out, const Site &s, int priority);

    // -- acting --
    void clickAt(int x, int y) {
        g_.moveMouse(x, y);
        g_.click();
        ++clicks_;
    }
    // Where the mouse lands when the player aims at (x, y) on the board.
    std::pair<int, int> unsteady(int x, int y);
    double normal();
    void chooseTool(char tool);
    void build(const Task &t);
    void fire(Pos g);
    void log(const std::string &what);

    HeadlessGame &g_;
    PlayOptions opt_;
    RandomSource hand_;
    Seen seen_;
    Pos knownGold_{};  // where the player last saw the computer's gold house
    Pos checkBuild_{}; // a build click whose result the next look checks
    char checkTool_ = 0;
    int64_t start_ = 0;
    int clicks_ = 0;
    int shots_ = 0;
    bool lastWasShot_ = false;
    bool wallMode_ = false; // laying walls to make room for houses
    std::vector<Site> sites_;
    std::array<char, kCells> want_{};
    std::array<int64_t, kCells> blockedUntil_{};
    Pos playerGold_{};
};

int Player::computerCannonsDrawn() const {
    int n = 0;
    for (int r = 2; r <= kRows - 2; ++r)
        for (int c = kLastPlayerCol + 2; c + 2 <= kCols; ++c) {
            bool whole = true;
            for (int rr = r - 1; rr <= r + 2 && whole; ++rr)
                for (int cc = c - 1; cc <= c + 2 && whole; ++cc) {
                    const bool inner = (rr == r || rr == r + 1) && (cc == c || cc == c + 1);
                    whole = mapAt(rr, cc) == (inner ? map::kComputerIndustry : map::kComputerWall);
                }
            n += whole;
        }
    return n;
}

int Player::siteCost(Pos a) const {
    if (a.r < 2 || a.r > kRows - 2 || a.c < 2 || a.c + 2 > kLastPlayerCol)
        return -1;
    int missing = 0;
    bool ok = true;
    forSiteCells(a, [&](int r, int c, char w) {
        const char m = mapAt(r, c);
        const char reserved = wantAt(r, c);
        if (reserved != 0 && reserved != w)
            ok = false;
        if (m == w)
            return;
        if (m != map::kGround || cell(r, c).Code == map::kWater)
            ok = false;
        ++missing;
    });
    if (!ok)
        return -1;
    // Keep cannons away from the gold house: shots aimed at them scatter.
    if (playerGold_.r != 0 && std::abs(playerGold_.r - a.r) < 6 &&
        std::abs(playerGold_.c - a.c) < 6)
        return -1;
    return missing;
}

void Player::planSites() {
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kLastPlayerCol; ++c)
            if (mapAt(r, c) == map::kPlayerGoldHouse)
                playerGold_ = {r, c};
    // The cannons the level gives.
    for (int r = 2; r <= kRows - 2; ++r)
        for (int c = 2; c + 2 <= kLastPlayerCol; ++c) {
            bool whole = true;
            forSiteCells({r, c},
                         [&](int rr, int cc, char w) { whole = whole && mapAt(rr, cc) == w; });
            if (whole) {
                sites_.push_back({{r, c}, false});
                reserve(sites_.back());
            }
        }
    // Rings the level has begun are kept free of houses, for cannons to come.
    std::vector<std::pair<int, Pos>> begun;
    for (int r = 2; r <= kRows - 2; ++r)
        for (int c = 2; c + 2 <= kLastPlayerCol; ++c) {
            const int missing = siteCost({r, c});
            if (missing > 0 && missing <= kBegunRing)
                begun.push_back({missing, {r, c}});
        }
    std::stable_sort(begun.begin(), begun.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // One that lacks a cell or two is a cannon for a click or two: those are built at once.
    for (const auto &[missing, at] : begun)
        if (siteCost(at) == missing) {
            reserve({at, true});
            if (missing <= kCheapRing)
                sites_.push_back({at, true});
        }
}

bool Player::startProject() {
    // The cheapest place for another cannon: a ring the level has begun, or open ground near
    // the player's walls.
    Pos best{};
    int bestScore = 1 << 30;
    std::vector<int> dist(kCells, -1);
    {
        // Distance of every ground cell from the player's walls, through ground.
        std::vector<int> queue;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kLastPlayerCol; ++c)
                if (mapAt(r, c) == map::kPlayerWall) {
                    dist[static_cast<size_t>(CellNumber(r, c) - 1)] = 0;
                    queue.push_back(CellNumber(r, c));
                }
        for (size_t i = 0; i < queue.size(); ++i) {
            const int n = queue[i];
            const int r = RowOf(n), c = ColumnOf(n);
            const Pos next[4] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
            for (Pos p : next) {
                if (p.r < 1 || p.r > kRows || p.c < 1 || p.c > kLastPlayerCol ||
                    mapAt(p.r, p.c) != map::kGround)
                    continue;
                const int m = CellNumber(p.r, p.c);
                if (dist[static_cast<size_t>(m - 1)] >= 0)
                    continue;
                dist[static_cast<size_t>(m - 1)] = dist[static_cast<size_t>(n - 1)] + 1;
                queue.push_back(m);
            }
        }
    }
    for (int r = 2; r <= kRows - 2; ++r)
        for (int c = 2; c + 2 <= kLastPlayerCol; ++c) {
            bool taken = false;
            for (const Site &s : sites_)
                taken = taken || (s.anchor == Pos{r, c});
            if (taken)
                continue;
            const int missing = siteCost({r, c});
            if (missing < 0)
                continue;
            int reach = 1 << 20;
            forSiteCells({r, c}, [&](int rr, int cc, char) {
                const int d = dist[static_cast<size_t>(CellNumber(rr, cc) - 1)];
                if (d >= 0)
                    reach = std::min(reach, d);
            });
            if (reach >= (1 << 20))
                continue;
            const int score = missing + 2 * std::max(0, reach - 1);
            if (score < bestScore) {
                bestScore = score;
                best = {r, c};
            }
        }
    if (best.r == 0)
        return false;
    sites_.push_back({best, true});
    reserve(sites_.back());
    log("plans a cannon at row " + std::to_string(best.r) + " column " + std::to_string(best.c));
    return true;
}

// The computer aims at the first house in reading order and its shots fall up to five rows
// above it and four columns either side; the player keeps its gold house (and if it can, its
// industry) out of that reach.
bool Player::inDangerOfHouse(int hr, int hc, bool industryToo) const {
    auto inReach = [&](int r, int c) {
        return r >= hr - 5 && r <= hr && c >= hc - 4 && c <= hc + 3;
    };
    if (playerGold_.r != 0 && inReach(playerGold_.r, playerGold_.c))
        return true;
    if (!industryToo)
        return false;
    for (int r = hr - 5; r <= hr; ++r)
        for (int c = hc - 4; c <= hc + 3; ++c)
            if (wantAt(r, c) == map::kPlayerIndustry)
                return true;
    return false;
}

void Player::addHouseTasks(std::vector<Task> &out, int priority) {
    // Houses go beside walls, on ground no cannon needs, out of reach of the shots aimed at
    // houses if there is room for that.
    std::vector<Task> safe, risky;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kLastPlayerCol; ++c) {
            if (wantAt(r, c) != 0 || !buildable(r, c))
                continue;
            if (inDangerOfHouse(r, c, false))
                continue;
            (inDangerOfHouse(r, c, true) ? risky : safe)
                .push_back({priority, {r, c}, map::kPlayerHouse, "house"});
        }
    const size_t spots = safe.size() + risky.size();
    if (spots == 0)
        wallMode_ = true;
    if (wallMode_ && spots >= 6)
        wallMode_ = false;
    if (wallMode_) {
        // A wall that opens the most new places for houses.
        Task best{priority, {}, map::kPlayerWall, "wall for houses"};
        int bestGain = 0;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kLastPlayerCol; ++c) {
                if (wantAt(r, c) != 0 || !buildable(r, c))
                    continue;
                int gain = 0;
                const Pos around[4] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
                for (Pos p : around) {
                    if (p.r < 1 || p.r > kRows || p.c < 1 || p.c > kLastPlayerCol)
                        continue;
                    if (cell(p.r, p.c).Code != map::kGround || wantAt(p.r, p.c) != 0 ||
                        buildable(p.r, p.c))
                        continue;
                    if (!inDangerOfHouse(p.r, p.c, false))
                        ++gain;
                }
                if (gain > bestGain || (gain == bestGain && gain > 0 && r > best.at.r)) {
                    bestGain = gain;
                    best.at = {r, c};
                }
            }
        if (bestGain > 0) {
            out.push_back(best);
            return;
        }
        wallMode_ = false;
    }
    // The lowest places first, so the house the computer aims at stays where it was.
    auto lowest = [](const Task &a, const Task &b) {
        return std::tie(b.at.r, a.at.c) < std::tie(a.at.r, b.at.c);
    };
    std::sort(safe.begin(), safe.end(), lowest);
    std::sort(risky.begin(), risky.end(), lowest);
    if (!safe.empty())
        out.push_back(safe.front());
    else if (!risky.empty())
        out.push_back(risky.front());
}

// A wall that brings the player's walls one step nearer to a cannon that cannot be reached yet.
bool Player::connectTask(std::vector<Task> &out, const Site &s, int priority) {
    std::vector<int> dist(kCells, -1);
    std::vector<int> queue;
    forSiteCells(s.anchor, [&](int r, int c, char) {
        const int n = CellNumber(r, c);
        dist[static_cast<size_t>(n - 1)] = 0;
        queue.push_back(n);
    });
    int bestN = 0, bestD = 1 << 30;
    for (size_t i = 0; i < queue.size(); ++i) {
        const int n = queue[i];
        const int r = RowOf(n), c = ColumnOf(n);
        const Pos next[4] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
        for (Pos p : next) {
            if (p.r < 1 || p.r > kRows || p.c < 1 || p.c > kLastPlayerCol)
                continue;
            const int m = CellNumber(p.r, p.c);
            if (dist[static_cast<size_t>(m - 1)] >= 0 || cell(p.r, p.c).Code != map::kGround)
                continue;
            dist[static_cast<size_t>(m - 1)] = dist[static_cast<size_t>(n - 1)] + 1;
            queue.push_back(m);
            if (wantAt(p.r, p.c) == 0 && buildable(p.r, p.c) &&
                dist[static_cast<size_t>(m - 1)] < bestD) {
                bestD = dist[static_cast<size_t>(m - 1)];
                bestN = m;
            }
        }
    }
    if (bestN == 0)
        return false;
    out.push_back(
        {priority, {RowOf(bestN), ColumnOf(bestN)}, map::kPlayerWall, "wall towards a cannon"});
    return true;
}

void Player::addProjectTasks(std::vector<Task> &out, const Site &s) {
    int missing = 0;
    forSiteCells(s.anchor, [&](int r, int c, char w) { missing += mapAt(r, c) != w; });
    // A cannon that is nearly there is worth finishing at once; one from scratch is built
    // between salvos.
    const int priority = missing <= kCheapRing ? 0 : missing <= kQuickCannon ? 2 : 3;
    bool nextToWall = false;
    forSiteCells(s.anchor, [&](int r, int c, char w) {
        if (mapAt(r, c) == w)
            return;
        nextToWall = nextToWall || mapAt(r - 1, c) == map::kPlayerWall ||
                     mapAt(r + 1, c) == map::kPlayerWall || mapAt(r, c - 1) == map::kPlayerWall ||
                     mapAt(r, c + 1) == map::kPlayerWall;
        if (buildable(r, c))
            out.push_back(
                {priority,
                 {r, c},
                 w,
                 w == map::kPlayerWall ? "ring of a new cannon" : "industry of a new cannon"});
    });
    // Cells beside a wall can be built once their craters close; only a cannon that no wall
    // reaches yet needs a way laid to it.
    if (missing > 0 && !nextToWall)
        connectTask(out, s, priority);
}

std::vector<Task> Player::tasks() {
    std::vector<Task> out;
    const int h = houses();
    // Repairs: a cannon that does not count needs every cell of its ring and its industry back
    // (a crater must close before anything can be built on it).
    for (const Site &s : sites_) {
        if (s.project)
            continue;
        const bool works = working(s);
        forSiteCells(s.anchor, [&](int r, int c, char w) {
            if (mapAt(r, c) == w || !buildable(r, c))
                return;
            if (!works)
                out.push_back(
                    {0, {r, c}, w, w == map::kPlayerIndustry ? "repair industry" : "repair ring"});
            else
                out.push_back({5, {r, c}, w, "mend ring"});
        });
    }
    if (h < kMinHouses)
        addHouseTasks(out, 1);

    // More cannons while the computer can shoot back: two, or three against a strong battery.
    const int enemy = computerCannons();
    const int wanted = enemy == 0 ? 1 : (enemy >= 4 ? 3 : 2);
    int standing = 0;
    for (const Site &s : sites_)
        standing += s.project ? 0 : 1;
    bool projectOpen =
        std::any_of(sites_.begin(), sites_.end(), [](const Site &s) { return s.project; });
    if (!projectOpen && standing < wanted)
        projectOpen = startProject();
    for (const Site &s : sites_)
        if (s.project)
            addProjectTasks(out, s);

    if (h >= kMinHouses && h < kHouseTarget)
        addHouseTasks(out, 4);
    return out;
}

void Player::log(const std::string &what) {
    if (!opt_.trace)
        return;
    *opt_.trace << static_cast<double>(now() - start_) / 1000.0 << "s  " << what << "  [cannons "
                << g_.model.counted.playerCannons << ", houses " << g_.model.counted.playerHouses
                << " | computer " << g_.model.counted.computerCannons << ", "
                << g_.model.counted.computerHouses << "]\n";
}

void Player::chooseTool(char tool) {
    g_.chooseTool(static_cast<Tool>(tool));
    ++clicks_;
    log(std::string("takes tool ") + tool);
}

double Player::normal() {
    // Box-Muller on the player's own generator: a seed gives the same hand, and the game's own
    // draws are left as they are.
    const double u1 = (static_cast<double>(hand_.next32()) + 1.0) / 4294967296.0;
    const double u2 = static_cast<double>(hand_.next32()) / 4294967296.0;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

std::pair<int, int> Player::unsteady(int x, int y) {
    if (opt_.aimSigmaPx <= 0.0)
        return {x, y};
    const int dx = static_cast<int>(std::lround(normal() * opt_.aimSigmaPx));
    const int dy = static_cast<int>(std::lround(normal() * opt_.aimSigmaPx));
    return {std::clamp(x + dx, 0, kBoardW - 1), std::clamp(y + dy, 0, kBoardH - 1)};
}

std::pair<int, int> Player::slip(int x, int y) {
    if (opt_.slipChance <= 0.0 ||
        static_cast<double>(hand_.next32()) / 4294967296.0 >= opt_.slipChance)
        return {x, y};
    switch (hand_.next32() % 4) {
    case 0:
        x -= kCellW;
        break;
    case 1:
        x += kCellW;
        break;
    case 2:
        y -= kCellH;
        break;
    default:
        y += kCellH;
        break;
    }
    log("slips a cell off");
    return {std::clamp(x, 0, kBoardW - 1), std::clamp(y, 0, kBoardH - 1)};
}

void Player::build(const Task &t) {
    auto [x, y] = unsteady(kCellW * (t.at.c - 1) + kCellW / 2, kCellH * (t.at.r - 1) + kCellH / 2);
    // A person who sees the marker frame the wrong cell nudges the mouse, up to a few times
    // before the click (the pace leaves time for that).
    for (int nudge = 0;
         nudge < opt_.aimNudges && (x / kCellW + 1 != t.at.c || y / kCellH + 1 != t.at.r);
         ++nudge) {
        g_.moveMouse(x, y);
        std::tie(x, y) =
            unsteady(kCellW * (t.at.c - 1) + kCellW / 2, kCellH * (t.at.r - 1) + kCellH / 2);
    }
    if (x / kCellW + 1 != t.at.c || y / kCellH + 1 != t.at.r) {
        // Over its own half the marker frames the cell under the mouse: a person sees it on
        // the wrong cell and moves on to the right one instead of clicking.
        g_.moveMouse(x, y);
        log(std::string(t.why) + ": the mouse slipped off row " + std::to_string(t.at.r) +
            " column " + std::to_string(t.at.c));
        return;
    }
    const auto [sx, sy] = slip(x, y);
    clickAt(sx, sy);
    checkBuild_ = t.at;
    checkTool_ = t.tool;
    log(std::string(t.why) + " at row " + std::to_string(t.at.r) + " column " +
        std::to_string(t.at.c));
}

void Player::fire(Pos g) {
    int x = 0, y = 0;
    if (opt_.aimSigmaPx > 0.0) {
        // A person aims at the middle of the gold house.
        std::tie(x, y) = unsteady(kCellW * (g.c - 1) + kCellW / 2, kCellH * (g.r - 1) + kCellH / 2);
        x = std::max(x, kHalf + 1);
    } else {
        const Aim aim = BestAim(kCellW * (g.c - 1), kCellH * (g.r - 1), houses(), cannons());
        x = aim.x;
        y = aim.y;
    }
    std::tie(x, y) = slip(x, y);
    clickAt(x, y);
    ++shots_;
    log("fires at the gold house (row " + std::to_string(g.r) + ", column " + std::to_string(g.c) +
        "), mouse at " + std::to_string(x) + "," + std::to_string(y));
}

// A cloud hides a tile where more than half of the tile's points lie under the cloud's
// drawn (not transparent) pixels.
bool Player::hiddenByCloud(int r, int c) const {
    const int left = kCellW * (c - 1), top = kCellH * (r - 1);
    int covered = 0, points = 0;
    for (int py = top + 1; py < top + kCellH; py += 2)
        for (int px = left + 1; px < left + kCellW; px += 3) {
            ++points;
            for (size_t k = 0; k < g_.model.clouds.size(); ++k) {
                const Cloud &cloud = g_.model.clouds[k];
                if (!cloud.shown)
                    continue;
                const Picture &pic = CloudPicture(k);
                const int x = px - cloud.left, y = py - cloud.top;
                if (x < 0 || y < 0 || x >= pic.width || y >= pic.height)
                    continue;
                // Clouds are drawn transparent: their lower-left colour is not painted.
                if (pic.at(x, y) != pic.lowerLeft()) {
                    ++covered;
                    break;
                }
            }
        }
    return 2 * covered > points;
}

// What a person makes of a tile's picture: the map character it stands for and the cell's
// code as the player reads it (a crater is ground in the map, 'H' as a code), and whether it
// is the top-left quarter of a cannon.
struct Reading {
    char map, code;
    bool anchor;
};

Reading ReadTile(TileLook t, int col) {
    const int v = static_cast<int>(t);
    auto in = [v](TileLook first, int count) {
        return v >= static_cast<int>(first) && v < static_cast<int>(first) + count;
    };
    if (t == TileLook::Water1 || t == TileLook::Water2)
        return {map::kWater, map::kWater, false};
    if (t == TileLook::GoldHouse) {
        const char g = col <= kLastPlayerCol ? map::kPlayerGoldHouse : map::kComputerGoldHouse;
        return {g, g, false};
    }
    if (in(TileLook::PlayerWall, 12))
        return {map::kPlayerWall, map::kPlayerWall, false};
    if (in(TileLook::ComputerWall, 12))
        return {map::kComputerWall, map::kComputerWall, false};
    if (t == TileLook::PlayerIndustry || in(TileLook::PlayerCannon, 4))
        return {map::kPlayerIndustry, map::kPlayerIndustry, t == TileLook::PlayerCannon};
    if (t == TileLook::ComputerIndustry || in(TileLook::ComputerCannon, 4))
        return {map::kComputerIndustry, map::kComputerIndustry, false};
    if (in(TileLook::House, 3))
        return {map::kPlayerHouse, map::kPlayerHouse, false};
    if (in(TileLook::House, 6))
        return {map::kComputerHouse, map::kComputerHouse, false};
    if (t == TileLook::Hole1 || t == TileLook::Hole2)
        return {map::kGround, map::kCrater, false};
    return {map::kGround, map::kGround, false}; // open ground, a tree on it or not
}

// Whether the middle of a tile lies under a cloud's drawn pixels.
bool Player::middleUnderCloud(int r, int c) const {
    const int px = kCellW * (c - 1) + kCellW / 2, py = kCellH * (r - 1) + kCellH / 2;
    for (size_t k = 0; k < g_.model.clouds.size(); ++k) {
        const Cloud &cloud = g_.model.clouds[k];
        if (!cloud.shown)
            continue;
        const Picture &pic = CloudPicture(k);
        const int x = px - cloud.left, y = py - cloud.top;
        if (x >= 0 && y >= 0 && x < pic.width && y < pic.height && pic.at(x, y) != pic.lowerLeft())
            return true;
    }
    return false;
}

void Player::lookAtTheScreen() {
    // The map as its pictures show it; line 0 is the level label's number, which the building
    // rules read above row 1. Under a cloud the computer's half keeps what was last seen.
    if (seen_.lines.size() != static_cast<size_t>(kRows + 1)) {
        seen_.lines.assign(static_cast<size_t>(kRows + 1), std::string(kCols, map::kGround));
        for (SeenCell &sc : seen_.cells)
            sc = {map::kGround, 0};
    }
    seen_.lines[0] = g_.model.levelShown ? std::to_string(*g_.model.levelShown) : "";
    for (int n = 1; n <= kCells; ++n) {
        const int r = RowOf(n), c = ColumnOf(n);
        if (c > kLastPlayerCol && middleUnderCloud(r, c))
            continue;
        const Reading rd = ReadTile(g_.model.board.cell(n).Tile, c);
        seen_.lines[static_cast<size_t>(r)][static_cast<size_t>(c - 1)] = rd.map;
        seen_.cells[static_cast<size_t>(n - 1)] = {rd.code, rd.anchor ? mark::kPlayerAnchor : '\0'};
    }
    // The counts, as the gauges' tips give them.
    seen_.housesCaption = std::to_string(g_.model.gauges.houses);
    seen_.cannons = g_.model.gauges.cannons;
    seen_.houses = g_.model.gauges.houses;
    seen_.computerCannons = g_.model.counted.computerCannons;
}

void Player::look() {
    if (opt_.seesOnlyScreen)
        lookAtTheScreen();
    else
        lookAtTheModel();
    // The gold house: the first one in sight; one that went out of sight is remembered where
    // it was last seen, until that cell is seen to hold something else.
    Pos gold{};
    for (int n = 1; n <= kCells && gold.r == 0; ++n) {
        const Pos p{RowOf(n), ColumnOf(n)};
        const bool shows =
            opt_.seesOnlyScreen
                ? p.c > kLastPlayerCol && g_.model.board.cell(n).Tile == TileLook::GoldHouse
                : g_.model.board.cell(n).Code == CodeMark::ComputerGoldHouse;
        if (!shows)
            continue;
        if (opt_.seesUnderClouds || !hiddenByCloud(p.r, p.c))
            gold = p;
    }
    if (gold.r != 0)
        knownGold_ = gold;
    else if (knownGold_.r != 0 &&
             (opt_.seesUnderClouds || !hiddenByCloud(knownGold_.r, knownGold_.c)))
        knownGold_ = {};
    seen_.gold = knownGold_;
    // The last build click: a cell that did not take the build is left alone for a while.
    if (checkTool_ != 0) {
        if (mapAt(checkBuild_.r, checkBuild_.c) != checkTool_)
            blockedUntil_[static_cast<size_t>(CellNumber(checkBuild_.r, checkBuild_.c) - 1)] =
                now() + kBlockedMs;
        checkTool_ = 0;
    }
}

void Player::lookAtTheModel() {
    seen_.lines = g_.model.board.lines();
    for (size_t i = 0; i < kCells; ++i)
        seen_.cells[i] = {static_cast<char>(g_.model.board.cells()[i].Code),
                          static_cast<char>(g_.model.board.cells()[i].Shown)};
    seen_.housesCaption = std::to_string(g_.model.counted.playerHouses);
    seen_.cannons = g_.model.counted.playerCannons;
    seen_.houses = g_.model.counted.playerHouses;
    seen_.computerCannons = g_.model.counted.computerCannons;
}

PlayResult Player::run() {
    start_ = now();
    look();
    planSites();
    PlayResult res;
    const size_t messagesBefore = g_.failures().size();
    auto finish = [&](Outcome o) {
        res.outcome = o;
        res.timeMs = now() - start_;
        res.clicks = clicks_;
        res.shots = shots_;
        if (g_.failures().size() > messagesBefore)
            res.note = g_.failures()[messagesBefore];
        return res;
    };
    auto ended = [&]() -> std::optional<Outcome> {
        if (g_.failures().size() > messagesBefore)
            return Outcome::Failed;
        if (levelOver())
            return g_.model.panel.text == "Game Over" ? Outcome::Lost : Outcome::Won;
        if (now() - start_ >= opt_.limitMs)
            return Outcome::TimedOut;
        return std::nullopt;
    };
    if (!g_.model.playing)
        return finish(Outcome::Failed);
    // Taking in the new board: nothing is clicked, but the level runs on.
    for (int64_t waited = 0; waited < opt_.readingMs || opt_.strategy == Strategy::Idle;) {
        if (auto o = ended())
            return finish(*o);
        const int64_t step = std::min<int64_t>(opt_.paceMs, opt_.readingMs - waited);
        g_.advance(step > 0 ? step : opt_.paceMs);
        waited += step > 0 ? step : opt_.paceMs;
    }
    const int64_t reaction = std::clamp<int64_t>(opt_.reactionMs, 0, opt_.paceMs);
    while (true) {
        if (auto o = ended())
            return finish(*o);
        look();
        if (reaction > 0) {
            g_.advance(reaction);
            if (auto o = ended())
                return finish(*o);
        }

        // Projects that stand are cannons like the others from now on.
        for (Site &s : sites_)
            if (s.project && working(s)) {
                s.project = false;
                log("has a new cannon");
            }

        const Pos gold = seen_.gold;
        const bool canFire = gold.r != 0 && cannons() >= 1;
        if (opt_.strategy == Strategy::Clicker) {
            if (canFire) {
                fire(gold);
                if (levelOver())
                    continue;
            }
            g_.advance(opt_.paceMs - reaction);
            continue;
        }

        std::vector<Task> todo = tasks();
        // The most urgent task, and among equals one that needs no change of tool.
        std::stable_sort(todo.begin(), todo.end(), [this](const Task &a, const Task &b) {
            return std::make_tuple(a.priority, a.tool != static_cast<char>(g_.model.tool)) <
                   std::make_tuple(b.priority, b.tool != static_cast<char>(g_.model.tool));
        });
        // Under fire, repairs, the last houses and a cannon nearly finished come first and are
        // done without pause; otherwise building and salvos take turns.
        const bool urgent = !todo.empty() && todo.front().priority <= 2 && computerCannons() > 0;
        const bool shoot = canFire && !urgent && (!lastWasShot_ || todo.empty());
        if (shoot) {
            fire(gold);
            lastWasShot_ = true;
            // A win is decided by the click itself.
            if (levelOver())
                continue;
        } else if (!todo.empty()) {
            const Task &t = todo.front();
            if (static_cast<char>(g_.model.tool) != t.tool)
                chooseTool(t.tool);
            else
                build(t);
            lastWasShot_ = false;
        }
        g_.advance(opt_.paceMs - reaction);
    }
}

} // namespace

PlayResult Play(HeadlessGame &game, const PlayOptions &options) {
    Player p(game, options);
    return p.run();
}

} // namespace kv::autoplay
