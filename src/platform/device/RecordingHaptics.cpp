/*
 * Stores each vibration with its clock time, dropping older ones when a limit is set.
 */
#include "platform/device/RecordingHaptics.h"

namespace zumlo {

void RecordingHaptics::Vibrate(int milliseconds, int amplitude) {
    // At limit 10 with 10 stored, the oldest 5 go, so trimming stays infrequent.
    if (limit_ > 0 && vibrations_.size() >= limit_)
        vibrations_.erase(vibrations_.begin(),
                          vibrations_.begin() + static_cast<long>(vibrations_.size() - limit_ / 2));
    vibrations_.push_back({milliseconds, amplitude, clock_()});
}

}  // namespace zumlo
