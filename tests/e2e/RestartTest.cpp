// What a player sets survives a restart of the program; the carrying style starts as Extensive every time.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/GameSupport.h"
#include "app/GameRunner.h"
#include "pieces/InputManager.h"
#include "platform/ui/Widget.h"
#include "platform/storage/PrefKeys.h"
#include "presentation/Settings_Handler.h"

namespace fs = std::filesystem;
using namespace zumlo;

namespace {

// Both runs get the same options, hence the same data folder, and the inner braces destroy the
// first runner before the second is built. The process id in the folder name keeps parallel runs
// apart, and the folder is emptied first in case an earlier process had the same id.
TEST(Restart, SettingsAndThemeSurviveButTheCarryingStyleStartsOver) {
    const fs::path dir = fs::temp_directory_path() / ("zumlo-restart-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    RunnerOptions options = support::Shortcuts();
    options.dataDir = dir.string();
    int theme = 0;
    {
        GameRunner game(options);
        game.Wait(0.5);
        ASSERT_TRUE(game.Tap("Theme"));
        game.Wait(0.2);
        theme = PrefKeys::GetCurrentTheme();
        // A nonzero theme is required here so that the comparison in the second run cannot be met
        // by a plain 0.
        ASSERT_NE(theme, 0);
        ASSERT_TRUE(game.Tap("Settings"));
        game.Wait(0.6);
        ASSERT_TRUE(game.Tap("Sound"));
        ASSERT_TRUE(game.Tap("Vibration"));
        ASSERT_TRUE(game.Tap("Control"));
        game.Wait(0.2);
        // Proves the tap really changed the style, in the handler and in the input code alike;
        // otherwise finding Extensive in the second run would show no reset.
        ASSERT_EQ(Settings_Handler::_instance->controlType, ControlType::Normal);
        EXPECT_EQ(InputManager::CurrentControlType(), ControlType::Normal);
    }
    {
        GameRunner game(options);
        game.Wait(0.5);
        EXPECT_EQ(PrefKeys::GetVolume(), 0);
        EXPECT_EQ(PrefKeys::GetHaptic(), 0);
        EXPECT_EQ(PrefKeys::GetCurrentTheme(), theme);
        ASSERT_TRUE(Settings_Handler::_instance);
        EXPECT_EQ(Settings_Handler::_instance->controlType, ControlType::Extensive);
        ASSERT_TRUE(game.Tap("Settings"));
        game.Wait(0.6);
        ASSERT_TRUE(Settings_Handler::_instance->ControlLabel);
        EXPECT_EQ(Settings_Handler::_instance->ControlLabel->text, "Extensive");
        // And nothing is played with the sound left off.
        const size_t before = game.backend().playedSounds().size();
        ASSERT_TRUE(game.Tap("Home"));
        game.Wait(0.6);
        // Only the difference counts, so sounds recorded before the tap do not matter.
        EXPECT_EQ(game.backend().playedSounds().size(), before);
    }
    fs::remove_all(dir);
}

}  // namespace
