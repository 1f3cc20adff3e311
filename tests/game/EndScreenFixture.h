#pragma once
#include <string>

#include "GameSceneFixture.h"
#include "engine/Button.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "platform/AdsSDK.h"
#include "platform/SDKApiToolClass.h"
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
    // The scene change to the main scene was asked for (the scene does not exist yet).
    static int mainSceneLoads() { return logCount("scene not found: MainScene"); }

    // What is on disk, as a new process would read it.
    static GameData savedGameData() { return StorageUtil::LoadData(); }
    static TimeInfo savedTimeInfo() { return TimeManger::LoadData(); }
};
