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
#include "features/PasterManager.h"
#include "features/PasterPage.h"
#include "platform/CloudSdk.h"
#include "platform/PlatformBehaviours.h"
#include "services/EventSink.h"
#include "state/DataManager.h"
#include "state/StorageUtil.h"
#include "state/TimeManger.h"
#include "tests/support/ProcessReset.h"

// A bare scene with the main scene's bottom bar (the album's navigation
// buttons and its new-sticker badge), a scratch data folder, the built assets
// and a fixed clock: the album's screens on their own.
class AlbumTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "album-test-XXXXXX").string();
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
        auto r = std::make_unique<engine::Node>("TestScene");
        r->size = {720, 1280};
        root = engine::Engine::instance().scenes().adopt(std::move(r), "TestScene");
        engine::Templates::instantiate(nlohmann::json::parse(R"({"name": "bottomBg",
            "pos": [0, -570], "size": [720, 140], "children": [
              {"name": "normalBtn2", "pos": [90, 0], "size": [130, 110],
               "components": [{"type": "Button"}]},
              {"name": "selectBtn2", "active": false, "pos": [90, 0], "size": [130, 110],
               "components": [{"type": "Button"}]},
              {"name": "dotBg", "pos": [140, 40], "size": [44, 44], "children": [
                {"name": "Text", "components": [{"type": "Text"}]}]}]})"),
                                       root);
    }

    void TearDown() override {
        ProcessReset::throughFeatures();
        engine::Engine::instance().setAudio(nullptr);
        engine::DataFolder::reset();
        engine::Resources::setSearchPath({});
        std::filesystem::remove_all(dir_);
    }

    // The player at `level` with the sticker tutorial done (the album open)
    // and, from level 13 on, in a season that started today.
    static void atLevel(int level, bool tutorialDone = true) {
        DataManager::GetGameData().curlevel = level;
        DataManager::SetGameData();
        TimeInfo& ti = TimeManger::GetTimeInfo();
        ti.gradePaster = tutorialDone;
        if (level >= 13) {
            ti.pasterStartDate = engine::Clock::now();
            ti.pasterStartDate.hour = ti.pasterStartDate.minute = ti.pasterStartDate.second = 0;
        }
        TimeManger::SetTimeInfo();
    }

    // The album overview, made as the main scene makes it (in front of the
    // bottom bar's place in the tree does not matter for these tests).
    PasterPage* openPage() {
        engine::Node* n =
            engine::Templates::instantiate(std::string("Prefabs/pasterPage"), root, 0);
        EXPECT_NE(n, nullptr);
        auto* page = n ? n->get<PasterPage>() : nullptr;
        EXPECT_NE(page, nullptr);
        return page;
    }

    template <class T>
    T* open(const std::string& path) {
        engine::Node* n = engine::Templates::instantiate(path, root);
        EXPECT_NE(n, nullptr) << path;
        T* p = n ? n->get<T>() : nullptr;
        EXPECT_NE(p, nullptr) << path;
        return p;
    }

    // Gives the held album these copies and saves it (a collection made
    // elsewhere, in earlier sessions).
    static void own(int kind, int id, int copies) {
        PasterManager::album().at(kind, id).num = copies;
        PasterManager::SavePasterList();
    }
    static void ownPage(int kind, int copies = 1) {
        for (int id = 0; id < 12; ++id) PasterManager::album().at(kind, id).num = copies;
        PasterManager::SavePasterList();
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
        auto* b = n->get<engine::Button>();
        ASSERT_TRUE(b && b->interactable) << path;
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
    static bool interactable(engine::Node* n) {
        auto* b = n ? n->get<engine::Button>() : nullptr;
        return b && b->interactable;
    }
    static int eventCount(const std::string& name) {
        int n = 0;
        for (auto& e : EventSink::all()) n += e.service == "cloud" && e.name == name;
        return n;
    }
    static void setClock(const char* iso) {
        engine::Clock::set(*engine::LocalDateTime::parseIso(iso));
    }
    static void advance(double seconds) { engine::Engine::instance().advance(seconds); }

    // What is on disk, as a new process would read it.
    static GameData savedGameData() { return StorageUtil::LoadData(); }
    static TimeInfo savedTimeInfo() { return TimeManger::LoadData(); }
    static PasterGrid savedAlbum() {
        auto g = StorageUtil::Load<PasterGrid>(PasterManager::kFileName);
        EXPECT_TRUE(g.has_value());
        return g ? *g : PasterGrid{};
    }

    engine::HeadlessAudio audio_;
    std::string dir_;
    engine::Node* root = nullptr;
};
