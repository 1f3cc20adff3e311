#pragma once
#include <string>

#include "engine/Behaviour.h"

// The social sign-in button (on the start screen): signs in through the
// sign-in dialog, or out of the social network and the cloud. Its two looks,
// `loginSp` and `logoutSp`, are pictures with their labels.
class SocialLoginMgr : public engine::Behaviour {
  public:
    COMPONENT_TYPE(SocialLoginMgr);
    void configure(const nlohmann::json& desc) override;
    void awake() override;
    void start() override;
    void update(float dt) override;

    std::string loginSp = "ui/btn_rect_blue", logoutSp = "ui/btn_rect_orange";
    static constexpr const char* kLoginText = "Log in";
    static constexpr const char* kLogoutText = "Log out";

    void Login();
    // The answer of the sign-in dialog: `ok` false when the player cancelled.
    void AuthCallback(bool ok);
    bool showsLogout() const { return showsLogout_; }

  private:
    void showLook(bool loggedIn);
    bool showsLogout_ = false;
};
