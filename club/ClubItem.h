#pragma once
#include <memory>

#include "club/ClubRecords.h"
#include "platform/Popup.h"
#include "services/ReplyBox.h"

// A row of the club browser: the club's icon, name, help count, minimum
// level and members, with its join button; a tap on the row shows the club.
class ClubItem : public Popup {
  public:
    COMPONENT_TYPE(ClubItem);
    ClubItem();
    void update(float dt) override;
    bool wantsFrames() const override { return joining_; }

    static constexpr const char* kRefused = "You can't join this Club!";
    static constexpr int kCapacity = 30;

    Club m_club;
    void SetData(const Club& club);
    void OnJoinClick();
    void ShowClubInfo();
    // Whether the player may join `club` (open, level high enough, room).
    static bool mayJoin(const Club& club, int level);

  private:
    std::shared_ptr<ReplyBox<bool>> isSucces = std::make_shared<ReplyBox<bool>>();
    bool joining_ = false;
};
