/*
 * Runs one form for two uses: creating a club and editing the one already loaded. Both copy the
 * cleaned fields into m_club, take the coins, send the record and set waiting_, which makes
 * wantsFrames true so that update can look for the reply. The database handler runs on a worker
 * thread and touches nothing but a ReplyBox; update picks the answer up and changes the screens
 * from there. For an edit, SetData has to fill the form and m_club first.
 */
#include "club/CreateTab.h"

#include <algorithm>

#include "club/ChatTab.h"
#include "club/ClubInfoLayer.h"
#include "club/ClubManager.h"
#include "club/ClubText.h"
#include "club/ClubUi.h"
#include "club/IconSelect.h"
#include "club/MyClubTab.h"
#include "club/TeamPage.h"
#include "engine/Engine.h"
#include "engine/InputField.h"
#include "engine/Templates.h"
#include "features/RewardHud.h"
#include "platform/Utils.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

CreateTab::CreateTab() {
    onButton("createClub", [this] { createClub(); });
    onButton("OnEditIcon", [this] { OnEditIcon(); });
    onButton("TypeLeftClick", [this] { TypeLeftClick(); });
    onButton("TypeRightClick", [this] { TypeRightClick(); });
    onButton("RegionLeftClick", [this] { RegionLeftClick(); });
    onButton("RegionRightClick", [this] { RegionRightClick(); });
    onButton("CancelClick", [this] { CancelClick(); });
    onButton("UpdateClick", [this] { UpdateClick(); });
}

void CreateTab::awake() {
    Popup::awake();
    nameInput = node()->need<engine::InputField>("form/nameInput");
    mottoInput = node()->need<engine::InputField>("form/mottoInput");
    minText = node()->need<engine::InputField>("form/minText");
    createBtn = node()->find("form/createBtn");
    if (nameInput) {
        nameInput->characterLimit = static_cast<int>(cloud::TextLimits::kClubName);
        nameInput->onValueChanged = [this](const std::string&) { NameEditChange(); };
    }
    if (mottoInput) mottoInput->characterLimit = static_cast<int>(cloud::TextLimits::kMotto);
    ClubUi::setText(node()->find("form/nameNote"),
                    ClubText::limitNote(cloud::TextLimits::kClubName));
    ClubUi::setText(node()->find("form/mottoNote"), ClubText::limitNote(cloud::TextLimits::kMotto));
    // A mask node marks the popup; the create tab has none and skips the fitting and scaling.
    if (node()->find("mask")) {
        // The edit popup.
        fitNarrowScreen();
        fillBackdrop("mask");
        popScale("form", 0);
    }
    ClubUi::show(node()->find("busy"), false);
    // Gives the button its first state, before any typing has called the handler.
    if (createBtn) NameEditChange();
    showIcon();
    showRegion();
    showType();
}

// The greying, the press handlers and the stored name all use this text, so a name of blanks
// counts as none throughout.
std::string CreateTab::trimmedName() const {
    return ClubText::clean(nameInput ? nameInput->text() : "", cloud::TextLimits::kClubName);
}

// Reads digits up to the first other character: "12abc" gives 12 if MaxLevel allows it, while
// "abc", "-5" and a blank field give 0. The cap is applied after each digit, so v stays small
// however many are typed.
int CreateTab::minLevel() const {
    const std::string t = ClubText::clean(minText ? minText->text() : "", 12);
    long v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') break;
        v = std::min<long>(v * 10 + (c - '0'), ConstValue::MaxLevel);
    }
    return static_cast<int>(v);
}

void CreateTab::NameEditChange() {
    // Greyed until the club has a name.
    if (createBtn) Utils::setButtonEnabled(createBtn, !trimmedName().empty());
}

void CreateTab::showIcon() {
    ClubUi::setPicture(node()->find("form/iconImage"), ClubUi::clubIcon(iconId));
}
void CreateTab::showRegion() {
    ClubUi::setText(node()->find("form/regionText"), ClubInfoLayer::regionName(regionId));
}
void CreateTab::showType() {
    ClubUi::setText(node()->find("form/typeText"), typeId == 1 ? "Close" : "Open");
}

void CreateTab::TypeLeftClick() {
    ClubUi::playButton();
    // With two types both arrows take the same step: 0 becomes 1 and 1 becomes 0.
    typeId = (typeId + 1) % 2;
    showType();
}
void CreateTab::TypeRightClick() {
    TypeLeftClick();
}
void CreateTab::RegionLeftClick() {
    ClubUi::playButton();
    // The regions form a ring: left from 0 goes to 6, and right from 6 goes to 0.
    regionId = regionId <= 0 ? kRegions - 1 : regionId - 1;
    showRegion();
}
void CreateTab::RegionRightClick() {
    ClubUi::playButton();
    regionId = regionId >= kRegions - 1 ? 0 : regionId + 1;
    showRegion();
}

void CreateTab::OnEditIcon() {
    ClubUi::playButton();
    engine::Node* n = engine::Templates::instantiate(std::string(IconSelect::kTemplate),
                                                     engine::Engine::instance().scene());
    // The leading :: names the class; inside CreateTab plain IconSelect would mean the method.
    auto* picker = n ? n->get<::IconSelect>() : nullptr;
    if (!picker) return;
    // The pick may come after the form has gone, so the handler keeps a weak reference and looks
    // the form up again.
    engine::Weak<engine::Node> self = node()->weak();
    picker->SetCallBack([self](int index) {
        if (auto* me = self.get())
            if (auto* form = me->get<CreateTab>()) form->IconSelect(index);
    });
}

