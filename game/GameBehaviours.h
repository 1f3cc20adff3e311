#pragma once

// Registers the behaviours of the game scene and its templates, and the
// driver's level commands.
void registerGameBehaviours();
