#pragma once

// Registers the behaviours of the start and main scenes.
void registerMainBehaviours();
