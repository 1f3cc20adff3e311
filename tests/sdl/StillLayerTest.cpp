// The still layer draws every frame exactly as a whole frame would look,
// while it redraws only what moves.
#include <cmath>

#include "SdlFixture.h"
#include "engine/Text.h"

using Path = engine::StillLayer::Path;

namespace {

class StillLayerTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        std::string error;
        whole = engine::SdlRenderer::offscreen(720, 1280, error);
        ASSERT_TRUE(whole) << error;
        whole->setStillLayer(false);
        // A screen of still things: a page, a row of cards, a label, a
        // turned picture and a half-filled dial.
        box(root, {0, 0}, {720, 1280}, "quads");
        for (int i = 0; i < 5; ++i)
            box(root, {-240.f + 120.f * static_cast<float>(i), 300}, {100, 140}, "white",
                {0.2f * static_cast<float>(i), 0.5f, 1, 0.8f});
        label = root->createChild("label");
        label->position = {0, 500, 0};
        label->size = {400, 60};
        label->add<engine::Text>()->text = "Level 12";
        box(root, {200, -300}, {120, 120}, "quads")->rotation.z = 30;
        auto* dial = box(root, {-200, -300}, {120, 120}, "", {1, 1, 0, 1})->get<engine::Image>();
        dial->fillMethod = engine::FillMethod::Radial;
        dial->fillAmount = 0.6f;
        // A moving card under a still one drawn after it, and one on top of all.
        under = box(root, {0, 0}, {100, 140}, "quads");
        cover = box(root, {60, 0}, {100, 140}, "white", {0, 0, 1, 0.7f});
        arrow = box(root, {0, -500}, {60, 80}, "white", {1, 0.6f, 0, 1});
    }
    void TearDown() override {
        whole.reset();
        SdlTest::TearDown();
    }

    // One frame through the layer, compared pixel for pixel with a whole frame.
    void frameMatches(const std::string& when) {
        auto& e = engine::Engine::instance();
        backend->renderer().render(e);
        whole->render(e);
        const SDL_Surface* a = backend->renderer().frame();
        const SDL_Surface* b = whole->frame();
        ASSERT_TRUE(a && b);
        int differ = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < a->h; ++y) {
            auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) +
                                                       y * a->pitch);
            auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) +
                                                       y * b->pitch);
            for (int x = 0; x < a->w; ++x)
                if ((ra[x] ^ rb[x]) & 0x00FFFFFF) {
                    if (differ++ == 0) firstX = x, firstY = y;
                }
        }
        EXPECT_EQ(differ, 0) << when << ": first at (" << firstX << "," << firstY << ")";
    }
    Path path() const { return backend->renderer().stillLayer().lastPath(); }

    std::unique_ptr<engine::SdlRenderer> whole;
    engine::Node *label = nullptr, *under = nullptr, *cover = nullptr, *arrow = nullptr;
};

TEST_F(StillLayerTest, ABobbingArrowRedrawsOnlyItselfAndLooksTheSame) {
    int cached = 0;
    for (int f = 0; f < 80; ++f) {
        arrow->position.y = -500 + 12 * std::sin(static_cast<float>(f) * 0.3f);
        frameMatches("frame " + std::to_string(f));
        if (path() == Path::Cached) ++cached;
    }
    EXPECT_GE(cached, 50) << "settles into the cached layer";
    EXPECT_EQ(path(), Path::Cached);
    const auto& layer = backend->renderer().stillLayer();
    EXPECT_LT(layer.lastRedrawnArea(), 720L * 1280 / 60) << "where the arrow is and was";
    EXPECT_LE(layer.lastMoving(), 2u) << "the arrow and the page under it";
}

TEST_F(StillLayerTest, WhatIsDrawnOverAMovingItemIsRedrawnWithIt) {
    for (int f = 0; f < 80; ++f) {
        // Slides under the blue card and out again.
        under->position.x = -200 + 5.f * static_cast<float>(f);
        frameMatches("frame " + std::to_string(f));
    }
    EXPECT_EQ(path(), Path::Cached);
}

