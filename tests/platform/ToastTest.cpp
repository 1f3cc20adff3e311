/*
 * Checks toast notices and the fade between scenes, frame by frame. Toasts live in the engine's
 * overlay, not in the scene, and Utils::isLoadAding is up while one shows, which makes a further
 * request drop. Given a cover, jumpOutScene raises Utils::isLaoding, fades the cover in and loads
 * the next scene, which then hands its own cover to jumpInScene. That call fades only if the flag
 * is up, and lowers it.
 */
#include "PlatformFixture.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace {

class ToastTest : public PlatformTest {
  protected:
    engine::Node* toast() const { return Utils::toastOnScreen(); }
    std::string toastText() const {
        engine::Node* t = toast() ? toast()->find("Text") : nullptr;
        return t && t->get<engine::Text>() ? t->get<engine::Text>()->text : "<none>";
    }
};

TEST_F(ToastTest, ShowsAboveEveryScreenFor145SecondsThenGoes) {
    Utils::showTxt("hello");
    ASSERT_NE(toast(), nullptr);
    // A popup opened after it is still drawn under it.
    root->createChild("popup");
    EXPECT_EQ(toast()->parent(), engine::Engine::instance().overlay())
        << "the overlay is drawn over the whole scene";
    EXPECT_EQ(toastText(), "hello");
    EXPECT_TRUE(Utils::isLoadAding);
    EXPECT_FLOAT_EQ(toast()->scale.x, 0);
    // The pop overshoots to 1.1 at 0.2 s (12 frames) and settles at 1 by 0.3 s (18). 18 + 68 = 86
    // frames is still before the end, and frame 87 is 1.45 s.
    frames(12);
    EXPECT_NEAR(toast()->scale.x, 1.1f, 1e-5);
    frames(6);
    EXPECT_NEAR(toast()->scale.x, 1.0f, 1e-5);
    frames(60 + 8);  // 1.43 s
    ASSERT_NE(toast(), nullptr);
    EXPECT_TRUE(Utils::isLoadAding);
    frames(1);  // 1.45 s
    EXPECT_EQ(toast(), nullptr);
    EXPECT_FALSE(Utils::isLoadAding);
}

TEST_F(ToastTest, SecondToastWhileOneShowsIsDropped) {
    Utils::showNoPick("You should match same color cards.");
    frames(80);
    Utils::showTxt("second");
    EXPECT_EQ(engine::Engine::instance().overlay()->childCount(), 1u);
    EXPECT_EQ(toastText(), "You should match same color cards.");
    // 80 + 7 = 87 frames, the first toast's own 1.45 s: the dropped request neither replaced it
    // nor extended it.
    frames(7);
    EXPECT_EQ(toast(), nullptr);
    Utils::showTxt("third");
    EXPECT_EQ(toastText(), "third");
}

TEST_F(ToastTest, NoVideoKeepsTheTemplatesText) {
    Utils::showNoVideo();
    ASSERT_NE(toast(), nullptr);
    EXPECT_NE(toastText(), "<none>");
    EXPECT_FALSE(toastText().empty());
}

TEST_F(ToastTest, AToastOutlivesASceneChangeAndStillEndsOnTime) {
    Utils::showTxt("hello");
    // Adopting a scene replaces the current one, but the overlay is not part of it, so the toast
    // and its timer go on.
    engine::Engine::instance().scenes().adopt(std::make_unique<engine::Node>("Next"), "Next");
    frames(1);
    EXPECT_EQ(toastText(), "hello");
    frames(87);
    EXPECT_EQ(toast(), nullptr);
    EXPECT_FALSE(Utils::isLoadAding);
    Utils::showTxt("again");
    EXPECT_EQ(toastText(), "again");
}

TEST_F(ToastTest, AToastRemovedBeforeItsEndDoesNotBlockLaterToasts) {
    Utils::showTxt("hello");
    // Removed from outside, the toast never reaches its timed end. The flag must still come down,
    // or every later toast would be dropped.
    engine::Engine::instance().overlay()->find("noadtxt")->destroy();
    frames(1);
    EXPECT_FALSE(Utils::isLoadAding);
    Utils::showTxt("again");
    EXPECT_EQ(toastText(), "again");
}

// ---- scene changes through the cover image

class JumpSceneTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The overlay folder comes first on the search path, so this small scene is the one loaded
        // as "MainScene".
        writeFile("Scenes/MainScene.json",
                  R"({"name":"MainScene","children":[{"name":"cover","active":false,)"
                  R"("color":"#203040","components":[{"type":"Image"}]}]})");
        cover = root->createChild("cover");
        image = cover->add<engine::Image>();
        cover->setActive(false);
        root->createChild("above");  // the cover must be moved over it
    }
    std::string sceneName() const { return engine::Engine::instance().scenes().currentName(); }
    engine::Node* cover = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(JumpSceneTest, OutWithoutCoverLoadsAtOnceAndLeavesTheFlag) {
    // With no cover there is nothing to fade, so the flag stays down and the later jumpInScene
    // leaves the new scene's cover hidden.
    Utils::jumpOutScene(nullptr, "MainScene");
    EXPECT_FALSE(Utils::isLaoding);
    frames(1);
    EXPECT_EQ(sceneName(), "MainScene");
    engine::Node* next = engine::Engine::instance().scene()->find("cover");
    Utils::jumpInScene(next->get<engine::Image>());
    EXPECT_FALSE(next->activeSelf());
    frames(40);
    EXPECT_FALSE(next->activeSelf());
}

TEST_F(JumpSceneTest, OutFadesTheCoverOverEverythingThenLoads) {
    Utils::jumpOutScene(image, "MainScene");
    EXPECT_TRUE(Utils::isLaoding);
    EXPECT_TRUE(cover->activeSelf());
    // The last sibling is drawn over the others, so the cover has to move past "above".
    EXPECT_EQ(cover->siblingIndex(), static_cast<int>(root->childCount()) - 1);
    EXPECT_EQ(cover->color, (engine::Color{1, 1, 1, 0}));
    // 18 frames are the 0.3 s fade. After 23 the old scene is still there, and frame 24 (0.4 s)
    // loads the next one with the flag left up for jumpInScene.
    frames(18);
    EXPECT_NEAR(cover->color.a, 1, 1e-5);
    frames(5);
    EXPECT_EQ(sceneName(), "TestScene");
    frames(1);  // 0.3 + 0.1 s
    EXPECT_EQ(sceneName(), "MainScene");
    EXPECT_TRUE(Utils::isLaoding);
}

TEST_F(JumpSceneTest, InFadesTheCoverOutKeepingItsColour) {
    Utils::isLaoding = true;
    cover->color = {0.2f, 0.3f, 0.4f, 1};
    Utils::jumpInScene(image);
    EXPECT_FALSE(Utils::isLaoding);
    EXPECT_TRUE(cover->activeSelf());
    // Only alpha changes over the 30 frames (0.5 s). The cover stays active for 0.1 s more, so it
    // is still on at frame 35 and off by frame 37, slack included.
    frames(30);
    EXPECT_NEAR(cover->color.a, 0, 1e-5);
    EXPECT_FLOAT_EQ(cover->color.r, 0.2f);
    frames(5);
    EXPECT_TRUE(cover->activeSelf());
    frames(1 + kFloatSlackFrames);  // 0.5 + 0.1 s
    EXPECT_FALSE(cover->activeSelf());
}

TEST_F(JumpSceneTest, InWithoutAPendingChangeOrImageDoesNothing) {
    Utils::jumpInScene(image);
    EXPECT_FALSE(cover->activeSelf());
    frames(40);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_FLOAT_EQ(cover->color.a, 1);
    Utils::isLaoding = true;
    // Without an image the call returns before touching the flag, so the pending change stays
    // pending.
    Utils::jumpInScene(nullptr);
    EXPECT_TRUE(Utils::isLaoding);
}

TEST_F(JumpSceneTest, RoundTripThroughCoversFadesTheNextScenesCover) {
    Utils::jumpOutScene(image, "MainScene");
    frames(24);
    ASSERT_EQ(sceneName(), "MainScene");
    // The old cover went with its scene, so the test must fetch the new one and not use the
    // fixture's pointers.
    engine::Node* next = engine::Engine::instance().scene()->find("cover");
    Utils::jumpInScene(next->get<engine::Image>());
    EXPECT_FALSE(Utils::isLaoding);
    EXPECT_TRUE(next->activeSelf());
    frames(35);
    EXPECT_TRUE(next->activeSelf());
    frames(1 + kFloatSlackFrames);
    EXPECT_FALSE(next->activeSelf());
    // The red part of "#203040" is 0x20, or 32/255 = 0.125: the fade keeps the colour given by the
    // scene.
    EXPECT_NEAR(next->color.r, 0x20 / 255.f, 1e-5);
}

}  // namespace
