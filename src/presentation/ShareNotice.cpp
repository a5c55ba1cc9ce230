#include "presentation/ShareNotice.h"

#include "platform/device/Share.h"

namespace zumlo {

void ShareNotice::Update() {
    // A share sheet and a failed share say nothing of the game's own.
    if (const auto outcome = ShareAction::TakeOutcome(); outcome && *outcome == ShareOutcome::Copied) Show();
}

}  // namespace zumlo
