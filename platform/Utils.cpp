/*
 * Holds the stateless helpers screens share, plus two flags that outlive a single call. The
 * animations build a tween sequence on the node and return at once, so later steps run in
 * callbacks that reach nodes through weak handles. isLaoding carries a cover fade from one scene
 * to the next, and isLoadAding keeps toasts to one at a time. The layout helpers all measure the
 * screen against the 720 x 1280 design.
 */
#include "platform/Utils.h"

#include <algorithm>
#include <vector>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "platform/Toast.h"

namespace {

constexpr float kDesignRatio = 0.5625f;  // 720 x 1280

const engine::Vec3 kPop{1.1f, 1.1f, 1};
const engine::Vec3 kOne{1, 1, 1};
// Only x and y collapse; z stays 1 as in the other two scales.
const engine::Vec3 kZero{0, 0, 1};

engine::SequencePtr afterWait(engine::Node* owner, float tt) {
    auto seq = engine::tw::sequence(owner);
    // A wait of zero or less adds no interval, so the first tween starts straight away.
    if (tt > 0) seq->appendInterval(tt);
    return seq;
}

// The node's own image, then each direct child's image or, lacking one, its
// text: the elements the *All fades act on. Grandchildren take no part.
std::vector<engine::Node*> fadeElements(engine::Node* n) {
    std::vector<engine::Node*> out;
    if (n->get<engine::Image>()) out.push_back(n);
    for (const auto& c : n->children())
        if (c->get<engine::Image>() || c->get<engine::Text>()) out.push_back(c.get());
    return out;
}

// The pop forms replace the designed colour: a text that takes part goes white.
void setClearWhite(engine::Node* n) {
    // The alpha sits on the node while the text's own colour is opaque, so fading the node alone
    // brings the text in. A node with an image keeps its text colour.
    n->color = {1, 1, 1, 0};
    if (!n->get<engine::Image>())
        if (auto* t = n->get<engine::Text>()) t->textColor = {1, 1, 1, 1};
}

void fadeAll(engine::Node* iamge, float alpha, float fadeTime, float tt,
             std::function<void()> done) {
    auto seq = afterWait(iamge, tt);
    // The first fade is appended after the wait and the others join it, so all run together. With
    // no elements the sequence still holds the wait and `done`, so the callback does not depend on
    // there being something to fade.
    bool first = true;
    for (auto* e : fadeElements(iamge)) {
        auto t = engine::tw::fade(e, alpha, fadeTime);
        if (first)
            seq->append(t);
        else
            seq->join(t);
        first = false;
    }
    if (done) seq->appendCallback(std::move(done));
}

constexpr const char* kToast = "Prefabs/noadtxt";

// A null `txt` keeps the text that the template came with.
void showToast(const std::string* txt) {
    if (Utils::isLoadAding) return;  // the toast on screen wins; this one is dropped
    // Above every screen: a popup opened after the toast (the shop, the win
    // or lose screen answering a video button) must not hide it.
    engine::Node* top = engine::Engine::instance().overlay();
    engine::Node* toast = engine::Templates::instantiate(std::string(kToast), top);
    if (!toast) return;  // logged by the template loader; later toasts may still show
    Utils::isLoadAding = true;
    toast->add<Toast>();
    if (txt)
        if (engine::Node* label = toast->find("Text"))
            if (auto* t = label->get<engine::Text>()) t->text = *txt;
    toast->scale = kZero;
    auto seq = engine::tw::sequence(toast);
    // The steps add up to 0.2 + 0.1 + 1.0 + 0.15 = 1.45 seconds.
    seq->append(engine::tw::scale(toast, kPop, 0.2f))
        .append(engine::tw::scale(toast, kOne, 0.1f))
        .appendInterval(1.0f)
        .append(engine::tw::scale(toast, kZero, 0.15f));
    // The toast can be destroyed before the sequence completes, hence the weak handle.
    auto w = toast->weak();
    seq->onComplete([w] {
        if (auto* n = w.get()) n->destroy();
        Utils::isLoadAding = false;
    });
}

std::string digitsOnly(const std::string& head) {
    // Cuts three characters off the end per call: "1234567" leaves "1234" and "567", then "1" and
    // "234", and joins them as "1,234,567". Fewer than four characters end the recursion, so an
    // empty string comes back empty.
    if (head.size() < 4) return head;
    std::string tail = head.substr(head.size() - 3);
    return digitsOnly(head.substr(0, head.size() - 3)) + "," + tail;
}

float screenRatio() {
    auto& e = engine::Engine::instance();
    // Width over height: below kDesignRatio the screen is narrower than the design, above it
    // wider.
    return static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight());
}

}  // namespace

// ---- pop-in and hide

