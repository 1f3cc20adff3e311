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
std::map<std::string, Registry::Factory>& table() {
    static std::map<std::string, Registry::Factory> t;
    return t;
}
}  // namespace

void Registry::add(const std::string& name, Factory f) {
    table()[name] = std::move(f);
}

std::unique_ptr<Component> Registry::create(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second();
}

bool Registry::has(const std::string& name) {
    return table().count(name) > 0;
}

void Registry::addEngineTypes() {
    add<Image>("Image");
    add<Text>("Text");
    add<Button>("Button");
    add<ScrollView>("ScrollView");
    add<InputField>("InputField");
    add<Animator>("Animator");
    add<Skeleton>("Skeleton");
    add<Particles>("Particles");
}

}  // namespace engine
