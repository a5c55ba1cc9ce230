#include "platform/device/RecordingHaptics.h"

namespace zumlo {

void RecordingHaptics::Vibrate(int milliseconds, int amplitude) {
    vibrations_.push_back({milliseconds, amplitude, clock_()});
}

}  // namespace zumlo
