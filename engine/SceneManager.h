#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Node;

// A background load: progress climbs to 0.9 and waits there until
// allowSceneActivation is set; the scene then replaces the current one.
struct AsyncSceneLoad {
    std::string name;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
};

// Scenes "Scenes/<Name>" by name. Changes are queued and applied between
// frames: the old scene is destroyed whole, then the new one is built.
class SceneManager {
  public:
    void loadScene(const std::string& name);
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(const std::string& name);
    Node* current() const { return current_.get(); }
    // Counts the scenes made current: a new value is a new scene, wherever
    // its tree happens to sit in memory.
    uint64_t generation() const { return generation_; }
    const std::string& currentName() const { return currentName_; }
    // The scene shown before the current one ("" at start-up).
    const std::string& previousName() const { return previousName_; }
    // Run by the engine at the end of each frame.
    void tick(float dt);
    // Builds a scene now (start-up and tests).
    bool activateNow(const std::string& name);
    // Makes a tree built elsewhere the current scene (tests, tools).
    Node* adopt(std::unique_ptr<Node> root, const std::string& name);
    void clear();
    // A scene change is queued or loading.
    bool busy() const { return !pending_.empty() || async_ != nullptr; }
    // Called after each scene change with the new scene's name.
    std::function<void(const std::string&)> onSceneLoaded;

  private:
    std::unique_ptr<Node> current_;
    uint64_t generation_ = 0;
    std::string currentName_;
    std::string previousName_;
    std::string pending_;
    std::shared_ptr<AsyncSceneLoad> async_;
};

}  // namespace engine
