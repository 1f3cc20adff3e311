#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Behaviour.h"

// The base of every popup (and of the screens and boxes that open over a
// scene): its buttons bound from the template by handler name, the once-only
// tap guard `isClick`, the shared pop-in and hide animations of Utils on its
// parts by path, the backdrop fill and the narrow-screen fit, and the close
// whose callback runs exactly once, just before the popup is gone.
//
// A new popup, the rating prompt for one:
//
//     class RateLayer : public Popup {
//       public:
//         COMPONENT_TYPE(RateLayer);
//         RateLayer() {
//             onButton("goodRate", [this] { goodRate(); });
//             onButton("badRate", [this] { badRate(); });
//         }
//         void awake() override {
//             Popup::awake();  // binds the buttons first
//             fitNarrowScreen();
//             popScale("bg", 0);
//             AudioManger::getInstance()->PlaySound("button", 0);
//         }
//         void badRate() {
//             if (!tapOnce()) return;  // a second tap while it closes is ignored
//             AudioManger::getInstance()->PlaySound("button", 0);
//             hideScale("bg", 0);
//             dismiss(0.4f);  // the callback, then the popup goes
//         }
//         ...
//     };
//
// with its template naming the buttons of each handler (one path or a list):
//
//     "components": [{"type": "RateLayer",
//                     "buttons": {"goodRate": "bg/goodBtn", "badRate": ["bg/badBtn",
//                     "bg/closeBtn"]}}]
//
// and its opener:
//
//     auto* n = engine::Templates::instantiate(std::string("Prefabs/rate"), parent);
//     if (auto* rate = n ? n->get<RateLayer>() : nullptr) rate->setCallBack([this] { ... });
//
// A button path that names no button and a template handler the class does
// not have are each logged once with the popup's path. A handler may go
// unbound: one behaviour serves several layouts (the settings panel's quit).
class Popup : public engine::Behaviour {
  public:
    void configure(const nlohmann::json& desc) override;
    // Binds the template's buttons; a popup that overrides it calls it first.
    void awake() override;

    // Set by tapOnce: the popup's one action has been taken.
    bool isClick = false;

    // Runs once, just before dismiss destroys the popup; not when the popup
    // goes with its scene.
    void setCallBack(std::function<void()> cb) { callback_ = std::move(cb); }
    // After `delay` seconds (0: now) runs the callback, then destroys the
    // popup. Only the first call counts.
    void dismiss(float delay = 0);
    bool dismissing() const { return dismissing_; }

    // The handlers' button paths as the template gives them.
    const std::map<std::string, std::vector<std::string>>& buttonPaths() const {
        return buttonPaths_;
    }

  protected:
    // A tap handler by name, bound in awake to the buttons the template lists
    // under "buttons". Declared in the constructor.
    void onButton(const std::string& handler, std::function<void()> fn);
    // True the first time (and sets isClick), false after.
    bool tapOnce();

    // ---- layout when created
    // The narrow-screen fit of the node at `path` ("": the popup itself).
    void fitNarrowScreen(const std::string& path = "");
    // Resizes the full-screen dim backdrop to cover the screen.
    void fillBackdrop(const std::string& path = "bg");

    // ---- the shared animations (Utils) on the part at `path`
    void popScale(const std::string& path, float tt);
    void hideScale(const std::string& path, float tt);
    void popTrans(const std::string& path, float tt);  // the transform form: 0.5 s
    void hideTrans(const std::string& path, float tt);
    void popTransAll(const std::string& path, float tt);
    void hideTransAll(const std::string& path, float tt);

    // A part the popup relies on: logged once when missing.
    engine::Node* part(const std::string& path) const;

  private:
    void close();

    std::map<std::string, std::function<void()>> handlers_;
    std::map<std::string, std::vector<std::string>> buttonPaths_;
    std::function<void()> callback_;
    bool dismissing_ = false;
};
