#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace zumlo {

class ParticleSystem;

// The bursts that celebrate a new best score.
class Particles_Handler : public Behaviour<Particles_Handler> {
public:
    static inline Particles_Handler* _instance = nullptr;

    std::vector<ParticleSystem*> _particlesArray;

    void Start() override;
    void OnDestroy() override;
    void Play_Cannon_Particles();
};

}  // namespace zumlo
