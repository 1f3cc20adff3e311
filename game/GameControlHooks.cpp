// GameControl's hooks for the in-level tutorial: the match arrows and the
// lesson overlays. The boosters and the undo history are in
// GameControlBoosters.cpp and GameControlUndo.cpp.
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

// ---- tutorial

void GameControl::showGrade() {
    gameGrade->showGrade(true);
}

void GameControl::showAdd2CardTip(Card* card) {
    gameGrade->add2CardTip(card->node()->position);
}

// The arrow bobs between y + 120 and y + 130 without end, so both the node and its loop are kept
// in lists for hideGreadeTip to stop and remove.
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

// Points an arrow at each face-up card that the pick rule accepts right now. With no such card the
// panel is left as it was.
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
    // The n cards were each raised to the end of the child list, so this index puts the panel just
    // beneath them. With 30 children, the panel among them, and n = 3, the cards hold 27 to 29 and
    // the panel goes to 26.
    gamePanel->setSiblingIndex(static_cast<int>(gameNode->childCount()) - 1 - n);
}

void GameControl::hideGreadeTip() {
    if (gamePanel) gamePanel->color = {0, 0, 0, 0};
    // The loops repeat forever, so they are killed before the nodes they move are destroyed.
    for (auto& a : jiantouAnis) a->kill();
    for (Node* a : jiantouList) a->destroy();
    jiantouAnis.clear();
    jiantouList.clear();
    // Below level 3 GuideSwitch and the free flags stay untouched.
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
    // Comes after the panel was raised, so the card stays in front of it.
    top->node()->setAsLastSibling();
}
