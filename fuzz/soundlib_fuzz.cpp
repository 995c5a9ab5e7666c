// Any bytes as a sound library file: the reader either loads sounds that fit in the bytes
// given or reports the file as invalid, and never reads past the end.
#include "audio/audio_output.h"
#include "audio/sound_library.h"

#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kv::SoundLibrary lib;
    try {
        lib.LoadFromBytes(data, size);
    } catch (const std::runtime_error&) {
        if (lib.Count() != 0) __builtin_trap(); // a failed load leaves no sounds
        return 0;
    }
    size_t samples = 0;
    for (int i = 0; i < lib.Count(); ++i) samples += lib.sound(i)->samples.size();
    if (samples * 2 > size) __builtin_trap(); // every sample came from the file
    kv::AudioOutput out;
    out.SetSoundLibrary(&lib);
    for (int k = 0; k < lib.Count() && k < 20; ++k) out.LoopSound(k);
    int16_t buf[512];
    out.mix(buf, 512);
    return 0;
}
