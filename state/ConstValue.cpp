/*
 * Puts the process-wide flags and screen references back to their starting values.
 */
#include "state/ConstValue.h"

void ConstValue::reset() {
    hasInitSdk = false;
    gameControl = nullptr;
    main = nullptr;
    pageView = nullptr;
    playNext = false;
    starNum = 3;
    freePasterWatch = true;
    isChamption = false;
}
