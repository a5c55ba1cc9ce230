/*
 * Jolts the object to a fresh random offset each frame until a timer runs out, then recentres it
 * and switches its own updates off.
 */
#include "presentation/ShakeEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace zumlo {

void ShakeEffect::StartShake() {
    shake = kShakeTime;
    shakeAmount = kShakeAmount;
    decreaseFactor = 1;
    // Update disables the component when done, hence this.
    setEnabled(true);
}

void ShakeEffect::Update() {
    if (shake > 0) {
        transform().localPosition = Random::insideUnitSphere() * shakeAmount;
        shake -= Time::deltaTime * decreaseFactor;
    } else {
        shake = 0;
        transform().localPosition = Vec3::zero();
        setEnabled(false);
    }
}

}  // namespace zumlo
