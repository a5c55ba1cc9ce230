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

private:
    std::function<double()> clock_;
    std::vector<Vibration> vibrations_;
};

}  // namespace zumlo
