#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {

// Maps the component and behaviour names used in templates to factories.
class Registry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static void add(const std::string& name, Factory f);
    template <class T>
    static void add(const std::string& name) {
        add(name, [] { return std::make_unique<T>(); });
    }
    static std::unique_ptr<Component> create(const std::string& name);
    static bool has(const std::string& name);
    // The engine's own components (Image, Text, Button, ...).
    static void addEngineTypes();
};

}  // namespace engine
