#pragma once

namespace zumlo::sdl {

// How long to wait before the next frame. First `sleepSeconds` without looking at events (so the frame
// rate never exceeds the target, however many events arrive), then up to `waitForEventSeconds` in
// which any event ends the wait.
struct PaceDecision {
    double sleepSeconds = 0;
    double waitForEventSeconds = 0;
};

// Frame times above this are stalls (a dragged window, a debugger) and are cut down to it.
inline constexpr double kMaxFrameDelta = 0.1;

// `sinceFrameStart`: seconds since the current frame began by the pace (frames are due one period apart).
// A target rate of 0 or less means 60. An idle window waits for input until `wakeAfter` seconds from
// when the frame read its time, `sinceTimeRead` ago (infinity: for as long as none comes). The pace's start
// can lie up to a period before that reading; waking by it would come early, for a frame that finds nothing due
// yet and a second one soon after.
PaceDecision DecidePace(double sinceFrameStart, double sinceTimeRead, int targetFrameRate, bool idle, double wakeAfter);
// The same with the time read as the frame began.
inline PaceDecision DecidePace(double sinceFrameStart, int targetFrameRate, bool idle, double wakeAfter) {
    return DecidePace(sinceFrameStart, sinceFrameStart, targetFrameRate, idle, wakeAfter);
}

// The game's frame time from a real clock. Time spent asleep while idle is part of the game's time
// (delayed calls fall due while the window sleeps), any other long gap is cut to kMaxFrameDelta.
class FrameClock {
public:
    explicit FrameClock(double now = 0) : last_(now) {}
    // Seconds of game time since the previous call.
    double Advance(double now);
    // The window slept this long, on purpose, waiting for input.
    void NoteIdleSleep(double seconds);
    void Reset(double now);

private:
    double last_;
    double idleSlept_ = 0;
};

}  // namespace zumlo::sdl
