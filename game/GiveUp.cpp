#include "game/GiveUp.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Templates.h"
#include "features/TaskManager.h"
#include "game/GameControl.h"
#include "game/LoseLayer.h"
#include "platform/CloudSdk.h"
#include "platform/StatsSdk.h"
#include "platform/Utils.h"
#include "state/ConstValue.h"

void GiveUp::leaveLevel(const std::string& loseTemplate) {
    GameControl* gc = ConstValue::gameControl;
    if (!gc) {
        engine::Log::write("give up: no level is being played");
        return;
    }
    // What the level advanced (boosters, suits) is kept even with no lose screen.
    TaskManager::SaveTaskList();
    if (gc->totalMatchNum == 0) {
        Utils::jumpOutScene(gc->loadImage, "MainScene");
        return;
    }
    CloudSdk::CloudEvent("level_lose", "level", gc->curLevel);
    StatsSdk::FailLevel(gc->curLevel);
    engine::Node* n = engine::Templates::instantiate(loseTemplate, gc->node());
    LoseLayer* lose = n ? n->get<LoseLayer>() : nullptr;
    if (!lose) {
        // A build without the screen: do not leave the player stuck on the prompt.
        engine::Log::write("lose screen missing: " + loseTemplate);
        if (n) n->destroy();
        Utils::jumpOutScene(gc->loadImage, "MainScene");
        return;
    }
    lose->setLoseData(gc->starNum, gc->totalMatchNum);
}
