#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Input.h"
#include "engine/InputBlocker.h"
#include "game/rules/LevelMapData.h"
#include "game/rules/MapSections.h"

namespace engine {
class Image;
class Node;
class ScrollView;
}  // namespace engine
class MainScene;

// The level map: one section of level buttons on a horizontal strip, the tip
// on the current level, the reward icons of the levels ahead, a glide that
// keeps the current level in view, and after a win the stars' flight to the
// chest, the tip's jump to the next level and that level's reward. Past the
// last section it is champion mode: no buttons, endless random layouts.
// The build and the glide are here; the after-win animation is in
// LevelScrollAfterWin.cpp.
class LevelScroll : public engine::Behaviour, public engine::DragHandler {
  public:
    COMPONENT_TYPE(LevelScroll);
    void configure(const nlohmann::json& desc) override;
    void awake() override;
    void update(float dt) override;
    // Only while it glides: the window rests otherwise.
    bool wantsFrames() const override;

    void onBeginDrag(engine::Vec2 p) override;
    void onEndDrag(engine::Vec2 p) override;

    // ---- the after-win animation
    void playNextLv();
    void playNext();
    bool showWinStreak();
    void unlockNextMap();
    void getReward(int index);
    void moveTip();
    void StartBtnLvAdd();
    void starCheckShake();

    // ---- the build
    void initData();
    void initUi();
    void creatItem(int index);

    // The section shown (-1 in champion mode) and its last level.
    int section() const { return section_; }
    int lastLevel() const { return startLv + levelCount; }
    // Stars of the last win that the animation will fly to the chest.
    int starsToFly() const;
    // Buttons drawn now (the rest lie outside the strip).
    int shownButtons() const;

    engine::ScrollView* scroll = nullptr;
    int startLv = 0;
    int levelCount = 20;
    std::string item = "Prefabs/lvItem";
    std::array<std::string, 6> rewardSps;
    std::array<std::string, 2> itemBgs;
    std::string tipSp;
    std::string hardBtnSp, normalBtnSp, champBtnSp;
    rules::LvDataList dataList;
    engine::Node* lvTip = nullptr;
    std::string boxReward = "Prefabs/boxReward";
    std::array<engine::Node*, 3> stars{};
    int curLevel = 0;
    float tipPosMix = 0, tipPosMax = 0;
    bool stopMove = true;
    float startTime = 0, stopTime = 0;
    float targethorizontal = 0;
    bool isDrag = false, isAudo = false;
    std::array<std::string, rules::MapSections::kCount> lv_name_strs;
    std::vector<engine::Node*> btnLists;
    engine::Node* starBtn = nullptr;
    engine::Node* startNode = nullptr;
    bool isJian = false;

    static constexpr float kStep = 77;     // between two buttons
    static constexpr float kPadding = 40;  // before the first button
    static constexpr float kButtonY = 36;  // the buttons' top above the strip's middle

  private:
    // The strip runs the width of a wider screen: as much again before the
    // first button as it grew on each side, so every button stays where a
    // 9:16 screen shows it and the scroll positions mean the same.
    float padding_ = kPadding;

    MainScene* main() const;
    engine::Node* content() const;
    void enterChampion(int level);
    void placeTipTargets(int index);
    void cull();
    void startButtonFace(const std::string& picture);
    void openSectionChest();

    // Input waits from the build until the after-win animation's end.
    engine::InputBlocker::Hold animationHold_;
    int section_ = -1;
    float culledAt_ = 1e9f;
    std::array<engine::Vec3, 3> starHome_{};
    std::string starBtnPath_, startNodePath_;
    std::array<std::string, 3> starPaths_;
};
