/*
 * Tests opening a sticker pack, from the draw to the callback after closing. PasterReward::open
 * draws and saves the stickers at once; the cards then land and turn over as time advances, and
 * the OK button ends the screen. Tests therefore read the saved album straight after opening, but
 * must advance the clock before looking at cards or tapping OK. Waiting times contain 0.2 seconds
 * per card because the animation grows with the pack.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Image.h"
#include "features/PasterReward.h"
#include "features/StartPasterPack.h"
#include "tests/features/AlbumFixture.h"

namespace {

class PasterPackTest : public AlbumTest {
  protected:
    void SetUp() override {
        AlbumTest::SetUp();
        atLevel(20);
    }
    // The screen object is expected even for a level that has no pack. The check does not stop the
    // test, so the pointer may still be null for the caller.
    PasterReward* openPack(int level, std::function<void()> cb = nullptr) {
        PasterReward* p = PasterReward::open(root, level, std::move(cb));
        EXPECT_NE(p, nullptr);
        return p;
    }
    // Every draw of every pack level gives this one sticker.
    static void onlySticker(int number) {
        // Loading comes first because it fills the pools; the replacement has to be put over
        // filled pools.
        PasterManager::LoadPasterList();
        for (auto& pool : PasterManager::pasterPool) pool = {number};
    }
};

TEST_F(PasterPackTest, PackSizesAndCardPlaces) {
    struct Case {
        int level, size;
        float scale;
        // Expected places of the leading cards in order, which may run into the next row. In the
        // five-card pack the last two sit at -105 and 104, the same 209 apart as the row above but
        // centred under it.
        std::vector<engine::Vec3> firstRow;
    } cases[] = {
        {0, 3, 1.f, {{-209, 200, 0}, {0, 200, 0}, {209, 200, 0}}},
        {1, 5, 1.f, {{-209, 300, 0}, {0, 300, 0}, {209, 300, 0}, {-105, 0, 0}, {104, 0, 0}}},
        {3, 9, 1.f, {{-209, 400, 0}, {0, 400, 0}, {209, 400, 0}}},
        {4, 11, 0.9f, {{-270, 400, 0}, {-90, 400, 0}, {90, 400, 0}, {270, 400, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        PasterReward* pack = openPack(c.level);
        ASSERT_EQ(pack->counts, c.size);
        ASSERT_EQ(pack->itemLists.size(), static_cast<size_t>(c.size));
        // From 3.6 seconds for three cards to 5.2 for eleven.
        advance(0.2 * c.size + 3);  // every card has landed and turned
        for (size_t i = 0; i < c.firstRow.size(); ++i) {
            engine::Node* card = pack->itemLists[i];
            EXPECT_NEAR(card->position.x, c.firstRow[i].x, 0.01) << i;
            EXPECT_NEAR(card->position.y, c.firstRow[i].y, 0.01) << i;
            EXPECT_NEAR(card->scale.x, c.scale, 0.001) << i;
            EXPECT_NEAR(card->scale.y, c.scale, 0.001) << i;
        }
        // Removes the pack and lets a frame pass, so the next size opens on a root without the
        // previous cards.
        pack->node()->destroy();
        advance(0.1);
    }
    // The first argument is the card's index from 0, the second the pack size: this is the last
    // card of seven.
    EXPECT_EQ(PasterReward::cardPlace(6, 7).y, -160);
    EXPECT_EQ(PasterReward::cardPlace(8, 9).x, 209);
    EXPECT_EQ(PasterReward::cardPlace(0, 4).x, 0) << "other sizes stack on one spot";
}

TEST_F(PasterPackTest, StickersAreInTheSavedAlbumBeforeAnyAnimation) {
    PasterReward* pack = openPack(3);
    // No frame has run: the pack has not even started to open.
    const PasterGrid saved = savedAlbum();
    // Adds up copies, not different stickers, because a pack may hold the same sticker more than
    // once. A level 3 pack has nine cards.
    int copies = 0;
    for (const auto& page : saved.pasters)
        for (const Paster& p : page) copies += p.num;
    EXPECT_EQ(copies, 9);
    for (int n : pack->drawn) EXPECT_GE(saved.byNumber(n).num, 1);
    // Leaving the scene now loses nothing.
    engine::Engine::instance().scenes().clear();
    // The comparison is with the album read before the scene was cleared, so tearing down the
    // half-opened pack may neither lose nor add copies.
    EXPECT_EQ(savedAlbum(), saved);
}

TEST_F(PasterPackTest, TheSameStickerTwiceIsTwoCopiesAndNewOnce) {
    onlySticker(17);
    PasterReward* pack = openPack(0);
    EXPECT_EQ(PasterManager::album().byNumber(17).num, 3);
    // Whether a card is new is judged as the draws are counted in: the first copy finds none
    // owned, the next two find one already there.
    EXPECT_EQ(pack->drawnNew, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(PasterManager::pasterNew, (std::vector<int>{17}));
    // The faces turn over: only the new one wears the marker.
    advance(4);
    EXPECT_TRUE(pack->itemLists[0]->find("new")->activeSelf());
    EXPECT_FALSE(pack->itemLists[1]->find("new")->activeSelf());
    // Number 17 is page 17 / 12 + 1 = 2 and place 17 % 12 = 5. Picture names count places from 1,
    // hence 6.
    EXPECT_EQ(pack->itemLists[2]->find("reward")->get<engine::Image>()->picture(), "paster/2/2ka6");
}

TEST_F(PasterPackTest, CardsShowTheirBackThenTurnToTheirFace) {
    onlySticker(59);  // page 5, place 11, level 5
    PasterReward* pack = openPack(0);
    auto picture = [&](int i) {
        return pack->itemLists[static_cast<size_t>(i)]
            ->find("reward")
            ->get<engine::Image>()
            ->picture();
    };
    EXPECT_FALSE(pack->itemLists[0]->activeSelf());
    advance(2.0);
    EXPECT_TRUE(pack->itemLists[0]->activeSelf());
    EXPECT_EQ(picture(0), "paster/5/5back_5");
    advance(2.0);
    EXPECT_EQ(picture(0), "paster/5/5ka12");
}

TEST_F(PasterPackTest, OkTwiceClosesOnceAndCallsBackOnce) {
    int called = 0;
    openPack(1, [&] { ++called; });
    // One second for five cards plus 2.6, so 3.6 seconds in all.
    advance(0.2 * 5 + 2 + 0.6);  // the OK button has faded in
    ASSERT_TRUE(root->find("pasterReward/okBtn")->activeSelf());
    doubleTap("pasterReward/okBtn");
    // Closing takes time per card as well, so the callback and the removal are checked after 1.7
    // seconds.
    advance(0.2 * 5 + 0.6 + 0.1);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(isOpen("pasterReward"));
}

TEST_F(PasterPackTest, AnUnknownLevelGivesNothingAndStillCallsBack) {
    int called = 0;
    // Levels run from 0 to 4, so these lie just outside on one side and well outside on the other.
    // The callback must still run, or a caller waiting for the pack to close would never go on.
    openPack(7, [&] { ++called; });
    openPack(-1, [&] { ++called; });
    advance(0.1);
    EXPECT_EQ(called, 2);
    EXPECT_EQ(PasterManager::album().total(), 0);
    EXPECT_FALSE(isOpen("pasterReward"));
}

TEST_F(PasterPackTest, APackAfterTheSeasonEndedGoesIntoTheNewSeason) {
    TimeManger::GetTimeInfo().pasterStartDate =
        *engine::LocalDateTime::parseIso("2026-11-01T00:00:00");
    TimeManger::SetTimeInfo();
    // Five old copies make the order visible: clearing before the draw leaves 3, not clearing
    // would leave 8, and clearing afterwards would leave 0.
    own(1, 0, 5);
    openPack(0);
    const PasterGrid saved = savedAlbum();
    int copies = 0;
    for (const auto& page : saved.pasters)
        for (const Paster& p : page) copies += p.num;
    EXPECT_EQ(copies, 3) << "last season's five copies were cleared first";
    EXPECT_EQ(savedTimeInfo().pasterStartDate.toIso(), "2026-12-23T00:00:00");
}

TEST_F(PasterPackTest, TheFreeFirstPackOpensOneLevelOnePackHoweverFastTheTaps) {
    auto* offer = open<StartPasterPack>(StartPasterPack::kTemplate);
    ASSERT_NE(offer, nullptr);
    advance(0.5);
    doubleTap("startPasterPack/freeBtn");
    advance(0.4);
    EXPECT_FALSE(isOpen("startPasterPack"));
    // Counts the pack screens among the root's children, because isOpen could not tell one from
    // two. Screens already marked for destruction are passed over.
    int packs = 0;
    for (const auto& c : root->children())
        if (auto* p = c->get<PasterReward>(); p && !c->destroyPending()) {
            ++packs;
            EXPECT_EQ(p->packageId, 1);
            EXPECT_EQ(p->counts, 5);
        }
    EXPECT_EQ(packs, 1);
    int copies = 0;
    for (const auto& page : savedAlbum().pasters)
        for (const Paster& p : page) copies += p.num;
    // Checks the saved copies too: a second pack would have brought them to ten even if its screen
    // were gone.
    EXPECT_EQ(copies, 5);
}

}  // namespace
