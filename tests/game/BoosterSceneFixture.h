#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "platform/AdsSDK.h"
#include "platform/SDKApiToolClass.h"
#include "services/VideoNetwork.h"
#include "state/StorageUtil.h"

// A board card of a test layout; `coveredBy` lists the keys lying on it
// (key 0 cannot cover: the layout format reads 0 as "none").
struct LayoutCard {
    int point;
    int color;
    int kind;
    float x;
    float y;
    std::vector<int> coveredBy;
};

// The game scene on layouts written by the test itself.
class BoosterSceneTest : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        layouts_ = dir_ + "/layouts";
        std::filesystem::create_directories(layouts_ + "/Maps");
        engine::Resources::addOverlay(layouts_);
    }
    // Started as the start scene does, with a video loaded.
    static void startVideos() {
        SDKApiToolClass::getInstance()->initAdSDK();
        advance(VideoNetwork::kLoadSeconds + 0.1);
        ASSERT_TRUE(SDKApiToolClass::getInstance()->isRewardedAds());
    }

    void layout(int level, int stock, const std::vector<LayoutCard>& cards,
                const std::vector<std::string>& presets = {}) {
        nlohmann::json list = nlohmann::json::array();
        for (size_t k = 0; k < cards.size(); ++k) {
            const LayoutCard& c = cards[k];
            list.push_back({{"key", k},
                            {"point", c.point},
                            {"specialType", c.kind},
                            {"color", c.color},
                            {"rotate", 0},
                            {"position", {{"x", c.x}, {"y", c.y}, {"z", 0}}},
                            {"preCardList", c.coveredBy}});
        }
        nlohmann::json map = {{"level", level},
                              {"drawCardSize", stock},
                              {"drawCardList", presets},
                              {"gameCardList", list}};
        std::ofstream(layouts_ + "/Maps/map" + std::to_string(level) + ".json") << map.dump(1);
    }

    // A 9 under a 5 and a 6, a free 7 and 8; the stock's top card is the 4
    // of clubs, so 5, 6, 7, 8 play in a row and then uncover the 9.
    void peaks(int level, int stock = 8) {
        layout(level, stock,
               {{9, 1, 0, 0, 150, {1, 2}},
                {5, 3, 0, -70, 80, {}},
                {6, 4, 0, 70, 80, {}},
                {7, 1, 0, -250, -150, {}},
                {8, 2, 0, 250, -150, {}}},
               {std::to_string(stock - 1) + "#17"});
    }

    static std::string label(engine::Node* button, const char* path) {
        engine::Node* n = button ? button->find(path) : nullptr;
        auto* t = n ? n->get<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    static bool childShown(engine::Node* button, const char* name) {
        engine::Node* n = button ? button->find(name) : nullptr;
        return n && n->activeSelf();
    }
    static void tapButton(engine::Node* b) {
        ASSERT_NE(b, nullptr);
        engine::Driver::tapNode(*b);
    }
    static bool takesTaps(engine::Node* b) {
        auto* btn = b ? b->get<engine::Button>() : nullptr;
        return b && b->activeInHierarchy() && btn && btn->interactable;
    }
    static int coins() { return DataManager::GetGameData().coin; }
    static GameData saved() { return StorageUtil::LoadData(); }

    static int eventCount(const std::string& name) {
        int n = 0;
        for (auto& e : EventSink::all()) n += e.service == "cloud" && e.name == name;
        return n;
    }
    static int eventLevel(const std::string& name) {
        for (auto& e : EventSink::all())
            if (e.service == "cloud" && e.name == name && e.params.contains("level"))
                return e.params["level"].get<int>();
        return -1;
    }
    // A mission of that kind, to watch what the level counts.
    static void watchMission(int kind) { TaskManager::AddTaskList(kind, false, 0, 100, 0); }
    static int missionCount(int kind) {
        for (auto& t : TaskManager::curTaskLists)
            if (t.id == kind) return t.completeNum;
        return -1;
    }

    std::string layouts_;
};
