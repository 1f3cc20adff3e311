// The star chest's counter and button on the main page.
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "main/ChestPulse.h"
#include "main/MainScene.h"
#include "platform/Utils.h"
#include "state/DataManager.h"

namespace {
constexpr int kChestStars = 20;
}  // namespace

// The record already holds all the win's stars, so those still in flight are taken off for
// display.
int MainScene::shownStars() const {
    return DataManager::GetGameData().stars - starsOnTheWay;
}

// Only the full state is set here; below 20 the chest keeps the look the scene gave it.
void MainScene::initStarChest() {
    const int stars = shownStars();
    if (starTxt) starTxt->text = Utils::FormatCount(stars, kChestStars);
    if (starBar) starBar->fillAmount = static_cast<float>(stars) / kChestStars;
    if (stars >= kChestStars && starCheckBtn) {
        if (engine::Node* open = starCheckBtn->find("open")) open->setActive(true);
        if (engine::Node* star = starCheckBtn->find("star")) star->setActive(false);
        isStarBoxFinish = true;
        ChestPulse::startOn(starCheckBtn);
    }
}

// Adds to the record, then redraws from the shown count. There is no save here.
void MainScene::addStarChest(int num) {
    DataManager::GetGameData().stars += num;
    const int stars = shownStars();
    if (starTxt) starTxt->text = Utils::FormatCount(stars, kChestStars);
    if (starBar) starBar->fillAmount = static_cast<float>(stars) / kChestStars;
    engine::Node* open = starCheckBtn ? starCheckBtn->find("open") : nullptr;
    engine::Node* star = starCheckBtn ? starCheckBtn->find("star") : nullptr;
    if (stars >= kChestStars) {
        if (open) open->setActive(true);
        if (star) star->setActive(false);
        // Tested before the flag is set, so the pulse starts once on filling up and not again for
        // each further star.
        if (!isStarBoxFinish) ChestPulse::startOn(starCheckBtn);
        isStarBoxFinish = true;
    } else {
        if (open) open->setActive(false);
        if (star) star->setActive(true);
        isStarBoxFinish = false;
        ChestPulse::stopOn(starCheckBtn);
    }
}

void MainScene::starLanded() {
    // The star was kept with the win; only the counter catches up.
    if (starsOnTheWay > 0) --starsOnTheWay;
    // Adding 0 just redraws. With 21 in the record and 2 in flight the counter shows 19; this
    // landing makes it 20 and opens the chest.
    addStarChest(0);
}
