// The play loop of GameControl: drawing, the pick rule, hits and the combo
// meter, coins, score and stars, out of stock and the win.
#include <algorithm>
#include <cmath>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "features/TaskManager.h"
#include "game/Card.h"
#include "game/GameControl.h"
#include "game/GameGrade.h"
#include "game/WinLayer.h"
#include "game/rules/CardKinds.h"
#include "game/rules/PickRule.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/GameEffects.h"
#include "platform/StatsSdk.h"
#include "platform/Utils.h"
#include "state/ConstValue.h"
#include "state/Credit.h"
#include "state/DataManager.h"

using engine::Node;
using engine::Vec3;

namespace {

constexpr float kMarkStep = 25.6f;
const char* const kCoinAddTemplate = "Prefabs/coinAdd";

}  // namespace

// ---- drawing

void GameControl::drawFlipCard() {
    // The top of the stock is the back of drawCards. The drawn card becomes curCard at once, while
    // its flight, the hiding of the previous card and the unlocking of the next one follow on
    // timers.
    if (drawCards.empty()) return;
    Card* top = drawCards.back();
    Card* hideAfter = curCard;
    // Point 0 marks a card that has no face yet, so its face is chosen only when it is drawn. A
    // card that undo put back keeps its point and skips this step.
    if (top->m_point == 0) {
        int code;
        if (rules::LevelRules::drawHelps(missNum)) {
            code = getRightCard();
            missNum = 0;
        } else {
            code = getCard();
        }
        // The code packs colour and point, both counted from 1: code 27 gives colour 27 / 13 + 1 =
        // 3 and point 27 % 13 + 1 = 2.
        top->initCard(code / 13 + 1, code % 13 + 1, 0);
    }
    ++missNum;
    // Counts draws still in flight. onUndoClick does nothing while it is above zero, so each draw
    // must lower it again on landing.
    ++clickNum;
    top->flipCard();
    // The previous card stays visible until the new one lands on it. It is held weakly because it
    // may be destroyed during the flight, and it is left alone if it has become curCard again by
    // then.
    auto hide = hideAfter ? hideAfter->weakAs<Card>() : engine::Weak<Card>();
    auto jump = engine::tw::localJump(top->node(), {curPosX, curPosY, 0}, 50, 1, 0.4f);
    jump->onComplete([this, hide] {
        --clickNum;
        // A card thrown at a chain is still flying; it goes by itself.
        if (Card* c = hide.get(); c && !c->m_jumping && c != curCard) c->node()->setActive(false);
    });
    curCard = top;
    drawCards.pop_back();
    if (drawCards.empty()) {
        invoke("showNoCard", 0.3f, [this] { showNoCard(); });
        return;
    }
    // The stock closes up after 0.1 s and the new top takes clicks 0.2 s later. The stock is
    // tested again inside because it can run empty in between.
    invoke("resetDrawPos", 0.1f, [this] {
        resetDrawPos();
        invoke("topCanClick", 0.2f, [this] {
            if (!drawCards.empty()) drawCards.back()->canClick = true;
        });
    });
}

int GameControl::getRightCard() {
    // Builds the helping card from the first face-up card in list order that passes the filter,
    // with a drawn suit. When the board offers none, an ordinary card is dealt instead.
    for (Card* c : gameCards) {
        if (!c || !c->faceUp() || c->m_specialType == rules::Ice) continue;
        return rules::LevelRules::helpingCode(c->m_point,
                                              dealRandom.next(rules::DealRandom::HelpSuit, 0, 4));
    }
    return getCard();
}

// ---- the pick rule

bool GameControl::checkPickCard(Card* card1) {
    // A missing card on either side counts as no match, so callers may ask before there is a
    // current card.
    if (!card1 || !curCard) return false;
    return rules::checkPickCard(curCard->face(), card1->face());
}

bool GameControl::isWildCard() {
    return curCard && curCard->m_specialType == rules::Wild;
}

