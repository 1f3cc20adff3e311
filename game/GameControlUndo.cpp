// The undo history of GameControl and the undo booster: a draw goes back on
// the stock face down, a played card goes back to its place on the board and
// covers again what it covered. Coins, score and chain length stay earned.
#include <cmath>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Tweens.h"
#include "features/TaskManager.h"
#include "game/Card.h"
#include "game/CardTweens.h"
#include "game/GameControl.h"
#include "game/rules/CardKinds.h"
#include "platform/AudioManger.h"
#include "state/DataManager.h"

using engine::Node;
using engine::Vec3;

namespace {

// The same angle in (-180, 180], so that turning back takes the short way.
float shortAngle(float deg) {
    float a = std::fmod(deg, 360.f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

}  // namespace

// ---- history upkeep

void GameControl::addUndoList(Card* card) {
    if (curLevel <= 2 || !card) return;
    undoCards.push_back(card);
    if (undoCards.size() != 2) return;
    play("show5card");
    // Until the player has had the free undo, the tutorial presents the button.
    if (DataManager::GetGameData().freeUndo) slideUp(undoBtn);
}

void GameControl::clearUndoList() {
    undoCards.clear();
    if (undoBtn) undoBtn->setActive(false);
}

void GameControl::setUndoButtonTaps(bool on) {
    if (!undoBtn) return;
    if (auto* b = undoBtn->get<engine::Button>()) b->interactable = on;
}

// ---- the undo booster

void GameControl::onUndoClick() {
    engine::Log::write("onUndoClick " + std::to_string(undoCards.size()));
    if (undoCards.size() < 2 || clickNum > 0) return;
    if (!payBooster(Booster::Undo)) return;
    TaskManager::DOTask(MissionKind::UndoBooster, 1, 1);
    play("undo");
    Card* c = undoCards.back();
    c->node()->setAsLastSibling();
    backUpOrDown();
    if (c->m_group == rules::Draw)
        undoDraw(c);
    else
        undoPlay(c);
    undoCards.pop_back();
    curCard = undoCards.back();
    curCard->node()->setActive(true);
    if (undoCards.size() == 1 && undoBtn) undoBtn->setActive(false);
}

void GameControl::undoDraw(Card* c) {
    undoHit();
    if (drawCards.empty()) {
        if (add5Btn) add5Btn->setActive(false);
    } else {
        drawCards.back()->canClick = false;
    }
    drawCards.push_back(c);
    // Face down with its card kept: drawing it again brings the same card.
    c->canClick = false;
    c->flipBack();
    c->m_jumping = true;
    setUndoButtonTaps(false);
    auto w = c->weakAs<Card>();
    auto jump = engine::tw::localJump(c->node(), {curPosX - 100, curPosY, 0}, 50, 1, 0.4f);
    jump->onComplete([this, w] {
        Card* card = w.get();
        if (card) card->m_jumping = false;
        resetDrawPos();
        setUndoButtonTaps(true);
        if (card) card->canClick = true;
        if (!DataManager::GetGameData().freeUndo) {
            // The undo lesson goes on: point at the card that was missed.
            GuideSwitch = true;
            showGreadeTip();
        }
    });
    if (!DataManager::GetGameData().freeUndo) {
        freeUndo = false;
        endBoosterLesson(undoBtn, toolUndoNum);
    }
}

void GameControl::undoPlay(Card* c) {
    const int key = c->m_key;
    if (key >= 0 && key < static_cast<int>(gameCards.size())) gameCards[key] = c;
    subOneHit();
    for (auto& w : c->belowCardLists) {
        Card* below = w.get();
        if (!below) continue;
        below->addAboveCardList(c);
        if (below->faceUp()) {
            below->canClick = false;
            below->flipBack();
        }
    }
    setUndoButtonTaps(false);
    Node* n = c->node();
    if (c->m_specialType > rules::Plus && c->m_image)
        engine::tw::scale(c->m_image->node(), Card::kPlusScale, 0.6f);
    Vec3 home{0, 0, 0};
    float angle = 0;
    if (key >= 0 && key < static_cast<int>(mapData.gameCardList.size())) {
        const auto& data = mapData.gameCardList[key];
        home = {data.position.x, data.position.y, 0};
        angle = data.rotate;
    }
    n->rotation.z = shortAngle(n->rotation.z);
    CardTweens::turnTo(n, 2, angle, 0.6f);
    CardTweens::turnTo(n, 0, 0, 0.6f);
    c->canClick = false;
    c->m_jumping = true;
    auto w = c->weakAs<Card>();
    engine::tw::localJump(n, home, 250, 1, 0.6f)->onComplete([this, w] {
        if (Card* card = w.get()) {
            card->m_jumping = false;
            card->canClick = true;
            card->showJiantou();
        }
        setUndoButtonTaps(true);
    });
}
