// GameControl's hooks for the boosters and the in-level tutorial: the undo
// history and the match arrows are kept here; the boosters' own use, the video
// box and the win-streak tools come with the booster screens.
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Templates.h"
#include "engine/Tweens.h"
#include "game/Card.h"
#include "game/GameControl.h"
#include "game/GameGrade.h"
#include "platform/AudioManger.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

using engine::Node;

// ---- boosters

void GameControl::onWildClick() {
    engine::Log::write("onWildClick (boosters are not in this build)");
}

void GameControl::onAdd5CardClick() {
    engine::Log::write("onAdd5CardClick (boosters are not in this build)");
}

void GameControl::onUndoClick() {
    engine::Log::write("onUndoClick " + std::to_string(undoCards.size()) +
                       " (boosters are not in this build)");
}

void GameControl::showAdBox() {
    // The video box is offered once per level above 10 on the draw that leaves
    // five stock cards; it comes with the booster screens.
}

bool GameControl::BringTools() {
    if (curLevel <= ConstValue::OpenStreakLv || TimeManger::GetTimeInfo().winCount <= 0)
        return false;
    engine::Log::write("BringTools: win-streak tools are not in this build");
    return false;
}

// ---- undo history

void GameControl::addUndoList(Card* card) {
    if (curLevel <= 2 || !card) return;
    undoCards.push_back(card);
    if (undoCards.size() != 2) return;
    AudioManger::getInstance()->PlaySound("show5card", 0);
    // Until the player has had the free undo, the tutorial presents the button.
    if (DataManager::GetGameData().freeUndo) slideUp(undoBtn);
}

void GameControl::clearUndoList() {
    undoCards.clear();
    if (undoBtn) undoBtn->setActive(false);
}

// ---- tutorial

void GameControl::showGrade() {
    gameGrade->showGrade(true);
}

void GameControl::showAdd2CardTip(Card* card) {
    gameGrade->add2CardTip(card->node()->position);
}

void GameControl::addJianTou(float x, float y, float z) {
    if (!actionNode) return;
    Node* arrow = engine::Templates::instantiate(jiantou, actionNode);
    if (!arrow) return;
    arrow->position = {x, y + 130, z};
    arrow->color.a = 0;
    engine::tw::fade(arrow, 1, 0.3f);
    auto loop = engine::tw::sequence(arrow);
    loop->append(engine::tw::localMoveY(arrow, y + 120, 0.6f))
        .append(engine::tw::localMoveY(arrow, y + 130, 0.6f))
        .setLoops(-1);
    jiantouList.push_back(arrow);
    jiantouAnis.push_back(loop);
}

void GameControl::showGreadeTip() {
    int n = 0;
    for (Card* c : gameCards) {
        if (!c || !c->faceUp() || c->m_jumping || !checkPickCard(c)) continue;
        c->node()->setAsLastSibling();
        engine::Vec3 p = c->node()->position;
        addJianTou(p.x, p.y, p.z);
        ++n;
    }
    if (n == 0 || !gamePanel) return;
    gamePanel->setActive(true);
    gamePanel->color = {0, 0, 0, 0.2f};
    gamePanel->setSiblingIndex(static_cast<int>(gameNode->childCount()) - 1 - n);
}

void GameControl::hideGreadeTip() {
    if (gamePanel) gamePanel->color = {0, 0, 0, 0};
    for (auto& a : jiantouAnis) a->kill();
    for (Node* a : jiantouList) a->destroy();
    jiantouAnis.clear();
    jiantouList.clear();
    if (curLevel < 3) return;
    GameData& gd = DataManager::GetGameData();
    if (!gd.freeUndo) {
        gd.freeUndo = true;
        GuideSwitch = false;
    }
    if (curLevel == 5 && freeWild) {
        freeWild = false;
        GuideSwitch = false;
    }
    if (curLevel >= 11) GuideSwitch = false;
}

void GameControl::showDrawCardTip() {
    if (gamePanel) {
        gamePanel->setActive(true);
        gamePanel->setAsLastSibling();
    }
    if (drawCards.empty()) return;
    Card* top = drawCards.back();
    engine::Vec3 p = top->node()->position;
    addJianTou(p.x, p.y, p.z);
    top->node()->setAsLastSibling();
}
