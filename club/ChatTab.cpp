/*
 * Loads the player's club, then mirrors its live chat records as rows in a scroll list, and runs
 * the timed ask button and the claims for lives. Cloud replies are not handled where they arrive:
 * each goes into a ReplyBox that update empties on a later frame. The chat listener starts only
 * after a good load, since it and the header need myClub, curClub and userList filled first. From
 * then on the listener's callbacks add, change and remove entries in chatList, the records, and
 * chatItems, their nodes.
 */
#include "club/ChatTab.h"

#include <cstdio>

#include "club/ChatAsk.h"
#include "club/ClubInfoLayer.h"
#include "club/ClubUi.h"
#include "club/DatebaseMgr.h"
#include "club/TeamPage.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/JsonUtil.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/Templates.h"
#include "features/RewardHud.h"
#include "platform/CloudSdk.h"
#include "platform/Utils.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

ChatTab::ChatTab() {
    onButton("SendLifeRequet", [this] { SendLifeRequet(); });
    onButton("ShowClubInfo", [this] { ShowClubInfo(); });
}

void ChatTab::configure(const nlohmann::json& d) {
    Popup::configure(d);
    chat_1 = engine::jstr(d, "chat_1", chat_1);
    chat_2 = engine::jstr(d, "chat_2", chat_2);
    chat_3 = engine::jstr(d, "chat_3", chat_3);
    sendNoSp1 = engine::jstr(d, "sendNoSp1", sendNoSp1);
    sendYesSp2 = engine::jstr(d, "sendYesSp2", sendYesSp2);
}

void ChatTab::awake() {
    Popup::awake();
    sendBtn = part("sendBtn");
    timeText = part("sendBtn/timeText");
    ClubUi::show(timeText, false);
    ClubUi::show(sendBtn, false);
    list_.attach(node()->need<engine::ScrollView>("scrollRect"));
    if (TeamPage* page = TeamPage::current()) loadingLayer = page->loadingLayer;
    if (loadingLayer) {
        // The page's overlay covers the tab until update has taken a load; being the last sibling
        // puts it above the others.
        loadingLayer->setActive(true);
        loadingLayer->setAsLastSibling();
    }
    scrollHeight = 50;
    relayout(false);
    if (!TimeManger::GetTimeInfo().clubId.empty()) LoadChatData();
}

void ChatTab::onDestroy() {
    // The listener's callbacks capture this tab, so they have to be taken off before it goes.
    RemoveChatListern();
}

// ---- the club load

void ChatTab::LoadChatData() {
    // Makes wantsFrames true, so update keeps running until the reply is taken.
    loading_ = true;
    const std::string me = ClubManager::curUser.userId;
    // The callback holds the box weakly and never touches the tab: if the tab is destroyed first,
    // lock fails and the reply is dropped. The user id is copied for the same reason, so the
    // comparison uses the player who started the load.
    std::weak_ptr<ReplyBox<Load>> box = isSussecc;
    ClubManager::GetInstance()
        ->LoadClubData(TimeManger::GetTimeInfo().clubId)
        ->ContinueWith([box, me](const CloudTask& t) {
            Load l;
            l.ok = t.IsCompleted() && !t.IsFaulted();
            if (l.ok) {
                const DataSnapshot& s = t.Result();
                // A load that worked but has no infos leaves ok true and hasInfos false, which
                // update reads as a club that is gone rather than as a failed load.
                if (s.HasChild("infos")) {
                    l.hasInfos = true;
                    l.club = Club::fromJson(s.Child("infos").Value);
                }
                if (s.HasChild("members")) {
                    for (const DataSnapshot& m : s.Child("members").Children()) {
                        l.members.push_back(User::fromJson(m.Value));
                        // Every member is kept for the list; only the player's own record goes on
                        // to set isMember and leader.
                        if (l.members.back().userId != me) continue;
                        l.isMember = true;
                        l.leader = l.members.back().leader;
                    }
                }
            }
            if (auto b = box.lock()) b->set(std::move(l));
        });
}