bool GameControl::checkGameCanPick() {
    // The loop goes on after the first match because each playable card has to show its tip. While
    // GuideSwitch is on, it only answers the question and leaves the pointing to the tutorial.
    bool any = false;
    for (Card* c : gameCards) {
        if (!c || !c->faceUp() || c->m_jumping || !checkPickCard(c)) continue;
        any = true;
        if (!GuideSwitch) c->showTipAction();
    }
    return any;
}

Card* GameControl::GetCanPickCard() {
    for (Card* c : gameCards)
        if (c && c->faceUp() && !c->m_jumping && checkPickCard(c)) return c;
    return nullptr;
}

// ---- cards leaving the board

void GameControl::pickOut(int key) {
    if (key < 0 || key >= static_cast<int>(gameCards.size()) || !gameCards[key]) return;
    Card* card = gameCards[key];
    // When the tutorial has a step to show, the panel goes on top of the board first and the step
    // itself follows 0.6 s later.
    if (gameGrade->showGrade(false)) {
        if (gamePanel) {
            gamePanel->setActive(true);
            gamePanel->setAsLastSibling();
        }
        invoke("showGrade", 0.6f, [this] { showGrade(); });
    }
    if (card->m_specialType == rules::Normal) TaskManager::DOTask(suitMission(card->m_color), 1, 1);
    // The slot is emptied and not erased, so the keys of the other cards stay valid and undoPlay
    // can put this card back at its m_key.
    gameCards[key] = nullptr;
    if (std::all_of(gameCards.begin(), gameCards.end(), [](Card* c) { return c == nullptr; })) {
        // The hold is a member because it has to outlast this call: it is let go only in the
        // levelDone step of showLogo.
        winHold_ = blocker.hold();
        invoke("showWin", 0.8f, [this] { showWin(); });
    }
}

// ---- hits and the combo meter

void GameControl::onHit() {
    // Two counters rise here. matchNums is the length of the chain, which sets sound and coins and
    // runs until offHit, while hitNums fills the combo meter and starts over each time the meter
    // is full.
    missNum = 0;
    ++hitNums;
    const int m = ++matchNums;
    // The first ten matches have their own sounds, then the fire sounds go round in 18: match 11
    // plays match_card_fire11, match 18 plays match_card_fire18 and match 19 plays
    // match_card_fire1.
    if (m <= 10)
        play("match_card" + std::to_string(m));
    else
        play("match_card_fire" + std::to_string((m - 1) % 18 + 1));
    // Has to run before updataScore, which reads the scoreNum raised here.
    addGold();
    if (curCard) {
        Vec3 p = curCard->node()->position;
        getHitCoin(p.x, p.y, p.z);
    }
    updataScore(0.2f);
    if (!rules::LevelRules::hasComboMeter(curLevel)) return;
    addMark(hitNums);
    if (hitNums < rules::LevelRules::kComboNeed[hitType]) return;
    for (Node* dot : hitDotList) dot->destroy();
    hitDotList.clear();
    // Clearing offIndex too keeps undoHit from bringing back marks of an earlier chain.
    hitNums = offIndex = offNums = 0;
    // The meter switches to its next kind before the payout runs, so the kind just earned is kept
    // aside.
    const int old = hitType;
    TaskManager::DOTask(MissionKind::ComboReward, 1, 1);
    int next;
    // Level 2 fixes the order of rewards for the lesson. The step is raised here, before payReward
    // compares it with 6.
    if (curLevel == 2 && gameGrade->gradeStep == 5) {
        next = 1;
        ++gameGrade->gradeStep;
    } else if (curLevel == 2 && gameGrade->gradeStep > 5) {
        next = 2;
    } else {
        next = dealRandom.next(rules::DealRandom::HitType, 0, rules::LevelRules::kComboKinds);
    }
    setHitType(next);
    if (!hitReward) {
        payReward(old);
        return;
    }
    Node* r = hitReward->node();
    auto seq = engine::tw::sequence(r);
    // The reward is paid at the peak of the pulse, 0.2 s in. Without a reward picture it is paid
    // directly above.
    seq->append(engine::tw::scale(r, 1.1f, 0.2f))
        .appendCallback([this, old] { payReward(old); })
        .appendInterval(0.2f)
        .append(engine::tw::scale(r, 1.f, 0.1f));
}

