#pragma once
#include <vector>

// The reward kinds every reward popup speaks: the keys of a reward map.
struct RewardKind {
    enum : int { Coin = 0, Life = 1, Wild = 2, Undo = 3, Add5 = 4 };
    static constexpr int Count = 5;
};

// One reward of a map: a kind code (codes outside RewardKind are shown but
// never credited) and its amount.
struct RewardEntry {
    int kind = RewardKind::Coin;
    int amount = 0;
    bool operator==(const RewardEntry&) const = default;
};

// A reward map in the order its entries were added: coins, then lives, then
// wild cards.
using RewardMap = std::vector<RewardEntry>;
