// Every scene and template the game ships loads whole: nothing it names is
// missing (node, picture, sound, template), every component type is known,
// every button the template binds exists and every button has a handler.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Behaviours.h"
#include "club/ClubManager.h"
#include "club/DatebaseMgr.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Templates.h"
#include "engine/headless/HeadlessAudio.h"
#include "state/DataManager.h"
#include "tests/support/ProcessReset.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSourceAssets = fs::path(TRIPEAKS_FIXTURES) / ".." / ".." / "assets";

// "Scenes/GameScene", "Prefabs/card", ...: every JSON file of those folders.
std::vector<std::string> shipped(const char* folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(kSourceAssets / folder))
        if (e.path().extension() == ".json")
            out.push_back(std::string(folder) + "/" + e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool reportsAFault(const std::string& line) {
    for (const char* fault : {"missing ", "unknown component type", "has no handler"})
        if (line.find(fault) != std::string::npos) return true;
    return false;
}

// Buttons whose behaviour is still to come, each with the reason. An entry
// that is bound now must leave the list.
const std::vector<std::string> kAwaitingTheirBehaviour = {};

void unboundButtons(const engine::Node& n, std::vector<std::string>& out) {
    if (const auto* b = n.get<engine::Button>(); b && !b->hasOnClick()) out.push_back(n.fullPath());
    for (const auto& c : n.children()) unboundButtons(*c, out);
}

class ShippedAssetTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "assets-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        ProcessReset::throughFeatures();
        ClubManager::reset();
        DatebaseMgr::reset();
        engine::DataFolder::set(dir_);
        engine::Resources::setSearchPath({TRIPEAKS_ASSET_DIR});
        engine::Engine::instance().setAudio(&audio_);
        engine::Registry::addEngineTypes();
        registerBehaviours();
    }
    void TearDown() override {
        ProcessReset::throughFeatures();
        ClubManager::reset();
        DatebaseMgr::reset();
        engine::DataFolder::reset();
        fs::remove_all(dir_);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::instance().step(engine::Engine::kStep);
    }
    // Loads the scene or template at `path` as the game does and runs a few
    // frames, so that behaviours wake and start.
    static void load(const std::string& path) {
        auto& e = engine::Engine::instance();
        if (path.rfind("Scenes/", 0) == 0) {
            ASSERT_TRUE(e.scenes().activateNow(path.substr(7))) << path;
        } else {
            auto root = std::make_unique<engine::Node>("TestScene");
            root->size = {720, 1280};
            engine::Node* scene = e.scenes().adopt(std::move(root), "TestScene");
            ASSERT_NE(engine::Templates::instantiate(path, scene->createChild("Canvas")), nullptr)
                << path;
        }
        frames(5);
    }

    std::string dir_;
    engine::HeadlessAudio audio_;
};

TEST_P(ShippedAssetTest, LoadsWithNothingMissingAndEveryButtonBound) {
    load(GetParam());  // as a new player, on level 1
    std::vector<std::string> faults;
    for (const auto& line : engine::Log::all())
        if (reportsAFault(line)) faults.push_back(line);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    std::vector<std::string> unbound;
    unboundButtons(*engine::Engine::instance().scene(), unbound);
    for (const auto& awaited : kAwaitingTheirBehaviour)
        if (awaited.rfind(engine::Engine::instance().scene()->name() + "/", 0) == 0) {
            auto it = std::find(unbound.begin(), unbound.end(), awaited);
            EXPECT_NE(it, unbound.end()) << awaited << " has a handler now: take it off the list";
            if (it != unbound.end()) unbound.erase(it);
        }
    EXPECT_TRUE(unbound.empty()) << "buttons with no handler: "
                                 << ::testing::PrintToString(unbound);
}

std::vector<std::string> everyShippedAsset() {
    auto all = shipped("Scenes");
    for (const char* folder : {"Prefabs", "teamPrfab"}) {
        auto more = shipped(folder);
        all.insert(all.end(), more.begin(), more.end());
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedAssetTest, ::testing::ValuesIn(everyShippedAsset()),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

// The registry hands out what it was asked for under each name.
TEST(BehaviourRegistry, EveryNameMakesAComponentOfThatName) {
    ProcessReset::throughFeatures();
    engine::Registry::addEngineTypes();
    registerBehaviours();
    const auto names = engine::Registry::names();
    EXPECT_GT(names.size(), 10u);
    for (const auto& name : names) {
        auto c = engine::Registry::create(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->typeName(), name);
    }
}

// Renaming a node a behaviour relies on, as an --assets copy of a scene
// might, is loud: one line naming what is missing and where.
TEST_F(ShippedAssetTest, ARenamedNodeThatABehaviourNeedsIsLoggedWithItsPath) {
    const std::string overlay = dir_ + "/overlay";
    fs::create_directories(overlay + "/Scenes");
    std::string scene;
    {
        std::ifstream in(kSourceAssets / "Scenes" / "GameScene.json");
        scene.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto at = scene.find("\"wildBtn\"");
    ASSERT_NE(at, std::string::npos);
    scene.replace(at, 9, "\"wildButton\"");
    std::ofstream(overlay + "/Scenes/GameScene.json") << scene;
    engine::Resources::addOverlay(overlay);
    DataManager::GetGameData().curlevel = 20;
    load("Scenes/GameScene");
    EXPECT_EQ(std::count(engine::Log::all().begin(), engine::Log::all().end(),
                         "missing node \"wildBtn\" anywhere below GameScene"),
              1);
}

}  // namespace
