// The main scene's side features: the golden garden, the daily missions, the
// free-coins video and the free first sticker pack, with the tutorial steps
// their buttons end.
#include "engine/Node.h"
#include "features/StartPasterPack.h"
#include "features/TaskPage.h"
#include "main/BuyGoods.h"
#include "main/MainGrade.h"
#include "main/MainScene.h"
#include "main/PageView.h"
#include "platform/AudioManger.h"
#include "state/ConstValue.h"

using engine::Node;

void MainScene::onHarvestClick() {
    playButton();
    openUnder(harvestTemplate);
    if (curLevel == 4 && mainGrade) mainGrade->endButtonStep();
}

void MainScene::TaskBtnClick() {
    playButton();
    if (curLevel == 13 && mainGrade && mainGrade->gradeStep == 5) {
        mainGrade->gradeStep = 6;
        mainGrade->endButtonStep();
    }
    ShowTaskGrade();
}

void MainScene::ShowTaskGrade() {
    Node* n = openUnder(TaskPage::kTemplate);
    TaskPage* page = n ? n->get<TaskPage>() : nullptr;
    if (!page) return;
    taskPage_ = page->weakAs<TaskPage>();
    page->setTabHook([this] {
        if (curLevel == 13 && mainGrade && mainGrade->gradeStep == 6) mainGrade->showTaskComplete();
    });
}

TaskPage* MainScene::taskPage() const {
    TaskPage* p = taskPage_.get();
    return p && !p->node()->destroyPending() ? p : nullptr;
}

void MainScene::onVideoClick() {
    // The main page's video button plays the shop's video: one road, one
    // reward popup.
    if (BuyGoods* shop = node()->getInChildren<BuyGoods>())
        shop->videoClick();
    else
        playButton();
}

void MainScene::OnMainBtnClick() {
    if (curLevel == 13 && mainGrade && mainGrade->gradeStep == 4) showTaskStepAtHome();
}

void MainScene::showTaskStepAtHome() {
    // The step lights the button where it rests: while the pager still
    // glides home the button is on its way.
    PageView* pager = ConstValue::pageView;
    if (pager && !pager->settled()) {
        invoke("taskStep", 0.05f, [this] { showTaskStepAtHome(); });
        return;
    }
    // Left the home page (1) meanwhile: the next tap on Home brings it.
    if (pager && pager->shownPage() != 1) return;
    if (curLevel == 13 && mainGrade && mainGrade->gradeStep == 4) mainGrade->showGrade_13TaskBtn();
}

void MainScene::ShowShop() {
    if (ConstValue::pageView) ConstValue::pageView->srollTo(0);
}

void MainScene::showFreePack() {
    AudioManger::getInstance()->PlaySound("showpack", 0);
    openUnder(StartPasterPack::kTemplate);
}
