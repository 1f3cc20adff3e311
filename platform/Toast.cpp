/*
 * Lets the next toast show once this one's component is destroyed.
 */
#include "platform/Toast.h"

#include "platform/Utils.h"

void Toast::onDestroy() {
    Utils::isLoadAding = false;
}