void GameControl::payReward(int kind) {
    switch (kind) {
        case rules::LevelRules::ComboWild:
            play("hit_wild_card");
            addWildCard();
            break;
        case rules::LevelRules::ComboCard:
            play("hit_card");
            add1Card();
            if (curLevel == 2 && gameGrade->gradeStep == 6) {
                gameGrade->showGrade_Combo("You won the Card Combo reward!");
                CloudSdk::CloudEvent("guide_lv2_combo3");
            }
            break;
        // Any kind other than the two card rewards pays coins.
        default:
            play("hit_coin");
            addCoin();
            break;
    }
}

void GameControl::addMark(int i) {
    if (!dotBg) return;
    Node* dot = engine::Templates::instantiate(redDot, dotBg->node());
    if (!dot) return;
    // Marks are numbered from 1, so the first sits at 25.6 - 10 = 15.6 and the second at 41.2.
    dot->position = {static_cast<float>(i) * kMarkStep - 10, 0, 0};
    hitDotList.push_back(dot);
}

// Ends the chain but remembers its marks for undoHit. With 3 marks, the first call sets offIndex
// to 3 and offNums to 0, and a second call raises offNums to 1. Undoing then lowers offNums to 0
// first, and the next undo draws the 3 marks again.
void GameControl::offHit() {
    matchNums = 0;
    if (!rules::LevelRules::hasComboMeter(curLevel)) return;
    if (hitNums == 0) {
        ++offNums;
    } else {
        for (Node* dot : hitDotList) dot->destroy();
        hitDotList.clear();
        offIndex = hitNums;
        offNums = 0;
        hitNums = 0;
    }
    if (hitGuang) hitGuang->setActive(false);
}

void GameControl::undoHit() {
    if (offNums > 0 || offIndex <= 0) {
        --offNums;
        return;
    }
    // Only the meter comes back. matchNums stays at what it is, so the coin chain is not resumed.
    for (int i = 1; i <= offIndex; ++i) addMark(i);
    hitNums = offIndex;
    offIndex = offNums = 0;
}

void GameControl::subOneHit() {
    // Undoing a play straight after the meter filled finds hitNums at 0 and takes nothing away.
    if (hitNums <= 0) return;
    --hitNums;
    if (!hitDotList.empty()) {
        hitDotList.back()->destroy();
        hitDotList.pop_back();
    }
}

void GameControl::setHitType(int t) {
    // hitType indexes kComboNeed in onHit, so it must stay within the number of kinds.
    hitType = std::clamp(t, 0, rules::LevelRules::kComboKinds - 1);
    if (dotBg && hitType < static_cast<int>(dotBgSf.size())) {
        dotBg->setPicture(dotBgSf[hitType]);
        dotBg->setNativeSize();
    }
    if (hitReward && hitType < static_cast<int>(rewardSf.size())) {
        hitReward->setPicture(rewardSf[hitType]);
        hitReward->setNativeSize();
    }
    // Each kind moves the reward one mark width further left: x is 5 for kind 0, -20.6 for kind 1
    // and -46.2 for kind 2.
    if (hitReward && hitReward->node()->parent())
        hitReward->node()->parent()->position.x = static_cast<float>(hitType) * -kMarkStep + 5;
}

void GameControl::setHitType() {
    setHitType(dealRandom.next(rules::DealRandom::HitType, 0, rules::LevelRules::kComboKinds));
}

// ---- coins and score

