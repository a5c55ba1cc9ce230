#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace zumlo {

class ParticleSystem;

// The bursts that celebrate a new best score.
class Particles_Handler : public SharedBehaviour<Particles_Handler, ClaimAt::Start> {
public:
    static inline Particles_Handler* _instance = nullptr;

    std::vector<ParticleSystem*> _particlesArray;

    void Play_Cannon_Particles();
};

}  // namespace zumlo
