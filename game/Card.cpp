/*
 * Holds a card's kind, rank, colour and picture, and its links to the cards above and below it.
 * initCard or initSpecial sets what the card is; flipCard later turns it up and starts what its
 * kind does by itself. sendMessage tells the cards below that one cover is gone, and a card left
 * with no cover becomes tappable and flips. clickEvent takes a tap down the stock or the board
 * path and asks the shared game control whether the move is allowed.
 */
#include "game/Card.h"

#include <cstdlib>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Tweens.h"
#include "game/GameControl.h"
#include "game/GameGrade.h"
#include "game/rules/CardKinds.h"
#include "platform/AudioManger.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"

using engine::Node;

namespace {
// Kinds whose face shows only once turned up, with the flip animation.
bool flipsOver(int k) {
    return k == rules::Normal || k == rules::Red || k == rules::Black || k == rules::Cane ||
           k == rules::Ice || k == rules::Rank_Up || k == rules::Rank_Down ||
           k == rules::Ice_Double || k > rules::Plus;
}
}  // namespace

GameControl* Card::control() const {
    return ConstValue::gameControl;
}

std::string Card::facePrefix(int color) {
    switch (color) {
        case rules::Diamond:
            return "card/fang_";
        case rules::Club:
            return "card/mei_";
        case rules::Heart:
            return "card/ai_";
        case rules::Spade:
            return "card/hei_";
        default:
            return "";
    }
}

void Card::awake() {
    Node* n = node();
    m_image = n->need<engine::Image>("image");
    m_tieLian = n->need("tielian");
    m_ice = n->need("ice");
    jiantouBg = n->need("jiantouBg");
    jiantou1 = n->need("arrows/jiantou1");
    jiantou2 = n->need("arrows/jiantou2");
    if (auto* b = n->get<engine::Button>()) b->setOnClick([this] { clickEvent(); });
}

void Card::onDestroy() {
    if (GameControl* gc = control()) gc->forgetCard(this);
}

// The comparison with imageSrc tells face from back, so imageSrc must be set before the face is
// applied.
void Card::applyPicture(const std::string& path) {
    if (!m_image) return;
    m_image->setPicture(path);
    m_image->setNativeSize();
    // A two-rank face is painted small and shown at the board scale; its back
    // is a plain card back, shown at a plain card's size.
    if (m_specialType > rules::Plus)
        m_image->node()->scale = path == imageSrc ? kPlusScale : engine::Vec3{1, 1, 1};
}

// ---- what the card is

void Card::initCard(int color, int point, int type) {
    m_color = color;
    m_point = point;
    m_specialType = type;
    // Only the path is set here, not the picture. A heart with point 12 gives card/ai_12; a colour
    // outside 1 to 4 leaves the old path.
    if (color >= 1 && color <= 4) imageSrc = facePrefix(color) + std::to_string(point);
}

// Kinds that apply their picture here show it before any flip. The others only store the path, and
// flipCard applies it halfway through the turn.
void Card::initSpecial(int color, int point, int type) {
    m_color = color;
    m_point = point;
    m_specialType = type;
    switch (type) {
        case rules::Wild:
            imageSrc = "card/wild";
            applyPicture(imageSrc);
            break;
        case rules::Give:
            imageSrc = "card/add2";
            applyPicture(imageSrc);
            break;
        case rules::Coin:
            imageSrc = "card/gongneng_coincard";
            applyPicture(imageSrc);
            break;
        case rules::Hammer:
            imageSrc = "card/gongneng_hammer";
            applyPicture(imageSrc);
            break;
        case rules::Red:
            // The colour passed in is dropped; Diamond stands for red as a whole, as Club does for
            // black below.
            m_color = rules::Diamond;
            imageSrc = "card/red_" + std::to_string(point);
            break;
        case rules::Black:
            m_color = rules::Club;
            imageSrc = "card/black_" + std::to_string(point);
            break;
        case rules::Red_Wild:
            m_color = rules::Diamond;
            imageSrc = "card/gongneng_pai1";
            applyPicture(imageSrc);
            break;
        case rules::Black_Wild:
            m_color = rules::Club;
            imageSrc = "card/gongneng_pai2";
            applyPicture(imageSrc);
            break;
        case rules::Cane:
        case rules::Cane_Alias:
            if (m_tieLian) m_tieLian->setActive(true);
            // Both kinds are stored as Cane, so later code has one value to test for.
            initCard(color, point, rules::Cane);
            break;
        case rules::Ice:
        case rules::Ice_Double:
            initCard(color, point, type);
            break;
        case rules::Rank_Up:
        case rules::Rank_Down:
            // Black suits keep the arrow picture the template gave them.
            if (rules::isRed(color))
                for (Node* a : {jiantou1, jiantou2})
                    if (a)
                        if (auto* img = a->get<engine::Image>())
                            img->setPicture("card/sha_hongxia");
            initCard(color, point, type);
            break;
        default:
            // The distance past Plus picks the picture: a type of Plus + 3 gives card/plus_3.
            if (type > rules::Plus) {
                // The board scale comes with the face (applyPicture).
                imageSrc = "card/plus_" + std::to_string(type - rules::Plus);
            }
            break;
    }
}