void GameControl::addGold() {
    // Each match pays as many coins and points as the chain is long, so a chain of 4 brings 1 + 2
    // + 3 + 4 = 10. onHit raises matchNums first, which keeps the division below away from zero.
    const int m = matchNums;
    totalMatchNum += m;
    scoreNum += m;
    if (coinAddObj && coinAddObj->parent()) {
        // Long chains pack their coins closer: 3 coins start 0.1 s apart, 10 coins 0.05 s apart,
        // so the starts stay within half a second.
        const float step = std::min(0.5f / static_cast<float>(m), 0.1f);
        for (int i = 0; i < m; ++i) {
            invoke("coinAdd", step * static_cast<float>(i) + 0.35f, [this] {
                if (!coinAddObj) return;
                Node* copy = engine::Templates::instantiate(std::string(kCoinAddTemplate),
                                                            coinAddObj->parent());
                if (!copy) return;
                Vec3 at = coinAddObj->position;
                copy->position = {at.x + engine::Random::range(-5.f, 5.f), at.y, at.z};
                copy->setActive(true);
                auto w = copy->weak();
                engine::tw::localMoveY(copy, copy->position.y - 80, 0.3f)->onComplete([w] {
                    if (Node* n = w.get()) n->destroy();
                });
            });
        }
    }
    invoke("addGoldSound", 0.35f, [m] { play(m > 3 ? "add_gold_more3" : "add_gold"); });
}

void GameControl::getHitCoin(float x, float y, float z) {
    // These coins are for show, one for each step of the chain. The totals were already raised in
    // addGold.
    for (int i = 0; i < matchNums; ++i) {
        Node* coin = engine::Templates::instantiate(coinTemplate, gameNode);
        if (!coin) return;
        coin->position = {x, y, z};
        coin->color.a = 0;
        engine::tw::fade(coin, 1, 0.2f);
        engine::tw::scale(coin, engine::Random::range(0.6f, 1.2f), 0.5f);
        Vec3 to{engine::Random::range(-400.f, 400.f), engine::Random::range(-550.f, -350.f),
                static_cast<float>(engine::Random::range(0, 5))};
        const float h = static_cast<float>(engine::Random::range(450, 650));
        auto w = coin->weak();
        auto jump = engine::tw::localJump(coin, to, h, 1, 0.6f);
        jump->setEase(engine::Ease::Linear);
        jump->onComplete([w] {
            if (Node* n = w.get()) n->destroy();
        });
    }
}

// ---- stars

void GameControl::updataScore(float dt) {
    if (scoreBar) {
        // The bar is full at 100 points and stays full above that.
        const float fill = std::min(1.f, static_cast<float>(scoreNum) / 100.f);
        engine::tw::fillAmount(scoreBar, fill, dt);
    }
    const int stars = rules::LevelRules::starsForScore(scoreNum);
    // Starts after the stars already held, so a jump in score that crosses two limits awards both
    // stars, and none is awarded twice.
    for (int k = starNum + 1; k <= stars; ++k) earnStar(k);
}

void GameControl::earnStar(int k) {
    // Set before the picture is looked up, so the count is right even when there is no image for
    // this star.
    starNum = k;
    if (k - 1 >= static_cast<int>(starImages.size())) return;
    engine::Image* star = starImages[k - 1];
    star->setPicture(starSprie);
    GameEffects::place("Particals/glow1", star->node(), {0, 0, 0}, 0.6f);
}

// ---- out of stock

void GameControl::showNoCard() {
    // A combo card is on its way into the stock, so the stock is not really out.
    if (addCarding > 0) return;
    play("show5card");
    if (!add5Btn) return;
    if (!DataManager::GetGameData().freeAdd5) {
        add5Btn->setActive(true);
        gameGrade->showAdd5Tip();
    } else {
        slideUp(add5Btn);
    }
}

// ---- the win

