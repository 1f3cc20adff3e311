// The special cards of GameControl: +2 and coin cards, the combo rewards,
// ice and hammers, chains, the arrow cards and the undo cut of automatic
// removals.
#include <algorithm>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Skeleton.h"
#include "engine/Templates.h"
#include "engine/Tweens.h"
#include "game/Card.h"
#include "game/CardTweens.h"
#include "game/GameControl.h"
#include "game/rules/CardKinds.h"
#include "platform/AudioManger.h"
#include "platform/GameEffects.h"

using engine::Node;
using engine::Vec3;

// ---- +2 cards

void GameControl::add2Card(float x, float y, float z) {
    // Input stays held until the second card has landed. The landing callback carries its own copy
    // of the hold, so the hold outlives this function.
    auto hold = blocker.hold();
    const int n = static_cast<int>(drawCards.size());
    float tx = kStockRightX;
    // The new cards go to the bottom of the stock, so they fly to place 0 of the fan. An empty
    // stock has no fan yet and uses its right end.
    if (n > 0) {
        tx = rules::LevelRules::fanX(0, n);
    } else if (add5Btn) {
        add5Btn->setActive(false);
    }
    std::vector<engine::Weak<Card>> made;
    for (int j = 0; j < 2; ++j) {
        Card* c = makeCard({x, y, z}, -1);
        if (!c) break;
        c->node()->setName("give" + std::to_string(j));
        c->m_group = rules::Draw;
        c->node()->setActive(false);
        // Each card goes in at the front, so give1 ends up below give0. In an empty stock give0 is
        // therefore the top and the one that may be clicked.
        drawCards.insert(drawCards.begin(), c);
        if (n == 0 && j == 0) c->canClick = true;  // it ends on top
        made.push_back(c->weakAs<Card>());
    }
    for (size_t j = 0; j < made.size(); ++j) {
        Card* c = made[j].get();
        Node* cn = c->node();
        const bool last = j + 1 == made.size();
        auto jump = engine::tw::localJump(cn, {tx, curPosY, 0}, 250, 1, 0.6f);
        // Only the last card closes up the stock, because by then both have landed.
        if (last)
            jump->onComplete([this, hold] {
                hold.release();
                resetDrawPos();
            });
        // The cards start at 0.2 s and 0.4 s and stay hidden until then. Each grows for 0.3 s and
        // shrinks for 0.3 s, which fills its 0.6 s jump, so the second one lands at 1.0 s.
        const float at = 0.2f + 0.2f * static_cast<float>(j);
        auto seq = engine::tw::sequence(cn);
        seq->appendInterval(at)
            .appendCallback([cn, j] {
                play("card_flip_" + std::to_string(j + 1));
                cn->setActive(true);
            })
            .append(CardTweens::turnBy(cn, 2, 360, 0.5f))
            .join(jump)
            .join(engine::tw::scale(cn, 1.4f, 0.3f))
            .insert(at + 0.3f, engine::tw::scale(cn, 1.f, 0.3f));
    }
}

// ---- coins

void GameControl::coinShower(Vec3 from, int count, float scaleTime, float yMin, float yMax,
                             int heightMin, int heightMax) {
    // The coins only decorate; callers add to totalMatchNum themselves. Each coin waits its own
    // 0.1 to 0.4 s, so that they don't leave as one block, and is destroyed when its sequence
    // ends.
    for (int i = 0; i < count; ++i) {
        Node* coin = engine::Templates::instantiate(coinTemplate, gameNode);
        if (!coin) return;
        coin->position = from;
        coin->color.a = 0;
        const float wait = engine::Random::range(0.1f, 0.4f);
        Vec3 to{engine::Random::range(-400.f, 400.f), engine::Random::range(yMin, yMax),
                static_cast<float>(engine::Random::range(0, 5))};
        const float h = static_cast<float>(engine::Random::range(heightMin, heightMax));
        auto jump = engine::tw::localJump(coin, to, h, 1, 0.6f);
        jump->setEase(engine::Ease::Linear);
        auto w = coin->weak();
        auto seq = engine::tw::sequence(coin);
        seq->appendInterval(wait)
            .append(engine::tw::fade(coin, 1, 0.2f))
            .join(engine::tw::scale(coin, engine::Random::range(0.6f, 1.2f), scaleTime))
            .join(jump)
            .onComplete([w] {
                if (Node* c = w.get()) c->destroy();
            });
    }
}

