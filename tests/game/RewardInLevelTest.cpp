#include "GameSceneFixture.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "features/MyReward.h"

namespace {

// A reward popup opened over a level (the coin shop's video, recycling):
// without a main scene its coins fly to the level's own display.
TEST_F(GameSceneTest, RewardOverALevelShowsTheNewCoinsAndFliesThemIn) {
    GameControl& gc = play(3);
    const int before = DataManager::GetGameData().coin;
    engine::Node* n = engine::Templates::instantiate(std::string(MyReward::kTemplate), gc.node());
    ASSERT_NE(n, nullptr);
    auto* r = n->get<MyReward>();
    ASSERT_NE(r, nullptr);
    r->SetReward({{RewardKind::Coin, 1000}});
    int received = 0;
    r->SetReceive([&received] { ++received; });
    advance(0.5);
    engine::Driver::tapNode(*n->find("claimBtn"));
    EXPECT_EQ(gc.coinText->text, Utils::FormatMoney(before + 1000));
    advance(1.85);
    EXPECT_EQ(received, 0);
    advance(0.1);
    EXPECT_EQ(received, 1);
    frames(1);
    EXPECT_EQ(gc.node()->find("reward"), nullptr);
}

}  // namespace