void ChatTab::update(float) {
    for (auto it = claiming_.begin(); it != claiming_.end();) {
        ClaimAnswer a;
        if (!it->second->take(a)) {
            ++it;
            continue;
        }
        // The id is copied before the erase, which destroys the key; erase hands back the next
        // entry, so the loop doesn't advance by itself here.
        const std::string id = it->first;
        it = claiming_.erase(it);
        if (a == ClaimAnswer::Failed) continue;  // tried again at the next load
        // Paid and Refused are both remembered, so claim turns the same id away from now on. Only
        // Paid goes on to add lives: with 2 lives left, the player has 5 afterwards.
        DatebaseMgr::Remember(id);
        if (a == ClaimAnswer::Refused) {
            engine::Log::write("the lives of request " + id + " were claimed before");
            continue;
        }
        GameData& gd = DataManager::GetGameData();
        gd.life += kClaimLives;
        DataManager::SetGameData();
        if (RewardHud* main = RewardHud::mainScene()) main->RefreshLife(gd.life);
    }

    Load l;
    if (!isSussecc->take(l)) return;
    loading_ = false;
    if (!l.ok) {
        engine::Log::write("the club could not be loaded");
        return;  // the overlay stays until the page is made again
    }
    if (!l.hasInfos || !l.isMember) {
        // The club is gone, or the account signed in is not one of its
        // members (another account signed in on this device): back to the
        // browser, out of the club, rather than acting in it as someone else.
        engine::Log::write("the club " + TimeManger::GetTimeInfo().clubId +
                           (l.hasInfos ? " does not hold this player" : " no longer exists"));
        if (loadingLayer) loadingLayer->setActive(false);
        TimeManger::GetTimeInfo().clubId.clear();
        TimeManger::SetTimeInfo();
        if (TeamPage* page = TeamPage::current()) page->leaveClub();
        return;
    }
    // These globals come before the calls below: AddChatListern uses myClub.clubId, InitUi draws
    // the header from curClub and userList, and UpdateInfo returns at once if either is unset.
    myClub = l.club;
    ClubManager::curClub = l.club;
    ClubManager::userList = l.members;
    ClubManager::curUser.leader = l.leader;
    if (loadingLayer) loadingLayer->setActive(false);
    AddChatListern();
    InitUi();
    UpdateInfo();
    // The header's count follows joins and leaves while the chat is shown.
    if (TeamPage* page = TeamPage::current()) page->listenMembers();
}

void ChatTab::AddChatListern() {
    // Guards against a second registration, which would create each row twice and overwrite the
    // m_ref needed to remove the first.
    if (isListern) return;
    isListern = true;
    auto parse = [](const DataSnapshot& s) { return Chat::fromJson(s.Value); };
    m_ref = ClubManager::GetInstance()->AddClubListen(
        myClub.clubId, "chats", [this, parse](const DataSnapshot& s) { CreateChatItem(parse(s)); },
        [this, parse](const DataSnapshot& s) { ChangeItem(parse(s)); },
        [this, parse](const DataSnapshot& s) { RemoveItem(parse(s)); });
}

void ChatTab::RemoveChatListern() {
    // Both Clear and onDestroy come here, so a second call has to do nothing.
    if (!isListern) return;
    isListern = false;
    engine::Log::write("移除监听");
    ClubManager::GetInstance()->RemoveClubListen(m_ref);
}

// ---- header and ask button

void ChatTab::InitUi() {
    ClubUi::show(sendBtn, true);
    Refresh();
    // Zero means no request time is stored, so the button stays ready.
    const int64_t sent = TimeManger::GetTimeInfo().sendLifeTime;
    if (sent == 0) return;
    // A request sent 1000 seconds ago leaves 43200 - 1000 = 42200 seconds to wait. From 43200
    // seconds on, no countdown starts and the button is left usable.
    const int64_t elapsed = engine::Clock::timestamp() - sent;
    // A clock set back before the request does not hold the button.
    if (elapsed >= 0 && elapsed < SEND_TIME) {
        waitLook();
        totalTime = static_cast<int>(SEND_TIME - elapsed);
        invokeRepeating("Timer", 0, 1, [this] { Timer(); });
    }
}

