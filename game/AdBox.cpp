/*
 * Turns a tap on the box into a rewarded video, and a completed video into stock cards. Click
 * passes this object to the SDK as the listener; onCompleteCallBack leads 0.1 s later to
 * SuccessCal, which animates the box, then calls Add3Card and dismisses it.
 */
#include "game/AdBox.h"

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Tweens.h"
#include "game/GameControl.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/GameEffects.h"
#include "platform/SDKApiToolClass.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"

AdBox::AdBox() {
    onButton("Click", [this] { Click(); });
}

void AdBox::onDestroy() {
    // The pointer is cleared only while it names this node, so another box's entry stays.
    if (GameControl* gc = ConstValue::gameControl; gc && gc->adbox == node()) gc->adbox = nullptr;
}

void AdBox::Click() {
    AudioManger::getInstance()->PlaySound("button", 0);
    SDKApiToolClass::getInstance()->showRewardedAds(this);
    CloudSdk::CloudEvent("video_adbox_click", "level", DataManager::GetGameData().curlevel);
}

void AdBox::onCompleteCallBack() {
    invoke("SuccessCal", 0.1f, [this] { SuccessCal(); });
}

void AdBox::onCloseCallBack() {
    // Closed before its end: no cards, and the box stays to be tapped again.
}

void AdBox::SuccessCal() {
    CloudSdk::CloudEvent("video_adbox_success", "level", DataManager::GetGameData().curlevel);
    engine::Node* box = node();
    // Keeps a further tap from asking for another video during the one-second animation.
    if (auto* b = box->get<engine::Button>()) b->interactable = false;
    GameControl* gc = ConstValue::gameControl;
    auto hold = gc ? gc->blocker.hold() : engine::InputBlocker::Hold();
    auto seq = engine::tw::sequence(box);
    seq->append(engine::tw::localJump(box, {0, 0, 0}, 250, 1, 0.5f))
        .join(engine::tw::scale(box, 1.5f, 0.5f))
        .appendInterval(0.5f)
        .onComplete([this, hold] {
            // Looked up again, as the control may have gone while the animation ran.
            if (GameControl* g = ConstValue::gameControl) {
                GameEffects::place("Particals/starLizi", g->node(), {0, 0, 0}, 1.f);
                g->alreadyShowAd = 2;
                g->Add3Card();  // holds the input on its own until its cards land
            }
            // Released after Add3Card has taken its own hold, so input is not freed between the
            // two.
            hold.release();
            dismiss();
        });
}
