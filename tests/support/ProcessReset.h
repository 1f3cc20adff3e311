#pragma once
// Every test starts from a clean process: what the process keeps between
// tests (singletons, statics, caches, the engine's scene and clock) goes back
// to a fresh start. A fixture calls the reset of the highest layer its test
// program links, in SetUp before its own set-up and in TearDown. Each layer
// that adds process-wide state adds its reset here. The data folder and the
// asset search path are each fixture's own choice and stay as they are, so a
// test can also call a reset to stand for a new process on the same folder.
//
// The scene goes first, while the services its destroy hooks may use are
// still there; then each layer's statics, top down. The driver keeps its
// commands: they would hold the old instance's this, and registering them
// again replaces them by name.
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Files.h"  // SaveFiles
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "features/PasterManager.h"
#include "features/RewardHud.h"
#include "features/TaskManager.h"
#include "platform/AdsSDK.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/SDKApiToolClass.h"
#include "platform/Utils.h"
#include "services/EventSink.h"
#include "services/VideoNetwork.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

namespace ProcessReset {
namespace layer {

inline void engineStatics() {
    engine::Log::reset();
    engine::Log::setEcho(false);
    engine::Clock::reset();
    engine::Random::reset();
    engine::Prefs::reset();
    engine::Resources::reset();
    engine::SoundLog::reset();
    engine::SaveFiles::setStepHook(nullptr);
    engine::SaveFiles::reset();  // the journal is looked at again, as at a start
    engine::Engine::instance().setScreen(720, 1280);
    engine::Engine::instance().setAudio(nullptr);
}

inline void stateStatics() {
    DataManager::reset();
    TimeManger::reset();
    ConstValue::reset();
}

inline void platformStatics() {
    SDKApiToolClass::reset();
    AdsSDK::reset();
    VideoNetwork::reset();
    EventSink::reset();
    CloudSdk::reset();
    Utils::reset();
    AudioManger::reset();
}

inline void featureStatics() {
    TaskManager::reset();
    PasterManager::reset();
    RewardHud::setMainScene(nullptr);
    RewardHud::setLevel(nullptr);
}

}  // namespace layer

// Each resets its layer and every layer below it.
inline void throughEngine() {
    engine::Engine::reset();
    layer::engineStatics();
}

inline void throughState() {
    engine::Engine::reset();
    layer::stateStatics();
    layer::engineStatics();
}

// services/ and platform/ too.
inline void throughPlatform() {
    engine::Engine::reset();
    layer::platformStatics();
    layer::stateStatics();
    layer::engineStatics();
}

// Everything the game keeps.
inline void throughFeatures() {
    engine::Engine::reset();
    layer::featureStatics();
    layer::platformStatics();
    layer::stateStatics();
    layer::engineStatics();
}

}  // namespace ProcessReset