void GameControl::addCoinCard(float x, float y, float z) {
    play("tielian");
    totalMatchNum += rules::LevelRules::kCoinCardCoins;
    (void)z;
    // Twenty showers of one coin each, because every coin needs its own start point around the
    // card.
    for (int i = 0; i < 20; ++i) {
        Vec3 at{x + engine::Random::range(-15.f, 15.f), y + engine::Random::range(-10.f, 0.f), 0};
        coinShower(at, 1, 0.4f, -850, -650, 500, 750);
    }
}

void GameControl::addCoin() {
    totalMatchNum += rules::LevelRules::kComboCoins;
    coinShower({-20, 540, 0}, 10, 0.5f, -550, -350, 450, 650);
}

// ---- combo card rewards

void GameControl::add1Card() {
    rewardCard(false);
}

void GameControl::addWildCard() {
    rewardCard(true);
}

GameControl::StockSlot GameControl::pickStockSlot() {
    // For an empty stock the slot keeps its default index and x, and no random number is drawn.
    // Otherwise the index is the place to insert at, and x is where the fan shows it.
    StockSlot s;
    const int n = static_cast<int>(drawCards.size());
    s.wasEmpty = n == 0;
    if (s.wasEmpty) {
        if (add5Btn) add5Btn->setActive(false);  // the stock is not out any more
        return s;
    }
    s.index = dealRandom.next(rules::DealRandom::Insert, 0, n);
    s.x = rules::LevelRules::fanX(s.index, n);
    return s;
}

Card* GameControl::rewardCard(bool wild) {
    // While this is above zero showNoCard stays quiet. It is lowered again when the card lands or
    // when no card could be made, and an exit without that would silence showNoCard for good.
    ++addCarding;
    const StockSlot slot = pickStockSlot();
    const int index = slot.index;
    const float tx = slot.x;
    const bool wasEmpty = slot.wasEmpty;
    Card* c = makeCard({8, 500, 0}, -1);
    if (!c) {
        --addCarding;
        return nullptr;
    }
    Node* cn = c->node();
    cn->setName(wild ? "rewardWild" : "rewardCard");
    cn->scale = {0, 0, 1};
    c->m_group = rules::Draw;
    c->m_jumping = true;
    if (wild) c->initSpecial(1, 1, rules::Wild);
    // The card joins the stock before it flies, so the stock counts it from now on. m_jumping
    // marks it as under way until it lands.
    drawCards.insert(drawCards.begin() + index, c);
    auto w = c->weakAs<Card>();
    auto move = engine::tw::localMove(cn, {tx, curPosY, 0}, 0.8f);
    move->onComplete([this, w, wasEmpty] {
        Card* card = w.get();
        if (!card) return;
        // In a stock that was empty this card is the top, and no draw will come along to unlock
        // it.
        if (wasEmpty) card->canClick = true;
        card->m_jumping = false;
        resetDrawPos();
        --addCarding;
    });
    auto seq = engine::tw::sequence(cn);
    // The flight starts after the two scalings, at 0.4 s, and ends at 1.2 s. The callback at 1.0 s
    // moves the card to its depth in the fan, so it flies in front and slips between the others
    // just before landing.
    seq->append(engine::tw::scale(cn, 1.5f, 0.2f))
        .append(engine::tw::scale(cn, 1.3f, 0.2f))
        .append(move)
        .join(CardTweens::turnBy(cn, 2, 360, wild ? 0.6f : 0.5f))
        .join(engine::tw::scale(cn, 1.f, 0.6f))
        .insertCallback(1.f, [this, w] {
            Card* card = w.get();
            if (!card) return;
            // The index is looked up again because draws or other new cards may have shifted it
            // since the insert.
            auto it = std::find(drawCards.begin(), drawCards.end(), card);
            if (it != drawCards.end())
                card->node()->setSiblingIndex(static_cast<int>(it - drawCards.begin()));
        });
    return c;
}

// ---- ice and hammers

bool GameControl::findIceCard() {
    for (Card* c : gameCards)
        if (c && c->faceUp() && !c->m_jumping && rules::isIce(c->m_specialType)) return true;
    return false;
}

int GameControl::findHumerCard() {
    // Gives the index in gameCards, or -1 when no hammer card is face up and at rest.
    for (size_t i = 0; i < gameCards.size(); ++i) {
        Card* c = gameCards[i];
        if (c && c->faceUp() && !c->m_jumping && c->m_specialType == rules::Hammer)
            return static_cast<int>(i);
    }
    return -1;
}

