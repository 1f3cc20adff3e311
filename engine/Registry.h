#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"

namespace engine {

// Maps the component and behaviour names used in templates to factories.
class Registry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static void add(const std::string& name, Factory f);
    // Registers each type under the name its COMPONENT_TYPE gives it.
    template <class... T>
    static void add() {
        (addOne<T>(), ...);
    }
    static std::unique_ptr<Component> create(const std::string& name);
    static bool has(const std::string& name);
    // Every registered name, sorted.
    static std::vector<std::string> names();
    // The engine's own components (Image, Text, Button, ...).
    static void addEngineTypes();

  private:
    template <class T>
    static void addOne() {
        static_assert(std::is_same_v<decltype(T::componentSelf()), T*>,
                      "give the class its own COMPONENT_TYPE(Name): it would register under "
                      "the name of the class it derives from");
        add(T::staticTypeName(), [] { return std::make_unique<T>(); });
    }
};

}  // namespace engine
