#pragma once

// Registers the platform folder's behaviours by name for templates and scenes
// ("AutoDestroy", "Toast", "MonoStub", "CloudSdk").
void registerPlatformBehaviours();
