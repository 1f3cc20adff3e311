/*
 * Runs the fold-out settings panel with its music and sound switches and its ways out of the
 * level. isShow holds whether the panel is open, and isClick blocks taps on the panel while it
 * animates; opening and closing both end in restAfterAnimation, which lifts that block. awake
 * finds the nodes and calls initState, which copies the switches from AudioManger and looks up the
 * scene's music source. Give-up prompts are created under gameNode and fold the panel away through
 * a callback.
 */
#include "game/SettingCtrl.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/JsonUtil.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Templates.h"
#include "engine/Tweens.h"
#include "game/SceneMusic.h"
#include "platform/AudioManger.h"
#include "platform/Utils.h"
#include "state/TimeManger.h"

using engine::Node;

namespace {

constexpr float kDesignRatio = 720.f / 1280.f;

// Entry 0 is the picture for "on" and entry 1 for "off", so a list shorter than two keeps the
// default. An entry that is not a string still takes up its place, so the ones after it do not
// shift.
std::vector<std::string> pictures(const nlohmann::json& d, const char* key,
                                  std::vector<std::string> def) {
    auto it = d.find(key);
    if (it == d.end() || !it->is_array() || it->size() < 2) return def;
    std::vector<std::string> out;
    for (auto& v : *it) out.push_back(v.is_string() ? v.get<std::string>() : std::string());
    return out;
}

void setPicture(engine::Image* img, const std::vector<std::string>& sprites, bool on) {
    if (img && sprites.size() >= 2) img->setPicture(sprites[on ? 0 : 1]);
}

}  // namespace

SettingCtrl::SettingCtrl() {
    onButton("settingClick", [this] { settingClick(); });
    onButton("OnBlackLayerClick", [this] { OnBlackLayerClick(); });
    onButton("OnMusicClick", [this] { OnMusicClick(); });
    onButton("OnSoundClick", [this] { OnSoundClick(); });
    onButton("OnQuitClick", [this] { OnQuitClick(); });
    onButton("OnQuit2Click", [this] { OnQuit2Click(); });
    onButton("backToStartScene", [this] { backToStartScene(); });
}

void SettingCtrl::configure(const nlohmann::json& d) {
    Popup::configure(d);
    quitLayerTemplate = engine::jstr(d, "quitLayerTemplate", quitLayerTemplate);
    gameNodePath_ = engine::jstr(d, "gameNode", gameNodePath_);
    isGaming = engine::jbool(d, "isGaming", isGaming);
    musicSprites = pictures(d, "musicSprites", musicSprites);
    soundSprites = pictures(d, "soundSprites", soundSprites);
}

void SettingCtrl::awake() {
    Popup::awake();
    Node* root = node();
    Node* sceneRoot = root->root();
    gameNode = gameNodePath_.empty() ? sceneRoot : sceneRoot->find(gameNodePath_);
    // An empty path chooses the scene root on purpose; only a path that leads nowhere is logged.
    if (!gameNode) {
        engine::Log::write("SettingCtrl: no node " + gameNodePath_ + "; prompts go on the scene");
        gameNode = sceneRoot;
    }
    blackLayer = root->need("blackLayer");
    setBtn = root->needDeep<engine::Button>("setBtn");
    soundBtn = root->needDeep<engine::Image>("soundBtn");
    musiceBtn = root->needDeep<engine::Image>("musiceBtn");
    quitBtn = root->needDeep<engine::Image>("quitBtn");

    auto& e = engine::Engine::instance();
    const float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    // On screens wider than 9:16 the panel moves outwards with the extra width: 1080 by 1440 gives
    // 305 * 1.333, about 406.7. Narrower screens keep the template's position.
    if (w / h > kDesignRatio) root->position.x = 305.f * (w * 1280.f) / (h * 720.f);
    initState();
}

void SettingCtrl::initState() {
    AudioManger* audio = AudioManger::getInstance();
    isSound = audio->isSound;
    isMusic = audio->isMusic;
    // Stays null in a scene without a SceneMusic on "Audio", so each use has to check it.
    audioMusic = nullptr;
    if (Node* a = node()->root()->findDeep("Audio"))
        if (auto* m = a->get<SceneMusic>()) audioMusic = m->source();
    // Only the "off" pictures are set here, so the template has to start out with the "on" ones.
    if (!isSound) setPicture(soundBtn, soundSprites, false);
    if (!isMusic) {
        setPicture(musiceBtn, musicSprites, false);
        if (audioMusic) audioMusic->stop();
    }
}

// ---- the panel

void SettingCtrl::settingClick() {
    AudioManger::getInstance()->PlaySound("button", 0);
    // A tap during the animation still clicks but changes nothing; otherwise isShow could flip
    // while the buttons are halfway.
    if (isClick) return;
    if (isShow)
        closePanel();
    else
        openPanel();
    isShow = !isShow;
    restAfterAnimation();
}

void SettingCtrl::OnBlackLayerClick() {
    AudioManger::getInstance()->PlaySound("button", 0);
    if (isClick) return;
    foldAway();
}

void SettingCtrl::foldAway() {
    // A closed panel is left alone, so a prompt's callback can call this whatever state the panel
    // is in. isClick is not checked here; the tap handler does that first.
    if (!isShow) return;
    closePanel();
    isShow = false;
    restAfterAnimation();
}

