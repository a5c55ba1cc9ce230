#include "platform/ui/ParticleSystem.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/DrawList.h"

namespace zumlo {

void ParticleSystem::Play() {
    for (int i = 0; i < burstCount; ++i) {
        const float a = (angle + Random::Range(-spread, spread)) * 3.14159265f / 180.0f;
        const float v = Random::Range(speedMin, speedMax);
        const Color c = colors.empty() ? Color{} : colors[static_cast<size_t>(Random::RangeInt(0, static_cast<int>(colors.size())))];
        particles_.push_back({transform().localPosition, {std::cos(a) * v, std::sin(a) * v, 0}, 0, c, Random::Range(-360, 360)});
    }
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime;
    for (auto& p : particles_) {
        p.age += dt;
        p.vel.y += gravity * dt;
        p.vel = p.vel * (1 - 0.8f * dt);
        p.pos += p.vel * dt;
    }
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
}

void ParticleSystem::AppendDrawItems(DrawList& out, int order) const {
    (void)order;
    const Transform* parent = transform().parent();
    const Affine m = parent ? parent->worldMatrix() : Affine{};
    const float scale = parent ? parent->lossyScale().x : 1.0f;
    for (auto& p : particles_) {
        const float t = p.age / lifetime;
        const Vec3 w = m.apply(p.pos);
        DrawItem d;
        d.kind = DrawItem::Kind::Sprite;
        d.spriteName = "star";
        d.x = w.x;
        d.y = w.y;
        d.width = d.height = LerpUnclamped(sizeStart, sizeEnd, t) * scale;
        d.angle = p.spin * p.age;
        d.color = p.color;
        d.color.a = p.color.a * (1 - t * t);
        d.depth = depth;
        out.items.push_back(d);
    }
}

}  // namespace zumlo
