#pragma once
#include "engine/Behaviour.h"

// The full star chest's endless pulse: to 1.05 in 0.6 s and back in 0.6 s.
// It moves in ten steps a second, as one repeating call named
// "ChestRepeatTween", so a main scene at rest draws ten frames a second for
// it instead of sixty: a 5 % pulse on a button this size moves under a pixel
// between the steps.
class ChestPulse : public engine::Behaviour {
  public:
    COMPONENT_TYPE(ChestPulse);
    static constexpr const char* kName = "ChestRepeatTween";
    static constexpr float kStep = 0.1f;

    // Starts the pulse on `button` (adding the behaviour once); a running
    // pulse goes on unchanged.
    static void startOn(engine::Node* button);
    // Stops it and puts the button back at scale 1.
    static void stopOn(engine::Node* button);
    static bool runningOn(const engine::Node* button);

    // The scale `t` seconds into the loop.
    static float scaleAt(double t);

  private:
    void begin();
    void end();
    void step();
    double t_ = 0;
};
