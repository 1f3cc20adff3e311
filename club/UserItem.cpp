/*
 * Writes a member into the row's texts and avatar, and keeps the copy in m_user by which MyClubTab
 * sorts the rows and finds one by id.
 */
#include "club/UserItem.h"

#include "club/ClubUi.h"
#include "platform/Utils.h"

void UserItem::SetData(const User& user) {
    m_user = user;
    engine::Node* n = node();
    ClubUi::setText(n->find("nameText"), user.userName);
    ClubUi::setText(n->find("levelText"), "Lv " + std::to_string(user.level));
    ClubUi::setText(n->find("helpText"), "help: " + Utils::FormatMoney(user.help));
    ClubUi::setPicture(n->find("icon"), ClubUi::avatar(user.icon));
}

void UserItem::SetNo(int index) {
    no = index;
    ClubUi::setText(node()->find("noText"), std::to_string(index));
}
