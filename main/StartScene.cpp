#include "main/StartScene.h"

#include <algorithm>

#include "engine/Image.h"
#include "engine/Node.h"

void StartScene::awake() {
    if (engine::Node* bar = node()->find("LoadBar/fill")) LoadBar = bar->get<engine::Image>();
}

void StartScene::start() {
    if (LoadBar) LoadBar->fillAmount = 0;
}

void StartScene::update(float dt) {
    // Nothing heavy to load yet: the bar fills over about a second and a half.
    progress_ = std::min(1.f, progress_ + dt / 1.5f);
    if (LoadBar) LoadBar->fillAmount = progress_;
}
