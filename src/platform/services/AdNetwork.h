#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace zumlo::ads {

// A local advertising network with the interface real ones have: initialise, build a request, create, load,
// ask whether loaded, show, destroy, and per-ad events. Loads really take time (game time, so headless runs
// are exact), really fill or fail as its settings say, and full-screen ads stay open until the player closes
// them in the window. Every event is delivered from AdNetwork::Update on the frame loop, never inside the
// call that caused it.

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdSize { Banner };  // the standard 320 x 50 strip
enum class AdPosition { Bottom, Top };

// How one format behaves.
struct FormatBehaviour {
    float loadLatency = 1;  // seconds of game time from a load to its outcome
    float fill = 1;         // share of loads that fill, 0..1, spread evenly over the loads (no randomness)
    std::string failMessage = "No fill";
    std::string showFailMessage;  // rewarded videos: "" shows, otherwise every show fails with this message
    float length = 5;             // full-screen: interstitial seconds before it can be closed; rewarded video length
};

struct NetworkSettings {
    float initLatency = 0.2f;
    FormatBehaviour banner{0.5f, 1, "No fill", "", 0};
    FormatBehaviour interstitial{1, 1, "No fill", "", 5};
    FormatBehaviour rewarded{1.5f, 1, "No fill", "", 15};

    const FormatBehaviour& of(AdFormat f) const;
    // From `<folder>/<name>.json`; a missing or damaged file writes one log line and gives the defaults, a bad
    // member writes one line and keeps its default. A damaged file in the player's own folder (`playersFolder`)
    // is moved aside, so that the next start does not meet it again.
    static NetworkSettings Load(const std::string& folder, const std::string& name, bool playersFolder = false);
    static NetworkSettings Parse(const std::string& text, const std::string& origin);
};

class AdRequest {
public:
    std::vector<std::string> testDevices;
    std::map<std::string, std::string> extras;

    class Builder;
};

class AdRequest::Builder {
public:
    Builder& AddTestDevice(const std::string& id);
    Builder& AddExtra(const std::string& key, const std::string& value);
    AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};

class Ad : public std::enable_shared_from_this<Ad> {
public:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Shown, Destroyed };
    Ad(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}
    virtual ~Ad() = default;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    State state() const { return state_; }
    bool IsLoaded() const { return state_ == State::Loaded; }
    // The request of the last load.
    const AdRequest& request() const { return request_; }
    int loads() const { return loads_; }

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;

    void LoadAd(const AdRequest& request);
    void Destroy();

protected:
    friend class AdNetwork;
    AdFormat format_;
    std::string unitId_;
    State state_ = State::Idle;
    AdRequest request_;
    int loads_ = 0;
    uint64_t loadTicket_ = 0;
};

class BannerView : public Ad {
public:
    BannerView(const std::string& unitId, AdSize size, AdPosition position)
        : Ad(AdFormat::Banner, unitId), size_(size), position_(position) {}
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool visible() const { return state_ == State::Loaded; }

private:
    AdSize size_;
    AdPosition position_;
};

class InterstitialAd : public Ad {
public:
    explicit InterstitialAd(const std::string& unitId) : Ad(AdFormat::Interstitial, unitId) {}
    void Show();
};

class RewardedAd : public Ad {
public:
    explicit RewardedAd(const std::string& unitId) : Ad(AdFormat::Rewarded, unitId) {}
    void Show();
    Event<std::string> OnAdFailedToShow;
    Event<> OnUserEarnedReward;
};

// What the window shows of a full-screen ad.
struct OpenAdView {
    bool open = false;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    float secondsLeft = 0;  // interstitial: until it can be closed; rewarded: until the reward
    bool closeAllowed = false;
    bool rewardEarned = false;
};

class AdNetwork {
public:
    static AdNetwork& Get();

    void Configure(const NetworkSettings& settings) { settings_ = settings; }
    const NetworkSettings& settings() const { return settings_; }

    void Initialize(std::function<void()> onComplete);
    bool initialized() const { return initialized_; }
    int initializations() const { return initializations_; }
    // Loads asked for so far, per format.
    int loadsOf(AdFormat f) const {
        auto it = loadCount_.find(f);
        return it == loadCount_.end() ? 0 : it->second;
    }

    // Delivers the events that are due by the game clock. Call once per frame.
    void Update();
    // Forgets every ad, event and count (a new scene starts from nothing).
    void Reset();

    // The banner on screen, if any.
    const BannerView* shownBanner() const;
    OpenAdView openAd() const;
    // A full-screen ad runs on its own clock: the game is paused while it is in front. The view that shows
    // it advances it every frame by the frame time; the reward of a rewarded video comes when its length has
    // run. Also delivers the events that are due.
    void AdvanceOpenAd(float dt);
    // The player's close button on a full-screen ad; does nothing before the ad allows it.
    void CloseOpenAd();
    // The player taps an ad: the banner, or the open interstitial (leaves for the advertiser).
    void ClickBanner();
    void ClickOpenAd();

    // Engine bookkeeping, for the ad objects.
    void startLoad(Ad& ad);
    void show(Ad& ad);
    void track(const std::shared_ptr<Ad>& ad);

private:
    struct Pending {
        double due;
        uint64_t seq;
        std::weak_ptr<Ad> ad;
        bool needsAd;
        std::function<void()> run;
    };
    void post(const std::shared_ptr<Ad>& ad, double delay, std::function<void()> run);
    void post(double delay, std::function<void()> run);
    bool fills(AdFormat f);

    NetworkSettings settings_;
    bool initialized_ = false;
    int initializations_ = 0;
    std::vector<Pending> pending_;
    uint64_t nextSeq_ = 0;
    std::map<AdFormat, int> loadCount_;
    std::vector<std::weak_ptr<Ad>> ads_;
    std::shared_ptr<Ad> open_;
    double openElapsed_ = 0;
    uint64_t openTicket_ = 0;
    bool rewardEarned_ = false;
};

// Creating ads: they are tracked by the network while someone holds them.
template <class T, class... Args>
std::shared_ptr<T> Create(Args&&... args) {
    auto ad = std::make_shared<T>(std::forward<Args>(args)...);
    AdNetwork::Get().track(ad);
    return ad;
}

}  // namespace zumlo::ads
