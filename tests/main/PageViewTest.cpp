// The pager: four pages, navigation buttons that glide in a quarter second,
// and the snap of a drag; the shop list that hands sideways drags over.
#include <cmath>

#include "MainSceneFixture.h"
#include "engine/Input.h"
#include "engine/ScrollView.h"
#include "main/ShopScroll.h"

namespace {

class PageViewTest : public MainSceneTest {
  protected:
    PageView& pager() {
        data().curlevel = 30;
        enter();
        advance(0.5);
        return *ConstValue::pageView;
    }
    // A finger pressed at p, moved by (dx, dy) in eight steps, lifted.
    static void swipe(engine::Vec2 p, float dx, float dy) {
        auto& in = engine::Engine::instance().input();
        in.pointerDown(p);
        for (int i = 1; i <= 8; ++i) in.pointerMove({p.x + dx * i / 8, p.y + dy * i / 8});
        in.pointerUp({p.x + dx, p.y + dy});
        in.processNow();
    }
    static bool highlighted(int page) {
        return at("bottomBg/selectBtn" + std::to_string(page))->activeSelf() &&
               !at("bottomBg/normalBtn" + std::to_string(page))->activeSelf();
    }
};

TEST_F(PageViewTest, StartsOnTheMainPageAtPositionsAThirdApart) {
    PageView& pv = pager();
    EXPECT_EQ(pv.currentPageIndex, 1);
    ASSERT_EQ(pv.posList.size(), 4u);
    EXPECT_FLOAT_EQ(pv.posList[1], 1.f / 3);
    EXPECT_FLOAT_EQ(pv.posList[2], 2.f / 3);
    EXPECT_NEAR(pv.position(), 1.f / 3, 1e-4);
    EXPECT_TRUE(highlighted(1));
    for (int p : {0, 2, 3}) EXPECT_FALSE(highlighted(p));
}

TEST_F(PageViewTest, ANavigationButtonGlidesThereInAQuarterSecond) {
    PageView& pv = pager();
    sounds();
    tap("bottomBg/normalBtn3");
    EXPECT_EQ(sounds(), std::vector<std::string>{"button"});
    EXPECT_TRUE(highlighted(3)) << "the button lights at once";
    EXPECT_TRUE(pv.wantsFrames());
    advance(0.2);
    EXPECT_LT(pv.position(), 1.f) << "still on its way";
    EXPECT_TRUE(pv.wantsFrames());
    advance(0.1);
    EXPECT_FLOAT_EQ(pv.position(), 1.f);
    EXPECT_FALSE(pv.wantsFrames()) << "at rest again";
    tap("bottomBg/normalBtn0");
    advance(0.3);
    EXPECT_FLOAT_EQ(pv.position(), 0.f);
}

TEST_F(PageViewTest, TheIndexIsTheTargetPageFromTheFirstFrameOfTheGlide) {
    PageView& pv = pager();
    std::vector<int> changes;
    pv.OnPageChanged = [&](int i) { changes.push_back(i); };
    tap("bottomBg/normalBtn3");
    EXPECT_EQ(pv.currentPageIndex, 3) << "at once, before the glide has moved";
    EXPECT_LT(pv.position(), 1.f / 3 + 0.01f);
    advance(0.1);
    // A second tap while still on the way: the index follows it too.
    tap("bottomBg/normalBtn2");
    EXPECT_EQ(pv.currentPageIndex, 2);
    EXPECT_TRUE(pv.wantsFrames()) << "still animated";
    advance(0.3);
    EXPECT_FLOAT_EQ(pv.position(), 2.f / 3);
    EXPECT_EQ(pv.currentPageIndex, 2);
    EXPECT_EQ(changes, (std::vector<int>{3, 2}));
    pv.OnPageChanged = nullptr;
}

TEST_F(PageViewTest, AJumpOutsideThePagesIsLoggedAndChangesNothing) {
    PageView& pv = pager();
    pv.pageTo(4);
    pv.pageTo(-1);
    EXPECT_TRUE(logged("页码不存在"));
    EXPECT_EQ(pv.currentPageIndex, 1);
    EXPECT_NEAR(pv.position(), 1.f / 3, 1e-4);
}

struct Snap {
    const char* name;
    int from;
    float dx;  // design units the finger moves across the screen
    int to;
};

void PrintTo(const Snap& s, std::ostream* os) {
    *os << s.name;
}

class PageSnapTest : public PageViewTest, public ::testing::WithParamInterface<Snap> {};

TEST_P(PageSnapTest, ADragSnapsToTheNearestPageAfterItsPush) {
    const Snap& c = GetParam();
    PageView& pv = pager();
    pv.pageTo(c.from);
    // On the page's empty upper part, where no button or map takes the finger.
    swipe({0, 120}, c.dx, 0);
    EXPECT_EQ(pv.currentPageIndex, c.to);
    advance(0.3);
    EXPECT_NEAR(pv.position(), pv.posList[static_cast<size_t>(c.to)], 1e-4);
    EXPECT_TRUE(highlighted(c.to));
}

// A page is 720 wide; a drag counts twice (its own move plus the push), so a
// quarter page is the break-even, and past half a page the push is half a page.
INSTANTIATE_TEST_SUITE_P(Cases, PageSnapTest,
                         ::testing::Values(Snap{"shortDragStays", 1, -150, 1},
                                           Snap{"quarterPageTurns", 1, -200, 2},
                                           Snap{"quarterPageBack", 1, 200, 0},
                                           Snap{"longSwipeNeighbour", 1, -500, 2},
                                           Snap{"pastTheLastPageStays", 3, -400, 3},
                                           Snap{"beforeTheFirstPageStays", 0, 500, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shop's cards stand whole inside its list, above the frame's bottom:
// none is cut off at the list's edge.
TEST_F(PageViewTest, TheShopsCardsShowWholeInsideTheirList) {
    pager().pageTo(0);
    advance(0.5);
    const engine::Node* list = at("PageView/content/shopPage/shopList");
    ASSERT_NE(list, nullptr);
    const float top = list->worldPosition().y, bottom = top - list->size.y;  // pinned at its top
    const engine::Node* content = list->find("content");
    ASSERT_FALSE(content->children().empty());
    for (const auto& card : content->children()) {
        const float y = card->worldPosition().y, half = card->size.y / 2;
        EXPECT_LE(y + half, top) << card->name();
        EXPECT_GE(y - half, bottom) << card->name();
    }
}

class ShopScrollTest : public PageViewTest {
  protected:
    void SetUp() override {
        PageViewTest::SetUp();
        pv_ = &pager();
        pv_->pageTo(0);
        list_ = at("PageView/content/shopPage/shopList");
        ASSERT_NE(list_, nullptr);
        // A list taller than its view, as the shop's goods will make it.
        list_->find("content")->size.y = 2000;
    }
    float listY() const { return list_->find("content")->position.y; }
    engine::Vec2 listCentre() const {
        const engine::Vec3 w = list_->worldPosition();
        return {w.x, w.y - list_->size.y / 2};
    }
    PageView* pv_ = nullptr;
    engine::Node* list_ = nullptr;
};

TEST_F(ShopScrollTest, ADragThirtyDegreesFromUprightScrollsTheList) {
    const float len = 300, a = 30 * 3.14159265f / 180;
    swipe(listCentre(), len * std::sin(a), len * std::cos(a));
    EXPECT_NEAR(listY(), len * std::cos(a), 1);
    EXPECT_EQ(pv_->currentPageIndex, 0);
    EXPECT_NEAR(pv_->position(), 0, 1e-4) << "the pages did not move";
    EXPECT_TRUE(list_->get<ShopScroll>()->anotherScrollRect->enabled()) << "both are on again";
}

TEST_F(ShopScrollTest, ADragSixtyDegreesFromUprightMovesThePages) {
    const float len = 300, a = 60 * 3.14159265f / 180;
    // Leftwards: the next page comes in.
    swipe(listCentre(), -len * std::sin(a), len * std::cos(a));
    EXPECT_FLOAT_EQ(listY(), 0) << "the list did not scroll";
    EXPECT_EQ(pv_->currentPageIndex, 1);
}

TEST_F(ShopScrollTest, TheFirstDirectionHoldsUntilTheFingerLifts) {
    auto& in = engine::Engine::instance().input();
    const engine::Vec2 p = listCentre();
    in.pointerDown(p);
    in.pointerMove({p.x - 40, p.y + 5});    // sideways: handed to the pager
    in.pointerMove({p.x - 40, p.y + 300});  // then straight up
    in.processNow();
    EXPECT_FLOAT_EQ(listY(), 0);
    EXPECT_GT(pv_->position(), 0.f) << "the pages follow the finger";
    EXPECT_EQ(list_->get<ShopScroll>()->srollingDir, 1);
    in.pointerUp({p.x - 40, p.y + 300});
    in.processNow();
    EXPECT_EQ(list_->get<ShopScroll>()->srollingDir, 0);
}

}  // namespace
