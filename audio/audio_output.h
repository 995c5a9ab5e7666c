#pragma once
// The audio output: one voice per sound of its library, mixed together. The game thread calls
// the four operations; the audio device's thread calls mix(). The voices are shared under a
// mutex: every operation holds it for a few instructions, mix() for one short block of samples
// at a time, and mix() neither allocates nor frees.
#include "audio/sound_library.h"

#include <cstdint>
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

    // Each throws std::runtime_error("A library must be assigned to SoundLibrary") when no
    // library is attached; a number the library does not hold does nothing.
    void RestartSound(int k); // stop, rewind, play once
    void PlaySound(int k);    // leave a playing sound alone, else play once from its position
    void LoopSound(int k);    // play over and over from where it stands
    void StopSound(int k);    // stop and keep the position

    int voiceCount() const;
    // Of a voice that does not exist: Stopped, position 0.
    VoiceState state(int k) const;
    size_t position(int k) const;

    // Writes `frames` samples (mono, kSampleRate) of every playing voice mixed, and advances the
    // voices. Where voices add up past the loudness one sound has, a soft limiter bends the peaks
    // down instead of clipping them; a sound cut off in mid-play fades out within a few
    // milliseconds instead of clicking.
    void mix(int16_t *out, int frames);

    // Mixed samples up to this magnitude pass unchanged; louder ones are limited smoothly.
    static constexpr float kLimiterKnee = 24576.0f; // -2.5 dBFS
    // Per sample, the fade of a sound cut off in mid-play (a time constant of about 2 ms).
    static constexpr float kCutFade = 0.977f;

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

    mutable std::mutex mutex_;
    bool hasLibrary_ = false;
    std::vector<Voice> voices_;
    float fade_ = 0; // the fading level of voices cut off
};

} // namespace kv
