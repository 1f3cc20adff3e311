/*
 * Turns JSON descriptions into node trees by recursion. buildNode starts from the nested template
 * if there is one, else from a bare node, then lays fields, components and children over it in
 * that order, so an entry refines what its template made. build returns the tree detached;
 * instantiate also attaches it and wakes it.
 */
#include "engine/Templates.h"

#include "engine/JsonUtil.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Registry.h"
#include "engine/Resources.h"

namespace engine {
namespace {

// A count, not a flag, so an inner build that ends does not hide an outer one still running.
int gBuilding = 0;
// Levels of buildNode now open, through children and nested templates alike; the limit on it stops
// templates that include each other.
int gDepth = 0;

struct BuildGuard {
    BuildGuard() { ++gBuilding; }
    ~BuildGuard() { --gBuilding; }
};

// An absent key falls back to the node's present value, so an override changes just what it names.
void applyFields(Node& n, const json& d) {
    if (auto it = d.find("name"); it != d.end() && it->is_string())
        n.setName(it->get<std::string>());
    n.setActive(jbool(d, "active", n.activeSelf()));
    n.position = jvec3(d, "pos", n.position);
    if (auto it = d.find("rot"); it != d.end()) {
        if (it->is_number())
            n.rotation = {0, 0, it->get<float>()};
        else
            n.rotation = jvec3(d, "rot", n.rotation);
    }
    if (auto it = d.find("scale"); it != d.end()) {
        if (it->is_number()) {
            float k = it->get<float>();
            n.scale = {k, k, 1};
        } else {
            n.scale = jvec3(d, "scale", n.scale);
        }
    }
    n.size = jvec2(d, "size", n.size);
    n.pivot = jvec2(d, "pivot", n.pivot);
    n.color = jcolor(d, "color", n.color);
    // Comes after color, so this value wins over an alpha given there.
    n.color.a = jfloat(d, "alpha", n.color.a);
}

std::unique_ptr<Node> buildNode(const json& d) {
    if (!d.is_object()) return nullptr;
    if (gDepth > 64) {
        Log::write("template nesting too deep");
        return nullptr;
    }
    ++gDepth;
    std::unique_ptr<Node> n;
    if (auto it = d.find("template"); it != d.end() && it->is_string()) {
        auto base = Resources::templ(it->get<std::string>());
        if (base) n = buildNode(*base);
    }
    // Also reached when the template could not be loaded or was nested too deep: the entry then
    // becomes a plain node.
    if (!n) n = std::make_unique<Node>(jstr(d, "name", "Node"));
    applyFields(*n, d);
    if (auto it = d.find("components"); it != d.end() && it->is_array()) {
        for (auto& c : *it) {
            std::string type = jstr(c, "type");
            // A component already there (from a nested template) is reconfigured.
            Component* existing = nullptr;
            for (auto& have : n->components())
                if (type == have->typeName()) existing = have.get();
            if (!existing) {
                auto comp = Registry::create(type);
                if (!comp) {
                    Log::once("unknown component type \"" + type + "\" on node \"" + n->name() +
                              "\"");
                    continue;
                }
                // Attached before configure, which may need the node: Skeleton can start a clip
                // there.
                existing = n->addComponent(std::move(comp));
            }
            existing->configure(c);
        }
    }
    if (auto it = d.find("children"); it != d.end() && it->is_array()) {
        for (auto& c : *it) {
            // A child naming an existing child (from a nested template) overrides it.
            std::string cname = jstr(c, "name");
            Node* have = cname.empty() || c.contains("template") ? nullptr : n->find(cname);
            // An entry with components, children or a template of its own is built as a new child
            // instead.
            if (have && !c.contains("components") && !c.contains("children")) {
                applyFields(*have, c);
                continue;
            }
            if (auto child = buildNode(c)) n->addChild(std::move(child));
        }
    }
    --gDepth;
    return n;
}

}  // namespace

bool Templates::building() {
    return gBuilding > 0;
}

std::unique_ptr<Node> Templates::build(const json& desc) {
    BuildGuard g;
    return buildNode(desc);
}

Node* Templates::instantiate(const json& desc, Node* parent, int index) {
    if (!parent) {
        Log::write("Templates::instantiate: a parent is required (use build for a detached tree)");
        return nullptr;
    }
    auto n = build(desc);
    if (!n) return nullptr;
    Node* raw = parent->addChild(std::move(n), index);
    // Waits until the tree hangs under its parent; the guard of this build has ended by now.
    raw->awakeAll();
    return raw;
}

Node* Templates::instantiate(const std::string& path, Node* parent, int index) {
    auto t = Resources::templ(path);
    if (!t) return nullptr;
    return instantiate(*t, parent, index);
}

}  // namespace engine
