#pragma once
#include <string>

#include "club/ClubRecords.h"
#include "engine/Behaviour.h"

// One member row: rank number, avatar, name, level and lives given.
class UserItem : public engine::Behaviour {
  public:
    COMPONENT_TYPE(UserItem);
    User m_user;
    int no = 0;
    void SetData(const User& user);
    bool IdEquals(const std::string& id) const { return m_user.userId == id; }
    void SetNo(int index);
};
