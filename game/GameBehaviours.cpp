#include "game/GameBehaviours.h"

void registerGameBehaviours() {}
