#pragma once
#include <functional>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace zumlo {

// Vibrations that would have been felt, for tests and scripts to read back.
class RecordingHaptics : public HapticDevice {
public:
    struct Vibration {
        int ms;
        int amplitude;
        double time;
    };
    explicit RecordingHaptics(std::function<double()> clock) : clock_(std::move(clock)) {}

    void Vibrate(int milliseconds, int amplitude) override;

    const std::vector<Vibration>& vibrations() const { return vibrations_; }
    // Keep at most about this many of the latest vibrations (0: all).
    void SetLimit(size_t maxVibrations) { limit_ = maxVibrations; }

private:
    std::function<double()> clock_;
    std::vector<Vibration> vibrations_;
    size_t limit_ = 0;
};

}  // namespace zumlo
