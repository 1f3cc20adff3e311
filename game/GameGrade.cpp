/*
 * Runs a level's scripted tutorial as a small state machine: showGrade picks the script by
 * curLevel, and gradeStep says which step is due. Each step is a constant Step that showStep turns
 * into an overlay, raising gradeStep on the way. The light functions then fit the overlay's
 * opening to the real card, button or meter, and raise lifts an item to be played above the dim
 * layer. That order matters, because placing a step's window resets the opening and showing the
 * dim layer brings it to the front. Booster lessons and the combo and +2 tips share this path
 * outside the level scripts.
 */
#include "game/GameGrade.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Templates.h"
#include "game/Card.h"
#include "game/GameControl.h"
#include "game/GradeCtrl.h"
#include "game/rules/CardKinds.h"
#include "platform/CloudSdk.h"
#include "platform/Utils.h"

using engine::Node;
using engine::Vec2;
using Step = GameGrade::Step;

namespace {

// A step with exactly this window size is taken to light a card: showStep compares against it and
// shrinks the opening to kCardSize. Another size, such as the combo meter's 339 by 225, is used as
// it stands.
constexpr Vec2 kCardWindow{289, 298};
// A board card's size, for an opening with no card found under it.
constexpr Vec2 kCardSize{92, 126};
// The dim layer's shade under a raised item; the overlay shades the rest.
constexpr float kRaisedDim = 0.45f;
// The place on a 9:16 screen. Steps using it set adjustWindow, so a 720 by 1600 screen moves y
// from 555 to 666.
constexpr Vec2 kComboWindowAt{-78, 555};
constexpr Vec2 kComboWindow{339, 225};
constexpr Vec2 kComboTextAt{0, 120};

// Level 1 lights the first two cards; its draw step is placed at the stock
// when it shows.
constexpr Step kStep1_1{.window = {-56, -111},
                        .windowSize = kCardWindow,
                        .arrow = true,
                        .arrowAt = {35, 36},
                        .dim = true};
constexpr Step kStep1_2{
    .window = {41, -111}, .windowSize = kCardWindow, .arrow = true, .arrowAt = {149, 36}};
constexpr Step kStep1_3{.text = "No matches left. Draw a new card!", .textAt = {0, -55}};
// dir 1 turns the arrow upside down, since it stands below the meter it points at: y 423 against
// 555. lightComboMeter then refines the angle.
constexpr Step kStep2_1{.text = "Fill your Combo Meter and earn coins!",
                        .textAt = kComboTextAt,
                        .window = kComboWindowAt,
                        .windowSize = kComboWindow,
                        .arrow = true,
                        .arrowAt = {-120, 423},
                        .dir = 1,
                        .adjustWindow = true,
                        .tap = true};
// With arrow left false showStep hides the arrow, so lightComboMeter has only the opening to fit.
constexpr Step kStep2_2{.text = "You won a Gold Combo reward!",
                        .textAt = kComboTextAt,
                        .window = kComboWindowAt,
                        .windowSize = kComboWindow,
                        .adjustWindow = true,
                        .tap = true};
constexpr Step kStep10{
    .text = "This card represents \"A\" and \"K\" at the same time. Try to collect them!",
    .textAt = {0, 304},
    .window = {-190, -129},
    .windowSize = kCardWindow,
    .arrow = true,
    .arrowAt = {-47, -24},
    .dim = true};
// Needs tap, because lightCardAtWindow lights a card without raising it for a play. The steps for
// levels 50, 70 and 90 work the same way.
constexpr Step kStep30{.text = "Find the hidden hammer card to break the ice card! ",
                       .textAt = {0, 427},
                       .window = {-89, 161},
                       .windowSize = kCardWindow,
                       .arrow = true,
                       .arrowAt = {36, 260},
                       .tap = true,
                       .dim = true};
constexpr Step kStep50{.text = "A wild card on the board can be played with any card.",
                       .textAt = {0, -72},
                       .window = {-13, 289},
                       .windowSize = kCardWindow,
                       .arrow = true,
                       .arrowAt = {-94, 123},
                       .dir = 1,
                       .tap = true,
                       .dim = true};
constexpr Step kStep70{.text = "Play the Color Card with a card of the same color.",
                       .textAt = {0, -184},
                       .window = {-190, 165},
                       .windowSize = kCardWindow,
                       .arrow = true,
                       .arrowAt = {-218, -19},
                       .dir = 1,
                       .tap = true,
                       .dim = true};
constexpr Step kStep90{.text = " Play the Colored Wildcard with any card of the same color.",
                       .textAt = {0, -287},
                       .window = {-245, 70},
                       .windowSize = kCardWindow,
                       .arrow = true,
                       .arrowAt = {-142, -106},
                       .dir = 3,
                       .tap = true,
                       .dim = true};

// The booster lessons light a button on the bottom bar.
constexpr Step kAdd5Lesson{.text = "You are out of cards. Draw five more cards.",
                           .textAt = {0, -144},
                           .window = {-154.5f, -469},
                           .windowSize = {309, 318},
                           .arrow = true,
                           .arrowAt = {-22, -314},
                           .adjustText = true,
                           .adjustWindow = true,
                           .dim = true};
// This window has the card window's size, so the opening starts at card size until boosterLesson
// fits it to the button.
constexpr Step kUndoLesson{.text = "You missed a card. Undo your move.",
                           .textAt = {0, -144},
                           .window = {158, -491},
                           .windowSize = kCardWindow,
                           .arrow = true,
                           .arrowAt = {241, -355},
                           .adjustText = true,
                           .adjustWindow = true,
                           .dim = true};
constexpr Step kWildLesson{.text = "No more matches. Draw a Wild Card. ",
                           .textAt = {0, -119},
                           .window = {244, -473},
                           .windowSize = {309, 318},
                           .arrow = true,
                           .arrowAt = {144, -319},
                           .dir = 2,
                           .adjustText = true,
                           .adjustWindow = true,
                           .dim = true};

}  // namespace

