/*
 * Switches between scenes, keeping one current tree. loadScene() and loadSceneAsync() record a
 * request, each cancelling the other's, and tick() carries it out later, so a scene that asks for
 * the next one is not destroyed during that call. activateNow() then fetches the template,
 * destroys the old tree, and builds and wakes the new one.
 */
#include "engine/SceneManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Templates.h"

namespace engine {

void SceneManager::loadScene(const std::string& name) {
    pending_ = name;
    async_.reset();
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(const std::string& name) {
    async_ = std::make_shared<AsyncSceneLoad>();
    async_->name = name;
    pending_.clear();
    // Read and parse now, so that activation is only the build.
    Resources::templ("Scenes/" + name);
    return async_;
}

bool SceneManager::activateNow(const std::string& name) {
    auto desc = Resources::templ("Scenes/" + name);
    // Tested before the old tree is destroyed, so an unknown name leaves the current scene in
    // place.
    if (!desc) {
        Log::write("scene not found: " + name);
        return false;
    }
    if (current_) {
        current_->destroyNow();
        current_.reset();
    }
    auto root = Templates::build(*desc);
    if (!root) {
        Log::write("scene could not be built: " + name);
        return false;
    }
    root->setName(name);
    if (!currentName_.empty()) previousName_ = currentName_;
    // Tree, generation and name are set before awakeAll(), so code run by it already finds the new
    // scene current.
    current_ = std::move(root);
    ++generation_;
    currentName_ = name;
    current_->awakeAll();
    if (onSceneLoaded) onSceneLoaded(name);
    return true;
}

Node* SceneManager::adopt(std::unique_ptr<Node> root, const std::string& name) {
    if (current_) current_->destroyNow();
    current_ = std::move(root);
    ++generation_;
    currentName_ = name;
    current_->awakeAll();
    return current_.get();
}

void SceneManager::tick(float dt) {
    if (!pending_.empty()) {
        // Emptied before activation, so a loadScene() made while the new scene wakes is kept for
        // the next tick.
        std::string name = std::move(pending_);
        pending_.clear();
        activateNow(name);
        return;
    }
    if (async_) {
        // Loading is quick here; the progress still climbs over about half a
        // second so that loading bars read naturally.
        async_->progress = std::min(0.9f, async_->progress + dt * 1.8f);
        // Progress waits at 0.9 until activation is allowed; only a successful one takes it to 1.
        if (async_->progress >= 0.9f && async_->allowSceneActivation) {
            // op keeps the request alive while async_ is free for a new one.
            auto op = async_;
            async_.reset();
            if (activateNow(op->name)) {
                op->progress = 1.f;
                op->isDone = true;
            }
        }
    }
}

void SceneManager::clear() {
    if (current_) current_->destroyNow();
    current_.reset();
    currentName_.clear();
    pending_.clear();
    async_.reset();
}

}  // namespace engine
