/*
 * Builds and moves the level map's strip of buttons, or shows champion mode once the sections are
 * used up. awake reads the paths and pictures that configure sets, then runs initData and initUi
 * for a section, or enterChampion. A section_ of -1 marks champion mode and turns the per-frame
 * work off. In a section, update tilts the tip, glides the strip and culls buttons, while the drag
 * callbacks steer it through isDrag and isAudo.
 */
#include "main/LevelScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/JsonUtil.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/ScrollView.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "main/MainScene.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

using engine::Node;

namespace {

// Reward kinds of the map: 1 coins, 2 five cards, 3 undo, 4 wild, 5 life, 10
// the section chest. The icon, its height above the button and its scale.
struct RewardLook {
    int kind;
    // Index into rewardSps.
    int icon;
    float y;
    float scale;
};
constexpr RewardLook kLooks[] = {
    {1, 0, 20, 0.5f}, {2, 1, 30, 0.5f}, {3, 2, 30, 0.5f},
    {4, 3, 30, 0.5f}, {5, 4, 30, 0.5f}, {10, 5, 15, 1.f},
};

// Null for a kind not in the table; the level then gets no icon.
const RewardLook* lookOf(int kind) {
    for (const auto& l : kLooks)
        if (l.kind == kind) return &l;
    return nullptr;
}

// Copies at most N strings. Extra elements are ignored, and a missing or non-string element leaves
// its slot as it was.
template <size_t N>
void readList(const nlohmann::json& d, const char* key, std::array<std::string, N>& out) {
    auto it = d.find(key);
    if (it == d.end() || !it->is_array()) return;
    for (size_t i = 0; i < N && i < it->size(); ++i)
        if ((*it)[i].is_string()) out[i] = (*it)[i].get<std::string>();
}

}  // namespace

void LevelScroll::configure(const nlohmann::json& d) {
    item = engine::jstr(d, "item", item);
    readList(d, "rewardSps", rewardSps);
    readList(d, "itemBgs", itemBgs);
    tipSp = engine::jstr(d, "tipSp", tipSp);
    hardBtnSp = engine::jstr(d, "hardBtnSp", hardBtnSp);
    normalBtnSp = engine::jstr(d, "normalBtnSp", normalBtnSp);
    champBtnSp = engine::jstr(d, "champBtnSp", champBtnSp);
    boxReward = engine::jstr(d, "boxReward", boxReward);
    readList(d, "stars", starPaths_);
    starBtnPath_ = engine::jstr(d, "starBtn", starBtnPath_);
    startNodePath_ = engine::jstr(d, "startNode", startNodePath_);
}

MainScene* LevelScroll::main() const {
    return ConstValue::main;
}

Node* LevelScroll::content() const {
    return scroll ? scroll->content() : nullptr;
}

// True only while a glide is due: in a section, not held by the player and not stopped. At rest it
// is false, and the glideBack timer makes it true again by clearing stopMove.
bool LevelScroll::wantsFrames() const {
    return section_ >= 0 && !stopMove && !isDrag;
}

// ---- the build

