#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zumlo {

struct DrawList;

// A burst of small round particles thrown from the object's position, in its parent's local units.
class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    int burstCount = 40;
    float lifetime = 1.4f;
    float speedMin = 300, speedMax = 700;  // local units per second
    float angle = 90, spread = 60;         // degrees: direction and half-width of the cone
    float gravity = -900;                  // local units per second squared
    float sizeStart = 14, sizeEnd = 6;
    int depth = 200;
    std::vector<Color> colors{{1, 0.8f, 0.2f, 1}, {0.3f, 0.8f, 1, 1}, {1, 0.4f, 0.5f, 1}, {0.5f, 1, 0.5f, 1}};

    void Play();
    bool isPlaying() const { return !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    void Update() override;
    void AppendDrawItems(DrawList& out, int order) const;

private:
    struct Particle {
        Vec3 pos, vel;
        float age;
        Color color;
        float spin;
    };
    std::vector<Particle> particles_;
};

}  // namespace zumlo
