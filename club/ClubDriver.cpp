/*
 * Builds a JSON snapshot of the club screens for the automation driver. registerCommands hooks
 * clubState in as the "club" section; clubState writes the shared identity and club data first,
 * then asks the current TeamPage for its tabs and hands the chat and member tabs to the two
 * helpers. It only reads, and parts that don't exist are left out or given as false, null or
 * empty.
 */
#include "club/ClubDriver.h"

#include "club/ChatAsk.h"
#include "club/ChatTab.h"
#include "club/ClubItem.h"
#include "club/ClubManager.h"
#include "club/ClubUi.h"
#include "club/DatebaseMgr.h"
#include "club/JoinTab.h"
#include "club/MyClubTab.h"
#include "club/TeamPage.h"
#include "club/UserItem.h"
#include "engine/Driver.h"
#include "state/TimeManger.h"

using nlohmann::json;

namespace {

json chatState(ChatTab& chat) {
    json j;
    j["loading"] = chat.loading();
    json entries = json::array();
    for (engine::Node* item : chat.chatItems) {
        auto* ask = item->get<ChatAsk>();
        // Rows without a ChatAsk are skipped, so an entry's index need not match its place in
        // chatItems.
        if (!ask) continue;
        // "shown" turns false for a row that ClubList has culled because it is scrolled out of
        // view; the entry is still listed.
        json e = {{"id", ask->m_chat.chatId},
                  {"type", ask->m_chat.chatType},
                  {"user", ask->m_chat.userName},
                  {"count", ask->m_chat.requestLifeNum},
                  {"text", ClubUi::textOf(item->find("nameText"))},
                  {"shown", item->activeSelf()}};
        // These fields are added for requests only, so a reader has to check "type" before using
        // them.
        if (ask->m_chat.chatType == "request") {
            e["own"] = ask->m_chat.userId == ClubManager::curUser.userId;
            e["countText"] = ClubUi::textOf(item->find("numText"));
            e["helpable"] = ask->helpable();
            e["path"] = item->path();
        }
        entries.push_back(e);
    }
    j["entries"] = entries;
    j["memberText"] = ClubUi::textOf(chat.node()->find("header/menberText"));
    // Each part is tested before use, so a tab whose button or text is absent reports false or an
    // empty countdown. The countdown is also empty while its text is hidden, that is, when the
    // player may ask.
    j["ask"] = {
        {"shown", chat.sendBtn && chat.sendBtn->activeSelf()},
        {"enabled", chat.sendBtn && chat.sendBtn->get<engine::Button>() &&
                        chat.sendBtn->get<engine::Button>()->interactable},
        {"counting", chat.counting()},
        {"countdown",
         chat.timeText && chat.timeText->activeSelf() ? ClubUi::textOf(chat.timeText) : ""}};
    return j;
}

json memberState(MyClubTab& tab) {
    json rows = json::array();
    for (engine::Node* row : tab.itemList)
        if (auto* u = row->get<UserItem>())
            rows.push_back({{"no", u->no},
                            {"id", u->m_user.userId},
                            {"name", u->m_user.userName},
                            {"level", u->m_user.level},
                            {"help", u->m_user.help},
                            {"icon", u->m_user.icon},
                            {"shown", row->activeSelf()}});
    // The rows follow itemList's order, and "no" is the number held by the row itself.
    return {{"listening", tab.isListern}, {"rows", rows}};
}

}  // namespace

json ClubDriver::clubState() {
    json st;
    st["signedIn"] = !ClubManager::curUser.userId.empty();
    st["uid"] = ClubManager::curUser.userId;
    st["clubId"] = TimeManger::GetTimeInfo().clubId;
    // Null stands for no known club, while an unset list of helped ids becomes an empty array.
    st["club"] = ClubManager::curClub ? ClubManager::curClub->toJson() : json(nullptr);
    st["helpedIds"] = DatebaseMgr::saveChatIds ? json(*DatebaseMgr::saveChatIds) : json::array();
    TeamPage* page = TeamPage::current();
    // Without a page the fields above are the whole report; "tab", "chat" and the rest are absent.
    if (!page) return st;
    st["tab"] = page->shownTab();
    st["locked"] = page->node()->find("lock") && page->node()->find("lock")->activeSelf();
    st["signInShown"] =
        page->node()->find("loading_login") && page->node()->find("loading_login")->activeSelf();
    st["busy"] = page->loadingZhuan && page->loadingZhuan->activeSelf();
    // Slot 1 holds the browser, 2 the chat and 3 the members; a slot that is empty or lacks its
    // component adds no key.
    if (auto* join = page->bangObject[1] ? page->bangObject[1]->get<JoinTab>() : nullptr) {
        json rows = json::array();
        for (engine::Node* r : join->rows())
            if (auto* item = r->get<ClubItem>())
                rows.push_back({{"id", item->m_club.clubId},
                                {"name", item->m_club.clubName},
                                {"members", item->m_club.members},
                                {"path", r->path()}});
        st["browser"] = {{"rows", rows}, {"waiting", join->wantsFrames()}};
    }
    if (auto* chat = page->bangObject[2] ? page->bangObject[2]->get<ChatTab>() : nullptr)
        st["chat"] = chatState(*chat);
    if (auto* members = page->bangObject[3] ? page->bangObject[3]->get<MyClubTab>() : nullptr)
        st["members"] = memberState(*members);
    return st;
}

void ClubDriver::registerCommands() {
    engine::Driver::instance().addStateSection([](json& st) { st["club"] = clubState(); });
}
