/*
 * Passes links, shared text and vibration to the platform backend, and keeps the state of a
 * takeover update and of requests to stay awake. Without a backend a link is logged, a share
 * reports failure and a vibration is dropped. keptAwake draws on two independent sources: a
 * deadline in game time and a list of weak handles to components.
 */
#include "platform/device/Application.h"

#include <algorithm>
#include <vector>
#include "platform/Backend.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/device/Share.h"

namespace zumlo {

void Application::OpenURL(const std::string& url) {
    lastURL_ = url;
    if (backend_)
        backend_->OpenURL(url);
    else
        Log::Write("open link: " + url);
}

void Application::ShareText(const std::string& subject, const std::string& text) {
    if (backend_)
        backend_->ShareText(subject, text);
    else
        ShareAction::ReportOutcome(ShareOutcome::Failed);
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
    // The later deadline wins: at time 10 with a deadline of 40, a request for 5 seconds leaves it
    // at 40.
    awakeUntil_ = std::max(awakeUntil_, Time::timeAsDouble + static_cast<double>(seconds));
}

namespace {
std::vector<Ref<Component>>& holders() {
    static std::vector<Ref<Component>> h;
    return h;
}
}  // namespace

void Application::KeepAwake(Component* who) {
    if (!who) return;
    // A component is listed once however often it asks, so a single LetSleep releases it.
    for (auto& h : holders())
        if (h.get() == who) return;
    holders().push_back(Ref<Component>(who));
}

void Application::LetSleep(Component* who) {
    std::erase_if(holders(), [who](const Ref<Component>& h) { return !h || h.get() == who; });
}

bool Application::keptAwake() {
    if (Time::timeAsDouble < awakeUntil_) return true;
    std::erase_if(holders(), [](const Ref<Component>& h) { return !h; });  // destroyed holders drop out
    return !holders().empty();
}

void Application::ClearKeepAwake() {
    // Both sources are reset, since either alone keeps keptAwake true.
    awakeUntil_ = 0;
    holders().clear();
}

void Vibration::Vibrate(int milliseconds, int amplitude) {
    if (auto* b = Application::backend()) b->haptics().Vibrate(milliseconds, amplitude);
}

}  // namespace zumlo
