#include <memory>

#include "EngagementFixture.h"
#include "app/GameRunner.h"
#include "game/GameManager.h"
#include "game/GameOver_Confirm_Handler.h"
#include "game/GridManager.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "presentation/MainMenu_Handler.h"
#include "services/Custom_IDN.h"

namespace zumlo::testing {
namespace {

bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

class ContinueOfferTest : public ::testing::Test {
protected:
    void Make(RunnerOptions options = {}) {
        r = std::make_unique<GameRunner>(std::move(options));
        r->Step(3);
    }
    GameObject* Panel() { return r->ctx().Named("GameOverConfirm"); }
    GameObject* Menu() { return r->ctx().Named("MainMenu"); }
    GameOver_Confirm_Handler* Offer() { return GameOver_Confirm_Handler::_instance; }
    void Play() {
        ASSERT_TRUE(r->Tap("Play"));
        ASSERT_TRUE(r->WaitUntil([&] { return r->InputAllowed(); }, 3));
    }
    // The end of a game as the end-of-move check reports it.
    void EndGame() { GameManager::_instance->GameOver(); }
    int LevelEnds() { return Custom_IDN::Instance() ? Custom_IDN::Instance()->levelClearCount : -1; }

    std::unique_ptr<GameRunner> r;
};

TEST_F(ContinueOfferTest, WithoutAVideoThereIsNoPanelAndTheMenuOpensOneSecondAfterTheEndSequence) {
    Make();
    Play();
    ASSERT_FALSE(Custom_IDN::isRewardedVideoAvailable());
    EndGame();
    const double end = Time::timeAsDouble;
    ASSERT_TRUE(r->WaitUntil([&] { return Shown(Menu()); }, 3));
    EXPECT_NEAR(Time::timeAsDouble - end, 1.25, 0.05);
    EXPECT_FALSE(Shown(Panel()));
    EXPECT_TRUE(Offer()->endScheduled());
}

}  // namespace
}  // namespace zumlo::testing
