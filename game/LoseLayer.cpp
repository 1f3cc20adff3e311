/*
 * Pays for a lost level and runs the screen's two buttons. setLoseData credits and saves the coins
 * at once, so it must be called once per screen. A watched video comes back through
 * onCompleteCallBack and reaches freeCoin by way of the base class.
 */
#include "game/LoseLayer.h"

#include "features/RewardHud.h"
#include "features/TaskManager.h"
#include "platform/AudioManger.h"
#include "state/Credit.h"
#include "state/DataManager.h"

LoseLayer::LoseLayer() {
    onButton("retry", [this] { retry(); });
    onButton("adsClick", [this] { adsClick(); });
}

void LoseLayer::setLoseData(int star, int matches) {
    // Sets `total`, which the payment below uses: 40 matches and 3 stars give 40 + 3 * 50 = 190.
    showAmounts(matches, star * kStarCoins, 0);
    GameData& gd = DataManager::GetGameData();
    Credit::add(gd.coin, total);
    DataManager::SetGameData();
    // The level's top bar shows the coins the loss has just paid.
    if (RewardHud* hud = RewardHud::level()) hud->RefreshCoin(gd.coin);
    TaskManager::DOTask(MissionKind::LevelCoins, 1, total);
    TaskManager::SaveTaskList();
}

void LoseLayer::retry() {
    if (!tapOnce()) return;
    openChestAndLeave("chest_open");
}

void LoseLayer::adsClick() {
    askVideo("video_lose_click");
}

void LoseLayer::onCompleteCallBack() {
    videoWatched();
}

void LoseLayer::freeCoin() {
    payVideo("video_lose_success", kVideoCoins, kVideoFlights);
}
