// GameControl's wild card and five-more-cards boosters, how every booster is
// paid for (stock, coins or the shop) and the video box offer.
#include <algorithm>

#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "features/TaskManager.h"
#include "game/Card.h"
#include "game/CardTweens.h"
#include "game/GameControl.h"
#include "game/GameGrade.h"
#include "game/ShopLayer.h"
#include "game/rules/CardKinds.h"
#include "platform/AudioManger.h"
#include "platform/GameEffects.h"
#include "platform/Utils.h"
#include "state/DataManager.h"
#include "state/GameConfig.h"

using engine::Node;
using engine::Vec3;

namespace {

// Takes payment for boosters and plays out the wild, the five extra stock cards and the video box
// offer. payBooster tries a free use, then one from stock, then coins, and otherwise opens the
// shop; the tap handlers go on only when it returns true. Counts and coins live both in the
// controller and in the saved record, so a payment changes the two together. New cards join the
// game's state at once, while their flights finish the flags and the display.
void setLabel(Node* button, const char* path, int value) {
    if (!button) return;
    if (auto* txt = button->need<engine::Text>(path)) txt->text = std::to_string(value);
}

void showChild(Node* button, const char* name, bool on) {
    if (!button) return;
    if (Node* n = button->need(name)) n->setActive(on);
}

}  // namespace

// ---- paying

int GameControl::boosterPrice(Booster b) const {
    switch (b) {
        case Booster::Wild:
            return wildStartCost;
        case Booster::Add5:
            // payBooster raises useAdd5_num only for coin purchases, so free and stocked uses keep
            // the price. With a start price of 100 and a rise of 50 the prices run 100, 150, 200
            // and then stay at 200.
            return add5StartCost + std::min(useAdd5_num, 2) * GameConfig::getAdd5RiseByLv(curLevel);
        case Booster::Undo:
        default:
            return undoStartCost + std::min(useUndo_num, 2) * GameConfig::getUndoRiseByLv(curLevel);
    }
}

bool GameControl::payBooster(Booster b) {
    GameData& gd = DataManager::GetGameData();
    bool free = freeWild;
    int* held = &toolWildNum;
    int32_t* saved = &gd.tool_wild;
    int* bought = &useWild_num;
    Node* button = wildBtn;
    if (b == Booster::Add5) {
        free = freeAdd5;
        held = &toolAdd5Num;
        saved = &gd.tool_add5;
        bought = &useAdd5_num;
        button = add5Btn;
    } else if (b == Booster::Undo) {
        free = freeUndo;
        held = &toolUndoNum;
        saved = &gd.tool_back;
        bought = &useUndo_num;
        button = undoBtn;
    }
    // A free use leaves counts, coins and the record untouched.
    if (free) return true;
    if (*held > 0) {
        --*held;
        *saved = *held;
        DataManager::SetGameData();
        setLabel(button, "numBg/Text", *held);
        // The last one from stock is still served; from now on the button shows a price instead of
        // a count.
        if (*held == 0) {
            showChild(button, "numBg", false);
            showChild(button, "coinBg", true);
        }
        return true;
    }
    const int price = boosterPrice(b);
    // Having exactly the price is enough. When short, nothing has been deducted yet, so the false
    // return leaves counts and coins as they were.
    if (coinNum < price) {
        showShop(price);
        return false;
    }
    coinNum -= price;
    gd.coin = coinNum;
    DataManager::SetGameData();
    // The wild never rises; the other two rise twice.
    if (b == Booster::Wild || *bought <= 1) ++*bought;
    RefreshCoin();
    // Priced again after the count has gone up, so the label shows what the next purchase costs,
    // not the one just paid.
    if (auto* txt = button ? button->need<engine::Text>("coinBg/Text") : nullptr)
        txt->text = Utils::FormatMoney(boosterPrice(b));
    return true;
}

