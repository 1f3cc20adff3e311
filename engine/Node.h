#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {

class Behaviour;

// One object of the scene tree. A parent owns its children; the sibling
// index is the drawing order (later siblings are drawn on top).
class Node {
  public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- identity and tree
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Node* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    Node* addChild(std::unique_ptr<Node> child, int index = -1);
    Node* createChild(const std::string& name, int index = -1);
    // Moves this node under another parent (null: detach and hand ownership back).
    std::unique_ptr<Node> detach();
    void setParent(Node* newParent, bool keepWorldPosition = false);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }
    // "a/b/c": a path of child names below this node; "" is this node.
    Node* find(std::string_view path) const;
    // A direct or deep child by name, depth first.
    Node* findDeep(std::string_view name) const;
    // A child that a scene or behaviour relies on, as find and findDeep; a
    // missing one is logged once with where it was looked for, so a node
    // renamed in a scene or template is loud. With T the node must carry that
    // component too.
    Node* need(std::string_view path) const;
    Node* needDeep(std::string_view name) const;
    template <class T>
    T* need(std::string_view path) const {
        return needComponent<T>(need(path));
    }
    template <class T>
    T* needDeep(std::string_view name) const {
        return needComponent<T>(needDeep(name));
    }
    std::string path() const;  // from the root, without the root's own name
    // With the root's name in front: "GameScene/topBg/setting".
    std::string fullPath() const;
    Node* root();
    bool isDescendantOf(const Node* other) const;

    // ---- active flag
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool a) { active_ = a; }

    // ---- transform (local: relative to the parent's pivot point)
    Vec3 position;  // local position
    Vec3 rotation;  // Euler degrees; z is in the screen plane
    Vec3 scale{1, 1, 1};
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};
    Color color;  // tint; alpha multiplies down the tree

    Affine localMatrix() const;
    Affine worldMatrix() const;
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    float worldAlpha() const;
    // Whether a point in root (canvas) space lies in this node's rectangle.
    bool containsWorldPoint(Vec2 p) const;

    // ---- components
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getInChildren() const {
        if (auto* t = get<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getInChildren<T>()) return t;
        return nullptr;
    }
    template <class T, class... Args>
    T* add(Args&&... args) {
        return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* addComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // ---- life
    // Deferred to the end of the frame; the node stays usable until then.
    void destroy();
    bool destroyPending() const { return destroyPending_; }
    Weak<Node> weak() { return Weak<Node>(this, life_.watch()); }
    std::weak_ptr<char> lifeWatch() const { return life_.watch(); }

    // Awake every behaviour in this subtree that has not woken yet (templates
    // call it once the whole tree is built).
    void awakeAll();

  private:
    friend class Engine;
    friend class SceneManager;
    template <class T>
    static T* needComponent(Node* n) {
        if (!n) return nullptr;
        if (auto* t = n->get<T>()) return t;
        n->reportMissingComponent(T::staticTypeName());
        return nullptr;
    }
    void reportMissingComponent(const char* type) const;
    void destroyNow();  // onDestroy hooks, then children and components go

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    LifeToken life_;
};

}  // namespace engine
