/*
 * Keeps a table from type names to factories, from which create() makes components.
 * addEngineTypes() must run before the engine's own names can be found.
 */
#include "engine/Registry.h"

#include <map>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Particles.h"
#include "engine/ScrollView.h"
#include "engine/Skeleton.h"
#include "engine/Text.h"

namespace engine {
namespace {
// Built on first use, so add() also works while other files' statics are being initialized.
std::map<std::string, Registry::Factory>& table() {
    static std::map<std::string, Registry::Factory> t;
    return t;
}
}  // namespace

void Registry::add(const std::string& name, Factory f) {
    // A name added twice keeps the later factory.
    table()[name] = std::move(f);
}

std::unique_ptr<Component> Registry::create(const std::string& name) {
    auto it = table().find(name);
    // An unknown name gives null, which the caller has to handle.
    return it == table().end() ? nullptr : it->second();
}

bool Registry::has(const std::string& name) {
    return table().count(name) > 0;
}

std::vector<std::string> Registry::names() {
    std::vector<std::string> out;
    for (const auto& [name, f] : table()) out.push_back(name);
    return out;
}

void Registry::addEngineTypes() {
    add<Image, Text, Button, ScrollView, InputField, Animator, Skeleton, Particles>();
}

}  // namespace engine