// hideGrade runs even without a button. While some are held the coin price is not brought up,
// since the next use comes from stock.
void GameControl::endBoosterLesson(Node* button, int held) {
    gameGrade->hideGrade();
    if (!button) return;
    showChild(button, "freeBg", false);
    if (held <= 0) showChild(button, "coinBg", true);
    // The lesson raised it above the dim layer; it keeps its place on screen.
    if (Node* bottom = node()->find("bottomBg")) button->setParent(bottom, true);
}

void GameControl::showShop(int price) {
    play("button");
    Node* shop = engine::Templates::instantiate(shopTemplate, node());
    if (!shop) {
        engine::Log::write("coin shop missing: " + shopTemplate);
        return;
    }
    if (auto* s = shop->get<ShopLayer>()) s->price = price;
}

// ---- wild card

void GameControl::onWildClick() {
    // This refusal and the clickNum one come before payBooster, so a tap that is turned down costs
    // nothing. A shake still running is left to finish rather than started again.
    if (isWildCard()) {
        play("nopick");
        if (wildBtn && !(wildShake_ && wildShake_->isActive()))
            wildShake_ = engine::tw::shakePosition(wildBtn, 0.4f, 6, 10, 50, true);
        return;
    }
    if (clickNum > 0) return;
    if (!payBooster(Booster::Wild)) return;
    TaskManager::DOTask(MissionKind::WildBooster, 1, 1);
    play("buy_wild");
    auto hold = blocker.hold();
    engine::Log::write("onWildClick ");
    if (wildBtn) wildBtn->setActive(false);

    Card* wild = makeCard({278, curPosY, 0}, -1);
    Card* before = curCard;
    if (wild) {
        Node* n = wild->node();
        n->setName("boosterWild");
        wild->m_group = rules::Draw;
        wild->initSpecial(1, 1, rules::Wild);
        wild->m_direction = 1;
        Node* fx = nullptr;
        if (wildBtn && wildBtn->parent())
            fx = GameEffects::place("Particals/wild", wildBtn->parent(), wildBtn->position, 1.f);
        auto fxW = fx ? fx->weak() : engine::Weak<Node>();
        auto prev = before ? before->weakAs<Card>() : engine::Weak<Card>();
        auto self = wild->weakAs<Card>();
        auto jump = engine::tw::localJump(n, {curPosX, curPosY, 0}, 150, 1, 0.8f);
        jump->onComplete([this, prev, self] {
            // The covered card is hidden only on landing, so it stays in view under the flight. It
            // is left alone if it has gone, is current again or is itself moving.
            if (Card* p = prev.get(); p && p != curCard && !p->m_jumping)
                p->node()->setActive(false);
            if (Card* c = self.get()) c->node()->rotation.y = 0;
        });
        auto seq = engine::tw::sequence(n);
        // The jump is the longest part, from 0.1 to 0.9 s, so the sequence completes as the card
        // lands; growing ends at 0.5 s and shrinking at 0.85 s.
        seq->insert(0.1f, CardTweens::turnBy(n, 1, 360, 0.6f))
            .insert(0.1f, jump)
            .insert(0.1f, engine::tw::scale(n, 1.4f, 0.4f))
            .insert(0.5f, engine::tw::scale(n, 1.f, 0.35f))
            .onComplete([this, fxW, hold] {
                if (Node* f = fxW.get()) f->destroy();
                play("show5card");
                slideUp(wildBtn);
                hold.release();
                if (freeWild) {
                    // The wild lesson goes on: point at what the wild takes.
                    GuideSwitch = true;
                    showGreadeTip();
                }
            });
        // The wild is current from here on, before it lands, and the input hold covers the gap.
        // The undo list is cleared first, or the wild's own entry would go with the older ones.
        curCard = wild;
        clearUndoList();
        addUndoList(wild);
    } else {
        // Without a card template nothing can land; give the input back.
        hold.release();
        slideUp(wildBtn);
    }

    GameData& gd = DataManager::GetGameData();
    // The record's flag lets the lesson end once. The controller's freeWild is not cleared here,
    // because the landing callback still reads it.
    if (!gd.freeWild) {
        gd.freeWild = true;
        endBoosterLesson(wildBtn, toolWildNum);
    }
}

