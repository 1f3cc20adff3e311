#pragma once
#include <string>

#include "GameSceneFixture.h"
#include "engine/Button.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "game/ResultLayer.h"
#include "platform/AdsSDK.h"
#include "platform/SDKApiToolClass.h"
#include "platform/Utils.h"
#include "services/VideoNetwork.h"
#include "state/StorageUtil.h"

class LoseLayer;
class WinLayer;

// The game scene with the video network started and a video ready, for the
// end-of-level screens, the give-up prompts and the settings panel.
class EndScreenTest : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        SDKApiToolClass::getInstance()->initAdSDK();
        advance(1.0);
        ASSERT_TRUE(SDKApiToolClass::getInstance()->isRewardedAds());
        EventSink::reset();
        mainLoads_ = 0;
        engine::Engine::instance().scenes().onSceneLoaded = [](const std::string& name) {
            mainLoads_ += name == "MainScene";
        };
    }

    // A screen made from its template under the level controller, as the
    // controller and the prompts make them.
    template <class T>
    static T* screen(GameControl& gc, const std::string& path) {
        engine::Node* n = engine::Templates::instantiate(path, gc.node());
        EXPECT_NE(n, nullptr) << path;
        T* s = n ? n->get<T>() : nullptr;
        EXPECT_NE(s, nullptr) << path;
        return s;
    }

    static engine::Node* at(GameControl& gc, const std::string& path) {
        return gc.node()->find(path);
    }
    static void tapAt(GameControl& gc, const std::string& path) {
        engine::Node* n = at(gc, path);
        ASSERT_NE(n, nullptr) << path;
        engine::Driver::tapNode(*n);
    }
    static std::string text(const engine::Text* t) { return t ? t->text : "<none>"; }

    // An amount as shown ("1,930", "+300"), read back as a number.
    static int amountOf(const engine::Text* t) {
        std::string digits;
        for (char ch : t->text)
            if (ch != ',') digits += ch;
        return std::stoi(digits);
    }
    // The rows on screen add up to the total shown.
    static void expectRowsAddUp(const ResultLayer& r) {
        int sum = 0;
        for (const engine::Text* t : {r.TextMatch, r.TextStar, r.TextClear, r.TextVideo}) {
            ASSERT_NE(t, nullptr);
            if (t->node()->activeInHierarchy()) sum += amountOf(t);
        }
        ASSERT_NE(r.TextTotal, nullptr);
        EXPECT_EQ(Utils::FormatMoney(sum), text(r.TextTotal)) << "the rows and the total disagree";
    }

    // The total's band lies on the panel's paper, inside its frame.
    static void expectTotalInsideTheFrame(const ResultLayer& r) {
        const engine::Node* panel = r.node()->find("bg/panel");
        const engine::Node* band = r.node()->find("bg/totalBg");
        ASSERT_TRUE(panel && band);
        // The panel picture's paper starts 24 in from its sides and top, 28 from its foot.
        const float left = panel->position.x - panel->size.x / 2 + 24;
        const float right = panel->position.x + panel->size.x / 2 - 24;
        const float bottom = panel->position.y - panel->size.y / 2 + 28;
        EXPECT_GE(band->position.x - band->size.x / 2, left);
        EXPECT_LE(band->position.x + band->size.x / 2, right);
        EXPECT_GE(band->position.y - band->size.y / 2, bottom);
        for (const char* row : {"bg/rowTotal/coin", "bg/rowVideo/coin", "bg/rowMatch/coin"}) {
            const engine::Node* coin = r.node()->find(row);
            ASSERT_NE(coin, nullptr) << row;
            EXPECT_LE(coin->position.x + coin->size.x / 2, band->size.x / 2) << row;
        }
    }

    // Events of one name since the last reset, with their "level" parameter.
    static std::vector<int> levelsOf(const std::string& service, const std::string& name) {
        std::vector<int> out;
        for (auto& e : EventSink::all())
            if (e.service == service && e.name == name)
                out.push_back(e.params.is_object() && e.params.contains("level")
                                  ? e.params["level"].get<int>()
                                  : -1);
        return out;
    }
    static int eventCount(const std::string& name) {
        int n = 0;
        for (auto& e : EventSink::all()) n += e.name == name;
        return n;
    }
    static int logCount(const std::string& fragment) {
        int n = 0;
        for (auto& l : engine::Log::all()) n += l.find(fragment) != std::string::npos;
        return n;
    }
    // Scene changes to the main scene since the test began.
    static int mainSceneLoads() { return mainLoads_; }
    static inline int mainLoads_ = 0;

    // What is on disk, as a new process would read it.
    static GameData savedGameData() { return StorageUtil::LoadData(); }
    static TimeInfo savedTimeInfo() { return TimeManger::LoadData(); }
};
