/*
 * Turns lines of JSON into calls on the running engine and turns the results into JSON answers. A
 * line is parsed, its "cmd" is looked up in the command table, and the handler's object is merged
 * into the answer. Handlers refuse by throwing DriverError, which handleLine converts into an
 * error answer, so the shared helpers can simply throw. Taps and drags are first checked against
 * what the input system would really hit, then sent as pointer events. Commands registered from
 * outside share the table with the built-in ones.
 */
#include "engine/Driver.h"

#include <cmath>
#include <iostream>

#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

using json = nlohmann::json;

namespace {

// The local origin is the pivot, so the centre is offset from it: pivot x 0 and width 100 give
// local x 50. The world matrix then applies the transforms.
Vec2 centreOf(const Node& n) {
    Vec2 local{(0.5f - n.pivot.x) * n.size.x, (0.5f - n.pivot.y) * n.size.y};
    return n.worldMatrix().apply(local);
}

// Climbs from the hit node to the nearest node with a button, so hitting a label inside a button
// counts as hitting the button. Returns null when nothing was hit or no ancestor has one.
Node* buttonOwner(Node* hit) {
    for (Node* n = hit; n; n = n->parent())
        if (n->get<Button>()) return n;
    return nullptr;
}

std::string requireString(const json& cmd, const char* key) {
    auto it = cmd.find(key);
    if (it == cmd.end() || !it->is_string())
        throw DriverError(std::string("missing text field \"") + key + "\"");
    return it->get<std::string>();
}

// Accepts integers as well as fractions; a number written as text is refused.
double requireNumber(const json& cmd, const char* key) {
    auto it = cmd.find(key);
    if (it == cmd.end() || !it->is_number())
        throw DriverError(std::string("missing number field \"") + key + "\"");
    return it->get<double>();
}

Node* requireNode(const json& cmd) {
    std::string path = requireString(cmd, "path");
    Node* n = Driver::nodeAt(path);
    if (!n) throw DriverError("no node at path: " + path);
    return n;
}

}  // namespace

Driver& Driver::instance() {
    static Driver d;
    return d;
}

void Driver::reset() {
    // In place: the built-in commands hold this instance.
    Driver& d = instance();
    // This drops commands and state sections added by other layers too; they must register again
    // after a reset.
    d.commands_.clear();
    d.stateSections_.clear();
    d.frameHook_ = nullptr;
    d.quit_ = false;
    d.addBuiltins();
}

Node* Driver::nodeAt(const std::string& path) {
    auto& e = Engine::instance();
    // A scene node wins over an overlay node with the same path. The prefix is cut off because the
    // overlay searches from its own root.
    if (Node* s = e.scene())
        if (Node* n = s->find(path)) return n;
    const std::string prefix = "Overlay/";
    if (path.rfind(prefix, 0) == 0) return e.overlay()->find(path.substr(prefix.size()));
    return nullptr;
}

json Driver::tree(const Node& n) {
    json j;
    j["name"] = n.name();
    j["active"] = n.activeSelf();
    j["position"] = {n.position.x, n.position.y, n.position.z};
    j["scale"] = {n.scale.x, n.scale.y, n.scale.z};
    j["rotation"] = n.rotation.z;
    j["alpha"] = n.color.a;
    // Components write into the node's own object rather than a nested one, so a component that
    // assigns an existing key replaces the earlier value.
    for (auto& c : n.components()) c->describe(j);
    if (!n.children().empty()) {
        json kids = json::array();
        for (auto& c : n.children()) kids.push_back(tree(*c));
        j["children"] = kids;
    }
    return j;
}

// Refuses a tap that a player could not make. The node must be active up to its root, its button
// usable, and the topmost hit at its centre must belong to that same button; a nested button there
// counts as blocking.
void Driver::tapNode(Node& n) {
    if (!n.activeInHierarchy()) throw DriverError("node is hidden: " + n.path());
    auto* b = n.get<Button>();
    if (!b || !b->interactable || !b->enabled())
        throw DriverError("node is not interactable: " + n.path());
    Vec2 c = centreOf(n);
    auto& in = Engine::instance().input();
    Node* hit = in.hitTest(c);
    if (buttonOwner(hit) != &n)
        throw DriverError("tap on " + n.path() + " is blocked by " +
                          (hit ? hit->path() : std::string("nothing under it")));
    in.pointerDown(c);
    in.pointerUp(c);
    in.processNow();
    // Nodes that the click queued for destruction go now, so the next command doesn't find them.
    Engine::instance().flushDestroys();
}

Driver::Driver() {
    addBuiltins();
}

