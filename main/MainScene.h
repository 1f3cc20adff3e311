#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/InputBlocker.h"
#include "features/RewardHud.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
class LevelScroll;
class MainGrade;
class TaskPage;

// The controller of the main scene, on its root: the top bar (coins, name,
// avatar), the start button with its lives or coin cost, the star chest
// counter, the feature buttons, and what opens by itself on entering. The
// main scene is the only place where lives are spent. Reward popups pay into
// it as their RewardHud.
class MainScene : public engine::Behaviour, public RewardHud {
  public:
    MainScene();
    ~MainScene() override;
    COMPONENT_TYPE(MainScene);
    void configure(const nlohmann::json& desc) override;
    void awake() override;
    void start() override;
    void onDestroy() override;

    // ---- scene objects (found by name when the scene is made)
    engine::Node* topBg = nullptr;
    engine::Node* panel = nullptr;  // the input blocker's node: take holds on `blocker`
    engine::InputBlocker blocker;
    engine::Image* loadImage = nullptr;
    engine::Text* lvText = nullptr;
    engine::Text* coinText = nullptr;
    engine::Node* startBtn = nullptr;
    engine::Node* harvestBtn = nullptr;
    engine::Node* videoBtn = nullptr;
    engine::Node* streakBtn = nullptr;
    engine::Node* taskBtn = nullptr;
    engine::Text* nameText = nullptr;
    engine::Image* iconImage = nullptr;
    std::string harvestTemplate = "Prefabs/harvest";
    std::string starRewardTemplate = "Prefabs/starReward";
    int curLevel = 1;
    std::vector<std::string> mainBgSps;
    engine::Image* mainBg = nullptr;
    engine::Text* starTxt = nullptr;
    engine::Image* starBar = nullptr;
    engine::Node* starCheckBtn = nullptr;
    engine::Node* pasterPage = nullptr;
    engine::Node* TeamPage = nullptr;
    std::unique_ptr<MainGrade> mainGrade;
    bool isStarBoxFinish = false;
    LevelScroll* levelScroll = nullptr;

    // Stars already kept in the record (with the win) that are still flying
    // to the chest on screen; the counter shows the record less these.
    int starsOnTheWay = 0;

    // ---- buttons
    void onStartClick();
    void onHarvestClick();
    void onStarRewardClick();
    void TaskBtnClick();
    // The missions screen without the button's sound.
    void ShowTaskGrade();
    void OnMainBtnClick();
    // Level 13's missions step, once the pager rests on the home page.
    void showTaskStepAtHome();
    void OnLifeBtnClick();
    void onVideoClick();
    // The tutorial's free first sticker pack at level 13.
    void showFreePack();

    // ---- redraws
    void RefreshCoin(int coin) override;
    void RefreshLife(int life) override;
    engine::Node* topBar() override { return topBg; }
    void ShowShop() override;
    void RefreshName();
    void RefreshMap();

    // ---- star chest counter
    void initStarChest();
    void addStarChest(int num);
    // One of the win's stars reached the chest.
    void starLanded();
    int shownStars() const;

    // ---- what opens by itself
    void OpenWinStreak();
    bool WelComeBack();
    bool OpenTaskLayer();
    void TaskComplete();
    bool CheckMission();
    void ShowRate();
    // The missions screen while it is open.
    TaskPage* taskPage() const;

    // The popups open over the main scene, by node name.
    std::vector<std::string> openPopups() const;
    // Creates a template under the main scene (popups, screens).
    engine::Node* openUnder(const std::string& path);

  private:
    void findSceneObjects();
    void bindButtons();
    void initUi();

    engine::Weak<TaskPage> taskPage_;
};
