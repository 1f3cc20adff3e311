#pragma once
#include <map>
#include <string>

#include "engine/Component.h"

namespace engine {

// Integer parameters and a current state that other code sets and reads;
// drawing follows the state by picture (states map to pictures).
class Animator : public Component {
  public:
    COMPONENT_TYPE(Animator);
    void configure(const nlohmann::json& desc) override;
    void describe(nlohmann::json& out) const override;

    void setInteger(const std::string& name, int v);
    int getInteger(const std::string& name) const;
    void play(const std::string& state);
    const std::string& state() const { return state_; }

  private:
    std::map<std::string, int> ints_;
    std::string state_;
};

}  // namespace engine
