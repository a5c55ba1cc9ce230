/*
 * Simulates an advertising network on the game clock. Settings come from JSON, with defaults
 * standing in for what is absent or wrong. Loading, showing, closing and clicking change state at
 * once where they need to and queue their events with a due time; Update later runs what is due,
 * in order. At most one full-screen ad is open at a time, owned by the network through open_,
 * while other ads are only watched through weak pointers. Ads must be held by a shared_ptr, as
 * Create does, because queuing uses shared_from_this.
 */
#include "platform/services/AdNetwork.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/storage/Files.h"

namespace zumlo::ads {

namespace {

const char* formatKey(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
    }
    return "";
}

// Reads one number member in [lo, hi]; anything else keeps `value` and says so.
void readNumber(const nlohmann::json& obj, const char* key, float lo, float hi, float& value,
                const std::string& where) {
    // An absent key keeps the default without a log line; only a present but unusable value is
    // reported.
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_number()) {
        const double v = it->get<double>();
        // The range is checked on the double, before narrowing to float.
        if (std::isfinite(v) && v >= lo && v <= hi) {
            value = static_cast<float>(v);
            return;
        }
    }
    Log::Warn("Ad network settings " + where + "." + key + " is not a number from " + std::to_string(lo) + " to " +
              std::to_string(hi) + " (" + it->dump() + "); using " + std::to_string(value));
}

void readText(const nlohmann::json& obj, const char* key, std::string& value, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_string()) {
        value = it->get<std::string>();
        return;
    }
    Log::Warn("Ad network settings " + where + "." + key + " is not a text (" + it->dump() + "); using \"" + value +
              "\"");
}

NetworkSettings FromDocument(const nlohmann::json& doc, const std::string& origin) {
    NetworkSettings s;
    constexpr float kLongest = 3600;
    readNumber(doc, "initLatency", 0, kLongest, s.initLatency, origin);
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
        auto it = doc.find(formatKey(f));
        if (it == doc.end()) continue;
        const std::string where = origin + " " + formatKey(f);
        if (!it->is_object()) {
            Log::Warn("Ad network settings " + where + " is not an object; using the defaults");
            continue;
        }
        // b refers into s, which already holds the defaults, so one bad member leaves the others
        // as read.
        FormatBehaviour& b = f == AdFormat::Banner         ? s.banner
                             : f == AdFormat::Interstitial ? s.interstitial
                                                           : s.rewarded;
        readNumber(*it, "loadLatency", 0, kLongest, b.loadLatency, where);
        readNumber(*it, "fill", 0, 1, b.fill, where);
        readText(*it, "failMessage", b.failMessage, where);
        readText(*it, "showFailMessage", b.showFailMessage, where);
        readNumber(*it, "length", 0, kLongest, b.length, where);
    }
    return s;
}

}  // namespace

const FormatBehaviour& NetworkSettings::of(AdFormat f) const {
    switch (f) {
        case AdFormat::Banner: return banner;
        case AdFormat::Interstitial: return interstitial;
        case AdFormat::Rewarded: return rewarded;
    }
    return banner;
}

// Only a damaged file can be moved aside; a missing or unreadable one is left alone and gives the
// defaults.
NetworkSettings NetworkSettings::Load(const std::string& folder, const std::string& name, bool playersFolder) {
    const std::string path = folder + "/" + name + ".json";
    const Files::ReadResult file = Files::ReadCapped(path, Files::kMaxDataFileBytes);
    using Status = Files::ReadResult::Status;
    if (file.status == Status::Missing) {
        Log::Write("Ad network settings " + path + " not found; using the defaults");
        return {};
    }
    if (file.status == Status::Unreadable) {
        Log::Warn("Ad network settings " + path + " cannot be read (" + file.error + "); using the defaults");
        return {};
    }
    std::string why = file.error;
    nlohmann::json doc;
    if (file.status == Status::Ok) doc = Json::ParseObject(file.text, &why);
    // The status is tested as well because doc stays a null value when nothing was parsed, and
    // null does not count as discarded.
    if (file.status != Status::Ok || doc.is_discarded()) {
        const std::string aside = playersFolder ? Files::KeepAside(path, "damaged") : "";
        Log::Warn("Ad network settings " + path + " are damaged (" + why + "); using the defaults" +
                  (aside.empty() ? "" : ", kept as " + aside));
        return {};
    }
    return FromDocument(doc, path);
}

// Same rules as Load for text already in memory, so there is no file to move aside.
NetworkSettings NetworkSettings::Parse(const std::string& text, const std::string& origin) {
    std::string why;
    const nlohmann::json doc = Json::ParseObject(text, &why);
    if (doc.is_discarded()) {
        Log::Warn("Ad network settings " + origin + " are " + why + "; using the defaults");
        return {};
    }
    return FromDocument(doc, origin);
}

AdRequest::Builder& AdRequest::Builder::AddTestDevice(const std::string& id) {
    request_.testDevices.push_back(id);
    return *this;
}

