#pragma once
#include <functional>
#include <string>

#include "engine/Math.h"

namespace engine {
class Node;
}

// Ten coins flying from a point to the coin counter, for coins already
// credited and saved. On the main scene the top bar slides down in front to
// take them, its counter starts `amount` below the record and rises by a
// tenth as each coin lands, and the bar slides back up once the last one is
// in; in a level the coins only fly. The flight keeps going if whoever
// started it goes away; `done` runs at its end.
class CoinFlight {
  public:
    static constexpr int kCoins = 10;
    // The coin counter on the top bar, in the scene root's space.
    static constexpr engine::Vec3 kCounter{-10, 590, 0};

    engine::Node* parent = nullptr;  // the coins fly under it (the scene root)
    engine::Vec3 from{};
    int amount = 0;
    std::string coinTemplate = "Prefabs/coin_vorn";
    float firstCoin = 0.1f;  // coin i leaves at firstCoin + 0.1 i
    float soundAt = 0;       // "flyCoin" plays then
    std::function<void()> done;

    void start() const;
};
