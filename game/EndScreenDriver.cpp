/*
 * Reports which end-of-level screens are open in the running level, and what they show, as JSON
 * for the engine's driver. The registered section looks up the current GameControl on each request
 * and searches the children of its node for the layers. A screen that is not open has no key in
 * the answer.
 */
#include "game/EndScreenDriver.h"

#include "engine/Button.h"
#include "engine/Driver.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/GameControl.h"
#include "game/LoseLayer.h"
#include "game/QuitLayer.h"
#include "game/QuitStreak.h"
#include "game/SettingCtrl.h"
#include "game/WinLayer.h"
#include "state/ConstValue.h"

using nlohmann::json;

namespace {

// Looks at direct children only and returns the first match. A layer already waiting to be
// destroyed is passed over, so a closing screen is not reported as open.
template <class T>
T* screenOf(engine::Node* root) {
    for (auto& c : root->children())
        if (!c->destroyPending())
            if (auto* s = c->get<T>()) return s;
    return nullptr;
}

json amounts(const ResultLayer& r) {
    auto shown = [](const engine::Text* t) { return t ? json(t->text) : json(nullptr); };
    auto active = [](const engine::Button* b) {
        // A button at scale zero is reported as inactive even though its node is active.
        return b && b->node()->activeInHierarchy() && b->node()->scale.x > 0;
    };
    return {{"path", r.node()->path()},
            {"TextMatch", shown(r.TextMatch)},
            {"TextStar", shown(r.TextStar)},
            {"TextClear", shown(r.TextClear)},
            {"TextTotal", shown(r.TextTotal)},
            {"total", r.total},
            {"isClick", r.isClick},
            {"videoPaid", r.videoPaid()},
            {"adBtn", active(r.adBtn)},
            {"claimBtn", active(r.claimBtn)}};
}

}  // namespace

json EndScreenDriver::screensState(GameControl& gc) {
    engine::Node* root = gc.node();
    json out = json::object();
    if (auto* w = screenOf<WinLayer>(root)) {
        out["win"] = amounts(*w);
        // Only a win carries stars; they come from the global state, not from the layer.
        out["win"]["stars"] = ConstValue::starNum;
    }
    if (auto* l = screenOf<LoseLayer>(root)) out["lose"] = amounts(*l);
    if (auto* q = screenOf<QuitLayer>(root)) out["quit"] = {{"path", q->node()->path()}};
    if (auto* q = screenOf<QuitStreak>(root)) out["quitStreak"] = {{"path", q->node()->path()}};
    if (engine::Node* s = root->findDeep("setting"))
        if (auto* ctrl = s->get<SettingCtrl>())
            out["settings"] = {{"path", s->path()},
                               {"isShow", ctrl->isShow},
                               {"isClick", ctrl->isClick},
                               {"isMusic", ctrl->isMusic},
                               {"isSound", ctrl->isSound}};
    return out;
}

void EndScreenDriver::registerCommands() {
    engine::Driver::instance().addStateSection([](json& st) {
        // Without a running level the "screens" key is not written at all.
        if (GameControl* gc = ConstValue::gameControl) st["screens"] = screensState(*gc);
    });
}
