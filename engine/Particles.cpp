/*
 * Runs a simple particle emitter. emit adds particles with random direction, speed, life, size and
 * spin; update ages and moves them, drops the expired ones and, while looping, emits more at a
 * steady rate.
 */
#include "engine/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/JsonUtil.h"
#include "engine/Random.h"

namespace engine {

void Particles::configure(const json& d) {
    picture = jstr(d, "picture", picture);
    burst = jint(d, "burst", burst);
    lifetime = jfloat(d, "lifetime", lifetime);
    speedMin = jfloat(d, "speedMin", speedMin);
    speedMax = jfloat(d, "speedMax", speedMax);
    sizeMin = jfloat(d, "sizeMin", sizeMin);
    sizeMax = jfloat(d, "sizeMax", sizeMax);
    gravity = jfloat(d, "gravity", gravity);
    spread = jfloat(d, "spread", spread);
    startColor = jcolor(d, "color", startColor);
    playOnStart = jbool(d, "playOnStart", playOnStart);
    loop = jbool(d, "loop", loop);
    rate = jfloat(d, "rate", rate);
}

void Particles::describe(json& out) const {
    out["particles"] = static_cast<int>(particles_.size());
}

void Particles::start() {
    if (playOnStart) emit(burst);
}

void Particles::emit(int count) {
    for (int i = 0; i < count; ++i) {
        Particle p;
        // 90 degrees is up and spread is centred on it: a spread of 60 gives angles from 60 to
        // 120.
        float a = (90.f + Random::range(-spread / 2, spread / 2)) * 3.14159265f / 180.f;
        float v = Random::range(speedMin, speedMax);
        p.vel = {std::cos(a) * v, std::sin(a) * v};
        p.life = lifetime * Random::range(0.7f, 1.f);
        p.size = Random::range(sizeMin, sizeMax);
        p.spin = Random::range(-360.f, 360.f);
        particles_.push_back(p);
    }
}

void Particles::update(float dt) {
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so each step already moves at the new speed.
        p.vel.y += gravity * dt;
        p.pos = p.pos + p.vel * dt;
        p.angle += p.spin * dt;
    }
    // Expired particles go before new ones are emitted, so new ones keep age 0 until the next
    // update.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
    if (loop && rate > 0) {
        // At rate 10 and dt 0.25, 2.5 particles are due: two are emitted and 0.5 is carried, so
        // the next equal frame emits three.
        carry_ += rate * dt;
        int n = static_cast<int>(carry_);
        carry_ -= static_cast<float>(n);
        emit(n);
    }
}

}  // namespace engine