void ChatTab::waitLook() {
    ClubUi::show(timeText, true);
    if (auto* img = sendBtn ? sendBtn->get<engine::Image>() : nullptr) {
        img->setPicture(sendNoSp1);
        img->setNativeSize();
    }
    ClubUi::setInteractable(sendBtn, false);
}

// Rebuilds the club's totals from the loaded members instead of adjusting the stored ones: members
// at levels 10 and 25 give a score of 35. The sums land in curClub before UpdateClubInfo is
// called.
void ChatTab::UpdateInfo() {
    if (!ClubManager::curClub || !ClubManager::userList) return;
    Club& c = *ClubManager::curClub;
    c.members = static_cast<int>(ClubManager::userList->size());
    c.scores = 0;
    c.helps = 0;
    for (const User& u : *ClubManager::userList) {
        c.scores += u.level;
        c.helps += u.help;
    }
    ClubManager::GetInstance()->UpdateClubInfo();
}

void ChatTab::Refresh() {
    // curClub is preferred because it is shared between the club screens; myClub is the tab's own
    // copy from the load.
    const Club c = ClubManager::curClub.value_or(myClub);
    engine::Node* header = part("header");
    if (!header) return;
    ClubUi::setPicture(header->find("iconImage"), ClubUi::clubIcon(c.emblem));
    const size_t n = ClubManager::userList ? ClubManager::userList->size() : 0;
    ClubUi::setText(header->find("menberText"), Utils::FormatCount(static_cast<int>(n), 30));
    ClubUi::setText(header->find("nameText"), c.clubName);
}

void ChatTab::SendLifeRequet() {
    CloudSdk::CloudEvent("SendLifeRequet");
    ClubUi::playButton();
    // The time is stored before the request goes out, so InitUi can pick up the same countdown
    // when the tab is made again.
    TimeManger::GetTimeInfo().sendLifeTime = engine::Clock::timestamp();
    TimeManger::SetTimeInfo();
    waitLook();
    totalTime = SEND_TIME;
    invokeRepeating("Timer", 0, 1, [this] { Timer(); });
    ClubManager::GetInstance()->AddRequest(TimeManger::GetTimeInfo().clubId);
}

void ChatTab::Timer() {
    // Worked out afresh from the clock on each tick rather than counted down, so late or skipped
    // ticks cause no drift.
    totalTime = static_cast<int>(SEND_TIME + TimeManger::GetTimeInfo().sendLifeTime -
                                 engine::Clock::timestamp());
    if (totalTime > SEND_TIME) totalTime = SEND_TIME;  // the clock went back
    const int t = std::max(totalTime, 0);
    // The value lies between 0 and 43200, so the text has eight characters and fits: 3725 seconds
    // reads 01:02:05.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t / 3600, (t % 3600) / 60, t % 60);
    ClubUi::setText(timeText, buf);
    // Undoes waitLook and ends the repeating call, so the player can ask again.
    if (totalTime <= 0) {
        cancelInvoke("Timer");
        ClubUi::show(timeText, false);
        if (auto* img = sendBtn ? sendBtn->get<engine::Image>() : nullptr)
            img->setPicture(sendYesSp2);
        ClubUi::setInteractable(sendBtn, true);
    }
}

// ---- entries

void ChatTab::relayout(bool toBottom) {
    // Rows start 50 below the top, and the result is where the last one ends: rows 48 and 179.6
    // high give 277.6.
    scrollHeight = list_.layout(chatItems, 50);
    if (toBottom)
        list_.scrollToBottom();
    else
        list_.scrollToTop();
}

