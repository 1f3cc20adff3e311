/*
 * Draws the tutorial overlay: a shade with one rectangular opening, a frame round it, a text, an
 * arrow and an optional tap to close. The opening comes from the lit nodes if they have a box,
 * else from a fitted rectangle, else from the mask's own place and size. layoutShade spreads four
 * shade pieces round it after a change and again each frame, so it follows moving items. Place the
 * mask before calling fitOpening, and the arrow before aimArrowAt or keepArrowBy, because the
 * placing calls clear or supply what the later ones use.
 */
#include "game/GradeCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "platform/AudioManger.h"
#include "platform/Utils.h"

using engine::Node;

namespace {
// Far enough past any screen edge, in the overlay's own units.
constexpr float kFar = 3000;
// The hint sits this far below the text background's centre.
constexpr float kContinueBelow = 95;
constexpr float kBob = 12;
// The frame picture's glowing line lies inside its picture: a frame this much
// larger than the opening puts the line on the opening's edge.
constexpr float kFrameOverWindow = 1.2f;
// Clear space round the lit item, and round the frame at the screen's edge.
constexpr float kMargin = 10;
constexpr float kEdge = 6;
constexpr float kPi = 3.14159265f;

// A node's box in another node's units (the bounding box when turned).
std::optional<GradeCtrl::LitRect> boxIn(const Node& space, const Node& n) {
    // An inactive node or one without a size has no box, so opening passes over it.
    if (!n.activeInHierarchy() || n.size.x <= 0 || n.size.y <= 0) return std::nullopt;
    const engine::Affine to = space.worldMatrix().inverse() * n.worldMatrix();
    // The corners follow from the pivot: a 92 by 126 node with its pivot at 0.5, 0.5 runs from
    // -46, -63 to 46, 63. Turned by 90 degrees, its box comes out 126 by 92.
    const float x0 = -n.pivot.x * n.size.x, y0 = -n.pivot.y * n.size.y;
    const engine::Vec2 corners[4] = {
        {x0, y0}, {x0 + n.size.x, y0}, {x0, y0 + n.size.y}, {x0 + n.size.x, y0 + n.size.y}};
    engine::Vec2 lo = to.apply(corners[0]), hi = lo;
    for (const engine::Vec2& c : corners) {
        const engine::Vec2 p = to.apply(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return GradeCtrl::LitRect{(lo + hi) * 0.5f, hi - lo};
}
}  // namespace

void GradeCtrl::awake() {
    Node* n = node();
    panel = n->need("panel");
    textBg = n->need("textBg");
    text = n->need<engine::Text>("textBg/text");
    maskObject = n->need("mask");
    jiantou = n->need("jiantou");
    continueHint_ = n->need("continue");
    const char* pieces[4] = {"panel/top", "panel/bottom", "panel/left", "panel/right"};
    for (int i = 0; i < 4; ++i) shade_[i] = n->need(pieces[i]);
    if (continueHint_) continueHint_->setActive(false);
    bobArrow();
    // Has to come before layoutShade, as screenHalf divides by the overlay's world scale.
    Utils::fitNarrowScreen(n);
    layoutShade();
}

// Repeated each frame because lit nodes and the arrow's target can move, turn off or be destroyed
// without a call to the overlay.
void GradeCtrl::update(float) {
    // The main-scene tutorial may hide the window directly.
    layoutShade();
    placeArrowByTarget();
}

// The offset is in the overlay's units. A null target ends the following and leaves the arrow
// where it stands.
void GradeCtrl::keepArrowBy(Node* target, engine::Vec2 offset) {
    arrowTarget_ = target ? target->weak() : engine::Weak<Node>();
    arrowOffset_ = offset;
    placeArrowByTarget();
}

void GradeCtrl::placeArrowByTarget() {
    const Node* target = arrowTarget_.get();
    if (!target || !jiantou) return;
    // Going through world space lets the target sit under another parent with another scale. Only
    // x and y are written, so the arrow keeps its z.
    const engine::Affine to = node()->worldMatrix().inverse() * target->worldMatrix();
    const engine::Vec2 at = to.apply({0, 0}) + arrowOffset_;
    jiantou->position.x = at.x;
    jiantou->position.y = at.y;
}

void GradeCtrl::bobArrow() {
    Node* img = jiantou ? jiantou->need("image") : nullptr;
    if (!img) return;
    // The arrow bobs along the way it points, from its place at the centre.
    engine::tw::kill(img);
    const float a = img->rotation.z * kPi / 180.f;
    const engine::Vec3 home{0, 0, img->position.z};
    // A tween killed in mid-swing leaves the picture off centre, so it goes back before the new
    // one starts.
    img->position = home;
    // Follows the picture's turn: at 0 degrees the swing goes to (0, -12), straight down, and at
    // 90 degrees to (12, 0), to the right.
    const engine::Vec3 out{kBob * std::sin(a), -kBob * std::cos(a), home.z};
    auto bob = engine::tw::sequence(img);
    bob->append(engine::tw::localMove(img, out, 0.5f))
        .append(engine::tw::localMove(img, home, 0.5f))
        .setLoops(-1);
}

// Half the canvas in the overlay's own units: a canvas 720 wide under a scale of 0.8 gives 360 /
// 0.8 = 450. The floor of 1e-3 prevents a division by zero.
engine::Vec2 GradeCtrl::screenHalf() const {
    const engine::Vec2 canvas = engine::Engine::instance().canvasSize();
    const engine::Vec2 s = node()->worldMatrix().scale();
    return {canvas.x / 2 / std::max(s.x, 1e-3f), canvas.y / 2 / std::max(s.y, 1e-3f)};
}

std::optional<GradeCtrl::LitRect> GradeCtrl::opening() const {
    // Without an active mask there is no opening, and layoutShade covers everything.
    if (!maskObject || !maskObject->activeSelf()) return std::nullopt;
    LitRect r = fitted_.value_or(
        LitRect{{maskObject->position.x, maskObject->position.y}, maskObject->size});
    // Lit nodes as they stand now, together.
    std::optional<LitRect> items;
    // Nodes that are gone or have no box are skipped. If none is left, r keeps the fitted or mask
    // rectangle.
    for (const auto& w : litItems_) {
        const Node* n = w.get();
        auto box = n ? boxIn(*node(), *n) : std::nullopt;
        if (!box) continue;
        if (items) {
            const engine::Vec2 lo{
                std::min(items->centre.x - items->size.x / 2, box->centre.x - box->size.x / 2),
                std::min(items->centre.y - items->size.y / 2, box->centre.y - box->size.y / 2)};
            const engine::Vec2 hi{
                std::max(items->centre.x + items->size.x / 2, box->centre.x + box->size.x / 2),
                std::max(items->centre.y + items->size.y / 2, box->centre.y + box->size.y / 2)};
            box = LitRect{(lo + hi) * 0.5f, hi - lo};
        }
        items = box;
    }
    if (items) r = {items->centre, {items->size.x + 2 * kMargin, items->size.y + 2 * kMargin}};
    // The frame round the opening stays on the screen: the opening gives way
    // at an edge rather than the frame running off it.
    const engine::Vec2 half = screenHalf();
    // The frame sticks out by a tenth of the opening's size on each side. For a 112 wide opening
    // at x 320 and a half screen of 360, the right edge is cut from 376 to 360 - 11.2 - 6 = 342.8;
    // the left edge stays at 264, so the centre moves to 303.4.
    const engine::Vec2 border = r.size * ((kFrameOverWindow - 1) / 2);
    const float x0 = std::max(r.centre.x - r.size.x / 2, -half.x + border.x + kEdge);
    const float x1 = std::min(r.centre.x + r.size.x / 2, half.x - border.x - kEdge);
    const float y0 = std::max(r.centre.y - r.size.y / 2, -half.y + border.y + kEdge);
    const float y1 = std::min(r.centre.y + r.size.y / 2, half.y - border.y - kEdge);
    // If the cut leaves no area, as for an item wholly off the screen, r stays uncut.
    if (x1 > x0 && y1 > y0) r = {{(x0 + x1) / 2, (y0 + y1) / 2}, {x1 - x0, y1 - y0}};
    return r;
}

// The top and bottom pieces span the full width, and the left and right ones fill the band between
// them. An opening of 112 by 146 at (0, 100) gives edges -56, 56, 27 and 173, so the left piece is
// 2944 by 146. With no opening the first piece covers everything and the others shrink to nothing.
void GradeCtrl::layoutShade() {
    auto place = [](Node* piece, float x0, float y0, float x1, float y1) {
        if (!piece) return;
        piece->position = {(x0 + x1) / 2, (y0 + y1) / 2, 0};
        piece->size = {std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    };
    const auto lit = opening();
    if (!lit) {
        place(shade_[0], -kFar, -kFar, kFar, kFar);
        for (int i = 1; i < 4; ++i) place(shade_[i], 0, 0, 0, 0);
        return;
    }
    if (Node* frame = maskObject->need("frame")) {
        frame->size = lit->size * kFrameOverWindow;
        const engine::Vec3 at = maskObject->position;
        // Relative to the mask, the frame's parent. The mask itself stays at the place the step
        // gave it.
        frame->position = {lit->centre.x - at.x, lit->centre.y - at.y, 0};
    }
    // Whole units: pieces meeting inside a pixel leave a seam.
    const float l = std::round(lit->centre.x - lit->size.x / 2);
    const float r = std::round(lit->centre.x + lit->size.x / 2);
    const float b = std::round(lit->centre.y - lit->size.y / 2);
    const float t = std::round(lit->centre.y + lit->size.y / 2);
    place(shade_[0], -kFar, t, kFar, kFar);
    place(shade_[1], -kFar, -kFar, kFar, b);
    place(shade_[2], -kFar, b, l, t);
    place(shade_[3], r, b, kFar, t);
}

void GradeCtrl::fitOpening(engine::Vec2 centre, engine::Vec2 size) {
    // The margin is stored with the rectangle, so 92 by 126 becomes 112 by 146. For lit nodes
    // opening adds it instead.
    fitted_ = LitRect{centre, {size.x + 2 * kMargin, size.y + 2 * kMargin}};
    litItems_.clear();
    layoutShade();
}

// fitted_ is left in place as the fallback for when none of the nodes has a box.
void GradeCtrl::fitOpening(std::initializer_list<Node*> items) {
    litItems_.clear();
    for (Node* n : items)
        if (n) litItems_.push_back(n->weak());
    layoutShade();
}

void GradeCtrl::aimArrowAt(engine::Vec2 target) {
    Node* img = jiantou ? jiantou->need("image") : nullptr;
    if (!img) return;
    // The way to the target in the arrow's own turned (and mirrored) frame;
    // the picture points down at an angle of 0.
    const engine::Affine turn = jiantou->localMatrix();
    // The translation is dropped because a direction is being turned, not a point.
    const engine::Affine undo = engine::Affine{turn.a, turn.b, turn.c, turn.d, 0, 0}.inverse();
    const engine::Vec3 from = jiantou->position;
    const engine::Vec2 way = undo.apply({target.x - from.x, target.y - from.y});
    if (std::fabs(way.x) + std::fabs(way.y) < 1e-3f) return;
    // A target straight below gives 0 and one to the right gives 90. With an unturned arrow 100
    // right of and 150 above its target, the way is (-100, -150) and the angle about -33.7.
    img->rotation.z = std::atan2(way.x, -way.y) * 180.f / kPi;
    // The running swing still follows the old angle, so it is started again.
    bobArrow();
}

void GradeCtrl::show() {
    for (Node* n : {jiantou, textBg, text ? text->node() : nullptr}) {
        if (!n) continue;
        n->color = {1, 1, 1, 0};
        engine::tw::fade(n, 1, 0.5f);
    }
}

void GradeCtrl::setText(const std::string& txt) {
    if (text) text->text = txt;
    if (textBg) textBg->setActive(!txt.empty());
}

void GradeCtrl::setTextPos(float x, float y, float z) {
    if (textBg) textBg->position = {x, y, z};
    // The hint moves with the text even when that is empty: a y of 427 puts it at 332.
    if (continueHint_) continueHint_->position = {x, y - kContinueBelow, z};
}

void GradeCtrl::setMaskPosAndRect(float x, float y, float z, float w, float h) {
    if (!maskObject) return;
    maskObject->setActive(true);
    maskObject->position = {x, y, z};
    maskObject->size = {w, h};
    // Both other sources outrank the mask, so a last step's rectangle or nodes would otherwise
    // still decide the opening.
    fitted_.reset();
    litItems_.clear();
    layoutShade();
}

void GradeCtrl::setJiantouPos(float x, float y, float z, int dir) {
    if (!jiantou) return;
    // A target left from keepArrowBy would pull the arrow away again on the next update.
    arrowTarget_ = {};
    jiantou->setActive(true);
    jiantou->position = {x, y, z};
    // 1 turns the arrow upside down, 2 mirrors it left to right, 3 does both and 4 sets it
    // upright. Other values, 0 among them, keep its present turn.
    switch (dir) {
        case 1:
            jiantou->rotation = {0, 0, 180};
            break;
        case 2:
            jiantou->rotation = {0, 180, 0};
            break;
        case 3:
            jiantou->rotation = {0, 180, 180};
            break;
        case 4:
            jiantou->rotation = {0, 0, 0};
            break;
        default:
            break;
    }
}

void GradeCtrl::SetCanClick(std::function<void()> cb) {
    // A second call replaces the callback and reuses the panel's button.
    call = std::move(cb);
    canClick_ = true;
    if (panel) {
        // The panel has no button until now: before, it must let taps through.
        auto* b = panel->get<engine::Button>();
        if (!b) b = panel->add<engine::Button>();
        b->pressScale = 1;
        b->setOnClick([this] { PanelClick(); });
    }
    if (continueHint_) {
        continueHint_->setActive(true);
        continueHint_->color.a = 1;
        auto pulse = engine::tw::sequence(continueHint_);
        pulse->append(engine::tw::fade(continueHint_, 0.35f, 0.6f))
            .append(engine::tw::fade(continueHint_, 1, 0.6f))
            .setLoops(-1);
    }
}

void GradeCtrl::PanelClick() {
    // A second tap before the overlay has gone does nothing.
    if (node()->destroyPending()) return;
    // Moved out and cleared first, so the callback runs at most once. It runs before destroy marks
    // the overlay, so it must not show a next step: creteGrade would reuse this overlay, which is
    // then destroyed.
    auto cb = std::move(call);
    call = nullptr;
    if (cb) cb();
    AudioManger::getInstance()->PlaySound("button", 0);
    node()->destroy();
}
