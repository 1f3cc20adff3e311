/*
 * Pulses the button's node and picks its picture. awake compares the saved adsDay with today's day
 * of the year and publishes the result in the shared flag ConstValue::freePasterWatch. update then
 * polls that flag and changes to the plain picture once it reads false.
 */
#include "platform/AdBtnCtrl.h"

#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/JsonUtil.h"
#include "engine/Node.h"
#include "engine/Tweens.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

void AdBtnCtrl::configure(const nlohmann::json& d) {
    adSp2 = engine::jstr(d, "adSp2", adSp2);
    isDong = engine::jbool(d, "isDong", isDong);
}

void AdBtnCtrl::awake() {
    if (isDong) {
        engine::Node* n = node();
        // One cycle takes 1.4 s: 0.2 s of rest, 0.6 s up to 105 % and 0.6 s back.
        auto seq = engine::tw::sequence(n);
        seq->appendInterval(0.2f)
            .append(engine::tw::scale(n, {1.05f, 1.05f, 1}, 0.6f))
            .append(engine::tw::scale(n, {1, 1, 1}, 0.6f));
        seq->setLoops(-1);
    }
    if (TimeManger::GetTimeInfo().adsDay != engine::Clock::dayOfYear()) {
        isChange = true;
        ConstValue::freePasterWatch = true;
    } else {
        ConstValue::freePasterWatch = false;
    }
    // At level 13 with the flag set, the node keeps its picture and isChange stays true for
    // update; at level 12 showPlain runs and clears isChange.
    if (DataManager::GetGameData().curlevel > 12 && ConstValue::freePasterWatch) return;
    showPlain();
}

void AdBtnCtrl::update(float) {
    if (isChange && !ConstValue::freePasterWatch) showPlain();
}

void AdBtnCtrl::showPlain() {
    if (auto* img = node()->get<engine::Image>()) img->setPicture(adSp2);
    isChange = false;
}
