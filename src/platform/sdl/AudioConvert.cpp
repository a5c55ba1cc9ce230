/*
 * Converts a clip with SDL in one pass, or reports through `same` that its samples already fit the
 * device.
 */
#include "platform/sdl/AudioConvert.h"

#include "platform/sdl/SdlApi.h"

#include <cstring>

namespace zumlo::sdl {

bool ConvertClipSamples(const std::vector<int16_t>& samples, uint16_t format, int channels, int frequency,
                        std::vector<uint8_t>& out, bool& same) {
    out.clear();
    same = false;
    // Whole stereo frames only: a stray half frame would swap the channels of what follows.
    const size_t count = samples.size() & ~static_cast<size_t>(1);
    // Keeps the byte count well within the int that cvt.len takes.
    if (count == 0 || count * sizeof(int16_t) > 0x7fffffffu / 8) return false;
    if (channels <= 0 || channels > 255 || frequency <= 0) return false;
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 2, 44100, format, static_cast<Uint8>(channels), frequency);
    if (built < 0) return false;
    if (built == 0) {
        same = true;
        return true;
    }
    const size_t bytes = count * sizeof(int16_t);
    cvt.len = static_cast<int>(bytes);
    // SDL converts in place, and the data may grow on the way: the buffer needs len times len_mult
    // bytes, and is cut to the real length, len_cvt, afterwards.
    out.resize(bytes * static_cast<size_t>(cvt.len_mult));
    std::memcpy(out.data(), samples.data(), bytes);
    cvt.buf = out.data();
    if (SDL_ConvertAudio(&cvt) != 0) {
        out.clear();
        return false;
    }
    out.resize(static_cast<size_t>(cvt.len_cvt));
    return !out.empty();
}

}  // namespace zumlo::sdl
