#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class Node;

// A command the driver refuses; its message is the answer's "error".
struct DriverError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The automation interface: one JSON command per line in, one JSON answer
// per line out. Layers above the engine add their commands and their parts
// of "state".
class Driver {
  public:
    using Handler = std::function<nlohmann::json(const nlohmann::json& cmd)>;
    static Driver& instance();
    static void reset();

    void addCommand(const std::string& name, Handler h);
    void addStateSection(std::function<void(nlohmann::json& state)> fill);
    bool hasCommand(const std::string& name) const { return commands_.count(name) > 0; }

    // Answers one line: {"ok":true,...} or {"ok":false,"error":...}.
    nlohmann::json handleLine(const std::string& line);
    // Reads lines until "quit" or the end of input; returns the exit code.
    int run(std::istream& in, std::ostream& out);
    bool quitting() const { return quit_; }
    // Runs after every frame of an advance (the real window presents it).
    void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }

    // Helpers the commands share.
    static Node* nodeAt(const std::string& path);  // scene first, then the overlay
    static nlohmann::json tree(const Node& n);
    static void tapNode(Node& n);  // a real tap at the node's centre

  private:
    Driver();
    void addBuiltins();
    std::map<std::string, Handler> commands_;
    std::vector<std::function<void(nlohmann::json&)>> stateSections_;
    std::function<void()> frameHook_;
    bool quit_ = false;
};

}  // namespace engine
