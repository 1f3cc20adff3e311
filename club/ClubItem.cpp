/*
 * Fills one row of the club browser and handles joining from it. OnJoinClick checks the rules
 * locally, then sends the join; the answer waits in a box until update takes it. Shared club state
 * and the stored club id change only after the cloud accepts.
 */
#include "club/ClubItem.h"

#include "club/ClubInfoLayer.h"
#include "club/ClubManager.h"
#include "club/ClubUi.h"
#include "club/TeamPage.h"
#include "engine/Engine.h"
#include "engine/Templates.h"
#include "platform/Utils.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

ClubItem::ClubItem() {
    onButton("OnJoinClick", [this] { OnJoinClick(); });
    onButton("ShowClubInfo", [this] { ShowClubInfo(); });
}

void ClubItem::SetData(const Club& club) {
    m_club = club;
    engine::Node* n = node();
    ClubUi::setText(n->find("nameText"), club.clubName);
    ClubUi::setText(n->find("minText"), "min lvl: " + std::to_string(club.minLvl));
    ClubUi::setText(n->find("helpText"), "help: " + Utils::FormatMoney(club.helps));
    ClubUi::setPicture(n->find("iconImage"), ClubUi::clubIcon(club.emblem));
    ClubUi::setText(n->find("memberText"), Utils::FormatCount(club.members, kCapacity));
}

// With a minimum level of 10, a level 12 player may join an open club of 29 members but not one of
// 30. The club data is the row's copy, so the cloud can still refuse.
bool ClubItem::mayJoin(const Club& club, int level) {
    return club.type != 1 && level >= club.minLvl && club.members < kCapacity;
}

void ClubItem::OnJoinClick() {
    if (joining_) return;
    GameData& gd = DataManager::GetGameData();
    if (!mayJoin(m_club, gd.curlevel)) {
        Utils::showTxt(kRefused);
        return;
    }
    if (TeamPage* page = TeamPage::current()) page->showBusy(true);
    // A reference: the level and help count sent with the join also stay in curUser. A joiner is
    // no leader.
    User& me = ClubManager::curUser;
    me.level = gd.curlevel;
    me.help = gd.help;
    me.leader = 0;
    // Blocks further taps and keeps update running until the answer is taken.
    joining_ = true;
    std::weak_ptr<ReplyBox<bool>> box = isSucces;
    ClubManager::GetInstance()->JoinClub(m_club, me)->ContinueWith([box](const CloudTask& t) {
        if (auto b = box.lock()) b->set(!t.IsFaulted());
    });
}

void ClubItem::update(float) {
    bool ok = false;
    if (!isSucces->take(ok)) return;
    joining_ = false;
    TeamPage* page = TeamPage::current();
    if (page) page->showBusy(false);
    if (!ok) {
        // The cloud refused (the club is gone or full): nothing changes.
        Utils::showTxt(kRefused);
        return;
    }
    ClubManager::curClub = m_club;
    // Set before joinClub, since the chat tab reads this id when it wakes to decide whether to
    // load.
    TimeManger::GetTimeInfo().clubId = m_club.clubId;
    TimeManger::SetTimeInfo();
    if (page) page->joinClub();
}

void ClubItem::ShowClubInfo() {
    ClubUi::playButton();
    engine::Node* parent = engine::Engine::instance().scene();
    if (!parent) return;
    engine::Node* n = engine::Templates::instantiate(std::string(ClubInfoLayer::kTemplate), parent);
    if (auto* info = n ? n->get<ClubInfoLayer>() : nullptr) info->SetData(m_club, false);
}