AdRequest::Builder& AdRequest::Builder::AddExtra(const std::string& key, const std::string& value) {
    request_.extras[key] = value;
    return *this;
}

// Ignored while the ad is on screen or once it is destroyed. From other states it starts over, so
// an ad that was shown can be loaded again.
void Ad::LoadAd(const AdRequest& request) {
    if (state_ == State::Destroyed || state_ == State::Showing) return;
    request_ = request;
    ++loads_;
    AdNetwork::Get().startLoad(*this);
}

void Ad::Destroy() {
    state_ = State::Destroyed;
    ++loadTicket_;  // an outcome still on its way is dropped
}

void InterstitialAd::Show() { AdNetwork::Get().show(*this); }
void RewardedAd::Show() { AdNetwork::Get().show(*this); }

AdNetwork& AdNetwork::Get() {
    static AdNetwork network;
    return network;
}

// The queue holds the ad weakly, so a waiting event does not keep it alive. The sequence number
// settles the order of events due at the same moment.
void AdNetwork::post(const std::shared_ptr<Ad>& ad, double delay, std::function<void()> run) {
    pending_.push_back({Time::timeAsDouble + delay, nextSeq_++, ad, true, std::move(run)});
}

// For work tied to no ad: needsAd is false, since the empty weak pointer would otherwise look like
// an ad nobody holds.
void AdNetwork::post(double delay, std::function<void()> run) {
    pending_.push_back({Time::timeAsDouble + delay, nextSeq_++, {}, false, std::move(run)});
}

void AdNetwork::Initialize(std::function<void()> onComplete) {
    ++initializations_;
    post(settings_.initLatency, [this, onComplete] {
        // Set before the callback, so code run by onComplete already sees the network as
        // initialised.
        initialized_ = true;
        if (onComplete) onComplete();
    });
}

void AdNetwork::track(const std::shared_ptr<Ad>& ad) {
    // Dropped ads are swept out whenever a new one is added, which keeps the list from growing
    // with dead entries.
    std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    ads_.push_back(ad);
}

// Counts the load and decides its outcome without randomness. With fill 0.5 the ceilings for loads
// 0 to 3 are 0, 1, 1, 2, so loads 1 and 3 fill and load 2 fails. Fill 1 fills every load, fill 0
// none.
bool AdNetwork::fills(AdFormat f) {
    const int n = ++loadCount_[f];
    const double fill = settings_.of(f).fill;
    // Spread evenly: the n-th load fills when it raises ceil(n * fill).
    return std::ceil(n * fill - 1e-9) > std::ceil((n - 1) * fill - 1e-9);
}

// The outcome is fixed here and delivered after the latency. A second load before then raises the
// ticket, so the first outcome is dropped and only the newer one raises an event; the dropped load
// still used up its place in the fill count.
void AdNetwork::startLoad(Ad& ad) {
    ad.state_ = Ad::State::Loading;
    const uint64_t ticket = ++ad.loadTicket_;
    const FormatBehaviour& b = settings_.of(ad.format());
    const bool filled = fills(ad.format());
    // Copied, so a later Configure does not change a load already on its way.
    const std::string message = b.failMessage;
    // A plain pointer is enough because Update locks the ad before running the closure. Capturing
    // a shared_ptr would keep an abandoned ad alive until its outcome.
    Ad* raw = &ad;
    post(ad.shared_from_this(), b.loadLatency, [raw, ticket, filled, message] {
        if (raw->loadTicket_ != ticket || raw->state_ != Ad::State::Loading) return;
        if (filled) {
            raw->state_ = Ad::State::Loaded;
            raw->OnAdLoaded.Raise();
        } else {
            raw->state_ = Ad::State::Failed;
            raw->OnAdFailedToLoad.Raise(message);
        }
    });
}

// Opens a full-screen ad if it is loaded and no other is open. A rewarded ad that cannot open
// reports why through OnAdFailedToShow; an interstitial returns with no event.
void AdNetwork::show(Ad& ad) {
    if (ad.format() == AdFormat::Banner) return;
    auto self = ad.shared_from_this();
    if (ad.format() == AdFormat::Rewarded) {
        auto* rewarded = static_cast<RewardedAd*>(&ad);
        std::string failure;
        if (!ad.IsLoaded())
            failure = "Ad is not ready";
        else if (open_)
            failure = "Another ad is showing";
        else if (!settings_.rewarded.showFailMessage.empty())
            failure = settings_.rewarded.showFailMessage;
        if (!failure.empty()) {
            // Only a configured failure uses up the ad, which then needs a new load. If another ad
            // was in the way, this one stays loaded and can be shown later.
            if (ad.IsLoaded() && !open_) ad.state_ = Ad::State::Failed;
            post(self, 0, [rewarded, failure] { rewarded->OnAdFailedToShow.Raise(failure); });
            return;
        }
    } else if (!ad.IsLoaded() || open_) {
        return;
    }
    // State changes now, while OnAdOpening waits for Update, so the ad already reads as showing
    // before its listeners hear of it.
    ad.state_ = Ad::State::Showing;
    open_ = self;
    openElapsed_ = 0;
    rewardEarned_ = false;
    ++openTicket_;
    Ad* raw = &ad;
    post(self, 0, [raw] { raw->OnAdOpening.Raise(); });
}

