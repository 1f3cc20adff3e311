#pragma once
#include <memory>
#include <string>
#include <vector>

#include "club/ClubList.h"
#include "club/ClubRecords.h"
#include "platform/Popup.h"
#include "services/CloudTask.h"
#include "services/ReplyBox.h"

namespace engine {
class InputField;
}

// The club browser: ten clubs from a random score on, or the clubs of one
// exact name. Rows come from `m_item`.
class JoinTab : public Popup {
  public:
    COMPONENT_TYPE(JoinTab);
    JoinTab();
    void configure(const nlohmann::json& desc) override;
    void awake() override;
    void update(float dt) override;
    bool wantsFrames() const override { return waiting_; }

    engine::InputField* searchInput = nullptr;
    std::vector<Club> clubList;
    std::string m_item = "teamPrfab/clubItem";
    float scrollHeight = 300;
    static constexpr int kClubsShown = 10;

    void RefreshData();
    void LoadData();
    void CreateClubItem(const Club& club);
    void OnSearchClick();
    const std::vector<engine::Node*>& rows() const { return rows_; }

  private:
    void clearRows();
    void ask(const CloudTaskPtr& task);
    // The reply's clubs, taken up by the tick.
    std::shared_ptr<ReplyBox<std::vector<Club>>> isSuccess =
        std::make_shared<ReplyBox<std::vector<Club>>>();
    ClubList list_;
    std::vector<engine::Node*> rows_;
    bool waiting_ = false;
};
