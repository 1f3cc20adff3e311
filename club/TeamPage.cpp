/*
 * Switches the clubs page between its view outside a club and its view inside one. awake finds the
 * fixed nodes and shows the create form, start goes on to the club view if a club and a user are
 * already known, and update follows later sign-ins and sign-outs. enterClubView and leaveClub swap
 * the tab buttons and make or destroy the two club tabs; a non-null bangObject[2] marks the page
 * as being in a club. The button handlers show one tab, hide the others and repaint the buttons.
 */
#include "club/TeamPage.h"

#include <algorithm>

#include "club/ChatTab.h"
#include "club/ClubManager.h"
#include "club/ClubUi.h"
#include "club/DatebaseMgr.h"
#include "club/JoinTab.h"
#include "club/MyClubTab.h"
#include "engine/Node.h"
#include "engine/Templates.h"
#include "platform/Utils.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

namespace {
constexpr const char* kSelectedSp = "ui/btn_rect_orange";
constexpr const char* kUnselectedSp = "ui/btn_rect_blue";
}  // namespace

TeamPage::TeamPage() {
    onButton("joinBtnClick", [this] { joinBtnClick(); });
    onButton("createBtnClick", [this] { createBtnClick(); });
    onButton("rankingBtnClick", [this] { rankingBtnClick(); });
    onButton("chatBtnClick", [this] { chatBtnClick(); });
    onButton("myClubBtnClick", [this] { myClubBtnClick(); });
}

void TeamPage::awake() {
    Popup::awake();
    current_ = this;
    // The slot numbers are used throughout and must match the names in shownTab. Slots 2 and 3
    // stay null until enterClubView fills them.
    bangObject = {part("tabs/createTab"), part("tabs/joinTab"), nullptr, nullptr,
                  part("tabs/rankTab")};
    chatBtn = part("tabBar/chatBtn");
    myClubBtn = part("tabBar/myClubBtn");
    joinBtn = part("tabBar/joinBtn");
    creatBtn = part("tabBar/creatBtn");
    rankBtn = part("tabBar/rankBtn");
    loadingLayer = part("loadingLayer");
    loadingZhuan = part("loadingZhuan");
    fitShades();
    ClubUi::show(loadingLayer, false);
    ClubUi::show(loadingZhuan, false);

    ClubUi::show(part("lock"), DataManager::GetGameData().curlevel < kOpenLevel);
    showSignIn();
    DatebaseMgr::InitData();
    // Outside a club: the create form first.
    ClubUi::show(chatBtn, false);
    ClubUi::show(myClubBtn, false);
    ClubUi::show(bangObject[1], false);
    ClubUi::show(bangObject[4], false);
    ClubUi::show(bangObject[0], true);
    select(creatBtn, joinBtn);
}

void TeamPage::fitShades() {
    // The shades over the page (locked, sign in, loading) reach from under the
    // tabs down to the bottom bar and across the screen, also where the page
    // is taller or wider than 720 x 1280.
    const engine::Vec2 screen = Utils::fittedScreenSize();
    // Half of the height beyond 1280: a screen 1600 high gives 160, one of 1280 or less gives 0.
    const float down = std::max(0.f, (screen.y - 1280.f) / 2);
    for (const char* name : {"lock", "loading_login", "loadingLayer", "loadingZhuan"}) {
        engine::Node* shade = part(name);
        // A shade without height is skipped, as its height is the divisor for the new pivot.
        if (!shade || shade->size.y <= 0) continue;
        // Grown downwards only: the top and the texts inside stay.
        const float above = (1 - shade->pivot.y) * shade->size.y;
        shade->size.y += down;
        // Keeps the distance from pivot to top edge as it was. A shade 1000 high with pivot 0.5
        // has 500 above; grown by 160 it is 1160 high, and the pivot becomes 1 - 500 / 1160, about
        // 0.57, which again leaves 500 above.
        shade->pivot.y = 1 - above / shade->size.y;
        shade->size.x = std::max(shade->size.x, screen.x);
    }
}

void TeamPage::start() {
    // A stored club alone is not enough: until the user is known the page stays outside, and
    // update enters the club after the sign-in.
    if (!TimeManger::GetTimeInfo().clubId.empty() && !ClubManager::curUser.userId.empty())
        enterClubView();
}

void TeamPage::onDestroy() {
    // A newer page may have put itself into current_ in its awake; its pointer must survive the
    // end of this one.
    if (current_ == this) current_ = nullptr;
}

// The cloud sign-in reaches the main thread as a posted call, which wakes a
// resting window: no need to ask for frames while waiting for it.
void TeamPage::update(float) {
    // signInShown_ holds the state last drawn, so each branch runs once per change and not on
    // every frame.
    if (signInShown_ && !ClubManager::curUser.userId.empty()) {
        showSignIn();
        // With the chat tab already made the club view is in place, and entering again would
        // switch the player back to the chat.
        if (!TimeManger::GetTimeInfo().clubId.empty() && !bangObject[2]) enterClubView();
    } else if (!signInShown_ && ClubManager::curUser.userId.empty()) {
        // Signed out: the club screens of the old account go; the stored club
        // stays for when it signs in again.
        if (bangObject[2]) leaveClub();
        showSignIn();
    }
}

void TeamPage::showSignIn() {
    signInShown_ = ClubManager::curUser.userId.empty();
    ClubUi::show(part("loading_login"), signInShown_);
}

