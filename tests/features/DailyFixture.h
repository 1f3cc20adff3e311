#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Templates.h"
#include "engine/headless/HeadlessAudio.h"
#include "features/FeatureBehaviours.h"
#include "features/RewardHud.h"
#include "features/TaskManager.h"
#include "platform/CloudSdk.h"
#include "platform/PlatformBehaviours.h"
#include "platform/SDKApiToolClass.h"
#include "services/EventSink.h"
#include "services/VideoNetwork.h"
#include "state/DataManager.h"
#include "state/StorageUtil.h"
#include "state/TimeManger.h"
#include "tests/support/ProcessReset.h"

// What the features pay into on the main scene: its coin counter (every
// value shown is kept), life display, top bar and shop page.
class FakeMainHud : public RewardHud {
  public:
    explicit FakeMainHud(engine::Node* topBar) : topBar_(topBar) {}
    void RefreshCoin(int coin) override { coins.push_back(coin); }
    void RefreshLife(int life) override { lives.push_back(life); }
    engine::Node* topBar() override { return topBar_; }
    void ShowShop() override { ++shopShown; }

    std::vector<int> coins;
    std::vector<int> lives;
    int shopShown = 0;

  private:
    engine::Node* topBar_;
};

// A bare scene standing for the main scene (a top bar, the hud above), a
// scratch data folder, the built assets and a fixed clock: the garden, the
// missions and the free-coins video on their own.
class DailyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "daily-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        ProcessReset::throughFeatures();
        engine::DataFolder::set(dir_);
        engine::Resources::setSearchPath(
            {std::string(TRIPEAKS_ASSET_DIR), std::string(TRIPEAKS_FIXTURES) + "/../../assets"});
        engine::Resources::reset();
        engine::Registry::addEngineTypes();
        registerPlatformBehaviours();
        registerFeatureBehaviours();
        CloudSdk::initCloud();
        engine::Engine::instance().setAudio(&audio_);
        setClock("2026-12-23T10:00:00");
        makeScene();
    }

    // A fresh scene with its top bar and the hud over it.
    void makeScene() {
        auto r = std::make_unique<engine::Node>("TestScene");
        r->size = {720, 1280};
        root = engine::Engine::instance().scenes().adopt(std::move(r), "TestScene");
        topBar = root->createChild("topBg");
        topBar->position = {0, 575, 0};
        topBar->size = {720, 130};
        hud = std::make_unique<FakeMainHud>(topBar);
        RewardHud::setMainScene(hud.get());
    }

    void TearDown() override {
        ProcessReset::throughFeatures();
        engine::Engine::instance().setAudio(nullptr);
        engine::DataFolder::reset();
        engine::Resources::setSearchPath({});
        std::filesystem::remove_all(dir_);
    }

    // The player's level and coins, saved as an earlier session left them.
    static void player(int level, int coins, int lives = 0) {
        GameData& gd = DataManager::GetGameData();
        gd.curlevel = level;
        gd.coin = coins;
        gd.life = lives;
        DataManager::SetGameData();
    }

    // The video network started, a 1 s video ready and nothing heard yet.
    static void startVideo() {
        SDKApiToolClass::getInstance()->initAdSDK();
        VideoNetwork::setVideoSeconds(1.0);
        advance(1.0);
        ASSERT_TRUE(SDKApiToolClass::getInstance()->isRewardedAds());
        EventSink::reset();
    }

    template <class T>
    T* open(const std::string& path) {
        engine::Node* n = engine::Templates::instantiate(path, root);
        EXPECT_NE(n, nullptr) << path;
        T* p = n ? n->get<T>() : nullptr;
        EXPECT_NE(p, nullptr) << path;
        return p;
    }

    // A real tap at the centre of the node at `path` below the scene.
    void tap(const std::string& path) {
        engine::Node* n = root->find(path);
        ASSERT_NE(n, nullptr) << path;
        engine::Driver::tapNode(*n);
    }
    // Two taps that arrive in the same frame.
    void doubleTap(const std::string& path) {
        engine::Node* n = root->find(path);
        ASSERT_NE(n, nullptr) << path;
        const engine::Vec3 c = n->worldPosition();
        auto& in = engine::Engine::instance().input();
        for (int i = 0; i < 2; ++i) {
            in.pointerDown({c.x, c.y});
            in.pointerUp({c.x, c.y});
        }
        advance(engine::Engine::kStep);
    }
    bool isOpen(const std::string& name) const {
        engine::Node* n = root->find(name);
        return n && !n->destroyPending();
    }
    static bool shown(engine::Node* n) { return n && n->activeInHierarchy(); }
    static bool clickable(engine::Node* n) {
        auto* b = n ? n->get<engine::Button>() : nullptr;
        return shown(n) && b && b->interactable;
    }
    static int eventCount(const std::string& name) {
        int n = 0;
        for (auto& e : EventSink::all()) n += e.service == "cloud" && e.name == name;
        return n;
    }
    static std::vector<std::string> sounds() { return engine::SoundLog::drain(); }
    static void setClock(const char* iso) {
        engine::Clock::set(*engine::LocalDateTime::parseIso(iso));
    }
    static int64_t now() { return engine::Clock::timestamp(); }
    static void advance(double seconds) { engine::Engine::instance().advance(seconds); }

    // What is on disk, as a new process would read it.
    static GameData savedGameData() { return StorageUtil::LoadData(); }
    static TimeInfo savedTimeInfo() { return TimeManger::LoadData(); }
    static std::vector<Task> savedTasks() {
        auto l = TaskManager::LoadData();
        return l ? *l : std::vector<Task>{};
    }

    engine::HeadlessAudio audio_;
    std::string dir_;
    engine::Node* root = nullptr;
    engine::Node* topBar = nullptr;
    std::unique_ptr<FakeMainHud> hud;
};
