// The main-scene tutorial's feature steps: the buttons hidden until their
// level, the star chest, the golden garden, the full chest, and level 13's
// album and missions.
#include "engine/Clock.h"
#include "engine/Node.h"
#include "features/TaskPage.h"
#include "game/GameGrade.h"
#include "game/GradeCtrl.h"
#include "main/MainGrade.h"
#include "main/MainScene.h"
#include "main/StarReward.h"
#include "platform/CloudSdk.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

using engine::Node;
using engine::Vec2;
using engine::Vec3;

namespace {

// The lit window round a feature button (its frame's outer size).
constexpr Vec2 kButtonWindow{289, 298};
// The missions step's arrow from the centre of the day's bar.
constexpr Vec2 kArrowFromBar{-38, -134};

void hide(Node* n, bool hidden) {
    if (n && hidden) n->setActive(false);
}

}  // namespace

void MainGrade::hideLockedButtons() {
    hide(mainScene->starCheckBtn, curLevel < kStarChestFrom);
    hide(mainScene->harvestBtn, curLevel < kGardenFrom);
    hide(mainScene->videoBtn, curLevel < kVideoFrom);
    hide(mainScene->taskBtn, curLevel < kMissionsFrom);
    hide(mainScene->streakBtn, curLevel <= ConstValue::OpenStreakLv);
}

Vec3 MainGrade::onOverlay(Node* n) const {
    GradeCtrl* tip = gradeTip.get();
    if (!n || !tip) return {};
    const Vec2 p =
        tip->node()->worldMatrix().inverse().apply({n->worldPosition().x, n->worldPosition().y});
    return {p.x, p.y, 0};
}

GradeCtrl* MainGrade::buttonStep(Node* button, const std::string& text, Vec2 arrow, int dir) {
    GradeCtrl* tip = creteGrade();
    ++gradeStep;
    if (!tip || !button) return tip;
    const Vec3 at = onOverlay(button);
    tip->setText(text);
    tip->setMaskPosAndRect(at.x, at.y, 0, kButtonWindow.x, kButtonWindow.y);
    tip->fitOpening({button});
    tip->setJiantouPos(at.x + arrow.x, at.y + arrow.y, 0, dir);
    return tip;
}

void MainGrade::raise(Node* button) {
    if (!button) return;
    lowerButton();
    raised_ = button->weak();
    raisedFrom_ = button->parent() ? button->parent()->weak() : engine::Weak<Node>();
    raisedIndex_ = button->siblingIndex();
    button->setParent(mainScene->node(), true);
    button->setAsLastSibling();
}

void MainGrade::lowerButton() {
    Node* button = raised_.get();
    Node* from = raisedFrom_.get();
    raised_ = {};
    raisedFrom_ = {};
    if (!button || !from) return;
    button->setParent(from, true);
    button->setSiblingIndex(raisedIndex_);
}

void MainGrade::endButtonStep() {
    destroyGrade();
    lowerButton();
    blockerHold.release();
}

// ---- level 3: the star chest, shown while the map still moves

void MainGrade::starChestStep() {
    GradeCtrl* tip = buttonStep(mainScene->starCheckBtn, "Collect Stars to unlock your Star Chest!",
                                {-120, -180}, 1);
    CloudSdk::CloudEvent("guide_lv2_chest");
    if (!tip) return;
    tip->setTextPos(0, 80, 0);
    tip->SetCanClick([this] { destroyGrade(); });
}

// ---- level 4: the golden garden, ended by the garden button

void MainGrade::gardenStep() {
    GradeCtrl* tip =
        buttonStep(mainScene->harvestBtn, "Collect gold from your Golden Garden!", {120, -180}, 3);
    CloudSdk::CloudEvent("guide_lv3_harvest");
    if (!tip) return;
    tip->setTextPos(0, 80, 0);
    raise(mainScene->harvestBtn);
}

// ---- level 9: the full star chest, ended by the chest button

bool MainGrade::chestFullStep() {
    // Told only when it is true: a player short of 20 stars would open a
    // chest that says how many are missing.
    if (DataManager::GetGameData().stars < StarReward::kFull) return false;
    GradeCtrl* tip =
        buttonStep(mainScene->starCheckBtn, "Your Star Chest is full!", {-120, -180}, 1);
    CloudSdk::CloudEvent("guide_chest_full");
    if (tip) tip->setTextPos(0, 80, 0);
    raise(mainScene->starCheckBtn);
    return true;
}

// ---- level 13: the free pack, the album, the missions

void MainGrade::stickerStep() {
    GradeCtrl* tip = creteGrade();
    ++gradeStep;
    Node* albumBtn = mainScene->node()->find("bottomBg/normalBtn2");
    if (!blockerHold.held()) blockerHold = mainScene->blocker.hold();
    if (!tip) return;
    const Vec2 text = GameGrade::getActualPoint(0, -200);
    const Vec2 window = GameGrade::getActualPoint(88, -573);
    // The arrow keeps to the bottom edge with the album's button.
    const Vec2 arrow = GameGrade::edgePoint(182, -417);
    tip->setText("You get some pasters!");
    tip->setTextPos(text.x, text.y, 0);
    tip->setMaskPosAndRect(window.x, window.y, 0, 262, 284);
    if (albumBtn) tip->fitOpening({albumBtn});
    tip->setJiantouPos(arrow.x, arrow.y, 0, 0);
    raise(albumBtn);
}

void MainGrade::finishStickerTutorial() {
    gradeStep = 4;
    endButtonStep();
    TimeInfo& ti = TimeManger::GetTimeInfo();
    ti.welcomeDay = engine::Clock::dayOfYear();
    ti.gradePaster = true;
    TimeManger::SetTimeInfo();
    CloudSdk::CloudEvent("guide_lv12_sticker3");
}

void MainGrade::showGrade_13TaskBtn() {
    Node* button = mainScene->taskBtn;
    if (button) button->setActive(true);
    GradeCtrl* tip =
        buttonStep(button, "Complete daily tasks to earn stickers packs", {-145, -130}, 1);
    if (!blockerHold.held()) blockerHold = mainScene->blocker.hold();
    if (tip) tip->setTextPos(0, -10, 0);
    raise(button);
}

void MainGrade::showTaskComplete() {
    GradeCtrl* tip = creteGrade();
    ++gradeStep;
    if (!tip) return;
    tip->setText("Comleted mission give you progress towards the sticker packs.");
    tip->setTextPos(0, -220, 0);
    tip->setMaskPosAndRect(58, 220, 0, 802, 380);
    tip->setJiantouPos(-38, 0, 0, 1);
    if (TaskPage* page = mainScene->taskPage()) {
        Node* bar = page->node()->find("tuizi/dayBar");
        if (bar) tip->fitOpening({bar->find("bg"), bar->find("kabao1"), bar->find("kabao3")});
        // The arrow stands by the bar wherever the bar really is, also while
        // the page pops in: (-38, 0) beside the bar at its place (0, 134).
        if (bar) tip->keepArrowBy(bar->find("bg"), kArrowFromBar);
    }
    tip->SetCanClick([this] { destroyGrade(); });
}