void Utils::popScale(engine::Node* node, float tt) {
    if (!node) return;
    node->setActive(true);
    // Zeroed before the wait, so the node is active but has no visible size until tt has passed.
    node->scale = kZero;
    auto seq = afterWait(node, tt);
    seq->append(engine::tw::scale(node, kPop, 0.2f)).append(engine::tw::scale(node, kOne, 0.2f));
}

void Utils::hideScale(engine::Node* node, float tt) {
    if (!node) return;
    auto seq = afterWait(node, tt);
    seq->append(engine::tw::scale(node, kPop, 0.2f)).append(engine::tw::scale(node, kZero, 0.2f));
}

void Utils::popTrans(engine::Node* iamge, float tt) {
    if (!iamge) return;
    iamge->setActive(true);
    iamge->color = {1, 1, 1, 0};
    afterWait(iamge, tt)->append(engine::tw::fade(iamge, 1, 0.5f));
}

void Utils::popTrans(engine::Image* iamge, float tt) {
    if (!iamge) return;
    engine::Node* n = iamge->node();
    n->setActive(true);
    n->color = {1, 1, 1, 0};
    afterWait(n, tt)->append(engine::tw::fade(n, 1, 0.3f));
}

void Utils::hideTrans(engine::Image* iamge, float tt) {
    if (!iamge) return;
    // The fade starts from whatever alpha the node has now; the colour is not reset first.
    engine::Node* n = iamge->node();
    afterWait(n, tt)->append(engine::tw::fade(n, 0, 0.3f));
}

void Utils::popTransAll(engine::Node* iamge, float tt) {
    if (!iamge) return;
    iamge->setActive(true);
    // Cleared at once rather than after tt, so the elements stay hidden during the wait.
    for (auto* e : fadeElements(iamge)) setClearWhite(e);
    fadeAll(iamge, 1, 0.5f, tt, nullptr);
}

void Utils::hideTransAll(engine::Node* iamge, float tt) {
    hideTransAll2(iamge, 0.5f, tt);
}

void Utils::hideTransAll2(engine::Node* iamge, float fadeTime, float tt) {
    if (!iamge) return;
    fadeAll(iamge, 0, fadeTime, tt, nullptr);
}

void Utils::hideTransAllAndDestroy(engine::Node* iamge, float tt) {
    if (!iamge) return;
    // Something else may destroy the node during the wait or the fade; the callback then finds
    // null and does nothing.
    auto w = iamge->weak();
    fadeAll(iamge, 0, 0.5f, tt, [w] {
        if (auto* n = w.get()) n->destroy();
    });
}

// ---- toasts

void Utils::showTxt(const std::string& txt) {
    showToast(&txt);
}
void Utils::showNoPick(const std::string& txt) {
    showToast(&txt);
}
void Utils::showNoVideo() {
    showToast(nullptr);
}

engine::Node* Utils::toastOnScreen() {
    engine::Node* n = engine::Engine::instance().overlay()->find("noadtxt");
    // A toast marked for destruction can still be found in the tree, but counts as gone.
    return n && !n->destroyPending() ? n : nullptr;
}

// ---- scene changes

void Utils::jumpOutScene(engine::Image* loadImage, const std::string& sceneName) {
    auto& scenes = engine::Engine::instance().scenes();
    // isLaoding is left untouched here, so a plain load does not itself ask the next scene for a
    // fade.
    if (!loadImage) {
        scenes.loadScene(sceneName);
        return;
    }
    isLaoding = true;
    engine::Node* cover = loadImage->node();
    // Later siblings are drawn over earlier ones, so the cover hides the rest of its parent's
    // children.
    cover->setAsLastSibling();
    cover->setActive(true);
    cover->color = {1, 1, 1, 0};
    auto seq = engine::tw::sequence(cover);
    // The load starts 0.4 seconds after the call, when the cover is opaque. The name is captured
    // by copy because the caller's string may be gone by then.
    seq->append(engine::tw::fade(cover, 1, 0.3f)).appendInterval(0.1f).appendCallback([sceneName] {
        engine::Engine::instance().scenes().loadScene(sceneName);
    });
}

void Utils::jumpInScene(engine::Image* loadImage) {
    if (!isLaoding || !loadImage) return;
    engine::Node* cover = loadImage->node();
    cover->setActive(true);
    auto w = cover->weak();
    auto seq = engine::tw::sequence(cover);
    seq->append(engine::tw::fade(cover, 0, 0.5f)).appendInterval(0.1f).appendCallback([w] {
        if (auto* n = w.get()) n->setActive(false);
    });
    // Cleared as soon as the fade is set up, not when it ends, so a second call does not start
    // another.
    isLaoding = false;
}

// ---- money text

std::string Utils::FormatMoney(int money) {
    return FormatMoney(std::to_string(money));
}

