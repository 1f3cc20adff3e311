/*
 * Declares an emitter that holds its settings beside its live particles. Its frame requests follow
 * alive(), so an idle emitter asks for none.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {

// A simple emitter: bursts of small pictures flying out and fading.
class Particles : public Behaviour {
  public:
    COMPONENT_TYPE(Particles);
    void configure(const nlohmann::json& desc) override;
    void describe(nlohmann::json& out) const override;
    void start() override;
    void update(float dt) override;
    bool wantsFrames() const override { return alive(); }

    std::string picture;
    int burst = 20;
    float lifetime = 0.8f;
    float speedMin = 100, speedMax = 300;
    float sizeMin = 8, sizeMax = 20;
    // Added to the upward velocity, so a negative value pulls particles down.
    float gravity = -400;
    float spread = 360;  // degrees around up
    Color startColor{1, 1, 1, 1};
    bool playOnStart = true;
    bool loop = false;
    float rate = 0;  // particles per second while looping

    struct Particle {
        Vec2 pos, vel;
        float age = 0, life = 1, size = 10, spin = 0, angle = 0;
    };
    void emit(int count);
    // Particles already in flight live out their time.
    void stop() { loop = false; }
    const std::vector<Particle>& particles() const { return particles_; }
    // A looping emitter counts as alive even when empty, because update has to run for it to emit
    // again.
    bool alive() const { return !particles_.empty() || loop; }

  private:
    std::vector<Particle> particles_;
    // The fraction of a particle still owed from earlier frames.
    float carry_ = 0;
};

}  // namespace engine
