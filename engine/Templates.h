#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Node;

// Builds node trees from JSON descriptions:
//   {"name", "active", "pos":[x,y,z], "rot": z | [x,y,z], "scale": k | [x,y,z],
//    "size":[w,h], "pivot":[x,y], "color": "#rrggbb[aa]" | [r,g,b,a], "alpha",
//    "components":[{"type":"Image", ...settings}], "children":[...],
//    "template":"Prefabs/x"}   (a nested template; the entry's fields override it)
// Behaviours wake once the whole tree is built and attached.
class Templates {
  public:
    // Instantiates the template at `path` under parent; null when the template
    // is missing or unreadable (logged).
    static Node* instantiate(const std::string& path, Node* parent, int index = -1);
    static Node* instantiate(const nlohmann::json& desc, Node* parent, int index = -1);
    // Builds a detached tree (behaviours not yet awake: call awakeAll once placed).
    static std::unique_ptr<Node> build(const nlohmann::json& desc);
    static bool building();
};

}  // namespace engine
