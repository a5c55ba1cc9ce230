/*
 * Starts each particle system in the shared list, skipping null entries.
 */
#include "presentation/Particles_Handler.h"

#include "platform/ui/ParticleSystem.h"

namespace zumlo {

void Particles_Handler::Play_Cannon_Particles() {
    for (ParticleSystem* p : _particlesArray)
        if (p) p->Play();
}

}  // namespace zumlo
