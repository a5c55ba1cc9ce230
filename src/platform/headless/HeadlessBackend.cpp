/*
 * Stands in for a window: input comes from a queue, sounds and vibrations go to recorders, and a
 * shared text ends up in a string. Queued events and flags gather in `pending_` until PollInput
 * hands them over as one frame. Both recorders are stamped by the same kind of clock and capped at
 * the same length.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Share.h"
#include "platform/sdl/Offscreen.h"

namespace zumlo {

namespace {
std::function<double()> GameClockUnlessGiven(std::function<double()> clock) {
    // An empty function selects the game clock, which is read anew at every call rather than once
    // here.
    if (clock) return clock;
    return [] { return Time::timeAsDouble; };
}
}  // namespace

HeadlessBackend::HeadlessBackend(int width, int height, std::function<double()> clock)
    : width_(width), height_(height), audio_(GameClockUnlessGiven(clock)), haptics_(GameClockUnlessGiven(clock)) {
    audio_.SetLimit(kMaxRecorded);
    haptics_.SetLimit(kMaxRecorded);
}

// Defined here, where OffscreenRenderer is a complete type, as the unique_ptr needs to delete it.
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::PollInput(FrameInput& out) {
    out = std::move(pending_);
    // Moving leaves the bool flags as they were, so without this reset one resize would be
    // reported on every later frame.
    pending_ = FrameInput{};
}

void HeadlessBackend::QueuePointer(PointerEvent event) { pending_.pointer.push_back(event); }

void HeadlessBackend::Resize(int width, int height) {
    width_ = width;
    height_ = height;
    pending_.resized = true;
}

bool HeadlessBackend::SaveScreenshot(const DrawList& frame, const std::string& pngPath) {
    // Software rendering into a memory surface needs neither SDL's video subsystem nor a display.
    if (!offscreen_) offscreen_ = std::make_unique<OffscreenRenderer>();
    screenshotError_.clear();
    if (!offscreen_->SavePng(frame, width_, height_, pngPath, &screenshotError_)) {
        Log::Warn("Screenshot failed: " + screenshotError_);
        return false;
    }
    return true;
}

void HeadlessBackend::OpenURL(const std::string& url) {
    lastURL_ = url;
    Log::Write("Open URL " + url);
}

// No share sheet: the text goes to a clipboard of the run's own, and to the log.
void HeadlessBackend::ShareText(const std::string&, const std::string& text) {
    clipboard_ = text;
    Log::Write("Clipboard " + text);
    // Reported before this call returns, so the outcome can be taken straight away.
    ShareAction::ReportOutcome(ShareOutcome::Copied);
}

}  // namespace zumlo
