#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "club/ClubList.h"
#include "club/ClubManager.h"
#include "club/ClubRecords.h"
#include "platform/Popup.h"
#include "services/ReplyBox.h"

// The club's chat: loads the club, then lists its entries live (joins,
// leaves, requests for lives), and asks the club for lives once every
// 12 hours. The asker's +3 lives for a full request are claimed through the
// cloud, which takes one claim per request, so a lost local list cannot
// pay twice.
class ChatTab : public Popup {
  public:
    COMPONENT_TYPE(ChatTab);
    ChatTab();
    void configure(const nlohmann::json& desc) override;
    void awake() override;
    void update(float dt) override;
    void onDestroy() override;
    bool wantsFrames() const override { return loading_ || !claiming_.empty(); }

    static constexpr int SEND_TIME = 43200;
    static constexpr float kLineHeight = 48;
    static constexpr float kRequestHeight = 179.6f;
    static constexpr int kClaimLives = 3;

    std::string chat_1 = "teamPrfab/chat_1", chat_2 = "teamPrfab/chat_2",
                chat_3 = "teamPrfab/chat_3";
    std::string sendNoSp1 = "teamPrfab/send_wait", sendYesSp2 = "teamPrfab/send_ready";
    engine::Node* sendBtn = nullptr;
    engine::Node* timeText = nullptr;
    engine::Node* loadingLayer = nullptr;
    bool isListern = false;
    Club myClub;
    std::vector<Chat> chatList;
    std::vector<engine::Node*> chatItems;
    ClubListenRef m_ref;
    float scrollHeight = 50;
    int totalTime = 0;

    void LoadChatData();
    void AddChatListern();
    void InitUi();
    void UpdateInfo();
    void CreateChatItem(const Chat& cch);
    void ChangeItem(const Chat& cch);
    void RemoveItem(const Chat& cch);
    void RemoveChatListern();
    void ShowClubInfo();
    void Clear();
    std::vector<std::string> GetChatListByUser(const std::string& userId) const;
    void SendLifeRequet();
    void Refresh();
    void Timer();

    // A full own request seen by its item: claim its lives once.
    void claim(const std::string& chatId);
    bool loading() const { return loading_; }
    bool counting() const { return isInvoking("Timer"); }
    const ClubList& list() const { return list_; }

  private:
    struct Load {
        bool ok = false;
        bool hasInfos = false;
        Club club;
        std::vector<User> members;
        bool isMember = false;  // the signed-in player is among the members
        int leader = 0;
    };
    enum class ClaimAnswer { Failed, Paid, Refused };
    void relayout(bool toBottom);
    void waitLook();
    std::shared_ptr<ReplyBox<Load>> isSussecc = std::make_shared<ReplyBox<Load>>();
    // Claims on their way, by chat id.
    std::map<std::string, std::shared_ptr<ReplyBox<ClaimAnswer>>> claiming_;
    ClubList list_;
    bool loading_ = false;
};