std::string Utils::FormatCount(int done, int of) {
    return FormatMoney(done) + "/" + FormatMoney(of);
}

std::string Utils::FormatMoney(const std::string& money) {
    // Sign and fraction are taken off so that digitsOnly() sees the whole part alone. "-1234.5"
    // splits into "-", "1234" and ".5" and gives "-1,234.5"; with its sign left on, "-100" would
    // be four characters and become "-,100".
    std::string sign, rest = money;
    if (rest.find('-') != std::string::npos) {
        sign = "-";
        rest.erase(0, 1);
    }
    std::string fraction;
    if (auto dot = rest.find('.'); dot != std::string::npos) {
        fraction = rest.substr(dot);
        rest.erase(dot);
    }
    return sign + digitsOnly(rest) + fraction;
}

// ---- layout rules

void Utils::setButtonEnabled(engine::Node* button, bool on) {
    if (!button) return;
    if (auto* b = button->get<engine::Button>()) b->interactable = on;
    // Shades red, green and blue but keeps the alpha, so a button that is partly faded stays so.
    const float shade = on ? 1.f : 0.6f;
    button->color = {shade, shade, shade, button->color.a};
}

float Utils::narrowScreenScale() {
    if (screenRatio() >= kDesignRatio) return 1;
    auto& e = engine::Engine::instance();
    // A 720 x 1600 screen gives 720 * 1280 / (1600 * 720) = 0.8, the factor at which the 720-wide
    // layout fits its width.
    return static_cast<float>(e.screenWidth()) * 1280.f /
           (static_cast<float>(e.screenHeight()) * 720.f);
}

void Utils::fitNarrowScreen(engine::Node* panel) {
    if (!panel || screenRatio() >= kDesignRatio) return;
    float s = narrowScreenScale();
    // The scale is set, not multiplied, so repeated calls give the same result; any earlier scale
    // is lost.
    panel->scale = {s, s, 1};
}

engine::Vec2 Utils::fittedScreenSize() {
    const float s = narrowScreenScale();
    const engine::Vec2 canvas = engine::Engine::instance().canvasSize();
    // Dividing undoes the shrink: at a scale of 0.8, 720 canvas units hold 900 layout units.
    return {canvas.x / s, canvas.y / s};
}

void Utils::coverScreen(engine::Node* picture) {
    if (!picture || picture->size.x <= 0 || picture->size.y <= 0) return;
    const engine::Vec2 screen = fittedScreenSize();
    // The larger ratio covers both directions, and the 1 prevents shrinking. A 720 x 1280 picture
    // on a fitted 720 x 1600 screen has ratios 1 and 1.25, so it grows to 900 x 1600 and loses 90
    // units at each side. The size test above keeps zero out of the divisions.
    const float k = std::max({1.f, screen.x / picture->size.x, screen.y / picture->size.y});
    picture->scale = {k, k, 1};
}

void Utils::fillBackdrop(engine::Node* bg) {
    if (!bg) return;
    auto& e = engine::Engine::instance();
    const float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    // One side is resized and the other keeps its design length. At 1080 x 1440 the width becomes
    // 720 * 4 / 3 = 960; at 720 x 1600 the height becomes 1600.
    if (screenRatio() > kDesignRatio)
        bg->size.x = 720.f * (w * 1280.f) / (h * 720.f);
    else
        bg->size.y = 1280.f * (h * 720.f) / (w * 1280.f);
}

void Utils::keepOnScreenEdge(engine::Node* bar, Edge edge) {
    if (!bar) return;
    const engine::Vec2 half = engine::Engine::instance().canvasSize() * 0.5f;
    // The screen's edge and width in the units of the bar's parent.
    const engine::Affine toParent =
        bar->parent() ? bar->parent()->worldMatrix().inverse() : engine::Affine{};
    // Canvas coordinates have their origin in the centre, so the edges lie at plus and minus half
    // the height.
    const float edgeY = toParent.apply({0, edge == Edge::top ? half.y : -half.y}).y;
    const float height = bar->size.y * bar->scale.y;
    // The pivot's distance from the outer side is taken off the edge. With edgeY 640, height 100
    // and pivot 0.5, a top bar sits at 590.
    bar->position.y =
        edge == Edge::top ? edgeY - (1 - bar->pivot.y) * height : edgeY + bar->pivot.y * height;
    // Subtracting two transformed points cancels the parent's offset and leaves a length.
    const float screenW = toParent.apply({half.x, 0}).x - toParent.apply({-half.x, 0}).x;
    // Size is counted before the bar's own scale, hence the division, which a scale of zero must
    // not reach. The bar is widened if needed but not narrowed.
    if (bar->scale.x > 0) bar->size.x = std::max(bar->size.x, screenW / bar->scale.x);
}

void Utils::reset() {
    isLaoding = false;
    isLoadAding = false;
}
