#pragma once
// The audio output: one voice per sound of its library, mixed together. The game thread calls
// the four operations; the audio device thread calls mix(). The voices' state is shared under
// a mutex that mix() holds only while it adds up one buffer.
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
    // the beginning of each sound of `lib`.
    void SetSoundLibrary(const SoundLibrary* lib);
    bool HasLibrary() const;

    // Each throws std::runtime_error("A library must be assigned to SoundLibrary") when no
    // library is attached; a number the library does not hold does nothing.
    void RestartSound(int k); // stop, rewind, play once
    void PlaySound(int k);    // leave a playing sound alone, else play once from its position
    void LoopSound(int k);    // play over and over from where it stands
    void StopSound(int k);    // stop and keep the position

    int VoiceCount() const;
    VoiceState State(int k) const;
    size_t Position(int k) const;

    // Adds every playing voice into `out` (mono, kSampleRate), `frames` samples, and advances
    // the voices. Never allocates.
    void mix(int16_t* out, int frames);

private:
    struct Voice {
        std::shared_ptr<const Sound> sound;
        VoiceState state = VoiceState::Stopped;
        size_t pos = 0;
    };
    void requireLibrary() const;
    Voice* voice(int k);

    mutable std::mutex mutex_;
    bool hasLibrary_ = false;
    std::vector<Voice> voices_;
    std::vector<int32_t> accum_;
};

} // namespace kv
