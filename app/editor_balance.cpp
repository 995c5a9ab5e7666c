// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/editor_balance.h"

namespace kv {

// Plays a level text over a row of seeds on a worker thread and keeps totals that can be read
// meanwhile. start() ends the run before it, notes the new text, clears the totals and launches
// the worker; the mutex guards text and totals, while cancel_ tells the worker to end. Without a
// player, or on a web page, the text is noted but no game is played.
void BalanceRun::start(const std::string &text, int seeds) {
    stop();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        text_ = text;
        figures_ = {};
    }
    cancel_ = false;
    if (!player_)
        return;
#ifdef __EMSCRIPTEN__
    // A web page has no thread to play them on without holding the page still: no figures.
    (void)seeds;
    return;
#endif
    worker_ = std::thread([this, text, seeds] {
        for (int seed = 1; seed <= seeds && !cancel_; ++seed) {
            const bool builder = player_(text, true, static_cast<uint64_t>(seed));
            if (cancel_)
                return;
            // Both games of a seed are played outside the lock and counted together, so the two
            // win counts always refer to the same number of games.
            const bool clicker = player_(text, false, static_cast<uint64_t>(seed));
            std::lock_guard<std::mutex> lock(mutex_);
            ++figures_.games;
            figures_.builderWins += builder;
            figures_.clickerWins += clicker;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        // A cancelled run is never marked done, so BalanceLine does not give its part result as
        // the final one.
        figures_.done = !cancel_;
    });
}

void BalanceRun::stop() {
    cancel_ = true;
    wait();
}

void BalanceRun::wait() {
    if (worker_.joinable())
        worker_.join();
}

std::string BalanceRun::text() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return text_;
}

BalanceFigures BalanceRun::figures() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return figures_;
}

std::string BalanceLine(const BalanceFigures &f, int seeds) {
    if (!f.done)
        return "Balance: a person plays it... " + std::to_string(f.games) + " of " +
               std::to_string(seeds) + " seeds";
    return "Balance over " + std::to_string(f.games) + " seeds: builder wins about " +
           std::to_string(f.builderPercent()) + " %, clicker about " +
           std::to_string(f.clickerPercent()) + " %";
}

} // namespace kv
