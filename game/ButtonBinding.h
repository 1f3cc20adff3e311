#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// Tap handlers bound by the layout: a screen's template lists, per handler,
// the paths of the buttons that call it.
class ButtonBinding {
  public:
    // The list of paths under `key` (a single path is allowed too).
    static std::vector<std::string> paths(const nlohmann::json& desc, const char* key,
                                          std::vector<std::string> def = {});
    // Binds every button found at those paths below root; a path that names
    // no button is logged.
    static void bind(engine::Node* root, const std::vector<std::string>& paths,
                     const std::function<void()>& fn);
};
