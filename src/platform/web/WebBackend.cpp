#include "platform/web/WebBackend.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/device/Share.h"

// A phone's browser has a share sheet (the Web Share API); elsewhere the text goes to the clipboard. Both answer
// later, through zumlo_share_outcome (0: the sheet, 1: copied, 2: neither). A player who dismisses the sheet has
// shared as far as the game is concerned; a sheet the browser refuses (no recent tap, say) falls back to the
// clipboard.
// clang-format off
EM_JS(void, zumlo_share_text, (const char* subject, const char* body), {
    const shared = { title: UTF8ToString(subject), text: UTF8ToString(body) };
    const report = (outcome) => Module._zumlo_share_outcome(outcome);
    const copy = () => {
        if (!navigator.clipboard || typeof navigator.clipboard.writeText !== 'function') return report(2);
        navigator.clipboard.writeText(shared.text).then(() => report(1), () => report(2));
    };
    if (typeof navigator.share === 'function' && (typeof navigator.canShare !== 'function' || navigator.canShare(shared))) {
        navigator.share(shared).then(() => report(0), (e) => (e && e.name === 'AbortError' ? report(0) : copy()));
    } else {
        copy();
    }
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void zumlo_share_outcome(int outcome) {
    using zumlo::ShareOutcome;
    zumlo::ShareAction::ReportOutcome(outcome == 0   ? ShareOutcome::Sheet
                                      : outcome == 1 ? ShareOutcome::Copied
                                                     : ShareOutcome::Failed);
}

namespace zumlo {

void WebHaptics::Vibrate(int milliseconds, int amplitude) {
    if (milliseconds <= 0 || amplitude <= 0) return;
    const int ms = std::min(milliseconds, 5000);
    EM_ASM(
        {
            if (navigator.vibrate) navigator.vibrate($0);
        },
        ms);
}

WebBackend::WebBackend(std::unique_ptr<SdlBackend> sdl) : sdl_(std::move(sdl)) { readSafeArea(); }

// The page keeps Module.zumloSafeArea up to date (web/zumlo-page.js): the CSS env(safe-area-inset-*) of the
// canvas's edges, which a phone's notch and home indicator set when the page asks for viewport-fit=cover.
void WebBackend::readSafeArea() {
    auto side = [](int i) {
        return static_cast<float>(EM_ASM_DOUBLE(
            {
                const a = Module.zumloSafeArea;
                const v = a ? Number(a[$0]) : 0;
                return isFinite(v) && v > 0 ? v : 0;
            },
            i));
    };
    safeArea_ = {side(0), side(1), side(2), side(3)};
}

void WebBackend::ShareText(const std::string& subject, const std::string& text) {
    zumlo_share_text(subject.c_str(), text.c_str());
}

void WebBackend::SetPageVisible(bool visible) { visibilityChange_ = visible ? 1 : -1; }

void WebBackend::SetScripted(bool scripted) { scripted_ = scripted; }

void WebBackend::PollInput(FrameInput& out) {
    // The page's audio context must exist before the first tap, so that the tap can start it as browsers
    // require; an open device costs a browser nothing while it is silent. It opens in the frame after the
    // first picture, which does not wait for it, and before anyone could have tapped that picture. (A sound
    // asked for earlier opens it at once.)
    if (!audioOpened_ && sdl_->framesPresented() > 0) {
        audioOpened_ = true;
        sdl_->sdlAudio().open();
    }
    sdl_->PollInput(out);
    readSafeArea();
    if (visibilityChange_ < 0) {
        out.focusLost = true;
        out.focusGained = false;
    } else if (visibilityChange_ > 0) {
        out.focusGained = true;
        out.focusLost = false;
        redrawOwed_ = true;
    }
    visibilityChange_ = 0;
}

float WebBackend::FrameDelta() {
    // The SDL clock keeps counting during a script, so the first frame after it does not see a jump.
    const float real = sdl_->FrameDelta();
    return scripted_ ? 1.0f / 60.0f : real;
}

namespace {
// A slice of the first picture's preparation: together with what the task does around it, well under the
// longest task of a bare page.
constexpr double kSliceSeconds = 0.008;
}  // namespace

void WebBackend::Present(const DrawList& frame, bool changed) {
    if (scripted_) {
        redrawOwed_ = redrawOwed_ || changed;
        return;
    }
    if (sdl_->framesPresented() == 0) {
        firstPicture_ = frame;
        preparing_ = true;
        PrepareFirstPicture();
        return;
    }
    Show(frame, changed);
}

void WebBackend::PrepareSlice(void* self) {
    auto* page = static_cast<WebBackend*>(self);
    page->sliceAsked_ = false;
    page->PrepareFirstPicture();
}

void WebBackend::PrepareFirstPicture() {
    if (!preparing_) return;
    if (!sdl_->Prepare(firstPicture_, kSliceSeconds)) {
        if (!sliceAsked_) {
            sliceAsked_ = true;
            emscripten_async_call(&WebBackend::PrepareSlice, this, 0);
        }
        return;
    }
    preparing_ = false;
    DrawList shown = std::move(firstPicture_);
    firstPicture_ = DrawList{};
    Show(shown, true);
}

void WebBackend::Show(const DrawList& frame, bool changed) {
    const int64_t before = sdl_->framesPresented();
    sdl_->Present(frame, changed || redrawOwed_);
    redrawOwed_ = false;
    const int64_t after = sdl_->framesPresented();
    // For the page's figures: when the first picture was shown (ms since navigation) and how many so far.
    if (after != before)
        EM_ASM(
            {
                if (!Module.zumloFirstFrame) {
                    Module.zumloFirstFrame = performance.now();
                    performance.mark('zumlo-first-picture');
                    // What the page puts off until the game is on the screen.
                    if (Module.zumloShown) setTimeout(Module.zumloShown, 0);
                }
                Module.zumloPresented = $0;
            },
            static_cast<double>(after));
}

}  // namespace zumlo
