#pragma once
#include <string>

namespace zumlo {

// The ad network's identifiers for one platform: the application and the three ad units.
struct AdNetworkIDs {
    std::string AppID;  // configured for the network library itself; no game code reads it
    std::string BannerID;
    std::string InterstitialID;
    std::string RewardedVideoID;
};

}  // namespace zumlo