GameGrade::GameGrade(GameControl* control, int level) : gameControl(control), curLevel(level) {}

// s is the screen's width to height ratio divided by 9:16. A 720 by 1600 screen gives 0.8, so a y
// of -469 becomes -469 * 1.2 = -562.8. x is left alone, and a 9:16 or wider screen gets the point
// back unchanged.
Vec2 GameGrade::getActualPoint(float x, float y) {
    auto& e = engine::Engine::instance();
    const double w = e.screenWidth(), h = e.screenHeight();
    if (h <= 0 || w / h >= 0.5625) return {x, y};
    const float s = static_cast<float>(w * 1280.0 / (h * 720.0));
    return {x, y + y * (1 - s)};
}

Vec2 GameGrade::edgePoint(float x, float y) {
    // The overlay shrinks by s with the layout: an edge 640 units from the
    // centre on the screen stands 640 / s from it in the overlay's units.
    const float s = Utils::narrowScreenScale();
    // With s at 0.8 the shift is 640 * (1.25 - 1) = 160, so 423 becomes 583 and -314 becomes -474.
    // A y of 0 counts as the upper half. The s <= 0 test keeps the division below from running on
    // a zero scale.
    if (s >= 1 || s <= 0) return {x, y};
    const float shift = 640.f * (1 / s - 1);
    return {x, y >= 0 ? y + shift : y - shift};
}

// ---- the step machine

bool GameGrade::showGrade(bool flag) {
    switch (curLevel) {
        case 1:
            return level1(flag);
        case 2:
            return level2(flag);
        case 10:
            return level10();
        case 30:
            return singleStep(kStep30, "guide_lv30_icecard");
        case 50:
            return singleStep(kStep50, "guide_lv50_wildcard");
        case 70:
            return singleStep(kStep70, "guide_lv70_colorcard");
        case 90:
            // A null event name shows the step without reporting it.
            return singleStep(kStep90, nullptr);
        default:
            return false;
    }
}