engine::Node* TeamPage::createUnder(const std::string& name) {
    return engine::Templates::instantiate("teamPrfab/" + name, part("tabs"));
}

// The ranking button is repainted as unselected here because every caller shows some other tab;
// rankingBtnClick does its own painting.
void TeamPage::select(engine::Node* on, engine::Node* off) {
    ClubUi::setPicture(on, kSelectedSp);
    ClubUi::setPicture(off, kUnselectedSp);
    ClubUi::setPicture(rankBtn, kUnselectedSp);
}

// ---- tab buttons

void TeamPage::joinBtnClick() {
    ClubUi::playButton();
    ClubUi::show(bangObject[1], true);
    ClubUi::show(bangObject[0], false);
    ClubUi::show(bangObject[4], false);
    select(joinBtn, creatBtn);
    // Asks again on each press, so the rows are fetched anew whenever the browser is opened.
    if (auto* join = bangObject[1] ? bangObject[1]->get<JoinTab>() : nullptr) join->RefreshData();
}

void TeamPage::createBtnClick() {
    ClubUi::playButton();
    ClubUi::show(bangObject[0], true);
    ClubUi::show(bangObject[1], false);
    ClubUi::show(bangObject[4], false);
    select(creatBtn, joinBtn);
}

void TeamPage::rankingBtnClick() {
    ClubUi::playButton();
    ClubUi::show(bangObject[4], true);
    for (int i : {0, 1, 2, 3}) ClubUi::show(bangObject[static_cast<size_t>(i)], false);
    // The ranking's button alone looks selected while its tab is shown.
    for (engine::Node* b : {joinBtn, creatBtn, chatBtn, myClubBtn})
        ClubUi::setPicture(b, kUnselectedSp);
    ClubUi::setPicture(rankBtn, kSelectedSp);
}

void TeamPage::chatBtnClick() {
    ClubUi::playButton();
    ClubUi::show(bangObject[2], true);
    ClubUi::show(bangObject[3], false);
    ClubUi::show(bangObject[4], false);
    select(chatBtn, myClubBtn);
}

void TeamPage::myClubBtnClick() {
    ClubUi::playButton();
    ClubUi::show(bangObject[3], true);
    ClubUi::show(bangObject[2], false);
    ClubUi::show(bangObject[4], false);
    select(myClubBtn, chatBtn);
    // Safe to repeat on each press: Shown returns at once while the tab is already listening.
    listenMembers();
}

void TeamPage::listenMembers() {
    if (auto* members = bangObject[3] ? bangObject[3]->get<MyClubTab>() : nullptr) members->Shown();
}

// ---- in and out of a club

void TeamPage::joinClub() {
    ClubUi::playButton();
    enterClubView();
}

void TeamPage::createClub() {
    ClubUi::playButton();
    enterClubView();
}

void TeamPage::enterClubView() {
    ClubUi::show(chatBtn, true);
    ClubUi::show(myClubBtn, true);
    ClubUi::show(joinBtn, false);
    ClubUi::show(creatBtn, false);
    ClubUi::show(bangObject[1], false);
    ClubUi::show(bangObject[0], false);
    ClubUi::show(bangObject[4], false);
    // Made only if absent, so a second call keeps the tabs and what they have loaded.
    if (!bangObject[2]) bangObject[2] = createUnder("ChatTab");
    if (!bangObject[3]) bangObject[3] = createUnder("MyClubTab");
    ClubUi::show(bangObject[2], true);
    ClubUi::show(bangObject[3], false);
    select(chatBtn, myClubBtn);
}

void TeamPage::leaveClub() {
    ClubUi::show(chatBtn, false);
    ClubUi::show(myClubBtn, false);
    ClubUi::show(joinBtn, true);
    ClubUi::show(creatBtn, true);
    ClubUi::show(bangObject[0], true);
    ClubUi::show(bangObject[1], false);
    // Cleared before the nodes are destroyed, so that the member listener is detached at once and
    // no late event reaches a tab on its way out.
    if (auto* chat = bangObject[2] ? bangObject[2]->get<ChatTab>() : nullptr) chat->Clear();
    if (auto* members = bangObject[3] ? bangObject[3]->get<MyClubTab>() : nullptr) members->Clear();
    for (size_t i : {size_t(2), size_t(3)}) {
        if (bangObject[i]) bangObject[i]->destroy();
        // Nulled right away, since update and enterClubView read null as being outside a club.
        bangObject[i] = nullptr;
    }
    // The shared club and members go too, or the next club would start with this one's list.
    ClubManager::curClub.reset();
    ClubManager::userList.reset();
    ClubUi::show(bangObject[4], false);
    select(creatBtn, joinBtn);
}

void TeamPage::showBusy(bool on) {
    if (!loadingZhuan) return;
    if (on) loadingZhuan->setAsLastSibling();
    loadingZhuan->setActive(on);
}

std::string TeamPage::shownTab() const {
    static const char* const names[5] = {"create", "join", "chat", "members", "ranking"};
    // The first active slot wins, and the result is empty if there is none. A destroyed tab may
    // still be active until it is removed, so one pending destruction does not count.
    for (size_t i = 0; i < 5; ++i)
        if (bangObject[i] && bangObject[i]->activeSelf() && !bangObject[i]->destroyPending())
            return names[i];
    return "";
}
