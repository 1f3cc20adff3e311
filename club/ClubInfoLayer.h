#pragma once
#include <memory>

#include "club/ClubRecords.h"
#include "platform/Popup.h"
#include "services/ReplyBox.h"

// The club details popup "teamPrfab/clubInfo": a club's icon, name, motto,
// type, score, members, helps, region and minimum level; for the player's own
// club the leave button, and the edit button for its creator.
class ClubInfoLayer : public Popup {
  public:
    COMPONENT_TYPE(ClubInfoLayer);
    ClubInfoLayer();
    void awake() override;
    void update(float dt) override;
    bool wantsFrames() const override { return leaving_; }

    static constexpr const char* kTemplate = "teamPrfab/clubInfo";
    static const char* const RigionName[8];
    static std::string regionName(int region);

    Club m_club;
    void SetData(const Club& club, bool edited);
    void OnClose();
    void LevelClub();
    void OnEditIcon();

  private:
    // The leave write finished: whether it went through.
    std::shared_ptr<ReplyBox<bool>> isSuccess = std::make_shared<ReplyBox<bool>>();
    bool leaving_ = false;
};
