#pragma once
// Every key the game keeps in the preference store, with the default each read passes.
// All values are integers. Use these names and helpers; never spell a key string elsewhere.
#include <string>

#include "platform/storage/PlayerPrefs.h"

namespace zumlo::PrefKeys {

struct Key {
    const char* name;
    int defaultValue;
};

// 1: sound effects on; any other value: off (the game writes only 0 and 1).
inline constexpr Key Volume{"Volume", 1};
// 1: vibration on; 0: off.
inline constexpr Key Haptic{"Haptic", 1};
// The theme number in use (one of the theme list); indexes the theme colour tables directly.
inline constexpr Key CurrentTheme{"CurrentTheme", 0};
// Highest final score of any finished game; written only when strictly beaten.
inline constexpr Key BestScore{"BestScore", 0};
// 0: the lesson has not run yet; 1: it has (or was started from the settings screen).
inline constexpr Key Tutorial{"Tutorial", 0};
// 0: consent not answered yet; 1: rejected; 2: accepted.
inline constexpr Key GDPR_Consent{"GDPR_Consent", 0};
// 0: the rating box was never shown; 1: it was, and is never shown again.
inline constexpr Key ReviewPopupOpen{"ReviewPopupOpen", 0};

inline constexpr int ConsentUnanswered = 0;
inline constexpr int ConsentRejected = 1;
inline constexpr int ConsentAccepted = 2;

// Read a key with its one default.
inline int Get(const Key& key) { return PlayerPrefs::GetInt(key.name, key.defaultValue); }
// Write a key.
inline void Set(const Key& key, int value) { PlayerPrefs::SetInt(key.name, value); }

// Toggle rule for "Volume" and "Haptic": read with default 1, write 0 when the value read was 1,
// and 1 otherwise (so a stray value turns into 1). Returns the value written.
inline int Toggle(const Key& key) {
    const int now = PlayerPrefs::GetInt(key.name, 1) == 1 ? 0 : 1;
    PlayerPrefs::SetInt(key.name, now);
    return now;
}

// Named readers and writers, so call sites read like the game's own rules.
inline int GetVolume() { return Get(Volume); }
inline bool SoundOn() { return Get(Volume) == 1; }
inline int ToggleVolume() { return Toggle(Volume); }

inline int GetHaptic() { return Get(Haptic); }
inline bool HapticOn() { return Get(Haptic) != 0; }
inline int ToggleHaptic() { return Toggle(Haptic); }

inline int GetCurrentTheme() { return Get(CurrentTheme); }
inline void SetCurrentTheme(int theme) { Set(CurrentTheme, theme); }

inline int GetBestScore() { return Get(BestScore); }
inline void SetBestScore(int score) { Set(BestScore, score); }
// Stores `finalScore` only when it strictly beats the stored best; true when it did.
inline bool StoreBestScoreIfHigher(int finalScore) {
    if (Get(BestScore) < finalScore) {
        Set(BestScore, finalScore);
        return true;
    }
    return false;
}

inline int GetTutorial() { return Get(Tutorial); }
inline void SetTutorial(int value) { Set(Tutorial, value); }

inline int GetGDPRConsent() { return Get(GDPR_Consent); }
inline void SetGDPRConsent(int value) { Set(GDPR_Consent, value); }

inline int GetReviewPopupOpen() { return Get(ReviewPopupOpen); }
inline void SetReviewPopupOpen(int value) { Set(ReviewPopupOpen, value); }

// Achievement flags are written by the leaderboard through its integrity-protected wrapper under the
// achievement's own identifier (value 1 when completed); nothing in the game reads them.
inline constexpr int AchievementCompleted = 1;

}  // namespace zumlo::PrefKeys
