/*
 * Checks how spare stickers are turned into stars and lives, first as plain arithmetic and then
 * through the screen opened from the album page. The screen tests put the stickers and the bar's
 * stars in place before opening, press the recycle button, let the stars count out and compare the
 * save with the expected result. The last test removes the scene during the count, to show that
 * the exchange has not been written by then.
 */
#include <gtest/gtest.h>

#include "engine/Text.h"
#include "features/RecoveryLayer.h"
#include "tests/features/AlbumFixture.h"

namespace {

TEST(RecoveryRule, EveryFortyStarsALife) {
    // Stars and bar are added and divided by 40: the quotient is lives, the remainder stays on the
    // bar. So 85 + 0 gives two lives and 5 left, and 79 + 1 gives two lives and an empty bar.
    struct Case {
        int stars, bar, lives, left;
    } cases[] = {{5, 36, 1, 1}, {85, 0, 2, 5},  {3, 10, 0, 13},
                 {40, 0, 1, 0}, {0, 39, 0, 39}, {79, 1, 2, 0}};
    for (const auto& c : cases) {
        auto r = RecoveryLayer::convert(c.stars, c.bar);
        EXPECT_EQ(r.lives, c.lives) << c.stars << " + " << c.bar;
        EXPECT_EQ(r.bar, c.left) << c.stars << " + " << c.bar;
    }
}

class RecoveryTest : public AlbumTest {
  protected:
    void SetUp() override {
        AlbumTest::SetUp();
        atLevel(30);
    }
    // The bar is set before the page opens. ASSERT cannot be used in a function that returns a
    // value, so a missing layer is only recorded here and callers must check the pointer for null.
    RecoveryLayer* openScreen(int bar) {
        TimeManger::GetTimeInfo().recoveryStar = bar;
        TimeManger::SetTimeInfo();
        openPage();
        tap("pasterPage/recycleBtn");
        engine::Node* n = root->find("recoverlayer");
        auto* layer = n ? n->get<RecoveryLayer>() : nullptr;
        EXPECT_NE(layer, nullptr);
        advance(0.5);
        return layer;
    }
    std::string text(const std::string& path) {
        engine::Node* n = root->find(path);
        auto* t = n ? n->get<engine::Text>() : nullptr;
        return t ? t->text : "?";
    }
};

struct RecycleCase {
    const char* name;
    // Copies include the one that stays in the album, so 6 copies are five spares.
    std::vector<std::array<int, 3>> stickers;  // kind, id, copies
    int bar;
    int stars;  // the spares' worth
    int lives;
    int barAfter;
};

TEST_F(RecoveryTest, AllSparesBecomeStarsAndLives) {
    const RecycleCase cases[] = {
        // one spare of level 5 on a bar at 36: past 40 once, the bar ends at 1
        {"level5", {{3, 11, 2}}, 36, 5, 1, 1},
        // 85 stars on an empty bar: 17 spares of level 5 (page 5's place 8..11)
        {"85", {{5, 8, 6}, {5, 9, 6}, {5, 10, 6}, {5, 11, 3}}, 0, 85, 2, 5},
        // a level-2 spare, not enough for a life: the bar keeps the stars
        {"few", {{1, 6, 2}}, 10, 2, 0, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once and will run TearDown after the body, so tearing down
        // first keeps the calls paired.
        TearDown();  // each case on a fresh process and data folder
        SetUp();
        for (const auto& s : c.stickers) own(s[0], s[1], s[2]);
        const int lives = DataManager::GetGameData().life;
        RecoveryLayer* layer = openScreen(c.bar);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->totalNum, c.stars);
        EXPECT_EQ(text("recoverlayer/bg/totalText"), std::to_string(c.stars));
        EXPECT_EQ(text("recoverlayer/bg/barText"), std::to_string(c.bar) + "/40");
        // The second tap must not recycle again; the lives expected below are those of a single
        // exchange.
        doubleTap("recoverlayer/bg/recoveryBtn");
        // The count takes one step per star, so the wait has to grow with the case.
        advance(0.1 + RecoveryLayer::kStarStep * c.stars + 0.1);

        EXPECT_EQ(savedAlbum().spares(), 0);
        for (const auto& s : c.stickers) EXPECT_EQ(savedAlbum().at(s[0], s[1]).num, 1);
        EXPECT_EQ(savedTimeInfo().recoveryStar, c.barAfter);
        EXPECT_EQ(savedGameData().life, lives + c.lives);
        if (c.lives > 0) {
            EXPECT_FALSE(isOpen("recoverlayer"));
            EXPECT_TRUE(isOpen("reward"));
        } else {
            EXPECT_TRUE(isOpen("recoverlayer")) << "no life: the screen stays with its bar";
            EXPECT_EQ(text("recoverlayer/bg/barText"), std::to_string(c.barAfter) + "/40");
            EXPECT_LT(root->find("recoverlayer/bg/recoveryBtn")->color.r, 1)
                << "nothing left to recycle: the button looks it";
        }
        EXPECT_FALSE(interactable(root->find("pasterPage/recycleBtn"))) << "no spares left";
    }
}

TEST_F(RecoveryTest, NoSparesTheButtonCannotBePressed) {
    // A single copy is the album's own and no spare.
    own(1, 0, 1);
    PasterPage* page = openPage();
    page->showRecover();  // opened all the same (a stale button)
    advance(0.5);
    EXPECT_FALSE(interactable(root->find("recoverlayer/bg/recoveryBtn")));
    EXPECT_LT(root->find("recoverlayer/bg/recoveryBtn")->color.r, 1) << "and looks greyed";
    EXPECT_EQ(text("recoverlayer/bg/totalText"), "0");
}

TEST_F(RecoveryTest, ClosingMidwayKeepsEverySpare) {
    // Nine copies are eight spares of 5 stars, which would make exactly one life if the count ran
    // out.
    own(5, 11, 9);  // 40 stars
    RecoveryLayer* layer = openScreen(0);
    ASSERT_NE(layer, nullptr);
    tap("recoverlayer/bg/recoveryBtn");
    advance(0.3);
    tap("recoverlayer/bg/closeBtn");  // ignored while the stars count
    EXPECT_TRUE(isOpen("recoverlayer"));
    engine::Engine::instance().scenes().clear();  // the scene goes instead
    // Both halves of the exchange are still unwritten, so no stickers are lost without their
    // stars.
    EXPECT_EQ(savedAlbum().at(5, 11).num, 9);
    EXPECT_EQ(savedTimeInfo().recoveryStar, 0);
}

}  // namespace
