#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {

// Named clips played once or looping. A clip has a length and, optionally, a
// list of pictures it steps through; when a clip played once ends the
// skeleton holds its last frame and calls onClipEnd.
class Skeleton : public Behaviour {
  public:
    COMPONENT_TYPE(Skeleton);
    void configure(const nlohmann::json& desc) override;
    void describe(nlohmann::json& out) const override;
    void update(float dt) override;
    bool wantsFrames() const override { return playing_; }
    double idleLoopPeriod() const override;

    struct Clip {
        float length = 1.f;
        std::vector<std::string> frames;  // picture paths, evenly spaced
        // Simple motion a clip applies to the node (scale pulse, swing in degrees).
        float pulse = 0.f;
        float swing = 0.f;
    };
    void addClip(const std::string& name, Clip clip) { clips_[name] = std::move(clip); }
    bool hasClip(const std::string& name) const { return clips_.count(name) > 0; }
    void play(const std::string& name, bool loop);
    const std::string& current() const { return current_; }
    bool looping() const { return loop_; }
    bool playing() const { return playing_; }
    float clipTime() const { return time_; }
    std::function<void(const std::string&)> onClipEnd;

  private:
    void show();
    std::map<std::string, Clip> clips_;
    std::string current_;
    bool loop_ = false;
    bool playing_ = false;
    float time_ = 0;
    Vec3 baseScale_{1, 1, 1};
    Vec3 baseRotation_{};
    bool haveBase_ = false;
};

}  // namespace engine
