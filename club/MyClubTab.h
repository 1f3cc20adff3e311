#pragma once
#include <string>
#include <vector>

#include "club/ClubList.h"
#include "club/ClubManager.h"
#include "club/ClubRecords.h"
#include "platform/Popup.h"

// The club's members, live and sorted by level (highest first, numbered
// from 1). It listens from the first time it is shown until the player
// leaves.
class MyClubTab : public Popup {
  public:
    COMPONENT_TYPE(MyClubTab);
    MyClubTab();
    void configure(const nlohmann::json& desc) override;
    void awake() override;
    void onDestroy() override;

    static constexpr float kRowHeight = 119;
    std::string userItem = "teamPrfab/userItem";
    Club myClub;
    std::vector<User> userList;
    std::vector<engine::Node*> itemList;
    bool isListern = false;
    ClubListenRef m_ref;
    float scrollHeight = 300;

    // The tab came on screen: the first time, it starts listening.
    void Shown();
    void AddMemberListern();
    void CreateItem(const User& user);
    void ChangeItem(const User& user);
    void RemoveItem(const User& user);
    void RemoveChatListern();
    void ShowClubInfo();
    void Clear();
    void SortScrollLayout();
    void RefreshUi();

  private:
    void countText();
    void refreshChatHeader();
    ClubList list_;
};
