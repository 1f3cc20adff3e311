#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "club/ClubManager.h"
#include "club/DatebaseMgr.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/headless/HeadlessAudio.h"
#include "features/FeatureBehaviours.h"
#include "features/TaskManager.h"
#include "game/GameBehaviours.h"
#include "main/LevelScroll.h"
#include "main/MainBehaviours.h"
#include "main/MainDriver.h"
#include "main/MainScene.h"
#include "main/PageView.h"
#include "platform/AdsSDK.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/PlatformBehaviours.h"
#include "platform/SDKApiToolClass.h"
#include "platform/Utils.h"
#include "services/EventSink.h"
#include "services/VideoNetwork.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"
#include "state/StorageUtil.h"
#include "state/TimeManger.h"
#include "tests/support/ProcessReset.h"

// Runs the main scene in-process as the app does, with tests/fixtures/main in
// front of the built assets (small level-map files for the map's cases).
// Every test starts from a fresh process state and a scratch data folder.
class MainSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "main-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        resetProcess();
        engine::DataFolder::set(dir_);
        useAssets({std::string(TRIPEAKS_FIXTURES) + "/main", std::string(TRIPEAKS_ASSET_DIR)});
        engine::Registry::addEngineTypes();
        registerPlatformBehaviours();
        registerFeatureBehaviours();
        registerGameBehaviours();
        registerMainBehaviours();
        engine::Random::seed(7);
        CloudSdk::initCloud();
        engine::Engine::instance().setScreen(720, 1280);
        engine::Engine::instance().setAudio(&audio_);
    }

    void TearDown() override {
        resetProcess();
        engine::Engine::instance().setAudio(nullptr);
        engine::DataFolder::reset();
        std::filesystem::remove_all(dir_);
    }

    static void useAssets(std::vector<std::string> dirs) {
        engine::Resources::reset();
        engine::Resources::setSearchPath(std::move(dirs));
    }

    static void resetProcess() {
        ProcessReset::throughFeatures();
        ClubManager::reset();
        DatebaseMgr::reset();
    }

    // The records as a test sets them before the scene is entered.
    static GameData& data() { return DataManager::GetGameData(); }
    static TimeInfo& timers() { return TimeManger::GetTimeInfo(); }
    // What is on disk, as a new process would read it.
    static GameData savedGameData() { return StorageUtil::LoadData(); }
    static TimeInfo savedTimeInfo() { return TimeManger::LoadData(); }

    // Enters the main scene (returning from a won level with `won` stars when
    // set) and runs its first frame, where the scene starts.
    MainScene& enter(int wonStars = -1) {
        if (wonStars >= 0) {
            ConstValue::playNext = true;
            ConstValue::starNum = wonStars;
        }
        EXPECT_TRUE(engine::Engine::instance().scenes().activateNow("MainScene"));
        entered_ = now();
        frames(1);
        MainScene* m = ConstValue::main;
        EXPECT_NE(m, nullptr);
        return *m;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::instance().step(engine::Engine::kStep);
    }
    static void advance(double seconds) { engine::Engine::instance().advance(seconds); }
    static double now() { return engine::Engine::instance().time(); }
    // Runs frames until `seconds` after the scene was entered.
    void runToSinceEntry(double seconds) const {
        while (now() < entered_ + seconds - 1e-9) frames(1);
    }

    static engine::Node* at(const std::string& path) { return engine::Driver::nodeAt(path); }
    // A real tap at the node's centre; fails the test when it cannot be tapped.
    static void tap(const std::string& path) {
        engine::Node* n = at(path);
        ASSERT_NE(n, nullptr) << path;
        engine::Driver::tapNode(*n);
    }
    static nlohmann::json state() { return MainDriver::mainState(*ConstValue::main); }
    static std::string sceneName() { return engine::Engine::instance().scenes().currentName(); }

    static std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (auto& s : engine::SoundLog::drain()) out.push_back(s.substr(s.rfind('/') + 1));
        return out;
    }
    static int count(const std::vector<std::string>& v, const std::string& s) {
        return static_cast<int>(std::count(v.begin(), v.end(), s));
    }
    static bool logged(const std::string& fragment) { return engine::Log::contains(fragment); }

    static constexpr const char* kMainUi = "PageView/content/mainPage/mainUi";
    static std::string ui(const std::string& rest) { return std::string(kMainUi) + "/" + rest; }

    std::string dir_;
    double entered_ = 0;
    engine::HeadlessAudio audio_;
};