void CreateTab::IconSelect(int index) {
    iconId = index;
    showIcon();
}

// Coins equal to the price are enough: 500 for a price of 500 leaves 0. They are taken and saved
// at once, so callers finish their own checks first.
bool CreateTab::pay(int price) {
    GameData& gd = DataManager::GetGameData();
    if (gd.coin < price) {
        if (RewardHud* main = RewardHud::mainScene()) main->ShowShop();
        return false;
    }
    gd.coin -= price;
    DataManager::SetGameData();
    if (RewardHud* main = RewardHud::mainScene()) main->RefreshCoin(gd.coin);
    return true;
}

void CreateTab::createClub() {
    ClubUi::playButton();
    if (waiting_ || trimmedName().empty()) return;
    if (!pay(kCreatePrice)) return;
    m_club = Club{};
    m_club.clubName = trimmedName();
    m_club.emblem = iconId;
    m_club.motto = ClubText::clean(mottoInput ? mottoInput->text() : "", cloud::TextLimits::kMotto);
    m_club.region = regionId;
    m_club.minLvl = minLevel();
    m_club.type = typeId;
    const GameData& gd = DataManager::GetGameData();
    User& me = ClubManager::curUser;
    me.level = gd.curlevel;
    me.help = gd.help;
    // CreateClub writes this record as the member, so the leader mark must be set before the call.
    me.leader = 1;
    if (TeamPage* page = TeamPage::current()) page->showBusy(true);
    waiting_ = true;
    // The handler holds the box weakly: if the form is destroyed first, lock gives null and the
    // reply is dropped.
    std::weak_ptr<ReplyBox<bool>> box = isComplete;
    ClubManager::GetInstance()->CreateClub(m_club, me)->ContinueWith([box](const CloudTask& t) {
        if (auto b = box.lock()) b->set(!t.IsFaulted());
    });
}

void CreateTab::SetData() {
    // Starting from a copy of the loaded club keeps clubId, scores, helps and members, which the
    // form does not edit, when the whole infos record is rewritten.
    m_club = ClubManager::curClub.value_or(Club{});
    if (nameInput) nameInput->setTextWithoutNotify(m_club.clubName);
    if (mottoInput) mottoInput->setTextWithoutNotify(m_club.motto);
    if (minText) minText->setTextWithoutNotify(std::to_string(m_club.minLvl));
    iconId = m_club.emblem;
    // A stored region outside 0 to 6 is pulled in, so 7 becomes 6.
    regionId = std::clamp(m_club.region, 0, kRegions - 1);
    typeId = m_club.type == 1 ? 1 : 0;
    showIcon();
    showRegion();
    showType();
}

void CreateTab::UpdateClick() {
    ClubUi::playButton();
    if (waiting_) return;
    const std::string name = trimmedName();
    if (name.empty()) {
        Utils::showTxt("A club needs a name");
        return;
    }
    if (!pay(kEditPrice)) return;
    m_club.clubName = name;
    m_club.emblem = iconId;
    m_club.motto = ClubText::clean(mottoInput ? mottoInput->text() : "", cloud::TextLimits::kMotto);
    m_club.region = regionId;
    m_club.minLvl = minLevel();
    m_club.type = typeId;
    // UpdateClubInfo takes no club but writes curClub, so the edited copy goes there first.
    ClubManager::curClub = m_club;
    if (engine::Node* busy = node()->find("busy")) {
        busy->setAsLastSibling();
        busy->setActive(true);
    }
    waiting_ = true;
    std::weak_ptr<ReplyBox<bool>> box = isUpdateComplete;
    ClubManager::GetInstance()->UpdateClubInfo()->ContinueWith([box](const CloudTask& t) {
        if (auto b = box.lock()) b->set(!t.IsFaulted());
    });
}

void CreateTab::CancelClick() {
    ClubUi::playButton();
    // The popup has to stay until the reply is in, since its own update takes it.
    if (waiting_) return;
    dismiss();
}

void CreateTab::update(float) {
    bool ok = false;
    if (isComplete->take(ok)) {
        waiting_ = false;
        TeamPage* page = TeamPage::current();
        if (page) page->showBusy(false);
        if (!ok) {
            // Nothing was written: the player stays out of any club.
            Utils::showTxt("The club could not be created");
            return;
        }
        // m_club got its clubId inside CreateClub. The current club and the saved id are both set
        // before page->createClub runs.
        ClubManager::curClub = m_club;
        TimeManger::GetTimeInfo().clubId = m_club.clubId;
        TimeManger::SetTimeInfo();
        if (page) page->createClub();
    }
    if (isUpdateComplete->take(ok)) {
        waiting_ = false;
        if (TeamPage* page = TeamPage::current()) {
            if (auto* chat = page->bangObject[2] ? page->bangObject[2]->get<ChatTab>() : nullptr)
                chat->Refresh();
            if (auto* members =
                    page->bangObject[3] ? page->bangObject[3]->get<MyClubTab>() : nullptr)
                members->RefreshUi();
        }
        dismiss();
    }
}
