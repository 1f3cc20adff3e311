/*
 * Shows one club chat entry: a join or leave notice, or a request for lives with its progress and
 * help button. SetData fills the node and decides whether the button is spent or the player's own
 * full request can be claimed. A click on the button spends it, counts the help, and passes on the
 * request with one life more.
 */
#include "club/ChatAsk.h"

#include "club/ChatTab.h"
#include "club/ClubManager.h"
#include "club/ClubUi.h"
#include "club/DatebaseMgr.h"
#include "engine/JsonUtil.h"
#include "platform/Utils.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

ChatAsk::ChatAsk() {
    onButton("OnHelpClick", [this] { OnHelpClick(); });
}

void ChatAsk::configure(const nlohmann::json& d) {
    Popup::configure(d);
    helpSprite = engine::jstr(d, "helpSprite", helpSprite);
}

void ChatAsk::SetData(const Chat& chat) {
    m_chat = chat;
    engine::Node* n = node();
    if (chat.chatType == "join") {
        ClubUi::setText(n->find("nameText"), chat.userName + " entered this club!");
        return;
    }
    if (chat.chatType == "leave") {
        ClubUi::setText(n->find("nameText"), chat.userName + " left this club.");
        return;
    }
    if (chat.chatType != "request") return;
    ClubUi::setText(n->find("nameText"), chat.userName);
    ClubUi::setText(n->find("numText"), Utils::FormatCount(chat.requestLifeNum, 3));
    // Capped, so a count above kFull still gives a fill of 1.
    if (auto* bar = n->find("loadBar") ? n->find("loadBar")->get<engine::Image>() : nullptr)
        bar->fillAmount = std::min(chat.requestLifeNum, kFull) / static_cast<float>(kFull);
    // An asker who isn't found leaves the picture as it was.
    if (const User* asker = ClubManager::GetUserById(chat.userId))
        ClubUi::setPicture(n->find("iconImage"), ClubUi::avatar(asker->icon));

    if (chat.userId == ClubManager::curUser.userId) {
        // The player's own request: once full and not yet remembered by DatebaseMgr, it is claimed
        // through the nearest ChatTab above this node.
        if (chat.requestLifeNum >= kFull && !DatebaseMgr::HasHelp(chat.chatId))
            for (engine::Node* p = n->parent(); p; p = p->parent())
                if (auto* tab = p->get<ChatTab>()) {
                    tab->claim(chat.chatId);
                    break;
                }
        return;
    }
    if (DatebaseMgr::HasHelp(chat.chatId) || chat.requestLifeNum >= kFull) given();
}

// False as well when the button node or its Button component is absent.
bool ChatAsk::helpable() const {
    auto* b = node()->find("helpBtn") ? node()->find("helpBtn")->get<engine::Button>() : nullptr;
    return b && b->interactable;
}

void ChatAsk::given() {
    engine::Node* btn = node()->find("helpBtn");
    ClubUi::setInteractable(btn, false);
    ClubUi::setPicture(btn, helpSprite);
}

void ChatAsk::OnHelpClick() {
    if (helped_ || !helpable()) return;
    // Set before anything else, so a second click cannot count the help twice.
    helped_ = true;
    given();
    GameData& gd = DataManager::GetGameData();
    gd.help += 1;
    ClubManager::curUser.help = gd.help;
    // A copy is raised, say from 2 to 3, and sent; m_chat keeps the count it was shown with.
    Chat entry = m_chat;
    entry.requestLifeNum += 1;
    ClubManager::GetInstance()->HelpRequest(TimeManger::GetTimeInfo().clubId, entry);
    DatebaseMgr::Remember(m_chat.chatId);
    DataManager::SetGameData();
}