// In states 0, 1 and 3 a false flag only answers true, which asks the caller to come back with
// true; that second call shows the step, and showStep moves the counter on. State 2 lets one call
// pass after the second lit card: it goes to 3 and returns false whatever the flag, so the draw
// step is offered on a later call. From 4 on the script is over.
bool GameGrade::level1(bool flag) {
    switch (gradeStep) {
        case 0:
            if (!flag) return true;
            gameControl->GuideSwitch = true;
            lightFirstPlayable(showStep(kStep1_1));
            CloudSdk::CloudEvent("guide_lv1_1");
            return true;
        case 1:
            if (!flag) return true;
            lightFirstPlayable(showStep(kStep1_2));
            CloudSdk::CloudEvent("guide_lv1_2");
            return true;
        case 2:
            gradeStep = 3;
            return false;
        case 3: {
            if (!flag) return true;
            GradeCtrl* tip = showStep(kStep1_3);
            CloudSdk::CloudEvent("guide_lv1_nocard3");
            // With the stock empty there is no card to point at or raise, so a tap closes the
            // overlay instead.
            if (gameControl->drawCards.empty()) {
                raiseOrRelease(nullptr, tip);
                return true;
            }
            Card* top = gameControl->drawCards.back();
            const engine::Vec3 p = top->node()->position;
            if (tip) {
                // Both setters come before light: setMaskPosAndRect clears the lit items, and
                // light aims the arrow only if it is active. The coordinates are a first placing
                // taken from the card's local position; light then measures the card through the
                // world matrices.
                tip->setMaskPosAndRect(p.x, p.y, p.z, kCardWindow.x, kCardWindow.y);
                tip->setJiantouPos(p.x + 100, p.y + 150, p.z, 0);
                light(tip, {top->node()});
            }
            // Raised last, as p was read under the card's old parent. The overlay measures its lit
            // nodes again each frame, so the opening follows the card after the move.
            raise(top->node());
            return true;
        }
        default:
            return false;
    }
}

// The first two calls only count up, whatever the flag. State 2 then works in the usual pair:
// false answers true, and true shows the combo hint. State 3 lets one more call pass. State 4
// reverses the flag: the reward text appears directly on a false call, with no follow-up asked
// for, and the counter ends at 5, where later calls do nothing.
bool GameGrade::level2(bool flag) {
    switch (gradeStep) {
        case 0:
            gameControl->GuideSwitch = true;
            gradeStep = 1;
            return false;
        case 1:
            gradeStep = 2;
            return false;
        case 2:
            if (!flag) return true;
            lightComboMeter(showStep(kStep2_1));
            CloudSdk::CloudEvent("guide_lv2_combo1");
            return true;
        case 3:
            gradeStep = 4;
            return false;
        case 4:
            if (flag) return false;
            lightComboMeter(showStep(kStep2_2));
            CloudSdk::CloudEvent("guide_lv2_combo2");
            return false;
        default:
            return false;
    }
}

bool GameGrade::level10() {
    if (gradeStep == 0) {
        gameControl->GuideSwitch = true;
        lightFirstPlayable(showStep(kStep10));
        CloudSdk::CloudEvent("guide_lv10_AKcard");
    } else if (gradeStep == 1) {
        // The first call after the step was shown ends the guide, whatever its flag. State 2
        // matches neither branch, so the switch is not touched here again.
        gameControl->GuideSwitch = false;
        gradeStep = 2;
    }
    return false;
}

// Shows on the first call, whatever the flag. showStep leaves the counter at 1, so later calls
// stop at the test. The result is false either way, so no follow-up is asked for.
bool GameGrade::singleStep(const Step& step, const char* event) {
    if (gradeStep != 0) return false;
    lightCardAtWindow(showStep(step));
    if (event) CloudSdk::CloudEvent(event);
    return false;
}

// ---- overlays

GradeCtrl* GameGrade::creteGrade() {
    // The pointer is weak, so an overlay that no longer exists reads as null. A tapped one can
    // still be found while its destruction is pending; a step put on it would vanish with it, so a
    // new overlay is made.
    GradeCtrl* tip = gradeTip.get();
    if (tip && tip->node()->destroyPending()) tip = nullptr;
    if (!tip) {
        Node* n = engine::Templates::instantiate(gradeTemplate, gameControl->node());
        tip = n ? n->get<GradeCtrl>() : nullptr;
        if (!tip) {
            // An instance without a GradeCtrl is of no use and is removed at once. The null result
            // lets the callers carry on without an overlay.
            if (n) n->destroy();
            gradeTip = {};
            return nullptr;
        }
        gradeTip = tip->weakAs<GradeCtrl>();
    }
    tip->node()->setActive(true);
    tip->node()->setAsLastSibling();
    tip->show();
    return tip;
}

