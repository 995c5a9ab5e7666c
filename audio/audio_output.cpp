#include "audio/audio_output.h"

#include <algorithm>
#include <stdexcept>

namespace kv {

void AudioOutput::SetSoundLibrary(const SoundLibrary* lib) {
    std::vector<Voice> fresh;
    if (lib) {
        fresh.resize(static_cast<size_t>(lib->Count()));
        for (int i = 0; i < lib->Count(); ++i) fresh[static_cast<size_t>(i)].sound = lib->sound(i);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.swap(fresh);
    hasLibrary_ = lib != nullptr;
    if (accum_.size() < 8192) accum_.assign(8192, 0);
}

bool AudioOutput::HasLibrary() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hasLibrary_;
}

void AudioOutput::requireLibrary() const {
    if (!hasLibrary_) throw std::runtime_error("A library must be assigned to SoundLibrary");
}

AudioOutput::Voice* AudioOutput::voice(int k) {
    if (k < 0 || static_cast<size_t>(k) >= voices_.size()) return nullptr;
    return &voices_[static_cast<size_t>(k)];
}

void AudioOutput::RestartSound(int k) {
    std::lock_guard<std::mutex> lock(mutex_);
    requireLibrary();
    if (Voice* v = voice(k)) {
        v->pos = 0;
        v->state = VoiceState::Once;
    }
}

void AudioOutput::PlaySound(int k) {
    std::lock_guard<std::mutex> lock(mutex_);
    requireLibrary();
    if (Voice* v = voice(k)) {
        if (v->state != VoiceState::Stopped) return;
        v->state = VoiceState::Once;
    }
}

void AudioOutput::LoopSound(int k) {
    std::lock_guard<std::mutex> lock(mutex_);
    requireLibrary();
    if (Voice* v = voice(k)) v->state = VoiceState::Looping;
}

void AudioOutput::StopSound(int k) {
    std::lock_guard<std::mutex> lock(mutex_);
    requireLibrary();
    if (Voice* v = voice(k)) v->state = VoiceState::Stopped;
}

int AudioOutput::VoiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(voices_.size());
}

VoiceState AudioOutput::State(int k) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (k < 0 || static_cast<size_t>(k) >= voices_.size()) return VoiceState::Stopped;
    return voices_[static_cast<size_t>(k)].state;
}

size_t AudioOutput::Position(int k) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (k < 0 || static_cast<size_t>(k) >= voices_.size()) return 0;
    return voices_[static_cast<size_t>(k)].pos;
}

void AudioOutput::mix(int16_t* out, int frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    int done = 0;
    while (done < frames) {
        const int chunk = std::min<int>(frames - done, static_cast<int>(accum_.size()));
        if (chunk <= 0) { // no buffer yet: silence
            std::fill(out + done, out + frames, int16_t(0));
            return;
        }
        std::fill(accum_.begin(), accum_.begin() + chunk, 0);
        for (Voice& v : voices_) {
            if (v.state == VoiceState::Stopped || !v.sound) continue;
            const auto& s = v.sound->samples;
            if (s.empty()) {
                v.state = VoiceState::Stopped;
                v.pos = 0;
                continue;
            }
            for (int i = 0; i < chunk; ++i) {
                if (v.pos >= s.size()) {
                    v.pos = 0;
                    if (v.state == VoiceState::Once) {
                        v.state = VoiceState::Stopped;
                        break;
                    }
                }
                accum_[static_cast<size_t>(i)] += s[v.pos++];
            }
            if (v.state == VoiceState::Once && v.pos >= s.size()) {
                v.state = VoiceState::Stopped;
                v.pos = 0;
            }
        }
        for (int i = 0; i < chunk; ++i)
            out[done + i] = static_cast<int16_t>(std::clamp(accum_[static_cast<size_t>(i)], -32768, 32767));
        done += chunk;
    }
}

} // namespace kv
