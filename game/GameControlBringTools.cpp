// The win streak's head start at the end of the opening: a banner, extra
// stock cards and face-up board cards taken away, more the longer the streak.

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
#include "state/ConstValue.h"
#include "state/TimeManger.h"

using engine::Node;
using engine::Vec3;

namespace {

// Gives a winning streak its head start. toolsFor picks the banner's clip and extra staying time
// from the win count, BringTools blocks the input and times the steps, and BringToolAni hands out
// the help: one or two stock cards, then up to two board cards taken away. Streaks of 1-2, 3-5, 6
// and 7 or more are the tiers in both functions, so a changed limit has to be changed in both. New
// cards enter drawCards before they fly and lose their jumping mark on landing.
struct StreakTools {
    const char* clip;  // null: the banner's own animation
    float hold;
};

StreakTools toolsFor(int w) {
    if (w <= 2) return {nullptr, 0.1f};
    if (w <= 5) return {"no.2", 1.f};
    if (w == 6) return {"no.3", 1.2f};
    return {"no.4", 1.4f};
}

}  // namespace

bool GameControl::BringTools() {
    const int w = TimeManger::GetTimeInfo().winCount;
    // A false return means that nothing was started and no hold was taken.
    if (curLevel <= ConstValue::OpenStreakLv || w <= 0) return false;
    auto hold = blocker.hold();
    const StreakTools t = toolsFor(w);
    Node* banner = engine::Templates::instantiate(std::string("Prefabs/bringToolBg"), gameNode);
    if (banner && t.clip)
        if (auto* sk = banner->get<engine::Skeleton>()) sk->play(t.clip, false);
    play("bring_start_en");
    auto bw = banner ? banner->weak() : engine::Weak<Node>();
    invoke("bringToolAni", 0.9f, [this, w] { BringToolAni(w); });
    invoke("bringToolFade", 1.3f, [bw] {
        if (Node* b = bw.get()) engine::tw::fade(b, 0, 0.5f);
    });
    // The hold must not end before the cards land. For a streak of 1 or 2 the card leaves at 0.9 s
    // and lands at 1.9 s, just as 1.8 + 0.1 s is up; for 6 the second card lands at 2.0 s and the
    // input returns at 3.0 s.
    invoke("bringToolEnd", 1.8f + t.hold, [bw, hold] {
        if (Node* b = bw.get()) b->destroy();
        // Tools that cleared the board leave the input blocked by the win's own hold.
        hold.release();
    });
    return true;
}

void GameControl::BringToolAni(int count) {
    if (count <= 2) {
        Bring1Card(0, 0, 0);
    } else if (count <= 5) {
        Bring1Card(0, 0, 0);
        invoke("remove3Card", 0.6f, [this] { remove3Card(1); });
    } else if (count == 6) {
        Bring2Card(0, 0, 0);
        invoke("remove3Card", 0.8f, [this] { remove3Card(1); });
    } else {
        Bring2Card(0, 0, 0);
        invoke("remove3Card", 0.8f, [this] { remove3Card(2); });
    }
}

void GameControl::Bring1Card(float x, float y, float z) {
    // addCarding stays raised while the card is on its way; both the failed creation and the
    // landing have to lower it again.
    ++addCarding;
    play("card_flip_1");
    // Asked before the insert: the index and x belong to the fan without the new card.
    const StockSlot slot = pickStockSlot();
    const int index = slot.index;
    const float tx = slot.x;
    const bool wasEmpty = slot.wasEmpty;
    Card* c = makeCard({x, y, z}, -1);
    if (!c) {
        --addCarding;
        return;
    }
    Node* cn = c->node();
    cn->setName("streakCard");
    c->m_group = rules::Draw;
    c->m_jumping = true;
    drawCards.insert(drawCards.begin() + index, c);
    auto w = c->weakAs<Card>();
    auto seq = engine::tw::sequence(cn);
    seq->append(engine::tw::scale(cn, 1.3f, 0.2f))
        .append(engine::tw::localJump(cn, {tx, curPosY, 0}, 250, 1, 0.8f))
        .join(CardTweens::turnBy(cn, 2, 360, 0.8f))
        .join(engine::tw::scale(cn, 1.f, 0.8f))
        .onComplete([this, w, wasEmpty] {
            if (Card* card = w.get()) {
                card->m_jumping = false;
                if (wasEmpty) card->canClick = true;
            }
            resetDrawPos();
            --addCarding;
        });
}

void GameControl::Bring2Card(float x, float y, float z) {
    play("card_flip_1");
    // The count before the new cards is what places them: with four in stock the bottom one lies
    // three spacings left of kStockRightX, and both newcomers fly there.
    const int n = static_cast<int>(drawCards.size());
    float tx = kStockRightX;
    if (n > 0)
        tx = kStockRightX - fanSpacing(n) * static_cast<float>(n - 1);
    else if (add5Btn)
        add5Btn->setActive(false);  // the stock is not out any more
    for (int j = 0; j < 2; ++j) {
        Card* c = makeCard({x, y, z}, -1);
        if (!c) return;
        Node* cn = c->node();
        cn->setName("streakCard" + std::to_string(j));
        cn->scale = {0, 0, 1};
        c->m_group = rules::Draw;
        c->m_jumping = true;
        drawCards.insert(drawCards.begin(), c);
        // On an empty stock the first one ends on top and must take taps.
        if (n == 0 && j == 0) c->canClick = true;
        auto w = c->weakAs<Card>();
        const bool second = j == 1;
        auto seq = engine::tw::sequence(cn);
        seq->append(engine::tw::scale(cn, 1.3f, 0.2f));
        // The 0.1 s pause makes the second card land last, at 1.1 s against 1.0 s, so its landing
        // is the one that respaces the fan.
        if (second) seq->appendInterval(0.1f).appendCallback([] { play("card_flip_2"); });
        seq->append(engine::tw::localJump(cn, {tx, curPosY, 0}, 250, 1, 0.8f))
            .join(CardTweens::turnBy(cn, 2, 360, 0.8f))
            .join(engine::tw::scale(cn, 1.f, 0.8f))
            .onComplete([this, w, second] {
                if (Card* card = w.get()) card->m_jumping = false;
                if (second) resetDrawPos();
            });
    }
}

void GameControl::remove3Card(int num) {
    int k = 0;
    for (Card* c : gameCards) {
        if (k >= num) break;
        // Goes through the board in key order and passes over cards that have left, face-down
        // cards and special ones, so fewer than num may be found.
        if (!c || !c->faceUp() || c->m_specialType != rules::Normal) continue;
        // Taps are cut off first because the removal can start later: the second card is given a
        // delay of 0.2 s.
        c->canClick = false;
        c->removeOut(0.2f * static_cast<float>(k));
        ++k;
    }
    if (k < num)
        engine::Log::write("remove3Card: " + std::to_string(k) + " of " + std::to_string(num) +
                           " board cards could be taken");
}