void GameControl::hummerCard(float x, float y, float z) {
    Card* target = nullptr;
    // Takes the first ice card in list order. Cards in motion are skipped, and since the target is
    // marked as jumping below, a second hammer picks another card.
    for (Card* c : gameCards)
        if (c && c->faceUp() && !c->m_jumping && rules::isIce(c->m_specialType)) {
            target = c;
            break;
        }
    if (!target) {
        engine::Log::write("hummerCard: no ice card to break");
        return;
    }
    auto hold = blocker.hold();
    play("hammer");
    target->m_jumping = true;
    // The hammer swings in the controller's space; the cards lie in the board's.
    auto toRoot = [this](Vec3 local) {
        // Goes from the board's space to world space and from there into this node's space. The
        // depth is dropped.
        engine::Vec2 p = gameNode->worldMatrix().apply({local.x, local.y});
        engine::Vec2 r = node()->worldMatrix().inverse().apply(p);
        return Vec3{r.x, r.y, 0};
    };
    // Copied now, so the ice effects still have a place if the card is gone when the blow falls.
    const Vec3 at = target->node()->position;
    Node* hammer = engine::Templates::instantiate(std::string("Prefabs/chuizi"), node());
    auto tw = target->weakAs<Card>();
    auto hw = hammer ? hammer->weak() : engine::Weak<Node>();
    // Both the hammer's sequence and the fallback timer end in this step. It is the one that lets
    // go of the input hold and frees the target, so each path has to reach it.
    auto strike = [this, tw, hw, at, hold] {
        hold.release();
        play("icebreak");
        Node* ice = GameEffects::place("Prefabs/iceCard", gameNode, at, 1.f);
        Node* bits = GameEffects::place("Prefabs/icebreak", gameNode, at + Vec3{10, -50, 0}, 1.f);
        auto iw = ice ? ice->weak() : engine::Weak<Node>();
        auto bw = bits ? bits->weak() : engine::Weak<Node>();
        engine::tw::delayedCall(
            0.6f,
            [iw, bw, hw] {
                // The hammer is cleaned up together with the effects, 0.6 s after the blow.
                for (auto* w : {&iw, &bw, &hw})
                    if (Node* n = w->get()) n->destroy();
            },
            node());
        Card* c = tw.get();
        if (!c) return;
        c->m_jumping = false;
        // Double ice takes two blows: the first leaves single ice with the other picture, the
        // second makes the card normal and hides the ice.
        if (c->m_specialType == rules::Ice_Double) {
            c->m_specialType = rules::Ice;
            if (c->m_ice)
                if (auto* img = c->m_ice->get<engine::Image>())
                    img->setPicture("card/gongneng_ice1");
        } else {
            c->m_specialType = rules::Normal;
            if (c->m_ice) c->m_ice->setActive(false);
        }
        // A hammer that turned up while every ice card was under a blow found
        // nothing to break and waited; an ice card is free again now.
        if (findIceCard())
            if (const int h = findHumerCard(); h >= 0) gameCards[h]->hammerPick();
    };
    if (!hammer) {
        // Without a hammer node the blow still falls on time: 0.5 + 0.6 + 0.5 = 1.6 s, as in the
        // sequence below.
        engine::tw::delayedCall(1.6f, strike, node());
        return;
    }
    hammer->position = toRoot({x, y, z});
    auto seq = engine::tw::sequence(hammer);
    seq->appendInterval(0.5f)
        .append(engine::tw::localMove(hammer, toRoot(at + Vec3{110, 80, 0}), 0.6f))
        .appendCallback([hw] {
            if (Node* h = hw.get())
                if (auto* sk = h->get<engine::Skeleton>()) sk->play("hammerBeat", false);
        })
        .appendInterval(0.5f)
        .appendCallback(strike);
}

// ---- arrow cards

void GameControl::checkUpOrDown() {
    // Moves each face-up arrow card at rest one step in its own direction. backUpOrDown is the
    // exact reverse, so a change to the filter here has to be made there too.
    for (Card* c : gameCards) {
        if (!c || c->m_jumping || !c->faceUp()) continue;
        if (c->m_specialType == rules::Rank_Down)
            c->down();
        else if (c->m_specialType == rules::Rank_Up)
            c->upper();
    }
}

void GameControl::backUpOrDown() {
    // onUndoClick calls this before undoPlay turns covered cards face down, so arrow cards about
    // to be covered are still stepped back.
    for (Card* c : gameCards) {
        if (!c || c->m_jumping || !c->faceUp()) continue;
        if (c->m_specialType == rules::Rank_Down)
            c->upper();
        else if (c->m_specialType == rules::Rank_Up)
            c->down();
    }
}

