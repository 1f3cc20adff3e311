/*
 * Brings the main scene up and answers its buttons. awake fits the layout, finds the scene objects
 * and binds the clicks; start then reads the player's record, draws it and decides what opens by
 * itself. The record is changed in place through the reference that DataManager hands out, so
 * onStartClick charges it, redraws, and only then saves and leaves. curLevel is a copy taken in
 * initUi, and the entry price and the tutorial checks both depend on it.
 */
#include "main/MainScene.h"

#include "club/ClubManager.h"
#include "club/NameSeting.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/JsonUtil.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "features/NodeFill.h"
#include "features/PasterPage.h"
#include "features/TaskManager.h"
#include "features/WelcomeBack.h"
#include "main/LevelScroll.h"
#include "main/MainGrade.h"
#include "main/PageView.h"
#include "main/StarReward.h"
#include "main/WinStreak.h"
#include "platform/AudioManger.h"
#include "platform/Popup.h"
#include "platform/RateLayer.h"
#include "platform/Utils.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"
#include "state/GameConfig.h"
#include "state/TimeManger.h"

using engine::Node;

namespace {

// Does nothing for a null node or one without a Button, so a feature button absent from the scene
// needs no check by the caller.
void onClick(Node* n, std::function<void()> fn) {
    if (auto* b = n ? n->get<engine::Button>() : nullptr) b->setOnClick(std::move(fn));
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares MainGrade,
// and the unique_ptr member needs the complete type to delete it.
MainScene::MainScene() = default;
MainScene::~MainScene() = default;

// A key left out of the description keeps the member's default. A mainBgSps array replaces the
// whole list, and entries that are not strings are dropped, which moves the later pictures down an
// index.
void MainScene::configure(const nlohmann::json& d) {
    harvestTemplate = engine::jstr(d, "harvestTemplate", harvestTemplate);
    starRewardTemplate = engine::jstr(d, "starRewardTemplate", starRewardTemplate);
    if (auto it = d.find("mainBgSps"); it != d.end() && it->is_array()) {
        mainBgSps.clear();
        for (auto& v : *it)
            if (v.is_string()) mainBgSps.push_back(v.get<std::string>());
    }
}

void MainScene::awake() {
    // Narrow screens shrink the 720-wide layout to fit; the bars keep to the
    // screen's edges.
    for (const char* part : {"PageView", "topBg", "bottomBg"})
        Utils::fitNarrowScreen(node()->find(part));
    Utils::keepOnScreenEdge(node()->find("topBg"), Utils::Edge::top);
    Utils::keepOnScreenEdge(node()->find("bottomBg"), Utils::Edge::bottom);
    ConstValue::main = this;
    ConstValue::gameControl = nullptr;
    RewardHud::setMainScene(this);
    // Must come before bindButtons and jumpInScene, which use the pointers it fills in.
    findSceneObjects();
    bindButtons();
    Utils::jumpInScene(loadImage);
}

void MainScene::onDestroy() {
    // Cleared only if it still points here: another main scene may have registered itself before
    // this one is destroyed, and its pointer must stay.
    if (ConstValue::main == this) ConstValue::main = nullptr;
    RewardHud::forget(this);
}

void MainScene::findSceneObjects() {
    Node* root = node();
    topBg = root->needDeep("topBg");
    panel = root->needDeep("panel");
    // The blocker works on the panel node, so panel has to be found first.
    blocker.attach(panel);
    loadImage = root->needDeep<engine::Image>("loadImage");
    lvText = root->needDeep<engine::Text>("lvText");
    coinText = root->needDeep<engine::Text>("coinText");
    startBtn = root->needDeep("startBtn");
    harvestBtn = root->needDeep("harvestBtn");
    videoBtn = root->needDeep("videoBtn");
    streakBtn = root->needDeep("streakBtn");
    taskBtn = root->needDeep("taskBtn");
    // By path: the club screens have parts of these names too.
    nameText = root->need<engine::Text>("topBg/nameText");
    iconImage = root->need<engine::Image>("topBg/iconBtn/iconImage");
    mainBg = root->needDeep<engine::Image>("mainBg");
    starTxt = root->needDeep<engine::Text>("starTxt");
    starBar = root->needDeep<engine::Image>("starBar");
    starCheckBtn = root->needDeep("starCheckBtn");
    pasterPage = root->needDeep("pasterPage");
    TeamPage = root->needDeep("TeamPage");
    levelScroll = root->needDeep<LevelScroll>("LevelScroll");
}

void MainScene::bindButtons() {
    onClick(startBtn, [this] { onStartClick(); });
    onClick(harvestBtn, [this] { onHarvestClick(); });
    onClick(taskBtn, [this] { TaskBtnClick(); });
    onClick(videoBtn, [this] { onVideoClick(); });
    onClick(starCheckBtn, [this] { onStarRewardClick(); });
    onClick(node()->findDeep("iconBtn"), [this] { OnLifeBtnClick(); });
}

void MainScene::start() {
    // The main page's navigation button glides (the pager's own click, bound
    // when the pager woke, after this scene) and then tells the main scene.
    if (Node* home = node()->find("bottomBg/normalBtn1"))
        if (auto* b = home->get<engine::Button>()) b->addOnClick([this] { OnMainBtnClick(); });
    // Has to run first: it loads curLevel, which the MainGrade below is built with.
    initUi();
    // Set before initStarChest, which draws the record less these stars. With 12 stars in the
    // record and 3 still to fly, the counter starts at 9.
    starsOnTheWay = levelScroll ? levelScroll->starsToFly() : 0;
    initStarChest();
    mainGrade = std::make_unique<MainGrade>(this, curLevel);
    // The album drives the tutorial's sticker steps at level 13.
    if (auto* album = pasterPage ? pasterPage->get<PasterPage>() : nullptr)
        album->showGrade = [this] { return mainGrade && mainGrade->showGrade(); };
    // After a won level the map plays its advance first and hands over to
    // what follows it; otherwise the day's gifts, then a win streak.
    if (ConstValue::playNext) {
        // Returning here keeps the gifts and the win streak from opening over the map's advance.
        mainGrade->showGrade();
        return;
    }
    // Each of these reports whether it opened something, and the first that did ends the chain, so
    // two popups do not open on top of each other.
    if (mainGrade->showOwedCoinGift()) return;
    if (!WelComeBack()) OpenWinStreak();
}

void MainScene::initUi() {
    GameData& gd = DataManager::GetGameData();
    // Read before RefreshLife, which prices the level by curLevel when no lives are left.
    curLevel = gd.curlevel;
    RefreshCoin(gd.coin);
    RefreshLife(gd.life);
    RefreshName();
    RefreshMap();
}

// ---- buttons

void MainScene::onStartClick() {
    playButton();
    GameData& gd = DataManager::GetGameData();
    // A life is used if there is one; coins are charged only at zero lives. The test below is
    // strict, so 900 coins against a cost of 900 pass and leave 0.
    if (gd.life <= 0) {
        const int cost = GameConfig::getCostByLv(curLevel);
        if (gd.coin < cost) {
            // Not enough for the entry price: nothing is spent, the shop shows.
            if (ConstValue::pageView) ConstValue::pageView->srollTo(0);
            return;
        }
        gd.coin -= cost;
        RefreshCoin(gd.coin);
    } else {
        gd.life -= 1;
        RefreshLife(gd.life);
    }
    // Both ways of paying meet here, while the refusal above has already returned. The charge is
    // saved before the jump to GameScene.
    DataManager::SetGameData();
    Utils::jumpOutScene(loadImage, "GameScene");
}

// Bound to iconBtn, the avatar in the top bar: it opens the name dialog and does not touch lives.
// The dialog calls back so that the new name shows at once.
void MainScene::OnLifeBtnClick() {
    playButton();
    Node* n = openUnder(NameSeting::kTemplate);
    if (auto* dialog = n ? n->get<NameSeting>() : nullptr)
        dialog->onNameChanged = [this] { RefreshName(); };
}

void MainScene::onStarRewardClick() {
    playButton();
    openUnder(starRewardTemplate.empty() ? StarReward::kTemplate : starRewardTemplate);
    // At level 9 this tap is also what ends the full chest step. endButtonStep removes the guide,
    // returns the raised button to its old parent and lets go of the input blocker.
    if (curLevel == 9 && mainGrade) mainGrade->endButtonStep();
}

// ---- redraws

void MainScene::RefreshCoin(int coin) {
    if (coinText) coinText->text = Utils::FormatMoney(coin);
}

// The argument is ignored and the count comes from the record, so a caller must change the record
// first, as onStartClick does. RefreshCoin, in contrast, draws the number it is given.
void MainScene::RefreshLife(int) {
    if (!startBtn) return;
    const int life = DataManager::GetGameData().life;
    Node* lifeNode = startBtn->find("lifeNode");
    Node* costNode = startBtn->find("costNode");
    // The start button shows either the lives or the coin price. Both nodes are set in each branch
    // because the method also runs when the count crosses zero in either direction.
    if (life <= 0) {
        if (costNode) costNode->setActive(true);
        if (lifeNode) lifeNode->setActive(false);
        setText(startBtn->find("costNode/cost"),
                Utils::FormatMoney(GameConfig::getCostByLv(curLevel)));
    } else {
        if (costNode) costNode->setActive(false);
        if (lifeNode) lifeNode->setActive(true);
        setText(startBtn->find("lifeNode/cost"), Utils::FormatMoney(life));
    }
}

void MainScene::RefreshName() {
    GameData& gd = DataManager::GetGameData();
    // gd is a reference, so the default name goes into the record itself and also reaches the club
    // member below.
    if (gd.name.empty()) gd.name = "Guest";
    if (nameText) nameText->text = gd.name;
    if (iconImage) iconImage->setPicture("teamPrfab/touxianp" + std::to_string(gd.icon));
    // The club member record carries them too (nothing while in no club);
    // only once the club is loaded, which tells whether the player leads it.
    ClubManager::curUser.userName = gd.name;
    ClubManager::curUser.icon = gd.icon;
    if (ClubManager::curClub)
        ClubManager::GetInstance()->UpdateUser(TimeManger::GetTimeInfo().clubId);
}

void MainScene::RefreshMap() {
    if (!mainBg || mainBgSps.empty()) return;
    const int n = static_cast<int>(mainBgSps.size());
    // Wraps any index into the list, negative ones too, since % keeps the sign in C++. With 5
    // pictures, 7 gives 2, and -1 gives -1, then 4. The empty check above prevents a division by
    // zero.
    const int i = ((TimeManger::GetTimeInfo().mapIndex % n) + n) % n;
    mainBg->setPicture(mainBgSps[static_cast<size_t>(i)]);
}

// ---- after the win animation

void MainScene::TaskComplete() {
    // Level 13 is left out because the tutorial leads to the missions there with its own steps.
    if (curLevel > 13 && CheckMission()) ShowTaskGrade();
}

// True when one of the first three missions has reached its goal (percent is a fraction, 1 being
// all of it) but is not yet marked finish. Later entries are not looked at, and a shorter list is
// fine.
bool MainScene::CheckMission() {
    const auto& tasks = TaskManager::curTaskLists;
    for (size_t i = 0; i < tasks.size() && i < 3; ++i)
        if (!tasks[i].finish && tasks[i].percent >= 1) return true;
    return false;
}

void MainScene::ShowRate() {
    RateLayer::ShowRate(node(), curLevel);
}

// ---- on entering

bool MainScene::WelComeBack() {
    // OpenTaskLayer is handed over as a callback, so WelcomeBack decides if and when the missions
    // screen follows.
    return WelcomeBack::WelComeBack(node(), curLevel, [this] { return OpenTaskLayer(); });
}

void MainScene::OpenWinStreak() {
    WinStreak::openOnEnter(curLevel);
}

// Opens the missions screen unless taskDay is already today, and returns whether it did. On the
// same day it only calls GetTaskList. It goes through TaskBtnClick, so the button sound plays here
// too.
bool MainScene::OpenTaskLayer() {
    if (TimeManger::GetTimeInfo().taskDay == engine::Clock::dayOfYear()) {
        TaskManager::GetTaskList();
        return false;
    }
    TaskBtnClick();
    return true;
}

// ---- popups

Node* MainScene::openUnder(const std::string& path) {
    return engine::Templates::instantiate(path, node());
}

// Looks at direct children only, which is where openUnder puts popups. Hidden ones and those
// already waiting to be destroyed do not count as open.
std::vector<std::string> MainScene::openPopups() const {
    std::vector<std::string> out;
    for (auto& c : node()->children())
        if (c->activeSelf() && !c->destroyPending() && c->get<Popup>()) out.push_back(c->name());
    return out;
}
