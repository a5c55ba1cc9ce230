#include "platform/device/Application.h"

#include "platform/Backend.h"
#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace zumlo {

void Application::OpenURL(const std::string& url) {
    lastURL_ = url;
    if (backend_)
        backend_->OpenURL(url);
    else
        Log::Write("open link: " + url);
}

void Application::SetClipboardText(const std::string& text) {
    if (backend_) backend_->SetClipboardText(text);
}

void Application::BeginTakeover(std::function<void(float dt)> update) {
    takeover_ = std::move(update);
    takeoverActive_ = true;
}

void Application::EndTakeover() {
    takeover_ = nullptr;
    takeoverActive_ = false;
}

void Application::RunTakeover(float dt) {
    if (!takeoverActive_ || !takeover_) return;
    auto update = takeover_;  // the update may end or replace the takeover
    update(dt);
}

void Application::KeepAwake(float seconds) {
    awakeUntil_ = std::max(awakeUntil_, Time::timeAsDouble + static_cast<double>(seconds));
}

void Vibration::Vibrate(int milliseconds, int amplitude) {
    if (auto* b = Application::backend()) b->haptics().Vibrate(milliseconds, amplitude);
}

}  // namespace zumlo