// ---- five more cards

void GameControl::onAdd5CardClick() {
    engine::Log::write("onAdd5CardClick ");
    if (!payBooster(Booster::Add5)) return;
    TaskManager::DOTask(MissionKind::Add5Booster, 1, 1);
    if (add5Btn) add5Btn->setActive(false);
    GameData& gd = DataManager::GetGameData();
    if (!gd.freeAdd5) {
        freeAdd5 = false;
        gd.freeAdd5 = true;
        endBoosterLesson(add5Btn, toolAdd5Num);
    }
    // Cards go on the end of drawCards, so the last one made is the top. For i = 4 the flight
    // starts at 0.4 s, reaches x = -165 + 60 = -105 at 0.9 s and is back to size at 1.0 s.
    for (int i = 0; i < rules::LevelRules::kFiveMoreCards; ++i) {
        const float fi = static_cast<float>(i);
        Card* c = makeCard({-165 + 19 * fi, curPosY - 200, 0}, i);
        if (!c) return;
        Node* n = c->node();
        n->setName("add5_" + std::to_string(i));
        c->m_group = rules::Draw;
        c->m_jumping = true;
        n->setActive(false);
        drawCards.push_back(c);
        // Index of the last card. It has to follow kFiveMoreCards, or the wrong card, or none, is
        // made clickable on landing.
        const bool top = i == 4;
        auto w = c->weakAs<Card>();
        auto seq = engine::tw::sequence(n);
        seq->appendInterval(0.1f * fi)
            .appendCallback([n] {
                play("add_card");
                n->setActive(true);
            })
            .append(CardTweens::turnBy(n, 2, 360, 0.4f))
            .join(engine::tw::localJump(n, {-165 + 15 * fi, curPosY, 0}, 200, 1, 0.5f))
            .join(engine::tw::scale(n, 1.4f, 0.4f))
            .append(engine::tw::scale(n, 1.f, 0.1f))
            .onComplete([w, top] {
                Card* card = w.get();
                if (!card) return;
                card->m_jumping = false;
                if (top) card->canClick = true;
            });
    }
}

// ---- the video box

void GameControl::showAdBox() {
    // The stock must hold exactly six cards: a call at seven or five does nothing. alreadyShowAd
    // is set before the animation, so a later call cannot offer the box again while it stays set.
    if (curLevel <= 10 || drawCards.size() != 6 || alreadyShowAd != 0 || !adbox) return;
    alreadyShowAd = 1;
    const float s = gameNode ? gameNode->scale.x : 1.f;
    play("adbox");
    if (adbox->parent())
        GameEffects::place("Particals/glow1", adbox->parent(), adbox->position, 1.f);
    adbox->setActive(true);
    auto* button = adbox->get<engine::Button>();
    // Taps stay off until the box has settled, after 0.2 + 0.2 + 0.2 + 0.6 = 1.2 s.
    if (button) button->interactable = false;
    adbox->scale = {0, 0, 1};
    auto box = adbox->weak();
    auto linear = [](engine::TweenPtr t) {
        t->setEase(engine::Ease::Linear);
        return t;
    };
    auto seq = engine::tw::sequence(adbox);
    seq->append(linear(engine::tw::scale(adbox, 1.08f * s, 0.2f)))
        .append(linear(engine::tw::scale(adbox, 0.88f * s, 0.2f)))
        .appendInterval(0.2f)
        .append(linear(engine::tw::localJump(adbox, {-305 * s, -474, 0}, 220, 1, 0.6f)))
        .onComplete([box] {
            if (Node* b = box.get())
                if (auto* btn = b->get<engine::Button>()) btn->interactable = true;
        });
}