void LevelScroll::awake() {
    scroll = node()->get<engine::ScrollView>();
    auto& e = engine::Engine::instance();
    // The screen's aspect relative to 720 x 1280. A 1536 x 2048 screen gives 1.33, so a strip 720
    // wide would gain 120 on each side.
    const float wider = static_cast<float>(e.screenWidth()) * 1280.f /
                        (static_cast<float>(e.screenHeight()) * 720.f);
    if (wider > 1) {
        const float grow = node()->size.x * (wider - 1) / 2;
        node()->size.x += 2 * grow;
        // The strip moves left by `grow`, so the padding before the first button and the champion
        // node are moved right by the same amount to keep their place.
        node()->position.x -= grow;
        padding_ = kPadding + grow;
        if (Node* road = node()->find("road")) road->size.x += 2 * grow;
        if (Node* champion = node()->find("champion")) champion->position.x += grow;
    }
    for (size_t i = 0; i < lv_name_strs.size(); ++i)
        lv_name_strs[i] = rules::MapSections::all()[i].file;
    Node* root = node()->root();
    for (size_t k = 0; k < stars.size(); ++k) {
        stars[k] = starPaths_[k].empty() ? nullptr : root->find(starPaths_[k]);
        if (stars[k]) starHome_[k] = stars[k]->position;
    }
    starBtn = root->find(starBtnPath_);
    startNode = root->find(startNodePath_);
    // A missing node is only logged. The methods that use the content test it again and do nothing
    // without it.
    if (!content() || !starBtn || !startNode)
        engine::Log::write(
            "LevelScroll: the map's content, star chest button or start node is missing");

    const int mapIndex = TimeManger::GetTimeInfo().mapIndex;
    if (mapIndex <= ConstValue::MaxMapIndex) {
        ConstValue::isChamption = false;
        initData();
        // When no section reaches the level, initData leaves section_ at -1 and returns before its
        // own playNext step. Control then falls through to champion mode, where playNextLv is
        // scheduled once.
        if (section_ >= 0) {
            initUi();
            return;
        }
    }
    // Past the last section.
    const int level = DataManager::GetGameData().championLevel;
    // After a win the previous number is shown first; playNextLv follows half a second later.
    enterChampion(ConstValue::playNext ? level - 1 : level);
    if (ConstValue::playNext) {
        // Kept in a member so that the hold outlasts this call.
        if (main()) animationHold_ = main()->blocker.hold();
        invoke("playNextLv", 0.5f, [this] { playNextLv(); });
    }
}

void LevelScroll::enterChampion(int level) {
    ConstValue::isChamption = true;
    section_ = -1;
    curLevel = level;
    startButtonFace(champBtnSp);
    if (main() && main()->lvText) {
        engine::Node* t = main()->lvText->node();
        // Below "Level", where the number sits on the normal button.
        t->position = {97, -6, 0};
        main()->lvText->fontSize = 44;
        main()->lvText->text = std::to_string(curLevel);
    }
    if (Node* c = node()->find("champion")) c->setActive(true);
}

void LevelScroll::initData() {
    GameData& gd = DataManager::GetGameData();
    TimeInfo& ti = TimeManger::GetTimeInfo();
    // curLevel counts from 0, as startLv does. For level 25 in the section that starts at 20,
    // curLevel is 24 and startLv 19, so the level is button 5.
    curLevel = gd.curlevel - 1;
    // Searching from the saved mapIndex keeps a level shared by two sections in the later one once
    // the map has moved on.
    auto found = rules::MapSections::sectionFor(gd.curlevel, ti.mapIndex);
    if (!found) {
        // Only a skipped section chest leaves a level past every section:
        // the map has nothing more to show, so champion mode begins.
        engine::Log::write("level map: level " + std::to_string(gd.curlevel) +
                           " lies past every section from " + std::to_string(ti.mapIndex) +
                           "; champion mode begins");
        // An index beyond MaxMapIndex makes awake skip initData the next time it reads this value.
        ti.mapIndex = ConstValue::MaxMapIndex + 1;
        TimeManger::SetTimeInfo();
        section_ = -1;
        return;
    }
    section_ = *found;
    const rules::MapSection& s = rules::MapSections::all()[static_cast<size_t>(section_)];
    startLv = s.startLv();
    levelCount = s.levelCount();
    const std::string path = "data/" + lv_name_strs[static_cast<size_t>(section_)];
    // A missing, unreadable or short file shows its levels without rewards.
    dataList = {};
    std::string why;
    if (auto text = engine::Resources::text(path)) {
        if (auto parsed = rules::LvDataList::fromJsonText(*text, &why)) {
            dataList = std::move(*parsed);
            if (static_cast<int>(dataList.list.size()) < levelCount)
                engine::Log::write("level map: " + path + " holds " +
                                   std::to_string(dataList.list.size()) + " levels of " +
                                   std::to_string(levelCount) + "; the rest show no rewards");
        } else {
            engine::Log::write("level map: " + path + " is unreadable (" + why +
                               "); no rewards shown");
        }
    } else {
        engine::Log::write("level map: " + path + " is missing; no rewards shown");
    }

    if (ConstValue::playNext) {
        if (main()) animationHold_ = main()->blocker.hold();
        // The map is built one level back and isJian records that. The section's first level is
        // left alone, since the one before it has no button here and its index would be -1.
        if (curLevel != startLv) {
            curLevel -= 1;
            isJian = true;
        }
        invoke("playNextLv", 0.5f, [this] { playNextLv(); });
    }
    // Shows the level the map was built for, which is one back if the step above was taken.
    if (main() && main()->lvText) main()->lvText->text = std::to_string(curLevel + 1);
}