void Card::addAboveCardList(Card* card) {
    // Weak links, because a card can be destroyed while its neighbours still list it.
    aboveCardLists.push_back(card->weakAs<Card>());
}

void Card::addBelowCardList(Card* card) {
    belowCardLists.push_back(card->weakAs<Card>());
}

// ---- turning

void Card::flipCard() {
    GameControl* gc = control();
    m_direction = 1;
    // Point 0 marks a card whose face is not chosen yet, so one is drawn now. The number splits
    // into colour and rank: 30 gives 30 / 13 + 1 = 3 and 30 % 13 + 1 = 5.
    if (m_point == 0 && gc) {
        const int c = gc->getCard();
        initCard(c / 13 + 1, c % 13 + 1, 0);
    }
    // Read after the draw above, which resets the kind to 0.
    const int k = m_specialType;
    if (flipsOver(k)) {
        Node* n = node();
        // The card may be gone before the tween ends, so the callback checks a weak link. It
        // changes the picture when the width is 0, where the swap can't be seen.
        auto w = weakAs<Card>();
        auto seq = engine::tw::sequence(n);
        seq->append(engine::tw::scaleX(n, 0, 0.18f))
            .appendCallback([w] {
                Card* c = w.get();
                if (!c) return;
                c->applyPicture(c->imageSrc);
                if (rules::isIce(c->m_specialType)) c->showIceOverlay();
                if (c->m_specialType == rules::Rank_Up || c->m_specialType == rules::Rank_Down)
                    c->showArrowsFaceUp();
            })
            .append(engine::tw::scaleX(n, 1, 0.18f));
    } else if (k == rules::Give) {
        // In this one case the tip takes the place of the pick; otherwise the card plays itself as
        // soon as it is turned up.
        if (gc && gc->curLevel == 15 && gc->gameGrade->gradeStep == 0)
            gc->showAdd2CardTip(this);
        else
            pickOut();
    } else if (k == rules::Coin) {
        payCoinCard();
    }
    if (!gc) return;
    // Ice and hammer can turn up in either order, so each looks for the other when it is flipped.
    // A negative index means there is no hammer to use.
    if (rules::isIce(k)) {
        const int h = gc->findHumerCard();
        if (h >= 0) gc->gameCards[h]->hammerPick();
    } else if (k == rules::Hammer && gc->findIceCard()) {
        hammerPick();
    }
}

void Card::showIceOverlay() {
    if (!m_ice) return;
    m_ice->setActive(true);
    if (m_specialType == rules::Ice_Double)
        if (auto* img = m_ice->get<engine::Image>()) img->setPicture("card/gongneng_ice2");
}

void Card::showArrowsFaceUp() {
    for (Node* a : {jiantou1, jiantou2, jiantouBg})
        if (a) a->setActive(true);
    // One arrow picture serves both kinds. The angle is assigned and not added, so turning the
    // card up again leaves it at 180.
    if (m_specialType == rules::Rank_Down)
        for (Node* a : {jiantou1, jiantou2})
            if (a) a->rotation.z = 180;
}

