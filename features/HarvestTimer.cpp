/*
 * Keeps the garden badge in step with the clock: a one-second Timer rereads the time left and, at
 * zero, stops itself and hands over to showRipe, which starts the endless pulse. refresh undoes
 * that after a collection and must be called once the new harvestTime is stored, or its first tick
 * finds the garden ripe.
 */
#include "features/HarvestTimer.h"

#include "engine/Image.h"
#include "engine/JsonUtil.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "features/Garden.h"
#include "features/HarvestLayer.h"
#include "state/ConstValue.h"

using engine::Node;

void HarvestTimer::configure(const nlohmann::json& d) {
    tiaoSp1 = engine::jstr(d, "tiaoSp1", tiaoSp1);
    tiaoSp2 = engine::jstr(d, "tiaoSp2", tiaoSp2);
}

void HarvestTimer::awake() {
    harvestTxt = node()->need<engine::Text>("harvestTxt");
    tiaoImage = node()->need<engine::Image>("tiao");
    const int left = Garden::secondsLeft();
    if (left == 0) {
        showRipe();
        return;
    }
    totalTime = left;
    if (Node* spark = node()->find("starlizi")) spark->setActive(false);
    invokeRepeating("Timer", 0, 1, [this] { Timer(); });
}

// The pulse loops without end, so it is killed with the badge instead of being left to scale its
// node.
void HarvestTimer::onDestroy() {
    stopPulse();
}

void HarvestTimer::Timer() {
    // From the clock each second; a clock set back before the collection
    // ripens the garden too.
    totalTime = Garden::secondsLeft();
    if (harvestTxt) harvestTxt->text = HarvestLayer::clockText(totalTime);
    if (totalTime > 0) return;
    cancelInvoke("Timer");
    showRipe();
}

void HarvestTimer::showRipe() {
    if (harvestTxt) harvestTxt->node()->setActive(false);
    if (tiaoImage) tiaoImage->setPicture(tiaoSp2);
    // One pulse at a time; a non-null pulse is also what ripeLook reports.
    if (!pulse) {
        auto seq = engine::tw::sequence(node());
        seq->append(engine::tw::scale(node(), 1.05f, 0.6f))
            .append(engine::tw::scale(node(), 1.f, 0.6f));
        seq->setLoops(-1);
        pulse = seq;
    }
    if (Node* spark = node()->find("starlizi")) spark->setActive(true);
}

void HarvestTimer::stopPulse() {
    if (pulse) pulse->kill();
    pulse = nullptr;
}

void HarvestTimer::refresh() {
    if (harvestTxt) harvestTxt->node()->setActive(true);
    if (tiaoImage) tiaoImage->setPicture(tiaoSp1);
    totalTime = ConstValue::HARVEST_TIME;
    cancelInvoke("Timer");
    invokeRepeating("Timer", 0, 1, [this] { Timer(); });
    stopPulse();
    // A pulse killed halfway leaves the badge at some scale between 1 and 1.05.
    node()->scale = {1, 1, 1};
    if (Node* spark = node()->find("starlizi")) spark->setActive(false);
}
