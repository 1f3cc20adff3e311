#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Weak.h"

// Names a component type once, in a public section of its class; the name
// that templates and scenes use, typeName() and Registry::add<T>() all come
// from it:
//     class Toast : public engine::Behaviour {
//       public:
//         COMPONENT_TYPE(Toast);
// clang-format off
#define COMPONENT_TYPE(Type)                                            \
    static Type* componentSelf() { return nullptr; }                    \
    static constexpr const char* staticTypeName() { return #Type; }     \
    const char* typeName() const override { return staticTypeName(); } \
    static_assert(true, "")
// clang-format on

namespace engine {

class Node;

// Something attached to a node: a picture, a label, a button, a behaviour...
class Component {
  public:
    virtual ~Component() = default;
    virtual const char* typeName() const = 0;

    Node* node() const { return node_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

    // Reads the component's settings from its template entry.
    virtual void configure(const nlohmann::json& /*desc*/) {}
    // Fields the driver's tree command shows.
    virtual void describe(nlohmann::json& /*out*/) const {}

    std::weak_ptr<char> lifeWatch() const { return life_.watch(); }
    template <class T>
    Weak<T> weakAs() {
        return Weak<T>(static_cast<T*>(this), life_.watch());
    }

  private:
    friend class Node;
    Node* node_ = nullptr;
    bool enabled_ = true;
    LifeToken life_;

  protected:
    void endLife() { life_.end(); }
};

}  // namespace engine
