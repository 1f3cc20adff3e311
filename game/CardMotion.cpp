// Card's moves: playing onto the discard pile, drawing, the self-acting
// special cards, removals, the arrows and the feedback shakes.
#include <cstdlib>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Skeleton.h"
#include "engine/Tweens.h"
#include "game/Card.h"
#include "game/CardTweens.h"
#include "game/GameControl.h"
#include "game/rules/CardKinds.h"
#include "platform/AudioManger.h"
#include "platform/GameEffects.h"
#include "platform/Utils.h"
#include "state/ConstValue.h"

using engine::Node;
using engine::Vec3;

namespace {
// One lap of the arrows takes about three seconds.
constexpr float kArrowStep = 1.5f;
// The step is added once per update and not scaled by dt, so the 300 units from -150 to 150 take
// 200 frames, a little over three seconds at 60 frames a second.
constexpr float kArrowEnd = 150;

// Chained and iced cards are left out of both tip shakes; showNoPickAction sorts out the same two
// cases for itself.
bool noShake(int kind) {
    return kind == rules::Cane || rules::isIce(kind);
}
}  // namespace

// The kind decides the route: a chained card is handed to breakChain and stays where it is, a Give
// card pays out and vanishes through playSelf, and the rest fly to the discard pile.
void Card::pickOut() {
    GameControl* gc = control();
    if (!gc) return;
    if (m_specialType == rules::Cane || m_specialType == rules::Cane_Alias) {
        gc->breakChain(this);
        return;
    }
    canClick = false;
    sendMessage();
    // Hiding jiantou1 also makes wantsFrames return false, so the card stops asking for frames
    // once it leaves the board.
    if (m_specialType == rules::Rank_Up || m_specialType == rules::Rank_Down)
        for (Node* a : {jiantou1, jiantou2, jiantouBg})
            if (a) a->setActive(false);
    if (m_specialType == rules::Give) {
        playSelf();
        return;
    }
    flyToDiscard();
}

void Card::flyToDiscard() {
    GameControl* gc = control();
    Node* n = node();
    const float z = n->rotation.z;
    // Both outcomes leave the card upright, since 0 and 360 degrees look alike. A card at 270
    // turns back to 0, while one at 30 on the right half runs on to 360, and one at 30 with x at
    // or below 0 goes to -360.
    const float endZ = (z > 180 || z < -180) ? 0.f : (n->position.x > 0 ? 360.f : -360.f);
    CardTweens::turnTo(n, 2, endZ, 0.56f);
    CardTweens::turnTo(n, 0, 20, 0.28f);
    if (Node* shadow = n->need("shadow")) shadow->setActive(true);
    n->setAsLastSibling();
    auto grow = engine::tw::sequence(n);
    grow->append(engine::tw::scale(n, 1.15f, 0.25f)).append(engine::tw::scale(n, 1.f, 0.25f));
    // Raised for the length of the flight; the landing callback below lowers it again.
    ++gc->clickNum;
    // The order of the kind values matters here: only kinds numbered above Plus have their picture
    // brought to scale 1 on the way.
    if (m_specialType > rules::Plus && m_image)
        engine::tw::scale(m_image->node(), Vec3{1, 1, 1}, 0.6f);
    Card* before = gc->curCard;
    // The old current card must be read before curCard is replaced further down. It is held weakly
    // because it may be gone by the time this one lands, and it stays empty if this card was
    // already current.
    auto prev = before && before != this ? before->weakAs<Card>() : engine::Weak<Card>();
    auto self = weakAs<Card>();
    // Higher cards get a higher arc: from y 200 to a curPosY of -470 the height is (200 + 250 +
    // 470) / 1.7, about 541.
    const float height = (n->position.y + 250 - gc->curPosY) / 1.7f;
    auto jump = engine::tw::localJump(n, {gc->curPosX, gc->curPosY, 0}, height, 1, 0.6f);
    jump->setEase(engine::Ease::Linear);
    jump->onComplete([self, prev] {
        Card* c = self.get();
        GameControl* g = ConstValue::gameControl;
        if (!c || !g) return;
        // The covered card is hidden only on landing, so the pile does not look empty during the
        // flight. It stays visible if it has become the current card again in the meantime.
        if (!c->m_jumping)
            if (Card* p = prev.get(); p && p != g->curCard) p->node()->setActive(false);
        if (Node* shadow = c->node()->need("shadow")) shadow->setActive(false);
        --g->clickNum;
    });
    // The card becomes current as the flight starts, not when it lands, so whatever reads curCard
    // during the 0.6 seconds already sees the new card.
    gc->curCard = this;
    gc->pickOut(m_key);
    gc->onHit();
    gc->addUndoList(this);
}

// A card that plays itself (+2, coin) swells, fades and goes; the undo
// history is cut behind it.
void Card::growAndVanish() {
    Node* n = node();
    auto seq = engine::tw::sequence(n);
    seq->append(engine::tw::scale(n, 1.2f, 0.2f))
        .append(engine::tw::fade(n, 0, 0.2f))
        .appendCallback([n] {
            n->destroy();
            if (GameControl* g = ConstValue::gameControl) g->clearUndoListByAdd2Card();
        });
}

// Relies on the caller for the controller check and for clearing canClick, both of which pickOut
// has done by then. The position is copied first because growAndVanish ends by destroying the
// node.
void Card::playSelf() {
    GameControl* gc = control();
    Node* n = node();
    Vec3 p = n->position;
    gc->add2Card(p.x, p.y, p.z);
    growAndVanish();
    gc->pickOut(m_key);
}