// Blocks taps for kAnimTime. The last button finishes popping at 0.2 + 0.15 + 0.1 = 0.45 s and
// shrinking at 0.2 + 0.15 = 0.35 s; a shorter rest would let a tap in before the buttons have
// settled.
void SettingCtrl::restAfterAnimation() {
    isClick = true;
    if (setBtn) setBtn->interactable = false;
    invoke("settingRest", kAnimTime, [this] {
        isClick = false;
        if (setBtn) setBtn->interactable = true;
    });
}

void SettingCtrl::openPanel() {
    if (blackLayer) blackLayer->setActive(true);
    // The buttons open in the order music, sound, quit, 0.1 s apart; closePanel uses the delays in
    // reverse, so the last to appear goes first.
    pop(musiceBtn ? musiceBtn->node() : nullptr, 0);
    pop(soundBtn ? soundBtn->node() : nullptr, 0.1f);
    pop(quitBtn ? quitBtn->node() : nullptr, 0.2f);
    // Over the board while open.
    if (isGaming && node()->parent()) node()->parent()->setAsLastSibling();
}

void SettingCtrl::closePanel() {
    if (blackLayer) blackLayer->setActive(false);
    shrink(musiceBtn ? musiceBtn->node() : nullptr, 0.2f);
    shrink(soundBtn ? soundBtn->node() : nullptr, 0.1f);
    shrink(quitBtn ? quitBtn->node() : nullptr, 0);
    // The parent goes back to sibling index 1 only after the animation, so the buttons stay above
    // the board while they shrink. The delay equals the tap rest, which keeps a tap from reopening
    // the panel ahead of it.
    if (isGaming)
        invoke("settingBack", kAnimTime, [this] {
            if (node()->parent()) node()->parent()->setSiblingIndex(1);
        });
}

void SettingCtrl::pop(Node* button, float delay) {
    if (!button) return;
    // A shrink still running would pull the scale back to 0 and switch the button off at its end,
    // so it is killed first.
    engine::tw::kill(button);
    button->setActive(true);
    // Active but scaled to nothing, the button stays out of sight through its delay, then
    // overshoots to 1.1 and settles at 1.
    button->scale = {0, 0, 1};
    auto seq = engine::tw::sequence(button);
    if (delay > 0) seq->appendInterval(delay);
    seq->append(engine::tw::scale(button, {1.1f, 1.1f, 1}, 0.15f))
        .append(engine::tw::scale(button, {1, 1, 1}, 0.1f));
}

void SettingCtrl::shrink(Node* button, float delay) {
    if (!button) return;
    // Ends a pop still in progress, so two tweens do not drive the same scale.
    engine::tw::kill(button);
    auto seq = engine::tw::sequence(button);
    if (delay > 0) seq->appendInterval(delay);
    seq->append(engine::tw::scale(button, {0, 0, 1}, 0.15f));
    // A shrunk button takes no taps.
    auto w = button->weak();
    // The handle is weak because the button may be gone by the time the sequence completes.
    seq->onComplete([w] {
        if (Node* n = w.get()) n->setActive(false);
    });
}

// ---- the switches

void SettingCtrl::OnMusicClick() {
    AudioManger::getInstance()->PlaySound("button", 0);
    isMusic = !isMusic;
    setPicture(musiceBtn, musicSprites, isMusic);
    AudioManger::getInstance()->setMusic(isMusic);
    // Without scene music the switch has still been passed to AudioManger; there is just no source
    // to start or stop here.
    if (!audioMusic) return;
    // Our sources have no pause: the loop starts again from its beginning.
    if (isMusic)
        audioMusic->play();
    else
        audioMusic->stop();
}

void SettingCtrl::OnSoundClick() {
    // The click is requested before the flip, so it falls under the old setting.
    AudioManger::getInstance()->PlaySound("button", 0);
    isSound = !isSound;
    setPicture(soundBtn, soundSprites, isSound);
    AudioManger::getInstance()->setSound(isSound);
}

// ---- leaving

void SettingCtrl::OnQuitClick() {
    AudioManger::getInstance()->PlaySound("button", 0);
    // One win is enough for the streak prompt; at 0 the plain one is shown.
    const bool streak = TimeManger::GetTimeInfo().winCount > 0;
    const std::string& path = streak ? quitStreakTemplate : quitLayerTemplate;
    // The prompt hangs under gameNode, not under this panel, so folding the panel does not affect
    // it.
    Node* prompt = engine::Templates::instantiate(path, gameNode);
    if (!prompt) {
        engine::Log::write("give-up prompt missing: " + path);
        return;
    }
    // "Play On" goes back to the board, not to the open panel over it.
    auto self = weakAs<SettingCtrl>();
    // The callback holds the panel weakly, since the panel may be gone when the prompt calls back.
    // A template without a Popup gets no callback.
    if (auto* p = prompt->get<Popup>())
        p->setCallBack([self] {
            if (SettingCtrl* s = self.get()) s->foldAway();
        });
}

void SettingCtrl::OnQuit2Click() {
    AudioManger::getInstance()->PlaySound("button", 0);
    engine::Engine::instance().requestQuit();
}

void SettingCtrl::backToStartScene() {
    AudioManger::getInstance()->PlaySound("button", 0);
    // No load image is passed here, unlike the result screens' exit, which uses the level's own
    // when there is one.
    Utils::jumpOutScene(nullptr, "StartScene");
}
