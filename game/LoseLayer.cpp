#include "game/LoseLayer.h"

#include "features/TaskManager.h"
#include "platform/AudioManger.h"
#include "state/DataManager.h"

void LoseLayer::setLoseData(int star, int matches) {
    showAmounts(matches, star * kStarCoins, 0);
    DataManager::GetGameData().coin += total;
    DataManager::SetGameData();
    TaskManager::DOTask(10, 1, total);
}

void LoseLayer::retry() {
    if (isClick) return;
    isClick = true;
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
