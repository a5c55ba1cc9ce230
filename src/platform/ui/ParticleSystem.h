#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zumlo {

struct DrawList;

// A burst of small particles thrown from the object's position, in its parent's local units.
class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    int burstCount = 40;
    float lifetime = 1.4f;
    float lifetimeJitter = 0;              // each particle lives lifetime * (1 +- this)
    float speedMin = 300, speedMax = 700;  // local units per second
    float angle = 90, spread = 60;         // degrees: direction and half-width of the cone
    float gravity = -900;                  // local units per second squared
    float drag = 0.8f;                     // share of the speed lost per second
    float sizeStart = 14, sizeEnd = 6;
    float sizeJitter = 0;  // each particle's size * (1 +- this)
    float emitRadius = 0;  // particles start anywhere within this distance of the emitter
    float flutter = 0;     // sideways sway of falling confetti, local units per second
    int depth = 200;
    std::vector<Color> colors{{1, 0.8f, 0.2f, 1}, {0.3f, 0.8f, 1, 1}, {1, 0.4f, 0.5f, 1}, {0.5f, 1, 0.5f, 1}};
    // Sprite names drawn, one picked per particle; "rect" pieces are drawn half as tall, like paper strips.
    std::vector<std::string> sprites{"star"};

    void Play();
    bool isPlaying() const { return !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    void Update() override;
    void AppendDrawItems(DrawList& out, int order) const;
    const ParticleSystem* asParticleSystem() const final { return this; }

private:
    struct Particle {
        Vec3 pos, vel;
        float age;
        Color color;
        float spin;
        float life = 1;
        float size = 1;
        float phase = 0;
        int sprite = 0;
    };
    std::vector<Particle> particles_;
};

}  // namespace zumlo