TEST_F(StillLayerTest, AThingMovingUnderAPopupsShadeRedrawsOnlyWhereItIsAndWas) {
    // A popup over the screen: a translucent full-screen shade, a panel and
    // its title; a card slides about under all of them.
    box(root, {0, 0}, {720, 1280}, "white", {0, 0, 0, 0.55f});
    box(root, {0, 100}, {560, 700}, "quads", {1, 1, 1, 0.9f});
    engine::Node* title = root->createChild("title");
    title->position = {0, 380, 0};
    title->size = {400, 60};
    title->add<engine::Text>()->text = "Level Failed";
    int cached = 0;
    for (int f = 0; f < 90; ++f) {
        under->position.x = -150 + 100 * std::sin(static_cast<float>(f) * 0.15f);
        under->position.y = 40 * std::cos(static_cast<float>(f) * 0.1f);
        frameMatches("frame " + std::to_string(f));
        if (path() == Path::Cached) ++cached;
    }
    EXPECT_GE(cached, 50) << "the shade over it does not make every frame whole";
    EXPECT_EQ(path(), Path::Cached);
    const auto& layer = backend->renderer().stillLayer();
    EXPECT_LT(layer.lastRedrawnArea(), 720L * 1280 / 8) << "where the card is and was, no more";
    EXPECT_GE(layer.lastMoving(), 3u) << "the card, and the shade and the panel over it";
}

TEST_F(StillLayerTest, AStillThingThatChangesOnceIsDrawnAtOnce) {
    for (int f = 0; f < 70; ++f) {
        arrow->position.y = -500 + 12 * std::sin(static_cast<float>(f) * 0.3f);
        if (f == 30) label->get<engine::Text>()->text = "Level 13";
        if (f == 40) cover->setActive(false);
        if (f == 50) box(root, {-100, -100}, {80, 80}, "", {0, 1, 0, 1});
        frameMatches("frame " + std::to_string(f));
    }
}

TEST_F(StillLayerTest, ScenesThatMoveAllOverAreDrawnWhole) {
    engine::Node* page = root->child(0);
    for (int f = 0; f < 30; ++f) {
        page->color.a = 0.5f + 0.01f * static_cast<float>(f);  // a full-screen fade
        frameMatches("frame " + std::to_string(f));
    }
    EXPECT_EQ(path(), Path::Whole);
}

TEST_F(StillLayerTest, AFrameWhoseTargetWasLostIsRestoredWhole) {
    for (int f = 0; f < 40; ++f) {
        arrow->position.y = -500 + 12 * std::sin(static_cast<float>(f) * 0.3f);
        frameMatches("frame " + std::to_string(f));
    }
    ASSERT_EQ(path(), Path::Cached);
    // As a new window surface would be: nothing of the last frame left.
    SDL_FillRect(const_cast<SDL_Surface*>(backend->renderer().frame()), nullptr, 0x00FF00FF);
    backend->renderer().invalidate();
    arrow->position.y += 3;
    frameMatches("after the target was lost");
    EXPECT_EQ(path(), Path::Whole);
    arrow->position.y += 3;
    frameMatches("the frame after");
    EXPECT_EQ(path(), Path::Cached);
}

TEST_F(StillLayerTest, OffEveryFrameIsDrawnWhole) {
    backend->renderer().setStillLayer(false);
    for (int f = 0; f < 20; ++f) {
        arrow->position.y = -500 + 12 * std::sin(static_cast<float>(f) * 0.3f);
        frameMatches("frame " + std::to_string(f));
    }
    EXPECT_EQ(path(), Path::Whole);
}

// A countdown tick that moves nothing on screen (the same words again, or a
// hidden label) lists a frame like the last: nothing is drawn, and the
// backend has nothing new to show.
TEST_F(StillLayerTest, AFrameLikeTheLastIsNotDrawnAgain) {
    auto& r = backend->renderer();
    auto& e = engine::Engine::instance();
    engine::Node* hidden = root->createChild("hiddenLabel");
    hidden->size = {200, 40};
    hidden->add<engine::Text>()->text = "59:59";
    hidden->setActive(false);
    r.render(e);
    EXPECT_TRUE(r.lastFrameChanged()) << "the first frame";
    r.render(e);
    EXPECT_FALSE(r.lastFrameChanged());
    label->get<engine::Text>()->text = "Level 12";
    hidden->get<engine::Text>()->text = "59:58";
    r.render(e);
    EXPECT_FALSE(r.lastFrameChanged()) << "the same words, and words nobody sees";

    label->get<engine::Text>()->text = "Level 13";
    frameMatches("a new label");
    EXPECT_TRUE(r.lastFrameChanged());
    r.render(e);
    EXPECT_FALSE(r.lastFrameChanged());
    arrow->position.y += 1;
    frameMatches("a move by one unit");
    EXPECT_TRUE(r.lastFrameChanged());
    r.invalidate();
    frameMatches("a lost target");
    EXPECT_TRUE(r.lastFrameChanged()) << "drawn again whole";
}

}  // namespace
