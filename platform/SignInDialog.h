#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "platform/Popup.h"
#include "services/ReplyBox.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

// The social network's sign-in screen: a name and a password, "Sign in" for
// an account that exists and "Create account" for a new one. The answer comes
// on a worker thread and is taken up by the dialog's tick; a refusal is shown
// under the fields (wrong password, name taken, too many tries), a success
// closes the dialog and reports to `onDone`, as does the close button (with
// `ok` false: cancelled).
class SignInDialog : public Popup {
  public:
    COMPONENT_TYPE(SignInDialog);
    SignInDialog();
    void awake() override;
    void update(float dt) override;
    bool wantsFrames() const override { return waiting_; }

    static constexpr const char* kTemplate = "Prefabs/signIn";
    static constexpr const char* kMissingFields = "Enter a name and a password";
    static constexpr const char* kWorking = "Signing in...";
    // How the buttons look while they wait for the answer.
    static constexpr engine::Color kBusyTint{0.55f, 0.55f, 0.55f, 0.6f};

    std::function<void(bool ok)> onDone;

    void SignInClick() { submit(false); }
    void CreateClick() { submit(true); }
    void CloseClick();
    const std::string& message() const;

  private:
    struct Answer {
        bool ok = false;
        std::string error;
    };
    void submit(bool create);
    void show(const std::string& text);
    // While a sign-in runs its two buttons are greyed out and take no taps.
    void setBusy(bool busy);

    engine::InputField* name_ = nullptr;
    engine::InputField* password_ = nullptr;
    engine::Text* message_ = nullptr;
    std::shared_ptr<ReplyBox<Answer>> reply_ = std::make_shared<ReplyBox<Answer>>();
    bool waiting_ = false;
    bool finished_ = false;
};
