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
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Templates.h"
#include "engine/UrlOpener.h"
#include "engine/headless/HeadlessAudio.h"
#include "features/FeatureBehaviours.h"
#include "features/RewardHud.h"
#include "main/MainBehaviours.h"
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
#include "state/GameConfig.h"
#include "state/StorageUtil.h"
#include "state/TimeManger.h"
#include "tests/support/ProcessReset.h"

// A bare scene "TestScene" with a "Canvas", a scratch data folder, the built
// assets and a fixed clock: the main scene's pieces made on their own.
class MainPiecesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "main-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        resetProcess();
        engine::DataFolder::set(dir_);
        engine::Resources::setSearchPath(
            {std::string(TRIPEAKS_ASSET_DIR), std::string(TRIPEAKS_FIXTURES) + "/../../assets"});
        engine::Resources::reset();
        engine::Registry::addEngineTypes();
        registerPlatformBehaviours();
        registerFeatureBehaviours();
        registerMainBehaviours();
        CloudSdk::initCloud();
        engine::Engine::instance().setScreen(720, 1280);
        engine::Engine::instance().setAudio(&audio_);
        setClock("2026-12-23T10:00:00");
        auto r = std::make_unique<engine::Node>("TestScene");
        r->size = {720, 1280};
        root = engine::Engine::instance().scenes().adopt(std::move(r), "TestScene");
        canvas = root->createChild("Canvas");
    }

    void TearDown() override {
        resetProcess();
        engine::Engine::instance().setAudio(nullptr);
        engine::DataFolder::reset();
        engine::Resources::setSearchPath({});
        std::filesystem::remove_all(dir_);
    }

    static void resetProcess() { ProcessReset::throughFeatures(); }

    // The video network started, a video ready (1 s load) and nothing heard yet.
    static void startVideo() {
        SDKApiToolClass::getInstance()->initAdSDK();
        advance(1.0);
        ASSERT_TRUE(SDKApiToolClass::getInstance()->isRewardedAds());
        EventSink::reset();
    }

    // A popup made from its template under `parent` (the canvas by default).
    template <class T>
    T* open(const std::string& path, engine::Node* parent = nullptr) {
        engine::Node* n = engine::Templates::instantiate(path, parent ? parent : canvas);
        EXPECT_NE(n, nullptr) << path;
        T* p = n ? n->get<T>() : nullptr;
        EXPECT_NE(p, nullptr) << path;
        return p;
    }
    // A real tap at the centre of the node at `path` below `from`.
    static void tap(engine::Node* from, const std::string& path) {
        engine::Node* n = from ? from->find(path) : nullptr;
        ASSERT_NE(n, nullptr) << path;
        engine::Driver::tapNode(*n);
    }
    // A second tap as a player would try it: nothing happens when the node is
    // gone, hidden, squashed or covered. True when it got the tap.
    bool tapAgain(const std::string& pathFromCanvas) {
        engine::Node* n = canvas->find(pathFromCanvas);
        if (!n) return false;
        try {
            engine::Driver::tapNode(*n);
        } catch (const engine::DriverError&) {
            return false;
        }
        return true;
    }
    // Whether a popup (a node of that name) is still under the canvas.
    bool isOpen(const std::string& name) const {
        engine::Node* n = canvas->find(name);
        return n && !n->destroyPending();
    }
    static int count(const std::vector<std::string>& v, const std::string& x) {
        return static_cast<int>(std::count(v.begin(), v.end(), x));
    }
    // Sounds played since the last call.
    static std::vector<std::string> sounds() { return engine::SoundLog::drain(); }
    // Analytics events of that name sent through the cloud log.
    static int eventCount(const std::string& name) {
        int n = 0;
        for (auto& e : EventSink::all()) n += e.service == "cloud" && e.name == name;
        return n;
    }

    static void setClock(const char* iso) {
        engine::Clock::set(*engine::LocalDateTime::parseIso(iso));
    }
    static int64_t now() { return engine::Clock::timestamp(); }
    static void advance(double seconds) { engine::Engine::instance().advance(seconds); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::instance().step(engine::Engine::kStep);
    }

    // What is on disk, as a new process would read it.
    static GameData savedGameData() { return StorageUtil::LoadData(); }
    static TimeInfo savedTimeInfo() { return TimeManger::LoadData(); }

    engine::HeadlessAudio audio_;
    std::string dir_;
    engine::Node* root = nullptr;
    engine::Node* canvas = nullptr;
};