// ---- undo cut of the automatic removals

void GameControl::clearUndoListByAdd2Card() {
    engine::Log::write("clearUndoListByAdd2Card " + std::to_string(undoCards.size()));
    // Keeps only the newest entry, so a history of 5 becomes 1. onUndoClick needs two entries, so
    // undo stops here until another card is added, and the button goes away.
    if (undoCards.size() >= 2) {
        undoCards.erase(undoCards.begin(), undoCards.end() - 1);
        if (undoBtn) undoBtn->setActive(false);
    }
    engine::Log::write("clearUndoListByAdd2Card " + std::to_string(undoCards.size()));
}

// ---- chains

void GameControl::breakChain(Card* chained) {
    // The rules change at once and the throw is only played afterwards: the chained card is normal
    // and curCard is replaced while the old card is still flying.
    Card* thrown = curCard;
    if (!thrown || !chained) return;
    Node* cn = thrown->node();
    cn->setAsLastSibling();
    // Also keeps the landing in drawFlipCard from hiding the card in mid-flight.
    thrown->m_jumping = true;
    chained->m_specialType = rules::Normal;
    play("throw");
    // With one card in the history and none in the stock nothing could take
    // its place: the thrown card breaks the chain and comes back.
    const bool keep = undoCards.size() < 2 && drawCards.empty();
    const Vec3 at = chained->node()->position;
    const Vec3 start = cn->position;
    auto chainW = chained->weakAs<Card>();
    auto thrownW = thrown->weakAs<Card>();
    auto seq = engine::tw::sequence(cn);
    // The card rises for 0.3 s, flies for 0.5 s and slides for 0.2 s, so the chain breaks at 1.0
    // s. The spin keeps its speed through the slide: 720 degrees in 0.5 s and 288 in 0.2 s are
    // both 1440 a second.
    seq->append(engine::tw::scale(cn, 1.2f, 0.3f))
        .join(engine::tw::localMoveY(cn, start.y + 250, 0.3f))
        .join(CardTweens::turnTo(cn, 0, 80, 0.3f))
        .append(engine::tw::localMove(cn, at, 0.5f))
        .join(CardTweens::turnBy(cn, 2, 720, 0.5f))
        .append(engine::tw::localMove(cn, at + Vec3{80, 0, 0}, 0.2f))
        .join(CardTweens::turnBy(cn, 2, 288, 0.2f))
        .appendCallback([chainW] {
            play("tielian");
            if (Card* c = chainW.get())
                if (c->m_tieLian)
                    if (auto* sk = c->m_tieLian->get<engine::Skeleton>()) sk->play("break", false);
        });
    if (keep) {
        // Returns to the current card's place and undoes the tilt, the spin and the scaling, since
        // the card stays in play.
        seq->append(engine::tw::localJump(cn, {curPosX, curPosY, 0}, 120, 1, 0.4f))
            .join(CardTweens::turnTo(cn, 2, 0, 0.4f))
            .join(CardTweens::turnTo(cn, 0, 0, 0.4f))
            .join(engine::tw::scale(cn, 1.f, 0.4f));
    } else {
        seq->append(engine::tw::localMove(cn, at - Vec3{600, 0, 0}, 0.4f))
            .join(CardTweens::turnBy(cn, 2, 800, 0.4f));
    }
    // Both cards are held weakly because either can be gone by the end. A card that is not kept is
    // destroyed only here, after it has left the board.
    seq->onComplete([thrownW, chainW, keep] {
        if (Card* c = chainW.get())
            if (c->m_tieLian) c->m_tieLian->setActive(false);
        Card* t = thrownW.get();
        if (!t) return;
        t->m_jumping = false;
        if (!keep) t->node()->destroy();
    });
    if (keep) return;
    if (undoCards.size() >= 2) {
        // Read before the erase shifts the list. With the history A, B, thrown, this is B, which
        // is then both the last entry and the current card.
        Card* back = undoCards[undoCards.size() - 2];
        std::erase(undoCards, thrown);
        curCard = back;
        back->node()->setActive(true);
        return;
    }
    std::erase(undoCards, thrown);
    // The stock has a card here, since a short history with an empty stock was kept above. It
    // enters the history before drawFlipCard takes it off the stock, so that history and curCard
    // agree.
    addUndoList(drawCards.back());
    drawFlipCard();
}
