/*
 * Works out how long a frame loop should sleep and how much time a frame may report.
 */
#include "platform/sdl/FramePacing.h"

#include <algorithm>

namespace zumlo::sdl {

PaceDecision DecidePace(double sinceFrameStart, double sinceTimeRead, int targetFrameRate, bool idle,
                        double wakeAfter) {
    const int rate = targetFrameRate > 0 ? std::min(targetFrameRate, 1000) : 60;
    const double period = 1.0 / rate;
    const double elapsed = std::max(sinceFrameStart, 0.0);
    PaceDecision d;
    // At 50 frames per second with 5 ms used, 15 ms remain.
    d.sleepSeconds = std::max(period - elapsed, 0.0);
    if (idle && !(wakeAfter <= 0))
        d.waitForEventSeconds = std::max(wakeAfter - std::max(sinceTimeRead, 0.0) - d.sleepSeconds, 0.0);
    return d;
}

double FrameClock::Advance(double now) {
    const double gap = std::max(now - last_, 0.0);
    last_ = now;
    // Noted idle sleep raises the cap for one Advance, so planned waiting counts while other
    // stalls are cut to kMaxFrameDelta.
    const double limit = kMaxFrameDelta + idleSlept_;
    idleSlept_ = 0;
    return std::min(gap, limit);
}

void FrameClock::NoteIdleSleep(double seconds) {
    if (seconds > 0) idleSlept_ += seconds;
}

void FrameClock::Reset(double now) {
    last_ = now;
    idleSlept_ = 0;
}

}  // namespace zumlo::sdl