void Driver::addBuiltins() {
    addCommand("advance", [this](const json& cmd) {
        double s = requireNumber(cmd, "seconds");
        // The upper limit is one day, which is 5,184,000 frames at 60 per second.
        if (s < 0 || s > 86400) throw DriverError("seconds must be from 0 to 86400");
        // The hook is read when the command runs, so one set after registration still takes
        // effect.
        Engine::instance().advance(s, frameHook_);
        return json{{"time", Engine::instance().time()}};
    });
    addCommand("tap", [](const json& cmd) {
        tapNode(*requireNode(cmd));
        return json::object();
    });
    addCommand("drag", [](const json& cmd) {
        Node* n = requireNode(cmd);
        if (!n->activeInHierarchy()) throw DriverError("node is hidden: " + n->path());
        float dx = static_cast<float>(requireNumber(cmd, "dx"));
        float dy = static_cast<float>(requireNumber(cmd, "dy"));
        Vec2 c = centreOf(*n);
        auto& in = Engine::instance().input();
        // As a tap: refused when the press would not reach what the node is
        // part of (a popup or blocker over it takes it, or nothing there drags).
        auto within = [](const Node* a, const Node* b) { return a == b || a->isDescendantOf(b); };
        // Either nesting is fine: the node may sit inside what drags, such as an item in a list,
        // or may contain it.
        Node* target = in.dragTargetAt(c);
        if (!target || !(within(n, target) || within(target, n))) {
            Node* hit = in.hitTest(c);
            throw DriverError("drag on " + n->path() + " is blocked by " +
                              (hit && !within(hit, n)
                                   ? hit->path()
                                   : std::string("nothing that drags under it")));
        }
        in.pointerDown(c);
        // Eight equal moves stand in for a finger's path: a dx of 80 moves 10 units at a time, and
        // the last step, with k = 1, lands on the full offset.
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            float k = static_cast<float>(i) / steps;
            in.pointerMove({c.x + dx * k, c.y + dy * k});
        }
        in.pointerUp({c.x + dx, c.y + dy});
        in.processNow();
        Engine::instance().flushDestroys();
        return json{{"target", target->path()}};
    });
    addCommand("type", [](const json& cmd) {
        Node* n = requireNode(cmd);
        auto* f = n->get<InputField>();
        if (!f) throw DriverError("not an input field: " + n->path());
        f->type(requireString(cmd, "text"));
        return json{{"text", f->text()}};
    });
    addCommand("tree", [](const json& cmd) {
        std::string path = cmd.contains("path") ? requireString(cmd, "path") : "";
        // Without a path, or with an empty one, the whole current scene is shown; with no scene
        // loaded this ends in the error below.
        Node* n = path.empty() ? Engine::instance().scene() : nodeAt(path);
        if (!n) throw DriverError("no node at path: " + path);
        return json{{"tree", tree(*n)}};
    });
    addCommand("state", [this](const json&) {
        json st;
        st["scene"] = Engine::instance().scenes().currentName();
        st["time"] = Engine::instance().time();
        // Sections run after the built-in fields and get the same object, so they can add to it or
        // overwrite those fields.
        for (auto& fill : stateSections_) fill(st);
        return st;
    });
    addCommand("events", [](const json&) { return json{{"events", json::array()}}; });
    addCommand("log", [](const json&) { return json{{"lines", Log::drain()}}; });
    addCommand("sounds", [](const json&) { return json{{"sounds", SoundLog::drain()}}; });
    addCommand("clock", [](const json& cmd) {
        std::string iso = requireString(cmd, "set");
        auto t = LocalDateTime::parseIso(iso);
        if (!t) throw DriverError("not a local date-time (YYYY-MM-DDTHH:MM:SS): " + iso);
        // From here on game time stands still except when frames or skipped idle time advance it.
        Clock::set(*t);
        return json{{"clock", Clock::now().toIso()}};
    });
    addCommand("quit", [this](const json&) {
        quit_ = true;
        return json::object();
    });
}

void Driver::addCommand(const std::string& name, Handler h) {
    // Registering an existing name replaces its handler, built-in ones included.
    commands_[name] = std::move(h);
}

void Driver::addStateSection(std::function<void(json&)> fill) {
    stateSections_.push_back(std::move(fill));
}

json Driver::handleLine(const std::string& line) {
    // Every line is answered, a blank one too: a client waits for its answer.
    if (line.find_first_not_of(" \t\r") == std::string::npos)
        return {{"ok", false}, {"error", "blank line: expected one JSON command per line"}};
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    json cmd = json::parse(line, nullptr, false);
    if (cmd.is_discarded() || !cmd.is_object())
        return {{"ok", false}, {"error", "malformed command: expected one JSON object per line"}};
    auto it = cmd.find("cmd");
    if (it == cmd.end() || !it->is_string()) return {{"ok", false}, {"error", "missing \"cmd\""}};
    auto h = commands_.find(it->get<std::string>());
    if (h == commands_.end())
        return {{"ok", false}, {"error", "unknown command: " + it->get<std::string>()}};
    try {
        json body = h->second(cmd);
        json out = {{"ok", true}};
        // A result that isn't an object is dropped, leaving a bare "ok". A handler that returns
        // its own "ok" key overrides the one set here.
        if (body.is_object())
            for (auto& [k, v] : body.items()) out[k] = v;
        return out;
    } catch (const DriverError& e) {
        return {{"ok", false}, {"error", e.what()}};
    } catch (const std::exception& e) {
        Log::write(std::string("driver command failed: ") + e.what());
        return {{"ok", false}, {"error", std::string("internal error: ") + e.what()}};
    }
}

int Driver::run(std::istream& in, std::ostream& out) {
    std::string line;
    // The quit flags are tested before reading, so after a quit the loop doesn't block waiting for
    // another line.
    while (!quit_ && !Engine::instance().quitRequested() && std::getline(in, line)) {
        // Invalid UTF-8 in a string is replaced, where the default would throw. The flush lets a
        // client on a pipe see the answer before sending its next line.
        out << handleLine(line).dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        out.flush();
    }
    return 0;
}

}  // namespace engine