GradeCtrl* GameGrade::showStep(const Step& s) {
    GradeCtrl* tip = creteGrade();
    // Counted before the null test, so the script moves on even when no overlay could be made. The
    // dim layer goes up in that case too, and callers have to check the returned pointer.
    ++gradeStep;
    if (s.dim) showDim();
    if (!tip) return nullptr;
    tip->setText(s.text);
    const Vec2 textAt = s.adjustText ? getActualPoint(s.textAt.x, s.textAt.y) : s.textAt;
    tip->setTextPos(textAt.x, textAt.y, 0);
    // Without a window size the mask is left as it was. On a reused overlay the last step's
    // opening then stays until the caller places another, as level1 does at the stock.
    if (s.windowSize.x > 0) {
        const Vec2 at = s.adjustWindow ? getActualPoint(s.window.x, s.window.y) : s.window;
        tip->setMaskPosAndRect(at.x, at.y, 0, s.windowSize.x, s.windowSize.y);
        // A card's window lights a card there until the card itself is found.
        if (s.windowSize == kCardWindow) tip->fitOpening(at, kCardSize);
    }
    if (s.arrow) {
        const Vec2 at = s.adjustWindow ? edgePoint(s.arrowAt.x, s.arrowAt.y) : s.arrowAt;
        // dir 0 keeps the arrow's turn: on a reused overlay that would be the
        // last step's, so the steps start from the arrow's own.
        if (tip->jiantou) tip->jiantou->rotation = {};
        tip->setJiantouPos(at.x, at.y, 0, s.dir);
    } else if (tip->jiantou) {
        // A reused overlay may still show the last step's arrow. Hiding it also stops light from
        // aiming it.
        tip->jiantou->setActive(false);
    }
    // The callback holds this, so the GameGrade has to live as long as its overlay can be tapped.
    if (s.tap) tip->SetCanClick([this] { hideGrade(); });
    return tip;
}

void GameGrade::hideGrade() {
    // Only hidden here, so gradeTip still finds the overlay and creteGrade can reuse it. When a
    // tap led here, PanelClick destroys the overlay after this returns.
    if (GradeCtrl* tip = gradeTip.get()) tip->node()->setActive(false);
    if (gameControl->gamePanel) gameControl->gamePanel->setActive(false);
}

void GameGrade::showDim() {
    Node* dim = gameControl->gamePanel;
    if (!dim) return;
    dim->setActive(true);
    dim->setAsLastSibling();
}

// Call it after showStep, since showDim makes the dim layer the last sibling and would put it back
// in front. The node keeps gameNode as its parent afterwards.
void GameGrade::raise(Node* n) {
    if (!n) return;
    // Lit neighbours in the window should not look playable.
    if (Node* dim = gameControl->gamePanel) dim->color = {0, 0, 0, kRaisedDim};
    if (n->parent() != gameControl->gameNode) n->setParent(gameControl->gameNode, true);
    n->setAsLastSibling();
}

void GameGrade::raiseOrRelease(Card* card, GradeCtrl* tip) {
    if (card) {
        raise(card->node());
        return;
    }
    if (tip) tip->SetCanClick([this] { hideGrade(); });
}

void GameGrade::showGrade_Combo(const std::string& txt) {
    // The combo meter is anchored to the top edge like in the level-2 steps.
    GradeCtrl* tip = showStep({.textAt = kComboTextAt,
                               .window = kComboWindowAt,
                               .windowSize = kComboWindow,
                               .adjustWindow = true,
                               .tap = true});
    // The step went up with empty text, which hides the text background; a non-empty txt brings it
    // back.
    if (tip) tip->setText(txt);
    lightComboMeter(tip);
}

// The point has to be the card's own stored position: x and y are compared for exact equality, so
// a rounded or converted point finds no card. Without a match the 237 by 281 window stays round
// the point, and a tap closes the overlay.
void GameGrade::add2CardTip(engine::Vec3 at) {
    GradeCtrl* tip = showStep({.text = "Reveal the +2 Card to get additional cards!",
                               .textAt = {0, 314},
                               .window = {at.x, at.y},
                               .windowSize = {237, 281},
                               .arrow = true,
                               .arrowAt = {at.x + 100, at.y + 150},
                               .dim = true});
    gameControl->GuideSwitch = true;
    // The +2 card that just turned up is the one at this place.
    for (Card* c : gameControl->gameCards) {
        if (!c || c->m_specialType != rules::Give || !c->faceUp()) continue;
        const engine::Vec3 p = c->node()->position;
        if (p.x == at.x && p.y == at.y) {
            light(tip, {c->node()});
            raise(c->node());
            return;
        }
    }
    raiseOrRelease(nullptr, tip);
}

