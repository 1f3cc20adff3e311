#pragma once
#include <string>

#include "club/ClubRecords.h"
#include "platform/Popup.h"

class ChatTab;

// One chat item: a join or leave line, the player's own request (count and
// bar), or another member's request with the help button.
class ChatAsk : public Popup {
  public:
    COMPONENT_TYPE(ChatAsk);
    ChatAsk();
    void configure(const nlohmann::json& desc) override;

    static constexpr int kFull = 3;
    std::string helpSprite = "teamPrfab/help_given";
    Chat m_chat;

    void SetData(const Chat& chat);
    void OnHelpClick();
    bool IdEquals(const std::string& id) const { return m_chat.chatId == id; }
    bool helpable() const;

  private:
    void given();
    bool helped_ = false;
};
