/*
 * Keeps one button in step with the social network's login state and acts on its tap. Login()
 * either signs out at once or opens a SignInDialog whose result returns through AuthCallback(),
 * which passes the access token to the cloud. showsLogout_ records the look now drawn, and
 * update() compares it with the real state.
 */
#include "platform/SocialLoginMgr.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/JsonUtil.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "engine/Weak.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/SignInDialog.h"
#include "services/SocialNetwork.h"

void SocialLoginMgr::configure(const nlohmann::json& d) {
    // The present value is the fallback, so a description without the key keeps the default
    // picture.
    loginSp = engine::jstr(d, "loginSp", loginSp);
    logoutSp = engine::jstr(d, "logoutSp", logoutSp);
}

void SocialLoginMgr::awake() {
    if (auto* b = node()->get<engine::Button>()) b->setOnClick([this] { Login(); });
}

void SocialLoginMgr::start() {
    showLook(SocialNetwork::IsLoggedIn());
}

void SocialLoginMgr::update(float) {
    // A kept session signs in after the screen is up.
    if (SocialNetwork::IsLoggedIn() != showsLogout_) showLook(!showsLogout_);
}

void SocialLoginMgr::showLook(bool loggedIn) {
    showsLogout_ = loggedIn;
    if (auto* img = node()->get<engine::Image>()) {
        img->setPicture(loggedIn ? logoutSp : loginSp);
        // Must follow setPicture, because the size is taken from the picture just set.
        img->setNativeSize();
    }
    if (auto* label = node()->find("Text"))
        if (auto* t = label->get<engine::Text>()) t->text = loggedIn ? kLogoutText : kLoginText;
}

void SocialLoginMgr::Login() {
    AudioManger::getInstance()->PlaySound("button", 0);
    if (SocialNetwork::IsLoggedIn()) {
        SocialNetwork::LogOut();
        // The cloud session was opened with the social token, so both are ended together.
        CloudSdk::SignOut();
        showLook(false);
        return;
    }
    engine::Node* parent = engine::Engine::instance().scene();
    engine::Node* n =
        parent ? engine::Templates::instantiate(std::string(SignInDialog::kTemplate), parent)
               : nullptr;
    auto* dialog = n ? n->get<SignInDialog>() : nullptr;
    if (!dialog) return;
    // The button's node may be gone when the dialog answers, so the callback holds a weak handle
    // and looks the component up again.
    engine::Weak<engine::Node> self = node()->weak();
    dialog->onDone = [self](bool ok) {
        if (auto* me = self.get())
            if (auto* mgr = me->get<SocialLoginMgr>()) mgr->AuthCallback(ok);
    };
}

void SocialLoginMgr::AuthCallback(bool ok) {
    // The login state is checked besides `ok` because the token is read next.
    if (!ok || !SocialNetwork::IsLoggedIn()) {
        engine::Log::write("User cancelled login");
        return;
    }
    CloudSdk::handleSocialAccessToken(SocialNetwork::AccessToken());
    showLook(true);
}
