// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The audio output: one voice per sound of its library, mixed together. The game thread calls
// the four operations; the audio device's thread calls mix(). The voices are shared under a
// mutex: every operation holds it for a few instructions, mix() for one short block of samples
// at a time, and mix() neither allocates nor frees.
#include "audio/sound_library.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kv {

enum class VoiceState { Stopped, Once, Looping };

class AudioOutput {
  public:
    // Discards every voice (whatever played stops at once) and builds one stopped voice at
    // the beginning of each sound `lib` holds now; the voices keep those sounds whatever `lib`
    // loads later. nullptr detaches the library.
    void setSoundLibrary(const SoundLibrary *lib);
    bool hasLibrary() const;
    // The rate mix() writes at: that of the library's sounds (kSampleRate without any).
    int sampleRate() const { return rate_.load(); }

    // Each throws std::runtime_error("A library must be assigned to SoundLibrary") when no
    // library is attached; a number the library does not hold does nothing.
    void RestartSound(int k); // stop, rewind, play once
    void PlaySound(int k);    // leave a playing sound alone, else play once from its position
    void LoopSound(int k);    // play over and over from where it stands
    void StopSound(int k);    // stop and keep the position

    // The player's controls over the whole mix. Volume 0..100 (clamped) scales it; muting
    // silences it while the voices play on unheard, so a sound still ends when it would have.
    // Both glide to their new level within a few milliseconds instead of clicking.
    void setVolume(int percent);
    int volume() const;
    void setMuted(bool muted);
    bool muted() const;

    // Pausing holds every voice where it stands (what sounded fades out); resuming plays each
    // on from there, faded in. Operations meanwhile change the voices as usual, heard on resume.
    void setPaused(bool paused);
    bool paused() const;

    // True while mixing would give nothing but silence and leave every voice as it is: no voice
    // plays (or the mix is paused) and nothing fades out any more.
    bool silent() const;
    // Called, on the caller's thread and outside the lock, after an operation that may have
    // made the mix sound again (a sound started, the mix resumed); the device wakes up on it.
    void setWakeHandler(std::function<void()> wake);

    int voiceCount() const;
    // Of a voice that does not exist: Stopped, position 0.
    VoiceState state(int k) const;
    size_t position(int k) const;

    // Writes `frames` samples (mono, sampleRate()) of every playing voice mixed, and advances the
    // voices. Where voices add up past the loudness one sound has, a soft limiter bends the peaks
    // down instead of clipping them; a sound cut off in mid-play fades out within a few
    // milliseconds instead of clicking.
    void mix(int16_t *out, int frames);

    // Mixed samples up to this magnitude pass unchanged; louder ones are limited smoothly.
    static constexpr float kLimiterKnee = 24576.0f; // -2.5 dBFS
    // Per sample, the fade of a sound cut off in mid-play (a time constant of about 2 ms).
    static constexpr float kCutFade = 0.977f;
    // Per sample, how far the gain and the fade-in after a pause move towards where they go.
    static constexpr float kGlide = 1.0f - kCutFade;

  private:
    struct Voice {
        std::shared_ptr<const Sound> sound;
        VoiceState state = VoiceState::Stopped;
        size_t pos = 0;
        float last = 0; // the last sample this voice put out, while it plays
    };
    void requireLibrary() const;
    Voice *voice(int k);
    // Hands the level at which a playing voice stops over to the fade.
    void cut(Voice &v);
    void wake();
    bool silentLocked() const; // silent(), under the lock
    void settleGainIfsilent();
    float targetGain() const { return muted_ ? 0.0f : static_cast<float>(volume_) / 100.0f; }

    mutable std::mutex mutex_;
    bool hasLibrary_ = false;
    std::vector<Voice> voices_;
    float fade_ = 0; // the fading level of voices cut off
    int volume_ = 100;
    bool muted_ = false;
    bool paused_ = false;
    float gain_ = 1;   // the gain of the whole mix, gliding towards targetGain()
    float fadeIn_ = 1; // the level of the voices coming back from a pause, gliding to 1
    std::function<void()> wake_;
    std::atomic<int> rate_{kSampleRate};
};

} // namespace kv