void GameControl::showWin() {
    if (hitGuang) hitGuang->setActive(false);
    ConstValue::playNext = true;
    for (Node* b : {wildBtn, add5Btn, undoBtn})
        if (b) b->setActive(false);
    play("fire_end");
    auto vanish = [this](Card* c) {
        Node* n = c->node();
        Vec3 p = n->position;
        engine::tw::localMoveY(n, p.y + 60, 0.3f);
        engine::tw::fade(n, 0, 0.3f);
        if (Node* fx = GameEffects::place("Particals/dis", gameNode, {p.x, p.y - 50, 0}, 1.f)) {
            auto w = fx->weak();
            engine::tw::delayedCall(
                1.f,
                [w] {
                    if (Node* f = w.get()) f->destroy();
                },
                gameNode);
        }
    };
    if (curCard) vanish(curCard);
    play("fire_end");
    totalMatchNum += rules::LevelRules::kWinCoins;
    scoreNum += rules::LevelRules::kWinScore;
    updataScore(0.2f);
    const int n = static_cast<int>(drawCards.size());
    for (int i = 0; i < n; ++i) {
        auto w = drawCards[i]->weakAs<Card>();
        // The stock goes from the top down: with 3 cards, index 2 leaves at 0.2 s, index 1 at 0.35
        // s and index 0 at 0.5 s.
        const float delay = static_cast<float>(n - i - 1) * 0.15f + 0.2f;
        invoke("winStock", delay, [this, w, i, vanish] {
            play("fire_end");
            // Coins and points are booked even if the card itself is gone by now; only the picture
            // depends on it.
            totalMatchNum += rules::LevelRules::stockLeftCoins(i);
            scoreNum += rules::LevelRules::kStockLeftScore;
            updataScore(0.2f);
            if (Card* c = w.get()) vanish(c);
        });
    }
    if (caidai1) caidai1->setActive(true);
    if (caidai2) caidai2->setActive(true);
    // Leaves 0.6 s after the last stock card: with 3 cards that one goes at 0.5 s and the logo
    // comes at 1.1 s.
    const float logoAt = n > 0 ? static_cast<float>(n - 1) * 0.15f + 0.8f : 0.65f;
    invoke("showLogo", logoAt, [this] { showLogo(); });
}

void GameControl::showLogo() {
    play("levelcomplete");
    invoke("fireword1", 0.1f, [this] { fireword1(); });
    invoke("fireword2", 0.3f, [this] { fireword2(); });
    if (logo) logo->setActive(true);
    if (panel) {
        if (auto* img = panel->get<engine::Image>()) img->visible = true;  // the dim shows now
        engine::tw::fade(panel, 0.5f, 0.4f);
    }
    invoke("levelDone", 3.f, [this] {
        winHold_.release();
        CloudSdk::CloudEvent("level_success", "level", curLevel);
        StatsSdk::FinishLevel(curLevel);
        // Level 1 has no win screen, so the level is advanced here before the scene changes.
        if (curLevel == 1) {
            Credit::add(DataManager::GetGameData().curlevel, 1);
            // Saved now: a win must survive the app closing before the next save.
            DataManager::SetGameData();
            Utils::jumpOutScene(loadImage, "MainScene");
            return;
        }
        if (curLevel <= rules::LevelRules::kAlwaysThreeStarsUpTo) starNum = 3;
        // The win screen pays the coins and advances the level.
        Node* screen = engine::Templates::instantiate(winLayerTemplate, node());
        if (WinLayer* win = screen ? screen->get<WinLayer>() : nullptr)
            win->setWinData(starNum, totalMatchNum);
        else
            engine::Log::write("win screen missing: " + winLayerTemplate + " (stars " +
                               std::to_string(starNum) + ", coins " +
                               std::to_string(totalMatchNum) + ")");
    });
}

void GameControl::fireword1() {
    if (!firework01) return;
    firework01->setActive(true);
    engine::tw::localMoveY(firework01, 300, 0.6f);
}

void GameControl::fireword2() {
    if (!firework02) return;
    firework02->setActive(true);
    engine::tw::localMoveY(firework02, 300, 0.6f);
}

// ---- coin display

void GameControl::RefreshCoin() {
    const GameData& gd = DataManager::GetGameData();
    coinNum = gd.coin;
    if (coinText) coinText->text = Utils::FormatMoney(coinNum);
    toolAdd5Num = gd.tool_add5;
    toolUndoNum = gd.tool_back;
    toolWildNum = gd.tool_wild;
    auto held = [](Node* button, int count) {
        // With none held, the button keeps the look it has.
        if (!button || count <= 0) return;
        if (Node* numBg = button->need("numBg")) numBg->setActive(true);
        if (Node* coinBg = button->need("coinBg")) coinBg->setActive(false);
        if (Node* t = button->need("numBg/Text"))
            if (auto* txt = t->get<engine::Text>()) txt->text = std::to_string(count);
    };
    held(wildBtn, toolWildNum);
    held(add5Btn, toolAdd5Num);
    held(undoBtn, toolUndoNum);
}
