// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/audio_output.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kv {

namespace {
constexpr int kBlock = 256; // samples mixed per step, on the stack
constexpr float kFullScale = 32767.0f;

// Linear up to the knee, then bends towards full scale with a continuous slope, so that peaks
// of several loud voices are rounded off rather than flattened.
float limit(float x) {
    const float a = std::abs(x);
    if (a <= AudioOutput::kLimiterKnee)
        return x;
    const float room = kFullScale - AudioOutput::kLimiterKnee;
    const float d = (a - AudioOutput::kLimiterKnee) / room;
    const float y = AudioOutput::kLimiterKnee + room * d / (1.0f + d);
    return x < 0 ? -y : y;
}
} // namespace

// The new voices are built before the lock is taken, which keeps allocation out of the time mix()
// may have to wait. A null library leaves no voices and the default rate.
void AudioOutput::setSoundLibrary(const SoundLibrary *lib) {
    std::vector<Voice> fresh;
    if (lib) {
        fresh.resize(static_cast<size_t>(lib->Count()));
        for (int i = 0; i < lib->Count(); ++i)
            fresh[static_cast<size_t>(i)].sound = lib->sound(i);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Done before the swap, while the old voices still hold their last levels; otherwise the
        // sound would break off with a click.
        for (Voice &v : voices_)
            cut(v);
        voices_.swap(fresh);
        hasLibrary_ = lib != nullptr;
        rate_ = lib && lib->Count() > 0 ? lib->sound(0)->rate : kSampleRate;
    }
    // `fresh` now holds the old voices; their sounds are freed here, on this thread.
}

bool AudioOutput::hasLibrary() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hasLibrary_;
}

// The caller holds mutex_, which cannot be locked twice by one thread, so the flag is read
// directly. A library without sounds still passes.
void AudioOutput::requireLibrary() const {
    if (!hasLibrary_)
        throw std::runtime_error("A library must be assigned to SoundLibrary");
}

// Called under the lock; the pointer is good just as long as the lock is held, because
// setSoundLibrary replaces the voices.
AudioOutput::Voice *AudioOutput::voice(int k) {
    if (k < 0 || static_cast<size_t>(k) >= voices_.size())
        return nullptr;
    return &voices_[static_cast<size_t>(k)];
}

// Levels add up, so several voices cut together fade as one sum. Clearing `last` keeps a second
// cut, such as a stop during a pause, from adding the same level again.
void AudioOutput::cut(Voice &v) {
    fade_ += v.last;
    v.last = 0;
}

// The handler is copied under the lock and called after it is released, so it may call back into
// this object, for instance silent(), without a deadlock.
void AudioOutput::wake() {
    std::function<void()> w;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        w = wake_;
    }
    if (w)
        w();
}

void AudioOutput::RestartSound(int k) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requireLibrary();
        if (Voice *v = voice(k)) {
            cut(*v);
            v->pos = 0;
            v->state = VoiceState::Once;
        }
    }
    wake();
}

void AudioOutput::PlaySound(int k) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requireLibrary();
        if (Voice *v = voice(k)) {
            // A looping voice counts as playing too and goes on looping. A stopped one resumes at
            // its kept position, which is 0 after a single play has run to its end.
            if (v->state != VoiceState::Stopped)
                return;
            v->state = VoiceState::Once;
        }
    }
    wake();
}

void AudioOutput::LoopSound(int k) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requireLibrary();
        // Playing on from the same place: nothing is cut.
        if (Voice *v = voice(k))
            v->state = VoiceState::Looping;
    }
    wake();
}

// No wake is needed: a stop cannot make a silent mix sound, and the fade it leaves comes from a
// voice that was being mixed.
void AudioOutput::StopSound(int k) {
    std::lock_guard<std::mutex> lock(mutex_);
    requireLibrary();
    if (Voice *v = voice(k)) {
        cut(*v);
        v->state = VoiceState::Stopped;
    }
}

void AudioOutput::setVolume(int percent) {
    std::lock_guard<std::mutex> lock(mutex_);
    volume_ = std::clamp(percent, 0, 100);
    settleGainIfsilent();
}

// With nothing sounding there is nothing to glide: the next sound starts at the new level.
void AudioOutput::settleGainIfsilent() {
    if (silentLocked())
        gain_ = targetGain();
}

int AudioOutput::volume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return volume_;
}

void AudioOutput::setMuted(bool muted) {
    std::lock_guard<std::mutex> lock(mutex_);
    muted_ = muted;
    settleGainIfsilent();
}

bool AudioOutput::muted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return muted_;
}

void AudioOutput::setPaused(bool paused) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Without this check a repeated resume would set fadeIn_ back to 0 and make the playing
        // voices dip.
        if (paused == paused_)
            return;
        paused_ = paused;
        if (paused) {
            for (Voice &v : voices_)
                cut(v);
        } else {
            fadeIn_ = 0;
        }
    }
    if (!paused)
        wake();
}

