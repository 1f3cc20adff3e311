// The popup base: buttons bound from the template by handler name, the
// once-only tap guard, and the close whose callback runs exactly once.
#include "PlatformFixture.h"
#include "engine/Button.h"
#include "engine/Driver.h"
#include "engine/Templates.h"
#include "platform/Popup.h"

namespace {

// A prompt with a claim that acts once and two ways to close.
class TestPrompt : public Popup {
  public:
    COMPONENT_TYPE(TestPrompt);
    // The names registered here are the ones the template's "buttons" map uses as keys; a key
    // without a registered handler is logged and binds nothing.
    TestPrompt() {
        onButton("claimClick", [this] { claimClick(); });
        onButton("closeClick", [this] { closeClick(); });
    }
    void awake() override {
        Popup::awake();
        fillBackdrop();
        popScale("panel", 0);
    }
    void claimClick() {
        // The first tap passes and later ones are refused, so a click during the 0.4 s before the
        // popup goes adds no second claim.
        if (!tapOnce()) return;
        ++claims;
        hideScale("panel", 0);
        dismiss(0.4f);
    }
    void closeClick() { dismiss(); }
    int claims = 0;
};

nlohmann::json button(const std::string& name) {
    // nlohmann::json reads a braced list of key/value pairs as an object and other lists as
    // arrays, so the triple braces give a list holding one component.
    return {{"name", name}, {"size", {100, 60}}, {"components", {{{"type", "Button"}}}}};
}

// The handler map is passed in, so each test chooses its own bindings. The nodes "bg" and "panel"
// are the ones that awake resizes and scales.
nlohmann::json prompt(nlohmann::json buttons) {
    return {{"name", "prompt"},
            {"components", {{{"type", "TestPrompt"}, {"buttons", std::move(buttons)}}}},
            {"children",
             {{{"name", "bg"}, {"size", {720, 1280}}},
              {{"name", "panel"},
               {"size", {600, 500}},
               {"children", {button("claimBtn"), button("closeBtn"), button("adsBtn")}}}}}};
}

class PopupTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Templates name a component by its type string, so the type has to be registered before
        // open is called.
        engine::Registry::add<TestPrompt>();
    }
    TestPrompt* open(nlohmann::json buttons) {
        engine::Node* n = engine::Templates::instantiate(prompt(std::move(buttons)), canvas);
        return n ? n->get<TestPrompt>() : nullptr;
    }
    static void click(engine::Node* root, const std::string& path) {
        engine::Node* n = root->find(path);
        // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
        ASSERT_NE(n, nullptr) << path;
        n->get<engine::Button>()->click();
    }
};

TEST_F(PopupTest, TheTemplateBindsEachHandlerToItsButtonsByName) {
    TestPrompt* p = open(
        {{"claimClick", "panel/claimBtn"}, {"closeClick", {"panel/closeBtn", "panel/adsBtn"}}});
    ASSERT_NE(p, nullptr);
    engine::Node* n = p->node();
    click(n, "panel/claimBtn");
    EXPECT_EQ(p->claims, 1);
    EXPECT_TRUE(p->dismissing());
    // Both popups are named "prompt" below the canvas, so clicks start from each popup's own node.
    // dismiss() without a delay marks the node for destruction within the click itself, hence no
    // frame is stepped.
    TestPrompt* q = open({{"closeClick", {"panel/closeBtn", "panel/adsBtn"}}});
    click(q->node(), "panel/adsBtn");
    EXPECT_TRUE(q->node()->destroyPending()) << "the second path of the list is bound too";
    // The streamed message is evaluated only on failure, so front() is not called on an empty log.
    EXPECT_TRUE(engine::Log::all().empty()) << engine::Log::all().front();
}

TEST_F(PopupTest, AButtonPathThatNamesNothingAndAnUnknownHandlerAreLoggedOnceWithThePath) {
    // The second popup repeats both mistakes, yet the log must hold two lines and not four.
    for (int i = 0; i < 2; ++i)
        open({{"claimClick", "panel/claimButton"}, {"okClick", "panel/closeBtn"}});
    const auto& log = engine::Log::all();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "missing node \"panel/claimButton\" below TestScene/Canvas/prompt");
    EXPECT_EQ(log[1],
              "TestScene/Canvas/prompt: TestPrompt has no handler \"okClick\" for its buttons");
}

TEST_F(PopupTest, ASecondTapDuringTheCloseIsIgnoredAndTheCallbackRunsOnceJustBeforeItGoes) {
    TestPrompt* p = open({{"claimClick", "panel/claimBtn"}, {"closeClick", "panel/closeBtn"}});
    auto alive = p->node()->weak();
    int calls = 0;
    bool aliveAtCall = false;
    p->setCallBack([&] {
        ++calls;
        aliveAtCall = static_cast<bool>(alive);
    });
    click(p->node(), "panel/claimBtn");
    frames(6);
    click(p->node(), "panel/claimBtn");
    click(p->node(), "panel/closeBtn");  // closing again while it closes
    EXPECT_EQ(p->claims, 1);
    EXPECT_TRUE(p->isClick);
    // 6 + 17 = 23 frames, one short of the 24 that make 0.4 s. The next two frames reach 25, which
    // leaves one frame of float slack for the callback.
    frames(17);  // 0.383 s
    EXPECT_EQ(calls, 0);
    frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(aliveAtCall);
    frames(1);
    EXPECT_FALSE(alive) << "destroyed at the end of the frame of its callback";
    EXPECT_EQ(calls, 1);
}

TEST_F(PopupTest, APopupThatGoesWithItsSceneDoesNotCallBack) {
    TestPrompt* p = open({{"claimClick", "panel/claimBtn"}});
    int calls = 0;
    p->setCallBack([&] { ++calls; });
    click(p->node(), "panel/claimBtn");
    p->node()->destroy();  // the scene ends under it
    // 40 frames run well past the 24 of the pending close, so a callback that outlived the node
    // would show here.
    frames(40);
    EXPECT_EQ(calls, 0);
}

TEST_F(PopupTest, TheBackdropCoversAWideScreenAndThePanelPopsIn) {
    engine::Engine::instance().setScreen(1080, 1620);  // 2:3, wider than 9:16
    TestPrompt* p = open({{"closeClick", "panel/closeBtn"}});
    engine::Node* bg = p->node()->find("bg");
    // 720 x 1.185 = 853.33, the width that fills a 2:3 screen at a height of 1280.
    EXPECT_NEAR(bg->size.x, 720.f * (1080.f * 1280.f) / (1620.f * 720.f), 1e-3);
    EXPECT_FLOAT_EQ(p->node()->find("panel")->scale.x, 0);
    frames(24);
    EXPECT_NEAR(p->node()->find("panel")->scale.x, 1, 1e-5);
}

}  // namespace
