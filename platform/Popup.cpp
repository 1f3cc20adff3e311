/*
 * Connects template buttons to handlers and runs a popup's closing. The order matters: the
 * subclass constructor fills handlers_, configure fills buttonPaths_, and awake joins the two by
 * handler name. A handler added after awake is therefore not bound. Closing goes through dismiss
 * to close, which runs the callback and then destroys the node. The animation methods look up a
 * part by path and pass it to Utils.
 */
#include "platform/Popup.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "platform/Utils.h"

namespace {

// Accepts one path or a list: "bg/a" gives one entry, ["bg/a", 5] also gives one because items
// that are not strings are skipped, and other types give an empty list.
std::vector<std::string> pathList(const nlohmann::json& v) {
    if (v.is_string()) return {v.get<std::string>()};
    std::vector<std::string> out;
    if (v.is_array())
        for (const auto& p : v)
            if (p.is_string()) out.push_back(p.get<std::string>());
    return out;
}

}  // namespace

void Popup::configure(const nlohmann::json& desc) {
    auto it = desc.find("buttons");
    if (it == desc.end() || !it->is_object()) return;
    for (const auto& [handler, paths] : it->items()) buttonPaths_[handler] = pathList(paths);
}

void Popup::awake() {
    engine::Node* root = node();
    for (const auto& [handler, paths] : buttonPaths_) {
        auto fn = handlers_.find(handler);
        if (fn == handlers_.end()) {
            engine::Log::once(root->fullPath() + ": " + typeName() + " has no handler \"" +
                              handler + "\" for its buttons");
            continue;
        }
        for (const auto& p : paths)
            if (auto* b = root->need<engine::Button>(p)) b->setOnClick(fn->second);
    }
}

void Popup::onButton(const std::string& handler, std::function<void()> fn) {
    handlers_[handler] = std::move(fn);
}

// isClick is not cleared in this class, so all handlers that ask tapOnce share one tap: after a
// tap on one button, the others are refused too.
bool Popup::tapOnce() {
    if (isClick) return false;
    isClick = true;
    return true;
}

void Popup::dismiss(float delay) {
    // The first call also fixes the delay: dismiss(0.4f) followed by dismiss() still closes after
    // 0.4 s. The flag stays set during the callback, so a dismiss from there does nothing.
    if (dismissing_) return;
    dismissing_ = true;
    if (delay > 0)
        invoke("dismiss", delay, [this] { close(); });
    else
        close();
}

void Popup::close() {
    // Taken out first: the callback may open the next popup or close this one.
    auto cb = std::move(callback_);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    callback_ = nullptr;
    if (cb) cb();
    node()->destroy();
}

// ---- layout

void Popup::fitNarrowScreen(const std::string& path) {
    Utils::fitNarrowScreen(part(path));
}

void Popup::fillBackdrop(const std::string& path) {
    Utils::fillBackdrop(part(path));
}

// ---- animations

engine::Node* Popup::part(const std::string& path) const {
    return node()->need(path);
}

void Popup::popScale(const std::string& path, float tt) {
    Utils::popScale(part(path), tt);
}

void Popup::hideScale(const std::string& path, float tt) {
    Utils::hideScale(part(path), tt);
}

void Popup::popTrans(const std::string& path, float tt) {
    Utils::popTrans(part(path), tt);
}

void Popup::hideTrans(const std::string& path, float tt) {
    engine::Node* n = part(path);
    // Hands over the part's own Image, or null when the part is missing.
    Utils::hideTrans(n ? n->need<engine::Image>("") : nullptr, tt);
}

void Popup::popTransAll(const std::string& path, float tt) {
    Utils::popTransAll(part(path), tt);
}

void Popup::hideTransAll(const std::string& path, float tt) {
    Utils::hideTransAll(part(path), tt);
}
