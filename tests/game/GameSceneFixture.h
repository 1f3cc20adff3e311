#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessAudio.h"
#include "features/FeatureBehaviours.h"
#include "features/TaskManager.h"
#include "game/Card.h"
#include "game/GameBehaviours.h"
#include "game/GameControl.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/PlatformBehaviours.h"
#include "platform/Utils.h"
#include "services/EventSink.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"
#include "tests/support/ProcessReset.h"

// Runs the game scene in-process as the app does, on the small layouts of
// tests/fixtures/game (an asset overlay in front of the built assets). Every
// test starts from a fresh process state and a scratch data folder.
class GameSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "game-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        resetProcess();
        engine::DataFolder::set(dir_);
        engine::Resources::setSearchPath(
            {std::string(TRIPEAKS_FIXTURES) + "/game", std::string(TRIPEAKS_ASSET_DIR)});
        engine::Registry::addEngineTypes();
        registerPlatformBehaviours();
        registerFeatureBehaviours();
        registerGameBehaviours();
        engine::Random::seed(7);
        CloudSdk::initCloud();
        engine::Engine::instance().setScreen(720, 1280);
        engine::Engine::instance().setAudio(&audio_);
        // No booster lessons: the tutorial overlays are not part of these tests.
        GameData& gd = DataManager::GetGameData();
        gd.freeUndo = gd.freeAdd5 = gd.freeWild = true;
    }

    void TearDown() override {
        resetProcess();
        engine::DataFolder::reset();
        std::filesystem::remove_all(dir_);
    }

    static void resetProcess() { ProcessReset::throughFeatures(); }

    // Builds the game scene on `level`; its controller starts in the first frame.
    GameControl& open(int level) {
        DataManager::GetGameData().curlevel = level;
        EXPECT_TRUE(engine::Engine::instance().scenes().activateNow("GameScene"));
        frames(1);
        start_ = now();
        GameControl* gc = ConstValue::gameControl;
        EXPECT_NE(gc, nullptr);
        return *gc;
    }

    // Opens the level and runs its opening until input is free again.
    GameControl& play(int level) {
        GameControl& gc = open(level);
        for (int i = 0; i < 600 && (!gc.levelReady() || gc.panel->activeSelf()); ++i) frames(1);
        EXPECT_FALSE(gc.panel->activeSelf()) << "the opening never ended";
        engine::SoundLog::drain();
        return gc;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::instance().step(engine::Engine::kStep);
    }
    static void advance(double seconds) { engine::Engine::instance().advance(seconds); }
    static double now() { return engine::Engine::instance().time(); }
    // Frames until the game time reaches t (measured from the engine's start).
    static void runTo(double t) {
        while (now() < t - 1e-9) frames(1);
    }
    // Time since the controller started (the first frame of the scene).
    double sinceStart() const { return now() - start_; }
    // Runs until `seconds` after the controller started, as near as frames go.
    void runToSinceStart(double seconds) const { runTo(start_ + seconds); }

    // A real tap at the card's centre, as the player's finger.
    static void tap(Card* c) {
        ASSERT_NE(c, nullptr);
        engine::Driver::tapNode(*c->node());
    }
    static void tapStock(GameControl& gc) {
        ASSERT_FALSE(gc.drawCards.empty());
        tap(gc.drawCards.back());
    }

    static std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (auto& s : engine::SoundLog::drain()) out.push_back(s.substr(s.rfind('/') + 1));
        return out;
    }
    static bool contains(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    static int count(const std::vector<std::string>& v, const std::string& s) {
        return static_cast<int>(std::count(v.begin(), v.end(), s));
    }

    std::string dir_;
    double start_ = 0;
    engine::HeadlessAudio audio_;
};
