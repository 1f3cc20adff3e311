#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/Popup.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The daily missions screen ("Prefabs/page4"), opened over the main scene
// from level 13 on: it starts the mission day, claims every mission that is
// ready one by one (the third slot's with a life), earns the day's three
// sticker packs at the 4th, 10th and 15th claim, draws a new set once all
// three are claimed and exchanges a mission for coins.
class TaskPage : public Popup {
  public:
    COMPONENT_TYPE(TaskPage);
    static constexpr const char* kTemplate = "Prefabs/page4";
    static constexpr int kOpenLevel = 13;

    TaskPage();
    void configure(const nlohmann::json& desc) override;
    void awake() override;
    void start() override;

    engine::Image* totalBar = nullptr;
    std::array<engine::Image*, 3> taskBars{};  // taskBar1..3
    engine::Node* closeBtn = nullptr;
    std::array<engine::Node*, 3> missBgs{};
    std::array<engine::Node*, 3> completeBgs{};
    std::vector<std::string> iconSps;  // by kind - 1
    engine::Text* restTest = nullptr;
    int ticks = 0;
    int missionIndex = 0;
    std::string pasterReward = "Prefabs/pasterReward";
    int changeCount = 0;
    int lastDay = 0;

    // Runs when the screen's claim check starts (the main scene's tutorial
    // shows its mission hint then).
    void setTabHook(std::function<void()> hook) { tabHook_ = std::move(hook); }
    // The close callback.
    void setCallback(std::function<void()> cb) { setCallBack(std::move(cb)); }

    void changeMiss(int slot);
    void OnClose();
    // At level 13 and above: claims what is ready; "clear" once the day's
    // three packs are earned.
    void Refresh();

    // The rest of the day as the screen shows it: "05h 07m", under an hour
    // "59m 59s".
    static std::string restText(int secondsLeft);
    static int secondsLeftToday();
    // Where the progress glow stands after n claims.
    static float glowX(int claims);

    // A claim or a change is being shown (taps on the change buttons wait).
    bool busy() const { return claiming_ || changing_; }

  private:
    void initRest();
    void initData();
    void taskBtnClick();
    void checkMission();
    void claimSlot(int i);
    bool showPasterPack();
    void ProgressGuang();
    void add1Life();
    void completeMission();
    void RefreasMission();
    void Timer();
    void showRest();
    void showClear();
    void popSlot(int i, float delay);
    engine::Node* shownPanel(int i) const;

    std::function<void()> tabHook_;
    bool claiming_ = false;
    bool changing_ = false;
    // The third slot's life icon, hidden while its copy flies.
    engine::Node* lifeIcon_ = nullptr;
};
