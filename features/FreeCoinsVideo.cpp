/*
 * Turns a watched video into a coin popup and, when packToday allows, queues a sticker pack behind
 * it. videoSuccess pays first, then puts the pack level in rewardPool. The popup's receive
 * callback later runs OnReceive, which takes one level, marks the day and opens the pack with
 * itself as the next callback, until the pool is empty.
 */
#include "features/FreeCoinsVideo.h"

#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/Templates.h"
#include "features/MyReward.h"
#include "features/PasterReward.h"
#include "platform/CloudSdk.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

namespace {

void videoEvent(const char* name) {
    CloudSdk::CloudEvent(name, "level", DataManager::GetGameData().curlevel);
}

}  // namespace

bool FreeCoinsVideo::packToday() {
    // The day's pack is given once, whatever created the flag.
    return DataManager::GetGameData().curlevel >= kPackFromLevel && ConstValue::freePasterWatch &&
           TimeManger::GetTimeInfo().adsDay != engine::Clock::dayOfYear();
}

MyReward* FreeCoinsVideo::videoSuccess(engine::Node* parent) {
    engine::Node* n = engine::Templates::instantiate(std::string(MyReward::kTemplate), parent);
    auto* popup = n ? n->get<MyReward>() : nullptr;
    // Without a MyReward there is nothing to pay through: the node is removed and neither coins
    // nor pack are given.
    if (!popup) {
        if (n) n->destroy();
        return nullptr;
    }
    popup->SetReward({{RewardKind::Coin, kCoins}});
    if (packToday()) {
        auto pool = rewardPool;
        auto where = parent ? parent->weak() : engine::Weak<engine::Node>();
        popup->SetReceive([where, pool] { OnReceive(where, pool); });
        pool->push_back(kPackLevel);
        ConstValue::freePasterWatch = false;
        // The day is marked when its pack is opened (OnReceive): until then
        // a game closed over the coins keeps the pack for the next video.
        videoEvent("video_coin_card_success");
    }
    videoEvent("video_free_coin_success");
    return popup;
}

// Ends quietly when the parent is gone or the pool is empty. Both are checked before pop_front, so
// a level whose parent is gone stays queued.
void FreeCoinsVideo::OnReceive(engine::Weak<engine::Node> parent,
                               std::shared_ptr<std::deque<int>> pool) {
    engine::Node* at = parent.get();
    if (!at || !pool || pool->empty()) return;
    const int level = pool->front();
    pool->pop_front();
    TimeInfo& ti = TimeManger::GetTimeInfo();
    ti.adsDay = engine::Clock::dayOfYear();
    TimeManger::SetTimeInfo();
    PasterReward::open(at, level, [parent, pool] { OnReceive(parent, pool); });
}
