/*
 * Registers closeClick in the constructor because Popup::awake binds the buttons; the first tap
 * closes the page without delay.
 */
#include "platform/HowTo.h"

#include "platform/AudioManger.h"

HowTo::HowTo() {
    onButton("closeClick", [this] { closeClick(); });
}

void HowTo::awake() {
    Popup::awake();
    fitNarrowScreen();
    popScale("bg", 0);
}

void HowTo::closeClick() {
    if (!tapOnce()) return;
    AudioManger::getInstance()->PlaySound("button", 0);
    dismiss();
}