bool AudioOutput::paused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paused_;
}

bool AudioOutput::silent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return silentLocked();
}

bool AudioOutput::silentLocked() const {
    // Tested before the pause, because the voices cut by pausing still have to be mixed until
    // their fade is over.
    if (fade_ != 0)
        return false;
    if (paused_)
        return true;
    for (const Voice &v : voices_)
        if (v.state != VoiceState::Stopped)
            return false;
    return true;
}

void AudioOutput::setWakeHandler(std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(mutex_);
    wake_ = std::move(wake);
}

int AudioOutput::voiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(voices_.size());
}

VoiceState AudioOutput::state(int k) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (k < 0 || static_cast<size_t>(k) >= voices_.size())
        return VoiceState::Stopped;
    return voices_[static_cast<size_t>(k)].state;
}

size_t AudioOutput::position(int k) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (k < 0 || static_cast<size_t>(k) >= voices_.size())
        return 0;
    return voices_[static_cast<size_t>(k)].pos;
}

void AudioOutput::mix(int16_t *out, int frames) {
    if (!out || frames <= 0)
        return;
    float acc[kBlock];
    float faded[kBlock];
    // The lock is taken anew for each block of at most 256 samples, so the game thread can get in
    // between blocks of a long request.
    for (int done = 0; done < frames; done += kBlock) {
        const int n = std::min(kBlock, frames - done);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The fade of what was cut off runs under everything else.
            for (int i = 0; i < n; ++i) {
                acc[i] = 0;
                faded[i] = fade_;
                fade_ *= kCutFade;
            }
            // The fade shrinks by a factor and would not reach zero by itself, and silent() waits
            // for exactly 0. A level of 10000 is about 26 after one full block and below 0.5 after
            // two.
            if (std::abs(fade_) < 0.5f)
                fade_ = 0; // below one step of the output: gone
            for (Voice &v : voices_) {
                // A pause leaves positions and states untouched, while the fade computed above
                // still reaches the output.
                if (paused_)
                    break;
                if (v.state == VoiceState::Stopped)
                    continue;
                const int16_t *s = v.sound ? v.sound->samples.data() : nullptr;
                const size_t len = v.sound ? v.sound->samples.size() : 0;
                if (len == 0) { // nothing to play: a single play is over at once, a loop is silent
                    if (v.state == VoiceState::Once)
                        v.state = VoiceState::Stopped;
                    v.pos = 0;
                    continue;
                }
                int i = 0;
                while (i < n) {
                    // Takes what fits in the block or what is left of the sound, whichever is
                    // less. A loop of 100 samples from position 0 fills a block of 256 with runs
                    // of 100, 100 and 56 and stands at 56. As `pos` stays below `len`, a run has
                    // at least one sample.
                    const size_t run = std::min<size_t>(static_cast<size_t>(n - i), len - v.pos);
                    for (size_t j = 0; j < run; ++j)
                        acc[i + static_cast<int>(j)] += s[v.pos + j];
                    i += static_cast<int>(run);
                    v.pos += run;
                    v.last = s[v.pos - 1];
                    if (v.pos < len)
                        continue;
                    v.pos = 0; // at its end: a loop starts again, a single play stops here
                    if (v.state == VoiceState::Once) {
                        v.state = VoiceState::Stopped;
                        // A sound that does not end in silence fades out instead of clicking.
                        float tail = v.last;
                        for (int k = i; k < n; ++k) {
                            acc[k] += tail;
                            tail *= kCutFade;
                        }
                        // This block's share of the fade was worked out before the voices, so the
                        // tail is added here by hand and what remains goes to fade_ for the next
                        // block. A sound ending at sample 100 of 256 fades over the other 156
                        // first.
                        fade_ += tail;
                        v.last = 0;
                        break;
                    }
                }
            }
            // The voices come back from a pause faded in; the whole mix follows the volume.
            const float target = targetGain();
            for (int i = 0; i < n; ++i) {
                if (fadeIn_ != 1.0f) {
                    fadeIn_ += (1.0f - fadeIn_) * kGlide;
                    // The glide covers a fixed share of the remaining distance per sample, so it
                    // is snapped to its end once close; from 0 that takes about 297 samples.
                    if (fadeIn_ > 0.999f)
                        fadeIn_ = 1.0f;
                }
                if (gain_ != target) {
                    gain_ += (target - gain_) * kGlide;
                    if (std::abs(gain_ - target) < 0.001f)
                        gain_ = target;
                }
                // The fade-in scales the playing voices alone, so a fade still running from the
                // pause is not cut short by a quick resume; the gain covers both.
                acc[i] = (acc[i] * fadeIn_ + faded[i]) * gain_;
            }
        }
        for (int i = 0; i < n; ++i)
            out[done + i] = static_cast<int16_t>(std::lrint(limit(acc[i])));
    }
}

} // namespace kv
