/*
 * Shows a full-screen video against the clock and reports its course to a listener. open() adds
 * the component to a new overlay node, stamps the start time and builds the child nodes. From then
 * on update() compares engine time with that stamp, redraws the countdown and bar, and decides
 * when the video is over. A tap on the close button only sets a flag that update() reads, while a
 * tap on the card goes straight to the listener.
 */
#include "services/VideoOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"

using namespace engine;

namespace {

// Frame times are sums of 1/60 s steps; a length of whole frames must end on
// its frame, not one later.
constexpr double kEps = 1e-6;

Node* rect(Node* parent, const std::string& name, Vec3 pos, Vec2 size, const char* hex) {
    Node* n = parent->createChild(name);
    n->position = pos;
    n->size = size;
    n->color = Color::fromHex(hex);
    n->add<Image>();
    return n;
}

Text* label(Node* parent, const std::string& name, Vec3 pos, Vec2 size, int fontSize,
            const std::string& text) {
    Node* n = parent->createChild(name);
    n->position = pos;
    n->size = size;
    auto* t = n->add<Text>();
    t->text = text;
    t->fontSize = fontSize;
    return t;
}

}  // namespace

VideoOverlay* VideoOverlay::open(double seconds, double closeAfter, Listener listener) {
    auto& e = Engine::instance();
    Node* root = e.overlay()->createChild(kNodeName);
    root->size = e.canvasSize();
    auto* v = root->add<VideoOverlay>();
    v->seconds_ = seconds;
    v->closeAfter_ = closeAfter;
    v->openedAt_ = e.time();
    v->listener_ = std::move(listener);
    // Comes last because build() lays out from the root's size and reads seconds_ for the first
    // countdown text.
    v->build();
    return v;
}

void VideoOverlay::build() {
    Node* root = node();
    const Vec2 canvas = root->size;

    // Opaque: nothing of the screen that asked for the video shows through.
    rect(root, "bg", {}, canvas, "#070b14");
    // Catches every tap that is not for the card or the close button, so
    // nothing of the scene below reacts while the video plays.
    Node* panel = root->createChild("panel");
    panel->size = canvas;
    auto* catcher = panel->add<Image>();
    catcher->raycastTarget = true;
    catcher->visible = false;

    // The layout is 720 wide; narrower screens shrink it.
    const float k = std::min(1.f, canvas.x / 720.f);
    Node* content = root->createChild("content");
    content->scale = {k, k, 1};

    Node* card = rect(content, "video", {0, 110, 0}, {660, 420}, "#1b2a52");
    card->get<Image>()->shadow = true;
    auto* cardButton = card->add<Button>();
    cardButton->pressScale = 1.f;
    // The button handlers hold a weak handle, so a tap that arrives after the overlay is gone
    // finds null and does nothing.
    auto self = weakAs<VideoOverlay>();
    cardButton->setOnClick([self] {
        if (auto* v = self.get(); v && !v->finished_) v->notify(Moment::Clicked);
    });
    rect(card, "screen", {0, 25, 0}, {620, 330}, "#24386b");
    Node* logo = card->createChild("logo");
    logo->position = {0, 25, 0};
    logo->size = {560, 260};
    logo->add<Image>()->setPicture("ui/logo");
    auto* title = label(card, "title", {0, -172, 0}, {620, 52}, 30, "Sponsored video");
    title->textColor = Color::fromHex("#c9d4f0");

    Node* bar = rect(content, "bar", {0, -150, 0}, {560, 16}, "#2a3452");
    Node* fill = rect(bar, "fill", {}, {560, 16}, "#f5c542");
    progress_ = fill->get<Image>();
    progress_->fillMethod = FillMethod::Horizontal;
    progress_->fillAmount = 0;

    auto* caption = label(content, "caption", {0, -225, 0}, {600, 50}, 34, "Reward in");
    caption->textColor = Color::fromHex("#c9d4f0");
    countdown_ = label(content, "countdown", {0, -305, 0}, {300, 110}, 84, "");
    countdown_->bold = true;
    countdown_->outline = Color::fromHex("#000000c0");

    Node* close = root->createChild("videoClose");
    // Measured from the centre, with the inset shrunk like the button: on a 360-wide canvas k is
    // 0.5, so x is 180 - 30 = 150.
    close->position = {canvas.x / 2 - 60 * k, canvas.y / 2 - 60 * k, 0};
    close->size = {72, 72};
    close->scale = {k, k, 1};
    close->add<Image>()->setPicture("ui/btn_close");
    close->add<Button>()->setOnClick([self] {
        if (auto* v = self.get()) v->requestClose();
    });

    refresh(0);
}

void VideoOverlay::refresh(double elapsed) {
    // Rounds up, so a 5 s video shows 5 until a full second has passed: at 0.5 s ceil(4.5) is 5,
    // at 1.0 s it is 4. kEps keeps a sum just short of 1.0 from showing 5 for one more frame.
    left_ = static_cast<int>(std::max(0.0, std::ceil(seconds_ - elapsed - kEps)));
    countdown_->text = std::to_string(left_);
    progress_->fillAmount = static_cast<float>(std::clamp(elapsed / seconds_, 0.0, 1.0));
}

void VideoOverlay::update(float /*dt*/) {
    if (finished_) return;
    const double elapsed = Engine::instance().time() - openedAt_;
    // Checked ahead of the closing tests, so a video that closes in its very first update still
    // reports Started before Closed.
    if (!startedSent_) {
        startedSent_ = true;
        notify(Moment::Started);
    }
    // A close in the same frame as the end wins: the viewer left first.
    if (closeRequested_ || (closeAfter_ >= 0 && elapsed >= closeAfter_ - kEps)) {
        // Drawn before finish(), so the listener can read from secondsLeft() how much was
        // unwatched: 5 s closed at 2 s leaves 3.
        refresh(elapsed);
        finish(false);
    } else if (elapsed >= seconds_ - kEps) {
        // Uses the full length, since elapsed may be a hair short of it; the count ends on 0 and
        // the bar completely filled.
        refresh(seconds_);
        finish(true);
    } else {
        refresh(elapsed);
    }
}

void VideoOverlay::finish(bool reachedEnd) {
    // Set before the listener runs, so finished() is already true inside Ended and Closed, and
    // neither a card tap nor another update() reports anything more.
    finished_ = true;
    if (reachedEnd) notify(Moment::Ended);
    notify(Moment::Closed);
    node()->destroy();
}

void VideoOverlay::notify(Moment m) {
    // Calls a copy, so the function stays alive until it returns even if listener_ goes away
    // during the call.
    if (auto fn = listener_) fn(m);
}
