/*
 * Reads button paths from a template's JSON and attaches one handler to the buttons they name; the
 * list paths returns is what bind takes, along with the root to search from.
 */
#include "game/ButtonBinding.h"

#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Node.h"

std::vector<std::string> ButtonBinding::paths(const nlohmann::json& desc, const char* key,
                                              std::vector<std::string> def) {
    auto it = desc.find(key);
    if (it == desc.end()) return def;
    if (it->is_string()) return {it->get<std::string>()};
    // A value of another type falls back to def, but an array without strings gives an empty list.
    if (!it->is_array()) return def;
    std::vector<std::string> out;
    for (auto& v : *it)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

void ButtonBinding::bind(engine::Node* root, const std::vector<std::string>& paths,
                         const std::function<void()>& fn) {
    for (const auto& p : paths) {
        engine::Node* n = root->find(p);
        auto* b = n ? n->get<engine::Button>() : nullptr;
        if (!b) {
            engine::Log::write(root->name() + ": no button at " + p);
            continue;
        }
        b->setOnClick(fn);
    }
}
