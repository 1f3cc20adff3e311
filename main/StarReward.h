#pragma once
#include <string>

#include "features/RewardKind.h"

// The star chest popup: information below 20 stars, otherwise the chest
// opens by itself, pays, and offers one video that pays the same again.
class StarReward {
  public:
    static constexpr int kFull = 20;  // stars that open the chest
    static constexpr const char* kTemplate = "Prefabs/starReward";

    // 0 not full, 1 opened with stars, 2 video offered, 3 opened by video.
    enum Status { NotFull = 0, Opened = 1, VideoOffered = 2, OpenedByVideo = 3 };

    // What one opening pays: 500 coins, a life and a five-more-cards booster.
    static RewardMap contents();
    // "Collect 1 more Stars to open the chest!" at 19 stars.
    static std::string missingText(int stars);
    // "7/20".
    static std::string counterText(int stars);
};