// Pays out like playSelf, but does its own controller check, canClick reset and message because it
// does not come through pickOut.
void Card::payCoinCard() {
    GameControl* gc = control();
    if (!gc) return;
    canClick = false;
    sendMessage();
    Node* n = node();
    Vec3 p = n->position;
    gc->addCoinCard(p.x, p.y, p.z);
    growAndVanish();
    gc->pickOut(m_key);
}

// Turns this card up as the new current card. The undo entry goes in before the draw, the same
// order checkFlipCard uses for the first draw.
void Card::flipToCurrent() {
    GameControl* gc = control();
    if (!gc) return;
    canClick = false;
    node()->setAsLastSibling();
    m_direction = 1;
    gc->showAdBox();
    gc->addUndoList(this);
    gc->offHit();
    gc->drawFlipCard();
}

// Takes the card off the board without making it current: curCard is not touched, and the undo
// history is cleared instead of gaining an entry.
void Card::hammerPick() {
    GameControl* gc = control();
    if (!gc) return;
    canClick = false;
    sendMessage();
    m_jumping = true;
    gc->pickOut(m_key);
    Vec3 p = node()->position;
    gc->hummerCard(p.x, p.y, p.z);
    gc->clearUndoListByAdd2Card();
    Node* n = node();
    engine::tw::fade(n, 0, 0.2f)->onComplete([n] { n->destroy(); });
}

// Reports the key to the controller at once, but the card itself lingers: with tt at 0.5 the
// effect starts at 0.5 seconds, the fade at 0.9, and the node goes at 1.1.
void Card::removeOut(float tt) {
    GameControl* gc = control();
    if (!gc) return;
    gc->pickOut(m_key);
    Node* n = node();
    auto w = weakAs<Card>();
    auto seq = engine::tw::sequence(n);
    seq->appendInterval(tt)
        .appendCallback([n] {
            GameEffects::place("Particals/zhuaheng", n, {0, 0, 0}, 1.f);
            play("remove");
        })
        .appendInterval(0.4f)
        .append(engine::tw::fade(n, 0, 0.2f))
        .appendCallback([w, n] {
            // The message has to go out before the node is destroyed, while the Card is still
            // there to send it.
            if (Card* c = w.get()) c->sendMessage();
            n->destroy();
        });
}

// ---- arrows

bool Card::wantsFrames() const {
    // jiantou1 stands for the pair here, as pickOut hides both arrows together.
    return faceUp() && (m_specialType == rules::Rank_Up || m_specialType == rules::Rank_Down) &&
           jiantou1 && jiantou1->activeInHierarchy();
}

void Card::update(float) {
    if (!faceUp() || (m_specialType != rules::Rank_Up && m_specialType != rules::Rank_Down)) return;
    scrollArrow(jiantou1);
    scrollArrow(jiantou2);
}

void Card::scrollArrow(Node* arrow) {
    if (!arrow || !arrow->activeSelf()) return;
    if (m_specialType == rules::Rank_Up) {
        arrow->position.y += kArrowStep;
        // An arrow that passes one end reappears at the other, which makes the scroll endless.
        if (arrow->position.y > kArrowEnd) arrow->position.y = -kArrowEnd;
    } else {
        // Turned arrows travel down their own up direction.
        arrow->position.y -= kArrowStep;
        if (arrow->position.y < -kArrowEnd) arrow->position.y = kArrowEnd;
    }
}

// ---- feedback

Node* Card::shakeTarget() const {
    // Shaking just the picture leaves the card node's own position alone. Rank-changing cards, and
    // cards with no picture, shake as a whole.
    if (m_specialType == rules::Rank_Up || m_specialType == rules::Rank_Down || !m_image)
        return node();
    return m_image->node();
}

void Card::showNoPickAction() {
    if (m_specialType == rules::Cane) {
        if (m_tieLian)
            if (auto* sk = m_tieLian->get<engine::Skeleton>()) sk->play("chain_shake", false);
        return;
    }
    if (rules::isIce(m_specialType) || isShake) return;
    // One flag serves all three shakes, so a new one is ignored until the running one has ended
    // and its callback clears the flag.
    isShake = true;
    auto w = weakAs<Card>();
    engine::tw::shakePosition(shakeTarget(), 0.3f, 15, 15, 80, true)->onComplete([w] {
        if (Card* c = w.get()) c->isShake = false;
    });
}

void Card::showTipAction() {
    if (noShake(m_specialType) || isShake || !m_image) return;
    isShake = true;
    auto w = weakAs<Card>();
    const float by = engine::Random::range(30.f, 40.f);
    auto t = engine::tw::punchRotation(m_image->node(), {0, 0, by}, 0.7f, 6, 1);
    t->setEase(engine::Ease::Linear);
    t->onComplete([w] {
        if (Card* c = w.get()) c->isShake = false;
    });
}

void Card::showTipAction2() {
    if (noShake(m_specialType) || isShake || !m_image) return;
    isShake = true;
    auto w = weakAs<Card>();
    engine::tw::shakePosition(m_image->node(), 0.4f, 6, 10, 50, true)->onComplete([w] {
        if (Card* c = w.get()) c->isShake = false;
    });
}

void Card::Show70levelTip() {
    GameControl* gc = control();
    if (!gc || gc->curLevel != 70 || !gc->curCard) return;
    // Ranks run from 1 to 13, so a difference of 1 means neighbours and 12 means ace next to king
    // (13 - 1). The hint therefore appears only where the rank would have fitted.
    const int diff = std::abs(m_point - gc->curCard->m_point);
    if (diff == 1 || diff == 12) Utils::showNoPick("You should match same color cards.");
}
