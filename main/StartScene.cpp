/*
 * Shows a loading bar while the next scene loads in the background, then hands over to it. start
 * picks the scene and holds back its activation, and update fills the bar. At 100 update either
 * activates the scene itself or shows the buttons and leaves that to OnPlayClick.
 */
#include "main/StartScene.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "platform/AudioManger.h"
#include "platform/SDKApiToolClass.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"

void StartScene::awake() {
    LoadBar = node()->need<engine::Image>("LoadBar/fill");
    playBtn = node()->need("playBtn");
    loginBtn = node()->need("loginBtn");
    if (playBtn)
        if (auto* b = playBtn->get<engine::Button>()) b->setOnClick([this] { OnPlayClick(); });
}

void StartScene::start() {
    auto& e = engine::Engine::instance();
    float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    if (w / h > 0.5625f)
        if (engine::Node* bg = node()->need("bg")) {
            // Enlarges the background on screens wider than 9:16, relative to a 720 by 1280
            // layout: 1536 by 2048 gives a scale of 1.33.
            float s = (w * 1280.f) / (h * 720.f);
            bg->scale = {s, s, 1};
        }
    if (playBtn) playBtn->setActive(false);
    if (loginBtn) loginBtn->setActive(false);
    if (LoadBar) LoadBar->fillAmount = 0;

    if (!ConstValue::hasInitSdk) {
        ConstValue::hasInitSdk = true;
        SDKApiToolClass::getInstance()->initAdSDK();
    }
    levelOne_ = DataManager::GetGameData().curlevel == 1;
    async = e.scenes().loadSceneAsync(levelOne_ ? "GameScene" : "MainScene");
    // Held back so that a fast load cannot switch scenes before the bar is full.
    async->allowSceneActivation = false;
}

void StartScene::update(float) {
    if (!async || finished_) return;
    // The bar follows the load one percent a frame; the last tenth runs once
    // the scene waits for activation.
    int target = async->progress < 0.9f ? static_cast<int>(async->progress * 100) : 100;
    if (shown_ < target) ++shown_;
    if (LoadBar) LoadBar->fillAmount = static_cast<float>(shown_) / 100.f;
    if (shown_ < 100) return;
    finished_ = true;
    if (levelOne_) {
        async->allowSceneActivation = true;
        return;
    }
    if (engine::Node* bar = node()->need("LoadBar")) bar->setActive(false);
    if (playBtn) playBtn->setActive(true);
    if (loginBtn) loginBtn->setActive(true);
}

void StartScene::OnPlayClick() {
    AudioManger::getInstance()->PlaySound("button", 0);
    if (async) async->allowSceneActivation = true;
}
