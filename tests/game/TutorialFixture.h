#pragma once
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "GameSceneFixture.h"
#include "engine/Image.h"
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

    // A node's box on the canvas (the bounding box when turned): lo, hi.
    static std::pair<engine::Vec2, engine::Vec2> canvasBox(const engine::Node& n) {
        const engine::Affine m = n.worldMatrix();
        const float x0 = -n.pivot.x * n.size.x, y0 = -n.pivot.y * n.size.y;
        engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (engine::Vec2 c :
             {engine::Vec2{x0, y0}, engine::Vec2{x0 + n.size.x, y0},
              engine::Vec2{x0, y0 + n.size.y}, engine::Vec2{x0 + n.size.x, y0 + n.size.y}}) {
            const engine::Vec2 p = m.apply(c);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return {lo, hi};
    }

    // The overlay lights `items` and no more than them with a small margin,
    // its frame is on the screen, and its arrow (if shown) points at them.
    static void expectLit(GradeCtrl& tip, std::initializer_list<const engine::Node*> items) {
        engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const engine::Node* n : items) {
            auto [a, b] = canvasBox(*n);
            lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
            hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
        }
        auto open = tip.opening();
        ASSERT_TRUE(open.has_value());
        const engine::Affine m = tip.node()->worldMatrix();
        const engine::Vec2 olo = m.apply(open->centre - open->size * 0.5f);
        const engine::Vec2 ohi = m.apply(open->centre + open->size * 0.5f);
        const float slack = 30;  // the margin on each side, with room for rounding
        EXPECT_LE(olo.x, lo.x + 0.5f);
        EXPECT_LE(olo.y, lo.y + 0.5f);
        EXPECT_GE(ohi.x, hi.x - 0.5f);
        EXPECT_GE(ohi.y, hi.y - 0.5f);
        EXPECT_GE(olo.x, lo.x - slack) << "the opening is larger than what it lights";
        EXPECT_GE(olo.y, lo.y - slack);
        EXPECT_LE(ohi.x, hi.x + slack);
        EXPECT_LE(ohi.y, hi.y + slack);
        auto [flo, fhi] = canvasBox(*tip.maskObject->find("frame"));
        const engine::Vec2 screen = engine::Engine::instance().canvasSize();
        EXPECT_GE(flo.x, -screen.x / 2) << "the frame runs off the left edge";
        EXPECT_LE(fhi.x, screen.x / 2) << "the frame runs off the right edge";
        EXPECT_GE(flo.y, -screen.y / 2) << "the frame runs off the bottom";
        EXPECT_LE(fhi.y, screen.y / 2) << "the frame runs off the top";
        if (!tip.jiantou->activeInHierarchy()) return;
        const engine::Node* img = tip.jiantou->find("image");
        const engine::Affine am = img->worldMatrix();
        const engine::Vec2 from = tip.jiantou->worldMatrix().apply({0, 0});
        const engine::Vec2 to = (lo + hi) * 0.5f;
        const engine::Vec2 points{-am.c, -am.d};  // the picture points down
        const float want = std::atan2(to.y - from.y, to.x - from.x);
        const float got = std::atan2(points.y, points.x);
        float off = std::fabs(want - got) * 180.f / 3.14159265f;
        if (off > 180) off = 360 - off;
        EXPECT_LT(off, 3.f) << "the arrow points " << off << " degrees off the lit item";
    }
};