void Card::showJiantou() {
    if (m_specialType != rules::Rank_Up && m_specialType != rules::Rank_Down) return;
    for (Node* a : {jiantou1, jiantou2, jiantouBg})
        if (a) a->setActive(true);
}

void Card::flipBack() {
    // Set before the early return, so kinds that keep their picture are marked as turned down too.
    m_direction = 0;
    const int k = m_specialType;
    if (k >= 1 && k <= rules::Plus) return;  // special kinds keep their picture
    Node* n = node();
    auto w = weakAs<Card>();
    auto seq = engine::tw::sequence(n);
    seq->append(engine::tw::scaleX(n, 0, 0.18f))
        .appendCallback([w] {
            if (Card* c = w.get()) c->applyPicture("card/pai_bg");
        })
        .append(engine::tw::scaleX(n, 1, 0.18f));
}

// ---- covering

void Card::sendMessage() {
    auto below = belowCardLists;  // a card below may act at once
    for (auto& w : below)
        if (Card* c = w.get()) c->getMessage();
}

void Card::getMessage() {
    // A counter: any one entry goes.
    if (aboveCardLists.empty()) return;
    aboveCardLists.erase(aboveCardLists.begin());
    // With two cards above, the first message leaves one entry and stops here; the second empties
    // the list and turns the card 0.2 s later. A message to an already empty list is dropped, so
    // it can't start another flip.
    if (!aboveCardLists.empty()) return;
    invoke("uncover", 0.2f, [this] {
        canClick = true;  // before the flip: a card that plays itself clears it
        flipCard();
    });
}

// ---- rank change

void Card::upper() {
    if (!faceUp()) return;
    // Ranks run in a ring: 7 becomes 8, and 13 becomes 1.
    m_point = m_point >= 13 ? 1 : m_point + 1;
    if (m_color >= 1 && m_color <= 4) imageSrc = facePrefix(m_color) + std::to_string(m_point);
    applyPicture(imageSrc);
}

void Card::down() {
    if (!faceUp()) return;
    // The same ring backwards: 8 becomes 7, and 1 becomes 13.
    m_point = m_point <= 1 ? 13 : m_point - 1;
    if (m_color >= 1 && m_color <= 4) imageSrc = facePrefix(m_color) + std::to_string(m_point);
    applyPicture(imageSrc);
}

// ---- taps

void Card::clickEvent() {
    GameControl* gc = control();
    if (!canClick || !gc) return;
    if (m_group == rules::Draw) {
        // Nothing is drawn in this case: the tap ends with the tip.
        if (gc->isWildCard()) {
            // A wild on the discard pile is covered from the board first.
            play("nopick");
            showTipAction2();
            return;
        }
        // A board card could still be played. During the guide the draw is refused and the tip
        // shown; otherwise it goes ahead, from level 3 with an undo tip unless freeUndo is set.
        if (gc->checkGameCanPick()) {
            play("miss");
            if (gc->GuideSwitch) {
                gc->showGreadeTip();
                return;
            }
            if (gc->curLevel >= 3 && !DataManager::GetGameData().freeUndo)
                gc->gameGrade->showUndoTip();
        } else if (gc->GuideSwitch) {
            gc->hideGreadeTip();
            gc->gameGrade->hideGrade();
        }
        play("flip");
        flipToCurrent();
    } else {
        // Cover is tested first, so checkPickCard is asked only about a card that lies free.
        if (isCovered() || !gc->checkPickCard(this)) {
            play("nopick");
            showNoPickAction();
            Show70levelTip();
            if (gc->GuideSwitch) {
                // The hint depends on the board: a playable card if there is one, otherwise the
                // stock.
                if (gc->GetCanPickCard())
                    gc->showGreadeTip();
                else
                    gc->showDrawCardTip();
            }
            return;
        }
        if (gc->GuideSwitch) {
            gc->hideGreadeTip();
            gc->gameGrade->hideGrade();
        }
        pickOut();
    }
    // Reached only after a flip or a pick, since refused taps have returned by now.
    gc->checkUpOrDown();
}
