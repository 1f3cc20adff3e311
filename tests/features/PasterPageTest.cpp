/*
 * Tests the album overview and the page screen opened from it, working through node paths, taps
 * and an advancing clock. The overview shows counts, spares and new markers, and its navigation
 * button also triggers the whole-album reward and the level 13 tutorial. The page screen shows
 * twelve slots, the chest for a full page and the enlarged view of an owned sticker. Rewards are
 * written to the saved game data and time info at the tap, so those are read before the animations
 * run, while what is on screen is checked after advancing.
 */
#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/Text.h"
#include "features/MyReward.h"
#include "features/PasterLayer.h"
#include "features/PasterReward.h"
#include "tests/features/AlbumFixture.h"

namespace {

class PasterPageTest : public AlbumTest {
  protected:
    void SetUp() override {
        AlbumTest::SetUp();
        atLevel(30);
    }
    // A missing node or component gives "?", so a wrong path fails as a readable mismatch instead
    // of dereferencing null.
    std::string text(const std::string& path) {
        engine::Node* n = root->find(path);
        auto* t = n ? n->get<engine::Text>() : nullptr;
        return t ? t->text : "?";
    }
    std::string picture(const std::string& path) {
        engine::Node* n = root->find(path);
        auto* i = n ? n->get<engine::Image>() : nullptr;
        return i ? i->picture() : "?";
    }
    // False means hidden or absent alike. A node inside a hidden parent also counts as not shown.
    bool shown(const std::string& path) {
        engine::Node* n = root->find(path);
        return n && n->activeInHierarchy();
    }
    // The overview must be open already, since this taps one of its group buttons. It returns null
    // if no page screen appeared, and otherwise waits half a second for the opening.
    PasterLayer* openPageScreen(int kind) {
        tap("pasterPage/group" + std::to_string(kind));
        engine::Node* n = root->find("pasterLayer");
        auto* layer = n ? n->get<PasterLayer>() : nullptr;
        EXPECT_NE(layer, nullptr);
        advance(0.5);
        return layer;
    }
    void closePageScreen() {
        tap("pasterLayer/closeBtn");
        advance(0.1);
    }
};

TEST_F(PasterPageTest, CountsPerPageWholeAlbumAndSpares) {
    // Page 2 gets two different stickers and two spares, because three copies of one leave two
    // over. With the full page 5 that makes 2 + 12 = 14 owned.
    own(2, 0, 3);
    own(2, 4, 1);
    ownPage(5);
    openPage();
    EXPECT_EQ(text("pasterPage/pasterJd_2/Text"), "2/12");
    EXPECT_FLOAT_EQ(root->find("pasterPage/pasterJd_2/bar")->get<engine::Image>()->fillAmount,
                    2.f / 12.f);
    EXPECT_EQ(text("pasterPage/pasterJd_5/Text"), "12/12");
    // 14 / 60 is 23.33 percent, shown without decimals.
    EXPECT_EQ(text("pasterPage/complete/Text"), "23%");  // 14 of 60
    EXPECT_EQ(text("pasterPage/recycleBtn/addbtn/Text"), "2");
    EXPECT_TRUE(interactable(root->find("pasterPage/recycleBtn")));
    EXPECT_FALSE(shown("bottomBg/dotBg")) << "nothing new";

    PasterLayer* layer = openPageScreen(2);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(shown("pasterLayer/grid/slot0/kuang"));
    EXPECT_EQ(text("pasterLayer/grid/slot0/kuang/Text"), "3");
    EXPECT_EQ(picture("pasterLayer/grid/slot0"), "paster/2/2ka1");
    EXPECT_FALSE(shown("pasterLayer/grid/slot4/kuang")) << "one copy: no badge";
    // Not owned: the empty frame of the sticker's rarity (page 2, place 11: level 4).
    EXPECT_EQ(picture("pasterLayer/grid/slot11"), "paster/kuang_4");
    EXPECT_EQ(text("pasterLayer/bottom/Text"), "2/12");
    // Two of twelve: the page's chest cannot be tapped until the page is full.
    EXPECT_FALSE(interactable(root->find("pasterLayer/bottom/xiang")));
}

TEST_F(PasterPageTest, NoSparesNoRecycling) {
    own(1, 0, 1);
    openPage();
    EXPECT_FALSE(interactable(root->find("pasterPage/recycleBtn")));
    EXPECT_FALSE(shown("pasterPage/recycleBtn/addbtn"));
}

TEST_F(PasterPageTest, NewStickersAreCountedUntilTheirPageIsOpened) {
    openPage();
    PasterReward::open(root, 2);
    // A copy, because opening a page takes its stickers off the shared list while the test still
    // needs the drawn numbers.
    std::vector<int> fresh = PasterManager::pasterNew;
    ASSERT_FALSE(fresh.empty());
    advance(0.2 * 7 + 2.6);
    tap("pasterReward/okBtn");
    advance(0.2 * 7 + 0.7);  // the popup is gone and the overview recounted
    EXPECT_TRUE(shown("bottomBg/dotBg"));
    EXPECT_EQ(text("bottomBg/dotBg/Text"), std::to_string(fresh.size()));
    // Turns a number back into its page: 17 / 12 + 1 is page 2, and the remainder 5 is the slot
    // used below.
    const int kind = fresh[0] / 12 + 1;
    EXPECT_TRUE(shown("pasterPage/group" + std::to_string(kind) + "/new"));

    openPageScreen(kind);
    // The overview's marker goes as soon as the page opens, but the slots keep theirs so the
    // player can see which stickers are new.
    EXPECT_FALSE(shown("pasterPage/group" + std::to_string(kind) + "/new"));
    EXPECT_TRUE(shown("pasterLayer/grid/slot" + std::to_string(fresh[0] % 12) + "/new"));
    for (int n : PasterManager::pasterNew) EXPECT_NE(n / 12 + 1, kind) << "seen on its page";
    closePageScreen();
    root->find("pasterPage")->get<PasterPage>()->Refresh();
    // The random draw may have put new stickers on other pages as well, so the dot is either gone
    // or counts those that remain.
    if (PasterManager::pasterNew.empty())
        EXPECT_FALSE(shown("bottomBg/dotBg"));
    else
        EXPECT_EQ(text("bottomBg/dotBg/Text"), std::to_string(PasterManager::pasterNew.size()));
    tap("bottomBg/normalBtn2");  // the album's navigation button
    EXPECT_FALSE(shown("bottomBg/dotBg"));
}

TEST_F(PasterPageTest, PageThreesChestPaysOnceEvenAcrossSeasons) {
    ownPage(3);
    openPage();
    openPageScreen(3);
    ASSERT_TRUE(interactable(root->find("pasterLayer/bottom/xiang")));
    EXPECT_TRUE(shown("pasterLayer/bottom/guang"));
    // A copy taken before the tap, so the payment cannot change the amounts it is compared with.
    const GameData before = DataManager::GetGameData();
    doubleTap("pasterLayer/bottom/xiang");  // two taps in one frame
    // Index 2 is page 3. The flag is already saved when the tap returns, which is what makes the
    // second tap pay nothing.
    EXPECT_TRUE(savedTimeInfo().pasterReward[2]);
    GameData saved = savedGameData();
    EXPECT_EQ(saved.coin, before.coin + 75000);
    EXPECT_EQ(saved.life, before.life + 4);
    EXPECT_EQ(saved.tool_wild, before.tool_wild + 3);
    EXPECT_EQ(eventCount("Paster_box_3"), 1);
    advance(0.6);
    EXPECT_EQ(picture("pasterLayer/bottom/xiang"), "paster/xiang_open");
    advance(1.5);
    EXPECT_TRUE(shown("pasterLayer/bottom/completed"));
    EXPECT_FALSE(shown("pasterLayer/bottom/bar"));
    EXPECT_FALSE(shown("pasterLayer/bottom/guang"));
    tap("pasterLayer/boxReward/okBtn");
    advance(1.2);
    closePageScreen();

    // A later season: counts cleared, the page filled again.
    PasterManager::ClearPasterList();
    ownPage(3);
    openPageScreen(3);
    EXPECT_FALSE(interactable(root->find("pasterLayer/bottom/xiang")));
    EXPECT_TRUE(shown("pasterLayer/bottom/completed"));
    EXPECT_EQ(savedGameData().coin, before.coin + 75000);
}

TEST_F(PasterPageTest, TheWholeAlbumPaysOneMillionOnce) {
    for (int k = 1; k <= 5; ++k) ownPage(k);
    openPage();
    // Read after the overview has opened and before the tap, so the million is tied to the
    // navigation button.
    const int coins = DataManager::GetGameData().coin;
    tap("bottomBg/normalBtn2");
    EXPECT_TRUE(savedTimeInfo().bigReward);
    EXPECT_EQ(savedGameData().coin, coins + 1000000);
    EXPECT_TRUE(isOpen("reward"));
    EXPECT_EQ(picture("pasterPage/complete"), "paster/complete_done");
    EXPECT_FALSE(shown("pasterPage/complete/bar"));
    EXPECT_EQ(eventCount("Paster_big_reward"), 1);
    advance(1);
    tap("reward/claimBtn");
    advance(3);
    // Tries both the button and a plain refresh after the payment. The saved bigReward flag is set
    // by now, and neither may pay or record the event again.
    tap("bottomBg/normalBtn2");
    root->find("pasterPage")->get<PasterPage>()->Refresh();
    EXPECT_EQ(savedGameData().coin, coins + 1000000);
    EXPECT_EQ(eventCount("Paster_big_reward"), 1);
}

TEST_F(PasterPageTest, TheInfoButtonOpensTheHelpPageOverTheAlbum) {
    openPage();
    tap("pasterPage/infoBtn");
    advance(0.5);
    engine::Node* help = root->find("howto");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->parent(), root) << "over the album, not inside it";
    EXPECT_FLOAT_EQ(root->find("howto/bg")->scale.x, 1.f) << "popped in";
    tap("howto/bg/closeBtn");
    advance(0.1);
    // Looked up again because the old pointer may no longer be valid after closing. Either no node
    // or one waiting for destruction counts as closed.
    help = root->find("howto");
    EXPECT_TRUE(help == nullptr || help->destroyPending());
    EXPECT_TRUE(shown("pasterPage")) << "the album stays";
}