void AdNetwork::AdvanceOpenAd(float dt) {
    if (open_) {
        // Negative frame times count as zero, so the ad's clock never runs backwards.
        openElapsed_ += std::max(0.0f, dt);
        if (open_->format() == AdFormat::Rewarded && !rewardEarned_ && openElapsed_ >= settings_.rewarded.length) {
            // The flag makes the reward come once per showing. The event is posted with no delay,
            // so the Update call below delivers it in this same call.
            rewardEarned_ = true;
            auto* rewarded = static_cast<RewardedAd*>(open_.get());
            post(open_, 0, [rewarded] { rewarded->OnUserEarnedReward.Raise(); });
        }
    }
    Update();
}

void AdNetwork::CloseOpenAd() {
    if (!open_ || !openAd().closeAllowed) return;
    // This local copy keeps the ad alive after open_ is released, since the network may have been
    // its last owner.
    std::shared_ptr<Ad> ad = open_;
    open_.reset();
    ++openTicket_;  // a reward not yet earned is forfeited
    ad->state_ = Ad::State::Shown;
    Ad* raw = ad.get();
    post(ad, 0, [raw] { raw->OnAdClosed.Raise(); });
    // The closed ad is kept alive until its close has been delivered.
    post(0, [ad] {});
}

// The three events share one due time and reach listeners in posting order: opening, leaving,
// closed. The banner itself stays loaded and visible.
void AdNetwork::ClickBanner() {
    const BannerView* banner = shownBanner();
    if (!banner) return;
    auto self = const_cast<BannerView*>(banner)->shared_from_this();
    Ad* raw = self.get();
    post(self, 0, [raw] { raw->OnAdOpening.Raise(); });
    post(self, 0, [raw] { raw->OnAdLeavingApplication.Raise(); });
    post(self, 0, [raw] { raw->OnAdClosed.Raise(); });
}

void AdNetwork::ClickOpenAd() {
    if (!open_ || open_->format() != AdFormat::Interstitial) return;
    Ad* raw = open_.get();
    post(open_, 0, [raw] { raw->OnAdLeavingApplication.Raise(); });
}

// If several banners are loaded, the one tracked last wins. A banner that is reloading is not
// visible until it fills again.
const BannerView* AdNetwork::shownBanner() const {
    const BannerView* shown = nullptr;
    for (auto& w : ads_)
        if (auto ad = w.lock(); ad && ad->format() == AdFormat::Banner && static_cast<BannerView*>(ad.get())->visible())
            shown = static_cast<BannerView*>(ad.get());
    return shown;
}

OpenAdView AdNetwork::openAd() const {
    OpenAdView v;
    if (!open_) return v;
    v.open = true;
    v.format = open_->format();
    v.unitId = open_->unitId();
    const double elapsed = openElapsed_;
    const float length = settings_.of(v.format).length;
    v.secondsLeft = static_cast<float>(std::max(0.0, length - elapsed));
    v.rewardEarned = rewardEarned_;
    // A rewarded video can be closed at any time, at the cost of the reward if it is early. An
    // interstitial must run its length: with 5 seconds and 3 elapsed, secondsLeft is 2 and closing
    // is refused.
    v.closeAllowed = v.format == AdFormat::Rewarded || elapsed >= length;
    return v;
}

// Due events are copied out and removed from the queue before any runs, so callbacks can post
// without disturbing the loop. What they post waits for the next Update, even with no delay.
void AdNetwork::Update() {
    const double now = Time::timeAsDouble;
    std::vector<Pending> due;
    for (auto& p : pending_) {
        if (p.due <= now)
            due.push_back(p);
        else
            Application::WakeBy(p.due);  // an idle window wakes when the ad network's next event is due
    }
    if (due.empty()) return;
    std::erase_if(pending_, [now](const Pending& p) { return p.due <= now; });
    // Order is by due time, then by posting order, so a late frame still delivers events in the
    // sequence they were meant to happen.
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& p : due) {
        std::shared_ptr<Ad> keep = p.ad.lock();
        if (p.needsAd && !keep) continue;  // nobody holds the ad any more
        p.run();
    }
}

// Settings survive, and so does the sequence counter. Queued events are discarded undelivered,
// including the completion of an Initialize still under way.
void AdNetwork::Reset() {
    pending_.clear();
    ads_.clear();
    open_.reset();
    loadCount_.clear();
    initialized_ = false;
    initializations_ = 0;
    openElapsed_ = 0;
    ++openTicket_;
    rewardEarned_ = false;
}

}  // namespace zumlo::ads
