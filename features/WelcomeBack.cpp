/*
 * Decides what entering the main scene brings and, when a gift is due, opens the chest, credits it
 * and saves. WelComeBack asks due for the verdict; the missions callback then runs at once or,
 * when the chest opened, waits as its close callback. The stored welcomeDay is what tells a first
 * entry of the day from a later one.
 */
#include "features/WelcomeBack.h"

#include <string>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Templates.h"
#include "state/DataManager.h"
#include "state/GameConfig.h"
#include "state/StorageUtil.h"
#include "state/TimeManger.h"

WelcomeBack::Due WelcomeBack::due(int level, const TimeInfo& ti, int today) {
    if (level < 14 || !ti.gradePaster || ti.lockPaster) return Due::No;
    // With 40 stored, entering on day 41 gives Gift; once 41 is stored, the next entry that day
    // gives SameDay.
    return ti.welcomeDay == today ? Due::SameDay : Due::Gift;
}

RewardMap WelcomeBack::gift(int level) {
    return {{RewardKind::Coin, GameConfig::getWildByLv(level)}, {RewardKind::Life, 2}};
}

bool WelcomeBack::WelComeBack(engine::Node* parent, int level,
                              std::function<bool()> openTaskLayer) {
    TimeInfo& ti = TimeManger::GetTimeInfo();
    const int today = engine::Clock::dayOfYear();
    switch (due(level, ti, today)) {
        case Due::No:
            return false;
        case Due::SameDay:
            return openTaskLayer ? openTaskLayer() : false;
        case Due::Gift:
            break;
    }
    engine::Node* n =
        parent ? engine::Templates::instantiate(std::string(kTemplate), parent) : nullptr;
    auto* gift = n ? n->get<WelcomeBack>() : nullptr;
    if (!gift) {
        // Without its chest the gift waits for a start that has one.
        engine::Log::write("welcome-back gift not shown: no " + std::string(kTemplate));
        if (n) n->destroy();
        return openTaskLayer ? openTaskLayer() : false;
    }
    // The day and the gift are one commit: closing the game at any moment
    // neither loses the gift nor pays it twice.
    ti.welcomeDay = today;
    gift->showAndCredit(WelcomeBack::gift(level));
    StorageUtil::Batch()
        .add(StorageUtil::kFileName, DataManager::GetGameData())
        .add(TimeManger::kFileName, ti)
        .commit();
    // The lambda keeps its own copy, since the parameter is gone when the chest closes.
    if (openTaskLayer) gift->setCallBack([openTaskLayer] { openTaskLayer(); });
    return true;
}
