#include "features/WelcomeBack.h"

#include "state/GameConfig.h"
#include "state/TimeInfo.h"

WelcomeBack::Due WelcomeBack::due(int level, const TimeInfo& ti, int today) {
    if (level < 14 || !ti.gradePaster || ti.lockPaster) return Due::No;
    return ti.welcomeDay == today ? Due::SameDay : Due::Gift;
}

RewardMap WelcomeBack::gift(int level) {
    return {{RewardKind::Coin, GameConfig::getWildByLv(level)}, {RewardKind::Life, 2}};
}
