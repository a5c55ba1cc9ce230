/*
 * Throws bursts of particles, moves them and turns them into draw items. Play adds a burst to
 * whatever is still in flight, Update ages and moves the particles and drops those whose life is
 * over, and AppendDrawItems reads the result without changing it. Positions are kept in the
 * parent's local units and become world units only when drawn.
 */
#include "platform/ui/ParticleSystem.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/DrawList.h"

namespace zumlo {

namespace {
int Pick(size_t count) { return count == 0 ? 0 : Random::RangeInt(0, static_cast<int>(count)); }
}  // namespace

void ParticleSystem::Play() {
    for (int i = 0; i < burstCount; ++i) {
        const float a = (angle + Random::Range(-spread, spread)) * 3.14159265f / 180.0f;
        const float v = Random::Range(speedMin, speedMax);
        const Color c = colors.empty() ? Color{} : colors[static_cast<size_t>(Pick(colors.size()))];
        Particle p{transform().localPosition, {std::cos(a) * v, std::sin(a) * v, 0}, 0, c, Random::Range(-360, 360)};
        if (emitRadius > 0) {
            Vec3 off = Random::insideUnitSphere() * emitRadius;
            // Flattens the offset onto the plane the UI is drawn in.
            off.z = 0;
            p.pos += off;
        }
        p.life = lifetime * (1 + (lifetimeJitter > 0 ? Random::Range(-lifetimeJitter, lifetimeJitter) : 0.0f));
        // A jitter of 1 or more can give a life of zero or less, and drawing divides by the life.
        if (p.life <= 0) p.life = lifetime;
        p.size = 1 + (sizeJitter > 0 ? Random::Range(-sizeJitter, sizeJitter) : 0.0f);
        p.phase = flutter > 0 ? Random::Range(0, 6.2831853f) : 0;
        p.sprite = Pick(sprites.size());
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime;
    for (auto& p : particles_) {
        p.age += dt;
        p.vel.y += gravity * dt;
        p.vel = p.vel * (1 - drag * dt);
        p.pos += p.vel * dt;
        if (flutter > 0) p.pos.x += std::sin(p.phase + p.age * 7.0f) * flutter * dt;
    }
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= p.life; });
}

void ParticleSystem::AppendDrawItems(DrawList& out, int order) const {
    (void)order;
    const Transform* parent = transform().parent();
    // The emitter's own position went in at Play, so only the parent's transform applies here, and
    // moving the emitter leaves flying particles alone.
    const Affine m = parent ? parent->worldMatrix() : Affine{};
    const float scale = parent ? parent->lossyScale().x : 1.0f;
    for (auto& p : particles_) {
        const float t = p.age / p.life;
        const Vec3 w = m.apply(p.pos);
        DrawItem d;
        d.kind = DrawItem::Kind::Sprite;
        d.spriteName = sprites.empty() ? "star" : sprites[static_cast<size_t>(p.sprite)];
        d.x = w.x;
        d.y = w.y;
        d.width = d.height = LerpUnclamped(sizeStart, sizeEnd, t) * p.size * scale;
        if (d.spriteName == "rect") d.height *= 0.5f;
        d.angle = p.spin * p.age;
        d.color = p.color;
        // Fades slowly at first: at half its life a particle still has 75% of its alpha.
        d.color.a = p.color.a * (1 - t * t);
        d.depth = depth;
        out.items.push_back(d);
    }
}

}  // namespace zumlo
