#pragma once
#include <string>
#include <vector>

#include "support/GameSupport.h"
#include "app/GameRunner.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PrefKeys.h"

namespace zumlo::screens_test {

// A player who answered the consent question long ago, so the consent dialog does not cover the screens.
inline RunnerOptions Options(std::map<std::string, int> prefs = {}) {
    RunnerOptions o = support::Shortcuts();
    o.prefs = std::move(prefs);
    return support::ConsentGiven(std::move(o));
}

inline bool Shown(GameObject* o) { return o && o->activeInHierarchy(); }

// Names of the clips recorded since `from`.
inline std::vector<std::string> ClipsSince(GameRunner& r, size_t from) {
    std::vector<std::string> out;
    const auto& played = r.backend().playedSounds();
    for (size_t i = from; i < played.size(); ++i) out.push_back(played[i].clip);
    return out;
}

inline int CountClip(GameRunner& r, const std::string& clip) {
    int n = 0;
    for (const auto& p : r.backend().playedSounds()) n += p.clip == clip;
    return n;
}

}  // namespace zumlo::screens_test
