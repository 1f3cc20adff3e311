/*
 * Runs a sign-in form as a small state machine. A button leads to submit(), which checks the
 * fields, sets waiting_ and starts the request; update() later collects the reply and either shows
 * the error or closes the popup. finished_ marks a dialog that is closing and blocks further
 * submits.
 */
#include "platform/SignInDialog.h"

#include "engine/Button.h"
#include "engine/InputField.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "platform/AudioManger.h"
#include "services/SocialNetwork.h"

SignInDialog::SignInDialog() {
    onButton("SignInClick", [this] { SignInClick(); });
    onButton("CreateClick", [this] { CreateClick(); });
    onButton("CloseClick", [this] { CloseClick(); });
}

void SignInDialog::awake() {
    Popup::awake();
    fillBackdrop();
    fitNarrowScreen();
    if (auto* n = node()->need("panel/name")) name_ = n->get<engine::InputField>();
    if (auto* n = node()->need("panel/password")) password_ = n->get<engine::InputField>();
    if (auto* n = node()->need("panel/message")) message_ = n->get<engine::Text>();
    popScale("panel", 0);
}

const std::string& SignInDialog::message() const {
    // The function returns a reference, so the missing-label case needs a string that outlives the
    // call.
    static const std::string none;
    return message_ ? message_->text : none;
}

void SignInDialog::show(const std::string& text) {
    if (message_) message_->text = text;
}

void SignInDialog::submit(bool create) {
    AudioManger::getInstance()->PlaySound("button", 0);
    // One request at a time: a tap during a request, or after the dialog has finished, does
    // nothing beyond its sound.
    if (waiting_ || finished_) return;
    std::string name = name_ ? name_->text() : "", password = password_ ? password_->text() : "";
    if (name.empty() || password.empty()) return show(kMissingFields);
    show(kWorking);
    // This also turns wantsFrames() on, which asks for the ticks update() needs to collect the
    // reply.
    waiting_ = true;
    setBusy(true);
    // The lambda captures nothing of the dialog: it builds an Answer for reply_, and the widgets
    // are changed later in update().
    SocialNetwork::LogIn(name, password, create)
        ->ContinueWith(ReplyBox<Answer>::handler(reply_, [](const CloudTask& t) {
            return Answer{!t.IsFaulted(), t.Error()};
        }));
}

void SignInDialog::update(float) {
    Answer a;
    if (!waiting_ || !reply_->take(a)) return;
    waiting_ = false;
    setBusy(false);
    // finished_ stays false after a refusal, so the player can correct the fields and submit
    // again.
    if (!a.ok) return show(a.error);
    finished_ = true;
    hideScale("panel", 0);
    dismiss(0.3f);
    if (onDone) onDone(true);
}

void SignInDialog::setBusy(bool busy) {
    for (const char* name : {"panel/signInBtn", "panel/createBtn"}) {
        engine::Node* n = node()->find(name);
        if (!n) continue;
        // Going back to normal sets the default colour, not one remembered from before.
        n->color = busy ? kBusyTint : engine::Color{};
        if (auto* b = n->get<engine::Button>()) b->interactable = !busy;
    }
}

void SignInDialog::CloseClick() {
    if (finished_ || !tapOnce()) return;
    AudioManger::getInstance()->PlaySound("button", 0);
    finished_ = true;
    hideScale("panel", 0);
    dismiss(0.3f);
    if (onDone) onDone(false);
}
