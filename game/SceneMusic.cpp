/*
 * Prepares a looping sound source from the configured clip and volume, plays it when the scene
 * starts if music is on, and stops it on destruction.
 */
#include "game/SceneMusic.h"

#include "engine/JsonUtil.h"
#include "engine/Resources.h"
#include "platform/AudioManger.h"

void SceneMusic::configure(const nlohmann::json& d) {
    clip_ = engine::jstr(d, "clip", clip_);
    volume_ = engine::jfloat(d, "volume", volume_);
}

void SceneMusic::awake() {
    source_.clip = engine::Resources::sound(clip_);
    source_.loop = true;
    source_.volume = volume_;
}

void SceneMusic::start() {
    // The source is filled in even when music is off, so a later play() through source() works.
    if (AudioManger::getInstance()->isMusic) source_.play();
}

void SceneMusic::onDestroy() {
    // The music ends with its scene.
    source_.stop();
}
