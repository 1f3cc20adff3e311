/*
 * Reports the tutorial as JSON inside the driver's state. The registered section looks up the
 * current GameControl on each request and adds "tutorial" only while there is one. tutorialState
 * reads the switches and counters from it and passes a live overlay on to overlayState. Building
 * the state only reads the game.
 */
#include "game/GradeDriver.h"

#include "engine/Driver.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/GameControl.h"
#include "game/GameGrade.h"
#include "game/GradeCtrl.h"
#include "state/ConstValue.h"

using nlohmann::json;

namespace {

json overlayState(GradeCtrl& tip) {
    engine::Node* n = tip.node();
    // The text counts only while its background is switched on, so a string left in a hidden line
    // is reported as empty.
    json out{{"shown", n->activeInHierarchy()},
             {"path", n->path()},
             {"canClick", tip.canClick()},
             {"text", tip.text && tip.textBg && tip.textBg->activeSelf() ? tip.text->text : ""}};
    if (tip.textBg) out["textAt"] = json::array({tip.textBg->position.x, tip.textBg->position.y});
    out["window"] = nullptr;
    // Stays null while the node itself is off, which tells a hidden window from one placed at (0,
    // 0).
    if (engine::Node* m = tip.maskObject; m && m->activeSelf())
        out["window"] = json::array({m->position.x, m->position.y, m->size.x, m->size.y});
    out["arrow"] = nullptr;
    if (engine::Node* a = tip.jiantou; a && a->activeSelf())
        out["arrow"] = json::array(
            {a->position.x, a->position.y, a->rotation.x, a->rotation.y, a->rotation.z});
    return out;
}

}  // namespace

json GradeDriver::tutorialState(GameControl& gc) {
    json out{{"guideSwitch", gc.GuideSwitch},
             {"dim", gc.gamePanel && gc.gamePanel->activeInHierarchy()},
             {"arrows", gc.jiantouList.size()},
             {"free", {{"undo", gc.freeUndo}, {"add5", gc.freeAdd5}, {"wild", gc.freeWild}}},
             {"gradeStep", gc.gameGrade ? gc.gameGrade->gradeStep : 0},
             {"overlay", nullptr}};
    // An overlay already marked for destruction counts as gone, so "overlay" stays null.
    if (gc.gameGrade)
        if (GradeCtrl* tip = gc.gameGrade->gradeTip.get(); tip && !tip->node()->destroyPending())
            out["overlay"] = overlayState(*tip);
    return out;
}

void GradeDriver::registerCommands() {
    engine::Driver::instance().addStateSection([](json& st) {
        if (GameControl* gc = ConstValue::gameControl) st["tutorial"] = tutorialState(*gc);
    });
}
