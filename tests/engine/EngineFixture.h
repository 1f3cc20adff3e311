#pragma once
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/TweenManager.h"
#include "tests/support/ProcessReset.h"

// Every engine test starts from a clean process state with one empty scene
// root to hang nodes on.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ProcessReset::throughEngine();
        engine::Registry::addEngineTypes();
        auto r = std::make_unique<engine::Node>("root");
        r->size = {720, 1280};
        root = engine::Engine::instance().scenes().adopt(std::move(r), "TestScene");
    }
    void TearDown() override { ProcessReset::throughEngine(); }
    // n fixed frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::instance().step(engine::Engine::kStep);
    }
    engine::Node* root = nullptr;  // the current scene's root
};
