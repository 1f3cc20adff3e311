/*
 * Holds named integers and a state name, and plays nothing itself. configure merges them in from a
 * description, and describe writes them out under "animator".
 */
#include "engine/Animator.h"

#include "engine/JsonUtil.h"

namespace engine {

void Animator::configure(const json& d) {
    state_ = jstr(d, "state", state_);
    if (auto it = d.find("ints"); it != d.end() && it->is_object())
        for (auto& [k, v] : it->items())
            if (v.is_number_integer()) ints_[k] = v.get<int>();
}

void Animator::describe(json& out) const {
    json p = json::object();
    for (auto& [k, v] : ints_) p[k] = v;
    out["animator"] = {{"state", state_}, {"ints", p}};
}

void Animator::setInteger(const std::string& name, int v) {
    ints_[name] = v;
}

int Animator::getInteger(const std::string& name) const {
    auto it = ints_.find(name);
    // A name never set reads as 0 and is not added.
    return it == ints_.end() ? 0 : it->second;
}

void Animator::play(const std::string& state) {
    state_ = state;
}

}  // namespace engine
