// The free-coins video of the coin shops: 1000 coins a video through the
// reward popup, the day's first from level 13 with a level-0 sticker pack,
// and the video button that shows the pack while it is to be had.
#include <string>

#include "DailyFixture.h"
#include "engine/Image.h"
#include "features/FreeCoinsVideo.h"
#include "features/MyReward.h"
#include "features/PasterReward.h"
#include "state/ConstValue.h"

namespace {

using engine::Node;

class FreeCoinsVideoTest : public DailyTest {
  protected:
    // A video button as the shops carry it.
    Node* videoButton() {
        return engine::Templates::instantiate(nlohmann::json::parse(R"({"name": "videoBtn",
            "size": [280, 96], "components": [{"type": "Image", "picture": "ui/btn_video_pack"},
            {"type": "Button"}, {"type": "AdBtnCtrl", "adSp2": "ui/btn_video_coins"}]})"),
                                              root);
    }
    static std::string picture(Node* n) { return n->get<engine::Image>()->picture(); }
    Node* find(const std::string& name) const {
        for (auto& c : root->children())
            if (c->name() == name && !c->destroyPending()) return c.get();
        return nullptr;
    }
    // The coin popup collected, its coins flown.
    void collect() {
        advance(0.6);
        tap("reward/claimBtn");
        advance(2.5);
    }
    FreeCoinsVideo video;
};

TEST_F(FreeCoinsVideoTest, AtLevel12AVideoPaysCoinsAlone) {
    player(12, 50);
    Node* button = videoButton();
    EXPECT_EQ(picture(button), "ui/btn_video_coins");
    ASSERT_NE(video.videoSuccess(root), nullptr);
    EXPECT_EQ(savedGameData().coin, 1050) << "paid and saved as the popup opens";
    collect();
    EXPECT_EQ(find("reward"), nullptr);
    EXPECT_EQ(find("pasterReward"), nullptr);
    EXPECT_EQ(DataManager::GetGameData().coin, 1050);
    EXPECT_TRUE(ConstValue::freePasterWatch);
    EXPECT_EQ(savedTimeInfo().adsDay, 0);
    EXPECT_EQ(eventCount("video_free_coin_success"), 1);
    EXPECT_EQ(eventCount("video_coin_card_success"), 0);
}

TEST_F(FreeCoinsVideoTest, TheDaysFirstVideoFromLevel13BringsOnePackAfterTheCoins) {
    player(13, 0);
    Node* button = videoButton();
    advance(0.1);
    EXPECT_EQ(picture(button), "ui/btn_video_pack");
    video.videoSuccess(root);
    EXPECT_EQ(eventCount("video_coin_card_success"), 1);
    advance(0.1);
    EXPECT_EQ(picture(button), "ui/btn_video_coins") << "the pack is promised no more";
    EXPECT_EQ(find("pasterReward"), nullptr) << "the pack waits for the coins";
    collect();
    Node* pack = find("pasterReward");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->get<PasterReward>()->packageId, FreeCoinsVideo::kPackLevel);
    EXPECT_EQ(savedTimeInfo().adsDay, engine::Clock::dayOfYear());
    pack->destroy();
    advance(0.1);

    video.videoSuccess(root);
    collect();
    EXPECT_EQ(find("pasterReward"), nullptr) << "one pack a day";
    EXPECT_EQ(DataManager::GetGameData().coin, 2000);
    EXPECT_EQ(eventCount("video_coin_card_success"), 1);

    // The next day the button promises a pack again.
    setClock("2026-12-24T09:00:00");
    Node* tomorrow = videoButton();
    EXPECT_EQ(picture(tomorrow), "ui/btn_video_pack");
    EXPECT_TRUE(ConstValue::freePasterWatch);
}

TEST_F(FreeCoinsVideoTest, AGameClosedOverTheCoinsKeepsTheDaysPack) {
    player(15, 0);
    videoButton();
    video.videoSuccess(root);
    EXPECT_EQ(savedGameData().coin, 1000);
    // The process ends before the coins are collected.
    ProcessReset::throughFeatures();
    engine::DataFolder::set(dir_);
    makeScene();
    setClock("2026-12-23T11:00:00");

    Node* button = videoButton();
    EXPECT_EQ(picture(button), "ui/btn_video_pack");
    FreeCoinsVideo again;
    again.videoSuccess(root);
    collect();
    EXPECT_NE(find("pasterReward"), nullptr);
    EXPECT_EQ(DataManager::GetGameData().coin, 2000);
}

}  // namespace
