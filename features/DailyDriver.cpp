/*
 * Builds two JSON snapshots for the driver's state, one of the golden garden and one of the daily
 * missions. Each joins the recorded values with what the open screen shows at that moment, found
 * by walking the scene tree, so the two can be compared. A screen that is not open leaves its key
 * null. registerCommands hands over a callback that builds both snapshots anew whenever it is
 * called.
 */
#include "features/DailyDriver.h"

#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "features/Garden.h"
#include "features/HarvestLayer.h"
#include "features/HarvestTimer.h"
#include "features/TaskManager.h"
#include "features/TaskPage.h"
#include "state/TimeManger.h"

using engine::Node;
using nlohmann::json;

namespace {

// Depth-first, a node before its children, so the first open T in tree order wins. A T that is
// hidden or about to be destroyed is passed over and the search goes on, so a popup on its way out
// is not reported as open.
template <class T>
T* findOpen(const Node& n) {
    if (auto* t = n.get<T>(); t && !n.destroyPending() && n.activeInHierarchy()) return t;
    for (const auto& c : n.children())
        if (auto* t = findOpen<T>(*c)) return t;
    return nullptr;
}

template <class T>
T* inScene() {
    Node* scene = engine::Engine::instance().scene();
    return scene ? findOpen<T>(*scene) : nullptr;
}

bool shown(const Node* n) {
    return n && n->activeInHierarchy();
}

// Needs all three: the node visible in the tree, a Button on the node itself, and that button
// accepting taps. A null node gives false.
bool clickable(const Node* n) {
    auto* b = n ? n->get<engine::Button>() : nullptr;
    return shown(n) && b && b->interactable;
}

}  // namespace

json DailyDriver::gardenState() {
    const TimeInfo& ti = TimeManger::GetTimeInfo();
    // Read once, so that ripe and secondsLeft cannot disagree when the clock moves on between two
    // reads.
    const int left = Garden::secondsLeft();
    json g = {{"ripe", left == 0},
              {"secondsLeft", left},
              {"speedOffered", Garden::canSpeed()},
              {"harvestTime", ti.harvestTime},
              {"screen", nullptr},
              {"badge", nullptr}};
    if (HarvestLayer* h = inScene<HarvestLayer>()) {
        g["screen"] = {
            {"totalTime", h->totalTime},
            {"text", h->harvestTxt && shown(h->harvestTxt->node()) ? h->harvestTxt->text : ""},
            {"collect", clickable(h->collectBtn)},
            {"collectShown", shown(h->collectBtn)},
            {"bonusVideo", shown(h->videoBtn)},
            {"speedVideo", shown(h->videoBtn2)},
            {"collecting", h->collecting()},
            {"canSpeed", h->canSpeed}};
    }
    if (HarvestTimer* b = inScene<HarvestTimer>()) {
        g["badge"] = {
            {"text", b->harvestTxt && shown(b->harvestTxt->node()) ? b->harvestTxt->text : ""},
            {"ripe", b->ripeLook()}};
    }
    return g;
}

json DailyDriver::missionState() {
    const TimeInfo& ti = TimeManger::GetTimeInfo();
    const TaskConfig& cfg = TaskManager::LoadTaskConfig();
    json slots = json::array();
    for (const Task& t : TaskManager::curTaskLists) {
        const TaskData* e = cfg.byKind(t.id);
        // A kind that the table lacks gets an empty name. ready means full but not yet claimed:
        // percent 1 is ready while finish is false and stops being so once it is set.
        slots.push_back({{"kind", t.id},
                         {"name", e ? e->name : ""},
                         {"progress", t.completeNum},
                         {"target", t.targetNum},
                         {"claimed", t.finish},
                         {"ready", !t.finish && t.percent >= 1}});
    }
    json m = {{"slots", std::move(slots)},
              {"day", ti.taskDay},
              {"today", engine::Clock::dayOfYear()},
              {"claimsToday", ti.completeMissionNum},
              {"changesToday", ti.changeCount},
              {"changePrice", TaskManager::changePrice(ti.changeCount)},
              {"packsEarned", ti.packetLv},
              {"pool", TaskManager::taskNotes},
              {"screen", nullptr}};
    if (TaskPage* p = inScene<TaskPage>()) {
        Node* root = p->node();
        m["screen"] = {{"rest", p->restTest ? p->restTest->text : ""},
                       {"clear", shown(root->find("tuizi/clear"))},
                       {"locked", shown(root->find("tuizi/lock2"))},
                       {"busy", p->busy()},
                       {"closeShown", shown(p->closeBtn)}};
    }
    return m;
}

void DailyDriver::registerCommands() {
    engine::Driver::instance().addStateSection([](json& st) {
        st["garden"] = gardenState();
        st["missions"] = missionState();
    });
}
