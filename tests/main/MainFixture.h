#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/Clock.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessAudio.h"
#include "main/MainBehaviours.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/PlatformBehaviours.h"
#include "platform/Utils.h"
#include "services/EventSink.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"
#include "state/StorageUtil.h"
#include "state/TimeManger.h"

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
        registerMainBehaviours();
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

    static void resetProcess() {
        AudioManger::reset();
        engine::Engine::reset();
        engine::Log::reset();
        engine::Log::setEcho(false);
        engine::Clock::reset();
        engine::Prefs::reset();
        engine::SoundLog::reset();
        EventSink::reset();
        DataManager::reset();
        TimeManger::reset();
        ConstValue::reset();
        Utils::reset();
        CloudSdk::reset();
    }

    static void setClock(const char* iso) {
        engine::Clock::set(*engine::LocalDateTime::parseIso(iso));
    }
    static int64_t now() { return engine::Clock::timestamp(); }
    static void advance(double seconds) { engine::Engine::instance().advance(seconds); }

    // What is on disk, as a new process would read it.
    static GameData savedGameData() { return StorageUtil::LoadData(); }
    static TimeInfo savedTimeInfo() { return TimeManger::LoadData(); }

    engine::HeadlessAudio audio_;
    std::string dir_;
    engine::Node* root = nullptr;
    engine::Node* canvas = nullptr;
};
