#include "game/GradeCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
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
constexpr float kFrameOverWindow = 1.23f;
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
    if (Node* img = n->need("jiantou/image")) {
        // The arrow bobs along the way it points.
        const float a = img->rotation.z * 3.14159265f / 180.f;
        const engine::Vec3 home = img->position;
        const engine::Vec3 out{home.x + kBob * std::sin(a), home.y - kBob * std::cos(a), home.z};
        auto bob = engine::tw::sequence(img);
        bob->append(engine::tw::localMove(img, out, 0.5f))
            .append(engine::tw::localMove(img, home, 0.5f))
            .setLoops(-1);
    }
    Utils::fitNarrowScreen(n);
    layoutShade();
}

void GradeCtrl::update(float) {
    // The main-scene tutorial may hide the window directly.
    layoutShade();
}

void GradeCtrl::layoutShade() {
    float l = 0, r = 0, b = 0, t = 0;
    const bool window = maskObject && maskObject->activeSelf();
    if (window) {
        const engine::Vec3 p = maskObject->position;
        const engine::Vec2 s = maskObject->size;
        // The frame's glowing line is drawn inside its picture: a larger frame
        // puts the line on the window's edge.
        if (Node* frame = maskObject->need("frame")) frame->size = s * kFrameOverWindow;
        // Whole units: pieces meeting inside a pixel leave a seam.
        l = std::round(p.x - s.x / 2);
        r = std::round(p.x + s.x / 2);
        b = std::round(p.y - s.y / 2);
        t = std::round(p.y + s.y / 2);
    }
    auto place = [](Node* piece, float x0, float y0, float x1, float y1) {
        if (!piece) return;
        piece->position = {(x0 + x1) / 2, (y0 + y1) / 2, 0};
        piece->size = {std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    };
    if (!window) {
        place(shade_[0], -kFar, -kFar, kFar, kFar);
        for (int i = 1; i < 4; ++i) place(shade_[i], 0, 0, 0, 0);
        return;
    }
    place(shade_[0], -kFar, t, kFar, kFar);
    place(shade_[1], -kFar, -kFar, kFar, b);
    place(shade_[2], -kFar, b, l, t);
    place(shade_[3], r, b, kFar, t);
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
    if (continueHint_) continueHint_->position = {x, y - kContinueBelow, z};
}

void GradeCtrl::setMaskPosAndRect(float x, float y, float z, float w, float h) {
    if (!maskObject) return;
    maskObject->setActive(true);
    maskObject->position = {x, y, z};
    maskObject->size = {w, h};
    layoutShade();
}

void GradeCtrl::setJiantouPos(float x, float y, float z, int dir) {
    if (!jiantou) return;
    jiantou->setActive(true);
    jiantou->position = {x, y, z};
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
    auto cb = std::move(call);
    call = nullptr;
    if (cb) cb();
    AudioManger::getInstance()->PlaySound("button", 0);
    node()->destroy();
}