void LevelScroll::initUi() {
    Node* c = content();
    if (!c) return;
    c->size.x = static_cast<float>(levelCount) * kStep + 2 * padding_;
    for (int i = 0; i < levelCount; ++i) creatItem(i);
    // Needs levelCount and startLv from initData, and must come before targethorizontal is used
    // below.
    placeTipTargets(curLevel - startLv);
    if (scroll) scroll->setNormalizedPosition(targethorizontal);
    // The strip was placed at its target directly, so update has no glide to run.
    stopMove = true;
    // A position the strip does not take, so that the first cull is not skipped as unchanged.
    culledAt_ = 1e9f;
    cull();
}

// `d` is the current level's index within the section.
void LevelScroll::placeTipTargets(int d) {
    // These two bound a window of content positions 400 units wide; outside it update tilts the
    // tip.
    tipPosMix = -kStep * static_cast<float>(d) - 10;
    tipPosMax = -kStep * static_cast<float>(d) + 390;
    // With 31 levels and d = 5 this is 5 / 25.2 - 0.02, about 0.18. The clamp matters at both
    // ends: d = 0 gives -0.02 and d = 30 about 1.17.
    targethorizontal = std::clamp(
        static_cast<float>(d) / (static_cast<float>(levelCount) - 6 + 0.2f) - 0.02f, 0.f, 1.f);
}

void LevelScroll::startButtonFace(const std::string& picture) {
    // An empty picture name leaves the button's face as it is.
    if (picture.empty() || !main() || !main()->startBtn) return;
    if (auto* img = main()->startBtn->get<engine::Image>()) img->setPicture(picture);
}

void LevelScroll::creatItem(int index) {
    Node* c = content();
    Node* btn = c ? engine::Templates::instantiate(item, c) : nullptr;
    if (!btn) return;
    btn->setActive(true);
    btn->setName("lv" + std::to_string(index + startLv + 1));
    btn->position = {padding_ + kStep * (static_cast<float>(index) + 0.5f), kButtonY, 0};
    // The list may be shorter than the section; levels beyond its end get a plain button.
    const bool hasData = index < static_cast<int>(dataList.list.size());
    const rules::LvData* data = hasData ? &dataList.list[static_cast<size_t>(index)] : nullptr;

    if (index + startLv == curLevel) {
        lvTip = btn->createChild("lvTip");
        auto* img = lvTip->add<engine::Image>();
        img->setPicture(tipSp);
        img->setNativeSize();
        lvTip->pivot = {0.5f, 0};
        lvTip->position = {0, 2, 0};
        lvTip->scale = {1, 1, 1};
        if (data && data->difficulty == 1) startButtonFace(hardBtnSp);
    }
    if (data && data->rewardType > 0) {
        // Reward levels keep this background after they are passed, while the icon below is added
        // only for levels still ahead.
        if (auto* bg = btn->get<engine::Image>()) bg->setPicture(itemBgs[1]);
        const RewardLook* look = lookOf(data->rewardType);
        if (look && index + startLv > curLevel) {
            Node* icon = btn->createChild("jiangli");
            auto* img = icon->add<engine::Image>();
            img->setPicture(rewardSps[static_cast<size_t>(look->icon)]);
            img->setNativeSize();
            icon->position = {0, look->y, 0};
            icon->scale = {look->scale, look->scale, 1};
        }
    }
    if (Node* text = btn->find("Text")) {
        if (auto* t = text->get<engine::Text>()) {
            t->text = std::to_string(index + startLv + 1);
            // Four digits fit the button on one line only a size smaller.
            if (t->text.size() > 3) t->fontSize = std::min(t->fontSize, 21);
        }
        text->setSiblingIndex(2);
    }
    // cull works out a button's position from its place in this list, so buttons have to be added
    // in level order.
    btnLists.push_back(btn);
}

