// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Balance at a glance: the level being edited played by a person player on headless games, in
// a worker thread beside the window, a builder and a clicker on each seed. The player comes
// from outside (the game plugs in the balance tool's person player), so the editor needs
// nothing of the tool.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace kv {

// Plays the level text once with the builder (true) or the clicker (false) on `seed`: won?
using BalancePlayer = std::function<bool(const std::string &text, bool builder, uint64_t seed)>;

struct BalanceFigures {
    int games = 0; // games played so far of each player
    int builderWins = 0, clickerWins = 0;
    bool done = false;
    int builderPercent() const { return games ? (builderWins * 100 + games / 2) / games : 0; }
    int clickerPercent() const { return games ? (clickerWins * 100 + games / 2) / games : 0; }
};

class BalanceRun {
  public:
    explicit BalanceRun(BalancePlayer player) : player_(std::move(player)) {}
    BalanceRun(const BalanceRun &) = delete;
    BalanceRun &operator=(const BalanceRun &) = delete;
    ~BalanceRun() { stop(); }

    // Begins playing `text` on seeds 1 to `seeds`; a run of another text is stopped first.
    void start(const std::string &text, int seeds);
    // Stops the run at the end of the game it plays.
    void stop();
    // Waits for the run to end (for tests and the program's end).
    void wait();
    // The text measured (empty before the first run) and the figures so far.
    std::string text() const;
    BalanceFigures figures() const;

  private:
    BalancePlayer player_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    mutable std::mutex mutex_;
    std::string text_;
    BalanceFigures figures_;
};

// "builder wins about 85 %, clicker about 20 %", or how far the run has come.
std::string BalanceLine(const BalanceFigures &f, int seeds);

} // namespace kv
