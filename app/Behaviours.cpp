#include "app/Behaviours.h"

#include "main/MainBehaviours.h"

void registerBehaviours() { registerMainBehaviours(); }
