#pragma once
#include "GameSceneFixture.h"
#include "engine/Input.h"
#include "engine/Text.h"
#include "game/GameGrade.h"
#include "game/GradeCtrl.h"

// The in-level tutorial on the shipped layouts of the tutorial levels, with
// the booster lessons not yet given unless a test says so.
class TutorialTest : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        engine::Resources::setSearchPath({std::string(TRIPEAKS_ASSET_DIR)});
    }

    // The small layouts of the other game tests (tiny boards and stocks).
    static void useSmallLayouts() {
        engine::Resources::setSearchPath(
            {std::string(TRIPEAKS_FIXTURES) + "/game", std::string(TRIPEAKS_ASSET_DIR)});
    }

  public:
    static void lessonsDue(bool add5, bool undo, bool wild) {
        GameData& gd = DataManager::GetGameData();
        gd.freeAdd5 = !add5;
        gd.freeUndo = !undo;
        gd.freeWild = !wild;
    }

    // The tutorial's events since the last call, in order.
    static std::vector<std::string> guideEvents() {
        std::vector<std::string> out;
        for (auto& e : EventSink::drain())
            if (e.name.rfind("guide_", 0) == 0) out.push_back(e.name);
        return out;
    }

    // The overlay on screen, or null.
    static GradeCtrl* overlay(GameControl& gc) {
        GradeCtrl* tip = gc.gameGrade->gradeTip.get();
        if (!tip || tip->node()->destroyPending() || !tip->node()->activeInHierarchy())
            return nullptr;
        return tip;
    }

    static std::string overlayText(GradeCtrl& tip) {
        return tip.textBg->activeSelf() ? tip.text->text : "";
    }

    // What a finger at the node's centre would reach.
    static engine::Node* hitAt(engine::Node* n) {
        engine::Vec2 c = n->worldMatrix().apply(
            {(0.5f - n->pivot.x) * n->size.x, (0.5f - n->pivot.y) * n->size.y});
        return engine::Engine::instance().input().hitTest(c);
    }

    // A real press and release at the node's centre, whatever is on top.
    static void press(engine::Node* n) {
        engine::Vec2 c = n->worldMatrix().apply(
            {(0.5f - n->pivot.x) * n->size.x, (0.5f - n->pivot.y) * n->size.y});
        auto& in = engine::Engine::instance().input();
        in.pointerDown(c);
        in.pointerUp(c);
        in.processNow();
        engine::Engine::instance().flushDestroys();
    }

    static bool isLast(engine::Node* n) {
        return n->parent() && n->siblingIndex() + 1 == static_cast<int>(n->parent()->childCount());
    }
};
