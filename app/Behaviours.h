#pragma once

// Registers every behaviour that scenes and templates name.
void registerBehaviours();