void ChatTab::CreateChatItem(const Chat& cch) {
    // The record is kept even when its type has no template, so chatList can be longer than
    // chatItems.
    chatList.push_back(cch);
    const std::string* tmpl = nullptr;
    if (cch.chatType == "join" || cch.chatType == "leave")
        tmpl = &chat_1;
    else if (cch.chatType == "request")
        tmpl = cch.userId == ClubManager::curUser.userId ? &chat_2 : &chat_3;
    if (!tmpl) return;
    engine::Node* content = list_.content();
    engine::Node* item = content ? engine::Templates::instantiate(*tmpl, content) : nullptr;
    if (!item) return;
    chatItems.push_back(item);
    // The row learns its chat id here; ChangeItem and RemoveItem find it by that id.
    if (auto* ask = item->get<ChatAsk>()) ask->SetData(cch);
    relayout(true);
}

// Replaces the record and refills its row in place, without a new layout, so the scroll position
// is kept.
void ChatTab::ChangeItem(const Chat& cch) {
    for (Chat& c : chatList)
        if (c.chatId == cch.chatId) c = cch;
    for (engine::Node* item : chatItems)
        if (auto* ask = item->get<ChatAsk>(); ask && ask->IdEquals(cch.chatId)) ask->SetData(cch);
}

void ChatTab::RemoveItem(const Chat& cch) {
    for (auto it = chatList.begin(); it != chatList.end(); ++it)
        if (it->chatId == cch.chatId) {
            chatList.erase(it);
            // The erase invalidates the iterator, so the loop has to stop here.
            break;
        }
    for (auto it = chatItems.begin(); it != chatItems.end(); ++it) {
        auto* ask = (*it)->get<ChatAsk>();
        if (ask && ask->IdEquals(cch.chatId)) {
            (*it)->destroy();
            // The pointer leaves the list before relayout, which would otherwise position a
            // destroyed node.
            chatItems.erase(it);
            break;
        }
    }
    relayout(false);
}

std::vector<std::string> ChatTab::GetChatListByUser(const std::string& userId) const {
    std::vector<std::string> ids;
    for (const Chat& c : chatList)
        if (c.chatType == "request" && c.userId == userId) ids.push_back(c.chatId);
    return ids;
}

void ChatTab::Clear() {
    // Takes back the player's own requests, found in chatList, so this depends on curUser still
    // being the player who made them. With none there, no cloud call is made.
    const std::vector<std::string> ids = GetChatListByUser(ClubManager::curUser.userId);
    if (!ids.empty()) {
        engine::Log::write("记录");
        ClubManager::GetInstance()->RemoveChatList(myClub.clubId, ids);
    }
    RemoveChatListern();
}

void ChatTab::ShowClubInfo() {
    ClubUi::playButton();
    engine::Node* n = engine::Templates::instantiate(std::string(ClubInfoLayer::kTemplate),
                                                     engine::Engine::instance().scene());
    if (auto* info = n ? n->get<ClubInfoLayer>() : nullptr)
        info->SetData(ClubManager::curClub.value_or(myClub), true);
}

// ---- the +3 lives of a full own request

void ChatTab::claim(const std::string& chatId) {
    // A claim is skipped while one for the same id is under way or once its answer has been
    // remembered. This matters because the same full request can be seen more than once.
    if (claiming_.count(chatId) || DatebaseMgr::HasHelp(chatId)) return;
    auto box = std::make_shared<ReplyBox<ClaimAnswer>>();
    // The map owns the box and the callback only a weak pointer. The entry also keeps wantsFrames
    // true until update takes the answer and erases it.
    claiming_[chatId] = box;
    std::weak_ptr<ReplyBox<ClaimAnswer>> w = box;
    ClubManager::GetInstance()
        ->ClaimRequest(myClub.clubId, chatId)
        ->ContinueWith([w](const CloudTask& t) {
            // A permission error means the claim was already taken and is final. Another fault,
            // such as a lost connection, becomes Failed, which is not remembered and so leaves the
            // request open to a later claim.
            ClaimAnswer a = !t.IsFaulted()                         ? ClaimAnswer::Paid
                            : t.ErrorCode() == "permission_denied" ? ClaimAnswer::Refused
                                                                   : ClaimAnswer::Failed;
            if (auto b = w.lock()) b->set(a);
        });
}
