/*
 * Keeps the member list of the player's club in step with the cloud. Shown attaches one listener
 * to "members", whose add, change and remove events go to CreateItem, ChangeItem and RemoveItem.
 * These bring the tab's own list, the rows and ClubManager's shared list up to date, then sort and
 * lay out the rows. isListern tells whether the listener is attached, so that repeated calls
 * neither add nor remove it twice.
 */
#include "club/MyClubTab.h"

#include <algorithm>

#include "club/ChatTab.h"
#include "club/ClubInfoLayer.h"
#include "club/ClubUi.h"
#include "club/TeamPage.h"
#include "club/UserItem.h"
#include "engine/Engine.h"
#include "engine/JsonUtil.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/Templates.h"
#include "platform/Utils.h"
#include "state/TimeManger.h"

MyClubTab::MyClubTab() {
    onButton("ShowClubInfo", [this] { ShowClubInfo(); });
}

void MyClubTab::configure(const nlohmann::json& d) {
    Popup::configure(d);
    userItem = engine::jstr(d, "userItem", userItem);
}

void MyClubTab::awake() {
    Popup::awake();
    list_.attach(node()->need<engine::ScrollView>("scrollRect"));
}

void MyClubTab::onDestroy() {
    // The listener's callbacks capture this, so they must be detached before the tab goes.
    RemoveChatListern();
}

void MyClubTab::Shown() {
    if (isListern) return;
    myClub = ClubManager::curClub.value_or(Club{});
    userList.clear();
    RefreshUi();
    AddMemberListern();
    ClubManager::GetInstance()->UpdateUser(myClub.clubId);
    scrollHeight = 300;
}

void MyClubTab::AddMemberListern() {
    // Without a club id isListern stays false, so the next Shown tries again.
    if (myClub.clubId.empty()) return;
    isListern = true;
    auto parse = [](const DataSnapshot& s) { return User::fromJson(s.Value); };
    m_ref = ClubManager::GetInstance()->AddClubListen(
        myClub.clubId, "members", [this, parse](const DataSnapshot& s) { CreateItem(parse(s)); },
        [this, parse](const DataSnapshot& s) { ChangeItem(parse(s)); },
        [this, parse](const DataSnapshot& s) { RemoveItem(parse(s)); });
}

void MyClubTab::RemoveChatListern() {
    if (!isListern) return;
    isListern = false;
    ClubManager::GetInstance()->RemoveClubListen(m_ref);
}

void MyClubTab::Clear() {
    RemoveChatListern();
}

void MyClubTab::countText() {
    ClubUi::setText(node()->find("header/menberText"),
                    Utils::FormatCount(static_cast<int>(userList.size()), 30));
}

void MyClubTab::refreshChatHeader() {
    // The chat tab's slot is null outside a club, hence the checks on the way to it.
    if (TeamPage* page = TeamPage::current())
        if (auto* chat = page->bangObject[2] ? page->bangObject[2]->get<ChatTab>() : nullptr)
            chat->Refresh();
}

void MyClubTab::CreateItem(const User& user) {
    userList.push_back(user);
    countText();
    engine::Node* content = list_.content();
    engine::Node* row = content ? engine::Templates::instantiate(userItem, content) : nullptr;
    if (row) {
        if (auto* item = row->get<UserItem>()) item->SetData(user);
        itemList.push_back(row);
    }
    SortScrollLayout();
    // The shared list must exist before it is added to below. It may already hold this member, so
    // only an unknown id is added and only then is the chat header redrawn.
    if (!ClubManager::userList) ClubManager::userList.emplace();
    if (!ClubManager::GetUserById(user.userId)) {
        ClubManager::userList->push_back(user);
        refreshChatHeader();
    }
}

void MyClubTab::ChangeItem(const User& user) {
    for (User& u : userList)
        if (u.userId == user.userId) u = user;
    // The member is held in three places: the tab's list, the shared list and the row. The rows
    // are sorted again afterwards because the level may have changed.
    if (User* shared = ClubManager::GetUserById(user.userId)) *shared = user;
    for (engine::Node* row : itemList)
        if (auto* item = row->get<UserItem>(); item && item->IdEquals(user.userId))
            item->SetData(user);
    SortScrollLayout();
}

void MyClubTab::RemoveItem(const User& user) {
    for (auto it = userList.begin(); it != userList.end(); ++it)
        if (it->userId == user.userId) {
            // Erasing invalidates the iterator, so the loop must end right here.
            userList.erase(it);
            break;
        }
    countText();
    // The shared list is replaced by this tab's list, so this has to come after the erase above
    // and before the chat header is redrawn.
    ClubManager::userList = userList;
    for (auto it = itemList.begin(); it != itemList.end(); ++it) {
        auto* item = (*it)->get<UserItem>();
        if (item && item->IdEquals(user.userId)) {
            (*it)->destroy();
            itemList.erase(it);
            break;
        }
    }
    refreshChatHeader();
    SortScrollLayout();
}

void MyClubTab::SortScrollLayout() {
    // Stable, so members of equal level keep their order from one update to the next: levels 12,
    // 30, 12 become 30, 12, 12 with the first 12 still ahead, numbered 1, 2, 3. A row without a
    // UserItem sorts as level 0.
    std::stable_sort(itemList.begin(), itemList.end(), [](engine::Node* a, engine::Node* b) {
        auto *ua = a->get<UserItem>(), *ub = b->get<UserItem>();
        return (ua ? ua->m_user.level : 0) > (ub ? ub->m_user.level : 0);
    });
    int no = 1;
    for (engine::Node* row : itemList) {
        // Sending each row to the end in turn leaves the siblings in the order of itemList.
        row->setAsLastSibling();
        if (auto* item = row->get<UserItem>()) item->SetNo(no++);
    }
    scrollHeight = list_.layout(itemList);
}

void MyClubTab::RefreshUi() {
    myClub = ClubManager::curClub.value_or(myClub);
    ClubUi::setText(node()->find("header/nameText"), myClub.clubName);
    ClubUi::setPicture(node()->find("header/iconImage"), ClubUi::clubIcon(myClub.emblem));
}

void MyClubTab::ShowClubInfo() {
    ClubUi::playButton();
    engine::Node* n = engine::Templates::instantiate(std::string(ClubInfoLayer::kTemplate),
                                                     engine::Engine::instance().scene());
    if (auto* info = n ? n->get<ClubInfoLayer>() : nullptr)
        info->SetData(ClubManager::curClub.value_or(myClub), true);
}
