#pragma once
#include <deque>
#include <memory>

#include "engine/Weak.h"

namespace engine {
class Node;
}
class MyReward;

// The free-coins video of both coin shops (the level's ShopLayer and the
// main scene's BuyGoods): each watched video pays 1000 coins through the
// reward popup, and from level 13 on the day's first one also brings a
// level-0 sticker pack, shown once the coins are collected.
class FreeCoinsVideo {
  public:
    static constexpr int kCoins = 1000;
    static constexpr int kPackLevel = 0;
    static constexpr int kPackFromLevel = 13;

    // Pack levels still to show after the current popup, first to show first.
    // Shared with the popups' callbacks, so that a shop closed meanwhile
    // loses nothing.
    std::shared_ptr<std::deque<int>> rewardPool = std::make_shared<std::deque<int>>();

    // A video was watched: the reward popup under `parent`, paid and saved
    // as it opens. Null when its template is missing.
    MyReward* videoSuccess(engine::Node* parent);
    // The next pack of the pool under `parent`, each when the one before is
    // collected.
    static void OnReceive(engine::Weak<engine::Node> parent, std::shared_ptr<std::deque<int>> pool);

    // Whether today's first video still brings a pack (level and day).
    static bool packToday();
};
