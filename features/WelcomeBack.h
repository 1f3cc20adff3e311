#pragma once
#include <functional>

#include "features/BoxReward.h"
#include "features/RewardKind.h"

class TimeInfo;

// The once-a-day welcome gift ("Prefabs/welcomeBack"): the chest with two
// slots, coins and lives, for players past level 13 with the sticker album open.
class WelcomeBack : public BoxReward {
  public:
    COMPONENT_TYPE(WelcomeBack);
    static constexpr const char* kTemplate = "Prefabs/welcomeBack";

    enum class Due { No, SameDay, Gift };
    // What entering the main scene at `level` on day `today` brings: nothing
    // (too early, or the album closed), the day's gift already given, or the gift.
    static Due due(int level, const TimeInfo& ti, int today);
    // The gift at a level: the level's wild-card price in coins and 2 lives.
    static RewardMap gift(int level);

    // The main scene's WelComeBack: the gift under `parent` once a day, closing
    // into the missions check; on a day the gift was given, that check alone.
    // True when something opened.
    static bool WelComeBack(engine::Node* parent, int level, std::function<bool()> openTaskLayer);

  protected:
    int lastKind() const override { return RewardKind::Life; }
};
