#pragma once
#include <memory>
#include <string>

#include "services/AdNetworkIDs.h"

namespace zumlo {

// The services' static configuration, shipped as the resource "TobrekSettings" (TobrekSettings.json in the
// resources folder). Members the file leaves out keep the defaults below.
struct TobrekSettings {
    std::string Facebook_Link = "https://www.facebook.com/zumlogames";
    std::string Twitter_Link = "https://twitter.com/zumlogames";
    std::string Instagram_Link = "https://www.instagram.com/zumlogames";
    std::string Compant_Website = "http://www.zumlogames.com";
    std::string MoreGames_iOS_Link = "itms-apps://itunes.apple.com/developer/zumlo-games/id0000000000";
    std::string MoreGames_GooglePLay_Link = "https://play.google.com/store/apps/dev?id=0000000000000000000";
    std::string PrivacyPolicyURL = "https://www.zumlogames.com/privacy-policy";
    std::string LeaderboardID_IOS;
    std::string LeaderboardID_Google;
    std::string iOS_Store_ID;
    AdNetworkIDs iOSAdId;
    AdNetworkIDs androidAdId;
    bool isMediationShow = false;
    std::string iOSBundleIdentifier;
    std::string googlePlayBundleIdentifier;
    bool isCheckFPSAtStart = true;
    float FPSCheckDelay = 1.0f;
    float FPSCheckTime = 2.0f;

    // Where the outside services are reached.
    // Country lookup: the studio's own endpoint; a GET on the path "/json" answers {"countryCode":"XX"} (README).
    std::string CountryLookupURL = "https://geo.zumlogames.com/json";
    float CountryLookupTimeout = 5.0f;  // seconds of real time before the lookup counts as a network error
    // Remote settings: an http(s) address, or a file (a relative path is taken in the persistent data folder).
    std::string RemoteSettingsURL = "remote_settings.json";
    // The local ad network's behaviour per format (a resource name in the resources folder).
    std::string AdNetworkSettings = "adnetwork";

    // Per-run replacements for the two addresses ("" = the asset's value); the test runner points them at
    // the local machine so that no run reaches the outside network.
    static inline std::string CountryLookupURLOverride;
    static inline std::string RemoteSettingsURLOverride;

    // Loads the asset `name` (name + ".json") from `folder`. A missing or damaged file writes one log line
    // and gives the defaults; a member of the wrong type writes one line and keeps its default.
    static std::shared_ptr<const TobrekSettings> Load(const std::string& folder,
                                                      const std::string& name = "TobrekSettings");
    // The same from text; `origin` names the source in log lines.
    static std::shared_ptr<const TobrekSettings> Parse(const std::string& text, const std::string& origin);
};

}  // namespace zumlo
