/*
 * Shows a club's details and, for the player's own club, lets them leave it or open the edit form.
 * SetData fills the popup and decides which buttons stay. LevelClub starts the cloud write and
 * sets leaving_, which keeps update running until the answer arrives; only a successful answer
 * clears the stored club id, moves the page out of the club and closes the popup.
 */
#include "club/ClubInfoLayer.h"

#include "club/ClubManager.h"
#include "club/ClubUi.h"
#include "club/CreateTab.h"
#include "club/TeamPage.h"
#include "engine/Engine.h"
#include "engine/Templates.h"
#include "platform/Utils.h"
#include "state/TimeManger.h"

const char* const ClubInfoLayer::RigionName[8] = {"Asia",          "Africa",        "Oceania",
                                                  "SouthAmerica",  "WesternEurope", "NorthAmerica",
                                                  "EasternEurope", "Ohter"};

std::string ClubInfoLayer::regionName(int region) {
    // An index outside 0 to 7, such as -1 or 8, falls back to the last name.
    return region >= 0 && region < 8 ? RigionName[region] : RigionName[7];
}

ClubInfoLayer::ClubInfoLayer() {
    onButton("OnClose", [this] { OnClose(); });
    onButton("LevelClub", [this] { LevelClub(); });
    onButton("OnEditIcon", [this] { OnEditIcon(); });
}

void ClubInfoLayer::awake() {
    Popup::awake();
    fitNarrowScreen();
    fillBackdrop("mask");
    popScale("bg", 0);
    ClubUi::show(part("busy"), false);
}

void ClubInfoLayer::SetData(const Club& club, bool edited) {
    engine::Node* bg = part("bg");
    if (!bg) return;
    if (edited) {
        // For the own club the shared record wins over the one passed in, and only a leader sees
        // the edit button.
        m_club = ClubManager::curClub.value_or(club);
        ClubUi::show(bg->find("editBtn"), ClubManager::curUser.leader != 0);
    } else {
        m_club = club;
        ClubUi::show(bg->find("leaveBtn"), false);
        ClubUi::show(bg->find("editBtn"), false);
    }
    ClubUi::setPicture(bg->find("iconImage"), ClubUi::clubIcon(m_club.emblem));
    ClubUi::setText(bg->find("nameText"), m_club.clubName);
    // An empty motto leaves the template's own text in place.
    if (!m_club.motto.empty()) ClubUi::setText(bg->find("mottoText"), m_club.motto);
    ClubUi::setText(bg->find("typeText"), m_club.type != 0 ? "Close" : "Open");
    ClubUi::setText(bg->find("scoreText"), Utils::FormatMoney(m_club.scores));
    ClubUi::setText(bg->find("membersText"), Utils::FormatCount(m_club.members, 30));
    ClubUi::setText(bg->find("helpsText"), Utils::FormatMoney(m_club.helps));
    ClubUi::setText(bg->find("countryText"), regionName(m_club.region));
    ClubUi::setText(bg->find("minText"), std::to_string(m_club.minLvl));
}

void ClubInfoLayer::OnClose() {
    // Closing is ignored while a leave is pending, because update still has to take its answer.
    if (leaving_) return;
    ClubUi::playButton();
    dismiss();
}

void ClubInfoLayer::OnEditIcon() {
    ClubUi::playButton();
    engine::Node* n = engine::Templates::instantiate(std::string(CreateTab::kEditTemplate),
                                                     engine::Engine::instance().scene());
    if (auto* form = n ? n->get<CreateTab>() : nullptr) form->SetData();
}

void ClubInfoLayer::LevelClub() {
    // tapOnce lets a single tap through; the failure path in update resets isClick so the player
    // can try again.
    if (leaving_ || !tapOnce()) return;
    ClubUi::playButton();
    if (engine::Node* busy = part("busy")) {
        busy->setAsLastSibling();
        busy->setActive(true);
    }
    ClubManager* mgr = ClubManager::GetInstance();
    // With two or more members the player leaves; the last one out removes the club itself.
    const bool others = ClubManager::userList && ClubManager::userList->size() > 1;
    CloudTaskPtr task =
        others ? mgr->LeaveClub(m_club, ClubManager::curUser) : mgr->RemoveClub(m_club.clubId);
    leaving_ = true;
    // Held weakly, so an answer that arrives after the popup is gone is dropped.
    std::weak_ptr<ReplyBox<bool>> box = isSuccess;
    task->ContinueWith([box](const CloudTask& t) {
        if (auto b = box.lock()) b->set(!t.IsFaulted());
    });
}

void ClubInfoLayer::update(float) {
    bool ok = false;
    if (!isSuccess->take(ok)) return;
    leaving_ = false;
    ClubUi::show(part("busy"), false);
    if (!ok) {
        // Still a member in the cloud: stay in the club rather than leave a
        // record behind that the player can no longer reach.
        Utils::showTxt("Could not leave the club, try again");
        isClick = false;
        return;
    }
    // The page then takes back the player's own requests (a leaver may).
    TimeManger::GetTimeInfo().clubId.clear();
    // The empty club id is stored before the page is told, so screens made from here on no longer
    // find a club to load.
    TimeManger::SetTimeInfo();
    if (TeamPage* page = TeamPage::current()) page->leaveClub();
    dismiss();
}
