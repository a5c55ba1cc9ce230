#pragma once
#include <cstdint>
#include <vector>

namespace zumlo::sdl {

// The game's clips (signed 16-bit, interleaved stereo, 44100 Hz) in the format a sound device actually
// opened with (an SDL audio format, its channel count and rate). False when SDL cannot convert to it.
// `same` is set when no conversion is needed and `out` is left empty: the clip's own samples can be used.
bool ConvertClipSamples(const std::vector<int16_t>& samples, uint16_t format, int channels, int frequency,
                        std::vector<uint8_t>& out, bool& same);

}  // namespace zumlo::sdl