// ---- every frame

void LevelScroll::update(float dt) {
    if (section_ < 0) return;
    Node* c = content();
    if (!c) return;
    const float x = c->position.x;
    if (lvTip) {
        // The tilt is the distance outside the window, in degrees: 25 units below gives -25, and
        // it stops at 60 either way.
        if (x < tipPosMix)
            lvTip->rotation.z = std::max(x - tipPosMix, -60.f);
        else if (x > tipPosMax)
            lvTip->rotation.z = std::min(x - tipPosMax, 60.f);
    }
    if (!isDrag && !stopMove && scroll) {
        // The share covered per frame grows with time, which eases the glide in. It ends after 1.2
        // s, when startTime * 0.1 reaches 0.12, wherever the strip has got to.
        startTime += dt;
        scroll->setNormalizedPosition(
            std::lerp(scroll->normalizedPosition(), targethorizontal, startTime * 0.1f));
        if (startTime * 0.1f >= 0.12f) stopMove = true;
    }
    // Five seconds after the player let go (and any glide ended) the map
    // glides back to the current level. A timer, not a frame count, so the
    // window can rest meanwhile.
    if (isAudo && stopMove && !isInvoking("glideBack"))
        invoke("glideBack", 5.f, [this] {
            // Clearing isAudo keeps the timer from being armed again when this glide ends.
            // startTime has to restart at 0, or the old value would end the glide in its first
            // frame.
            isAudo = false;
            stopMove = false;
            startTime = 0;
            stopTime = 0;
        });
    cull();
}

void LevelScroll::cull() {
    Node* c = content();
    if (!c || btnLists.empty()) return;
    const float x = c->position.x;
    // Skips the pass over the buttons while the strip rests.
    if (x == culledAt_) return;
    culledAt_ = x;
    // Only the buttons over the strip are drawn; a section holds up to 201.
    const float margin = kStep;
    // The content moves left as the map scrolls, so -x is the strip's left edge in content units:
    // at x = -500 a strip 720 wide shows 500 to 1220, plus one step on each side.
    const float left = -x - margin, right = -x + node()->size.x + margin;
    for (size_t i = 0; i < btnLists.size(); ++i) {
        // The same formula as in creatItem; the two must change together, or visible buttons would
        // be switched off.
        const float cx = padding_ + kStep * (static_cast<float>(i) + 0.5f);
        btnLists[i]->setActive(cx >= left && cx <= right);
    }
}

int LevelScroll::shownButtons() const {
    int n = 0;
    for (auto* b : btnLists) n += b->activeSelf() ? 1 : 0;
    return n;
}

void LevelScroll::onBeginDrag(engine::Vec2) {
    isDrag = true;
    isAudo = false;
    // A timer left running would start a glide soon after, or even during, this drag.
    cancelInvoke("glideBack");
}

// If the drag broke off a glide, stopMove is still false, so the glide first runs out its
// remaining time. Only then does update start the five-second timer.
void LevelScroll::onEndDrag(engine::Vec2) {
    isDrag = false;
    isAudo = true;
    stopTime = 0;
}