TEST_F(PasterPageTest, AStickerGrowsOnTapAndGoesBackOnTheDimmedPage) {
    own(4, 5, 2);
    openPage();
    openPageScreen(4);
    engine::Node* slot = root->find("pasterLayer/grid/slot5");
    // Copied by value, since the slot itself moves and the way back is measured against this
    // place.
    const engine::Vec3 home = slot->position;
    EXPECT_FALSE(interactable(root->find("pasterLayer/grid/panel")) &&
                 shown("pasterLayer/grid/panel"));
    tap("pasterLayer/grid/slot6");  // not owned: nothing happens
    EXPECT_FALSE(shown("pasterLayer/grid/panel"));

    tap("pasterLayer/grid/slot5");
    // The copies badge goes at the tap itself, before the growth has run, and comes back once the
    // sticker is in its slot again.
    EXPECT_FALSE(shown("pasterLayer/grid/slot5/kuang"));
    advance(0.45);
    // The enlarged sticker sits at the grid's origin at twice its size, with the dim panel shown
    // around it.
    EXPECT_NEAR(slot->position.x, 0, 0.01);
    EXPECT_NEAR(slot->position.y, 0, 0.01);
    EXPECT_NEAR(slot->scale.x, 2, 0.001);
    EXPECT_TRUE(shown("pasterLayer/grid/panel"));

    tap("pasterLayer/grid/slot5");  // the enlarged sticker itself
    advance(0.45);
    EXPECT_NEAR(slot->position.x, home.x, 0.01);
    EXPECT_NEAR(slot->position.y, home.y, 0.01);
    EXPECT_NEAR(slot->scale.x, 1, 0.001);
    EXPECT_TRUE(shown("pasterLayer/grid/slot5/kuang"));
    EXPECT_FALSE(shown("pasterLayer/grid/panel"));

    tap("pasterLayer/grid/slot5");
    advance(0.45);
    // Clicks the panel's own button, the second way back, which must end in the same place and
    // size as tapping the sticker.
    root->find("pasterLayer/grid/panel")->get<engine::Button>()->click();  // the dim around it
    advance(0.45);
    EXPECT_NEAR(slot->scale.x, 1, 0.001);
    EXPECT_NEAR(slot->position.y, home.y, 0.01);
}

