#pragma once

// Registers the behaviours of the reward popups and the side features.
void registerFeatureBehaviours();