// ---- booster lessons

void GameGrade::boosterLesson(Node* button, bool& levelFlag, const Step& step, const char* event) {
    if (!button || levelFlag) return;  // a lesson on screen is not shown again
    // The flag is one of the control's free flags, passed by reference. Setting it before anything
    // is shown makes a repeated call return at the test above.
    levelFlag = true;
    button->setActive(true);
    if (Node* free = button->need("freeBg")) free->setActive(true);
    if (Node* coin = button->need("coinBg")) coin->setActive(false);
    // Not a scripted step: the step counter stays.
    const int step0 = gradeStep;
    light(showStep(step), {button});
    // showStep has raised the counter by one. A lesson opened while step 3 of level 1 is due would
    // otherwise leave it at 4, and the draw step would be skipped.
    gradeStep = step0;
    CloudSdk::CloudEvent(event);
    // Has to follow showStep, where the dim layer went to the front over the button.
    raise(button);
}

void GameGrade::showAdd5Tip() {
    boosterLesson(gameControl->add5Btn, gameControl->freeAdd5, kAdd5Lesson, "guide_+5card");
}

void GameGrade::showUndoTip() {
    boosterLesson(gameControl->undoBtn, gameControl->freeUndo, kUndoLesson, "guide_undo");
}

void GameGrade::showWildTip() {
    boosterLesson(gameControl->wildBtn, gameControl->freeWild, kWildLesson, "guide_lv5_daily");
}

// ---- what a window lights

void GameGrade::light(GradeCtrl* tip, std::initializer_list<Node*> items) {
    if (!tip) return;
    // Null entries are dropped by fitOpening. The fit comes first because the arrow is aimed at
    // the centre of the finished opening, with its margin added and its sides cut at the screen's
    // edge.
    tip->fitOpening(items);
    if (auto lit = tip->opening(); lit && tip->jiantou && tip->jiantou->activeSelf())
        tip->aimArrowAt(lit->centre);
}

// With no playable card the card-sized opening stays at the step's own window, and the overlay
// becomes closable by a tap instead of waiting for a play that cannot come.
void GameGrade::lightFirstPlayable(GradeCtrl* tip) {
    Card* card = gameControl->GetCanPickCard();
    if (card) light(tip, {card->node()});
    raiseOrRelease(card, tip);
}

// Both parts share one opening, the smallest box round the two. If one is null the other is lit
// alone; with neither, the step's window stays.
void GameGrade::lightComboMeter(GradeCtrl* tip) {
    light(tip, {gameControl->dotBg ? gameControl->dotBg->node() : nullptr,
                gameControl->hitReward ? gameControl->hitReward->node() : nullptr});
}

void GameGrade::lightCardAtWindow(GradeCtrl* tip) {
    if (!tip || !tip->maskObject) return;
    // The card the level puts at the window's place (the overlay and the
    // board share the screen's centre).
    const engine::Vec3 at = tip->maskObject->position;
    // Compared in world units, because the overlay can be scaled on a narrow screen while a card's
    // position is relative to its own parent. showStep must have placed the mask before this.
    const engine::Vec2 screenAt = tip->node()->worldMatrix().apply({at.x, at.y});
    for (Card* c : gameControl->gameCards) {
        if (!c) continue;
        const engine::Vec2 p = c->node()->worldMatrix().apply({0, 0});
        // Both axes must be less than 2 units off: a card 1.5 away matches, one 2 away does not.
        // The first match wins.
        if (std::fabs(p.x - screenAt.x) < 2 && std::fabs(p.y - screenAt.y) < 2) {
            light(tip, {c->node()});
            return;
        }
    }
    // No card there: the card-sized opening stays; the arrow turns to it.
    if (auto lit = tip->opening(); lit && tip->jiantou && tip->jiantou->activeSelf())
        tip->aimArrowAt(lit->centre);
}
