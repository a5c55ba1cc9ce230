#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "support/GameSupport.h"
#include "EngagementFixture.h"
#include "app/GameRunner.h"
#include "game/GameManager.h"
#include "platform/net/HttpClient.h"
#include "platform/services/AdNetwork.h"
#include "services/Custom_IDN.h"
#include "services/TobrekSettings.h"

namespace zumlo::testing {

inline bool Shown(const GameObject* o) { return o && o->alive() && o->activeInHierarchy(); }

// The whole game on the headless runner, its services kept on the loopback: the country lookup ends at once
// (in a consent country), the consent comes from the stored answer, the local ad network behaves as
// `adNetwork` (JSON) says.
class SceneRun {
public:
    struct Setup {
        std::map<std::string, int> prefs;
        std::string adNetwork;       // "" = the shipped behaviour
        std::string remoteSettings;  // remote_settings.json in the data folder ("" = none)
    };

    explicit SceneRun(const Setup& s) {
        net::Http::SetLocalOnly(true);
        dir_ = support::MakeTempDir("engrun");
        if (!s.adNetwork.empty()) std::ofstream(dir_ + "/adnetwork.json") << s.adNetwork;
        if (!s.remoteSettings.empty()) std::ofstream(dir_ + "/remote_settings.json") << s.remoteSettings;
        RunnerOptions o = support::Shortcuts();  // its country lookup fails at once, on the loopback
        o.dataDir = dir_;
        o.prefs = s.prefs;
        runner_ = std::make_unique<GameRunner>(o);
    }
    ~SceneRun() {
        runner_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    GameRunner& r() { return *runner_; }
    const std::string& dir() const { return dir_; }

    // Steps frames until `done` holds; real time bounds it, since the lookup and full-screen ads do not
    // follow the game clock.
    bool StepUntil(const std::function<bool()>& done, double realSeconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            runner_->Step();
        }
        return true;
    }
    bool ConsentApplied() { return Custom_IDN::Instance() && Custom_IDN::Instance()->isGDPRtrue; }
    bool VideoReady() { return Custom_IDN::isRewardedVideoAvailable(); }

    // Play from the menu until input is taken.
    bool Play() {
        runner_->Step(10);  // the menu settles in its first frames
        if (!StepUntil([&] { return r().FindButton("Play") != nullptr; })) return false;
        return r().Tap("Play") && StepUntil([&] { return r().InputAllowed(); });
    }
    // The end of a game as the end-of-move check reports it.
    void EndGame() { GameManager::_instance->GameOver(); }
    // One whole game (no video offered): played to its end, its result card shown, and back to the menu by its Home.
    bool PlayOneGame() {
        if (!ToTheCard()) return false;
        r().Wait(0.5f);  // the card's buttons slide in
        if (!r().Tap("Menu")) return false;
        return StepUntil([&] { return Shown(r().ctx().Named("MainMenu")); });
    }
    // A game played to its end and its result card up.
    bool ToTheCard() {
        if (!Play()) return false;
        EndGame();
        return StepUntil([&] { return Shown(r().ctx().Named("GameOverScreen")); });
    }
    // The open rewarded video, watched to its reward and closed.
    bool WatchVideo() {
        auto& net = ads::AdNetwork::Get();
        if (!StepUntil([&] { return net.openAd().open; })) return false;
        if (!StepUntil([&] { return net.openAd().rewardEarned && net.openAd().closeAllowed; }, 30)) return false;
        net.CloseOpenAd();
        return StepUntil([&] { return !net.openAd().open; });
    }

private:
    std::string dir_;
    std::unique_ptr<GameRunner> runner_;
};

}  // namespace zumlo::testing
