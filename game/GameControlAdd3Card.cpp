// The video box's reward: three more cards slipped under the stock.
#include "engine/Node.h"
#include "engine/Tweens.h"
#include "game/Card.h"
#include "game/CardTweens.h"
#include "game/GameControl.h"
#include "game/rules/CardKinds.h"
#include "platform/AudioManger.h"

using engine::Node;

// Slips up to three new cards under the stock and flies them to the place of its bottom card while
// input is blocked. The cards enter drawCards at once, marked as jumping, and a second pass then
// builds their flights. Each landing clears its card's mark; the last one also gives the input
// back and respaces the fan.
void GameControl::Add3Card() {
    auto hold = blocker.hold();
    const int n = static_cast<int>(drawCards.size());
    float tx = kStockRightX;
    if (n > 0)
        tx = kStockRightX - fanSpacing(n) * static_cast<float>(n - 1);
    else if (add5Btn)
        add5Btn->setActive(false);
    std::vector<engine::Weak<Card>> made;
    for (int i = 0; i < 3; ++i) {
        Card* c = makeCard({0, 0, 0}, -1);
        if (!c) break;
        c->node()->setName("video" + std::to_string(i));
        c->m_group = rules::Draw;
        c->m_jumping = true;
        c->node()->setActive(false);
        drawCards.insert(drawCards.begin(), c);
        if (n == 0 && i == 0) c->canClick = true;  // it ends on top
        made.push_back(c->weakAs<Card>());
    }
    // A second pass, because makeCard may fail partway: only now is it known which card is last
    // and has to release the hold.
    for (size_t i = 0; i < made.size(); ++i) {
        Card* c = made[i].get();
        Node* cn = c->node();
        const bool last = i + 1 == made.size();
        // Starts are at 0.2, 0.4 and 0.6 s and a flight takes 0.6 s, so three cards are down after
        // 1.2 s.
        const float at = 0.2f + 0.2f * static_cast<float>(i);
        auto w = made[i];
        auto endHold = last ? hold : engine::InputBlocker::Hold();
        auto seq = engine::tw::sequence(cn);
        seq->appendInterval(at)
            .appendCallback([cn, i] {
                AudioManger::getInstance()->PlaySound("card_flip_" + std::to_string(i + 1), 0);
                cn->setActive(true);
            })
            .append(CardTweens::turnBy(cn, 2, 360, 0.5f))
            .join(engine::tw::localJump(cn, {tx, curPosY, 0}, 250, 1, 0.6f))
            .join(engine::tw::scale(cn, 1.4f, 0.3f))
            .insert(at + 0.3f, engine::tw::scale(cn, 1.f, 0.3f))
            .onComplete([this, w, last, endHold] {
                if (Card* card = w.get()) card->m_jumping = false;
                if (!last) return;
                endHold.release();
                resetDrawPos();
            });
    }
}