TEST_F(PasterPageTest, AtLevel13TheTabDrivesTheTutorialAndPlaysTheUnlock) {
    atLevel(13, false);
    PasterPage* page = openPage();
    int steps = 0;
    // Replaces the tutorial hook with a counter. It is set after the page has opened, so steps
    // taken while opening are not counted.
    page->showGrade = [&] {
        ++steps;
        return true;
    };
    page->Refresh();
    EXPECT_EQ(steps, 1) << "a refresh at level 13 takes the tutorial's next step";
    tap("bottomBg/normalBtn2");
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(shown("pasterPage/lock"));
    // At the tap the lock is still visible and the groups are shrunk to nothing; three seconds
    // later the lock is gone and the last group has full size.
    EXPECT_NEAR(root->find("pasterPage/group1")->scale.x, 0, 0.001);
    advance(3);
    EXPECT_FALSE(shown("pasterPage/lock"));
    EXPECT_NEAR(root->find("pasterPage/group5")->scale.x, 1, 0.001);

    // With this flag set, neither the button nor a refresh may call the hook, so the count stays
    // at two.
    TimeManger::GetTimeInfo().gradePaster = true;
    tap("bottomBg/normalBtn2");
    page->Refresh();
    EXPECT_EQ(steps, 2) << "the tutorial is done";
}

TEST_F(PasterPageTest, BelowLevel13TheTabDoesNothing) {
    atLevel(5, false);
    // A full album would pay the big reward at level 30, as tested above, so the level is what
    // holds it back here.
    for (int k = 1; k <= 5; ++k) ownPage(k);
    PasterPage* page = openPage();
    // The hook fails the test if it is called at all, so no counter is needed.
    page->showGrade = [] {
        ADD_FAILURE() << "no tutorial below level 13";
        return false;
    };
    tap("bottomBg/normalBtn2");
    EXPECT_FALSE(savedTimeInfo().bigReward);
}

}  // namespace
