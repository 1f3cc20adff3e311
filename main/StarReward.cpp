#include "main/StarReward.h"

RewardMap StarReward::contents() {
    return {{RewardKind::Coin, 500}, {RewardKind::Life, 1}, {RewardKind::Add5, 1}};
}

std::string StarReward::missingText(int stars) {
    return "Collect " + std::to_string(kFull - stars) + " more Stars to open the chest!";
}

std::string StarReward::counterText(int stars) {
    return std::to_string(stars) + "/" + std::to_string(kFull);
}
