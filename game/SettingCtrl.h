#pragma once
#include <string>
#include <vector>

#include "platform/Popup.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Node;
}  // namespace engine

// The gear with its fold-out panel of music, sound and quit buttons. The
// scene's layout binds the handlers: in a level (isGaming) quit is
// OnQuitClick, which gives the level up through a prompt; in the main scene
// OnQuit2Click, which leaves the app. The switches are kept in the prefs.
// isClick covers each open and close animation (not once-only here).
class SettingCtrl : public Popup {
  public:
    COMPONENT_TYPE(SettingCtrl);
    SettingCtrl();
    void configure(const nlohmann::json& desc) override;
    void awake() override;

    std::string quitLayerTemplate = "Prefabs/QuitLayer";
    std::string quitStreakTemplate = "Prefabs/quitStreak";
    engine::Node* gameNode = nullptr;
    engine::Node* blackLayer = nullptr;
    engine::Button* setBtn = nullptr;
    engine::Image* soundBtn = nullptr;
    engine::Image* musiceBtn = nullptr;
    engine::Image* quitBtn = nullptr;
    bool isShow = false;
    std::vector<std::string> musicSprites{"ui/btn_music_on", "ui/btn_music_off"};
    std::vector<std::string> soundSprites{"ui/btn_sound_on", "ui/btn_sound_off"};
    bool isSound = true;
    bool isMusic = true;
    bool isGaming = false;
    engine::AudioSource* audioMusic = nullptr;

    // The open and close animations, and the gear's rest after each.
    static constexpr float kAnimTime = 0.45f;

    void initState();
    void settingClick();
    void OnBlackLayerClick();
    void OnMusicClick();
    void OnSoundClick();
    void OnQuitClick();
    void OnQuit2Click();
    void backToStartScene();

  private:
    void openPanel();
    void closePanel();
    // Closes the panel if it is open, as a tap on the dim would.
    void foldAway();
    // The gear takes taps again once the animation is over.
    void restAfterAnimation();
    static void pop(engine::Node* button, float delay);
    static void shrink(engine::Node* button, float delay);

    std::string gameNodePath_;
};
