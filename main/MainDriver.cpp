/*
 * Turns the live main scene into JSON for the automation driver. registerCommands hooks a callback
 * into the driver's state, and the callback has mainState gather the page, map, start button,
 * chest, streak, popups and tutorial. The helpers only read the scene, and missing nodes become
 * empty text, zero, -1 or absent keys.
 */
#include "main/MainDriver.h"

#include "engine/Driver.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "game/GradeCtrl.h"
#include "main/LevelScroll.h"
#include "main/MainGrade.h"
#include "main/MainScene.h"
#include "main/PageView.h"
#include "state/ConstValue.h"
#include "state/TimeManger.h"

using nlohmann::json;

namespace {

std::string textOf(engine::Node* n) {
    auto* t = n ? n->get<engine::Text>() : nullptr;
    return t ? t->text : std::string();
}

// A number as shown: "1,000" reads as 1000.
int numberOf(const std::string& s) {
    std::string digits;
    for (char c : s)
        if (c != ',') digits += c;
    // stoi throws on empty text, on text that starts with no number and on overflow; all of these
    // read as 0. It stops at the first other character, so "12/30" gives 12.
    try {
        return std::stoi(digits);
    } catch (...) {
        return 0;
    }
}

json mapState(LevelScroll& map) {
    json j;
    j["champion"] = map.section() < 0;
    // Levels inside a section are counted from 0 in the map and reported from 1: startLv 20 with
    // 20 buttons gives firstLevel 21 and lastLevel 40.
    j["section"] = map.section();
    // In champion mode the map counts champion levels from 1 as they are.
    j["curLevel"] = map.section() < 0 ? map.curLevel : map.curLevel + 1;
    if (map.section() >= 0) {
        j["firstLevel"] = map.startLv + 1;
        j["lastLevel"] = map.lastLevel();
        j["buttons"] = map.btnLists.size();
        j["shownButtons"] = map.shownButtons();
        // The level whose button holds the tip (it jumps after a win).
        engine::Node* holder = map.lvTip ? map.lvTip->parent() : nullptr;
        // The level is read from the button's name after its first two characters, so names must
        // keep a two-character prefix before the number.
        j["tipLevel"] = holder ? numberOf(holder->name().substr(2)) : 0;
        j["scroll"] = map.scroll ? map.scroll->normalizedPosition() : 0.f;
        j["gliding"] = map.wantsFrames();
    }
    return j;
}

json startButtonState(MainScene& m) {
    json j;
    j["level"] = m.lvText ? numberOf(m.lvText->text) : 0;
    engine::Node* b = m.startBtn;
    // Without a start button only the level is reported, and the face, number and picture keys are
    // absent.
    if (!b) return j;
    engine::Node* life = b->find("lifeNode");
    // The active lifeNode decides which of the two cost texts is the one on screen.
    const bool lifeFace = life && life->activeSelf();
    j["face"] = lifeFace ? "life" : "cost";
    j["number"] = numberOf(textOf(b->find(lifeFace ? "lifeNode/cost" : "costNode/cost")));
    auto* img = b->get<engine::Image>();
    j["picture"] = img ? img->picture() : "";
    return j;
}

}  // namespace

json MainDriver::mainState(MainScene& m) {
    json st;
    PageView* pv = ConstValue::pageView;
    // The page shown or glided to; the pager's own index moves only with a drag.
    st["page"] = pv ? pv->shownPage() : -1;
    st["pageIndex"] = pv ? pv->currentPageIndex : -1;
    st["pageGliding"] = pv && pv->wantsFrames();
    st["blocked"] = m.blocker.blocked();
    st["coins"] = m.coinText ? m.coinText->text : "";
    st["name"] = m.nameText ? m.nameText->text : "";
    if (m.levelScroll) st["map"] = mapState(*m.levelScroll);
    st["startButton"] = startButtonState(m);
    st["starChest"] = {{"text", m.starTxt ? m.starTxt->text : ""},
                       {"stars", m.shownStars()},
                       {"full", m.isStarBoxFinish}};
    st["streak"] = {{"visible", m.streakBtn && m.streakBtn->activeInHierarchy()},
                    {"text", m.streakBtn ? textOf(m.streakBtn->findDeep("timeTxt")) : ""},
                    {"winCount", TimeManger::GetTimeInfo().winCount}};
    st["popups"] = m.openPopups();
    // A null overlay means no tutorial is on screen; text and canClick are added only when one is.
    json tutorial = {{"step", m.mainGrade ? m.mainGrade->gradeStep : 0}, {"overlay", nullptr}};
    if (GradeCtrl* tip = m.mainGrade ? m.mainGrade->gradeTip.get() : nullptr;
        tip && tip->node()->activeInHierarchy()) {
        tutorial["overlay"] = tip->node()->path();
        tutorial["text"] = tip->text ? tip->text->text : "";
        tutorial["canClick"] = tip->canClick();
    }
    st["tutorial"] = tutorial;
    return st;
}

void MainDriver::registerCommands() {
    // The scene is looked up at each call, so the "main" key is left out whenever ConstValue::main
    // is null.
    engine::Driver::instance().addStateSection([](json& st) {
        if (MainScene* m = ConstValue::main) st["main"] = mainState(*m);
    });
}
