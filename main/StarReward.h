#pragma once
#include <array>
#include <string>

#include "engine/Math.h"
#include "features/RewardKind.h"
#include "platform/Popup.h"
#include "platform/iCabkll.h"

namespace engine {
class Skeleton;
class Text;
}  // namespace engine

// The star chest popup ("Prefabs/starReward"). Below 20 stars it only tells
// how many are missing; otherwise the chest opens by itself, pays and takes
// 20 stars in one save, and then offers one video that pays the same again.
class StarReward : public Popup, public iCabkll {
  public:
    COMPONENT_TYPE(StarReward);
    static constexpr int kFull = 20;  // stars that open the chest
    static constexpr const char* kTemplate = "Prefabs/starReward";

    // 0 not full, 1 opened with stars, 2 video offered, 3 opened by video.
    enum Status { NotFull = 0, Opened = 1, VideoOffered = 2, OpenedByVideo = 3 };

    StarReward();
    void configure(const nlohmann::json& desc) override;
    void awake() override;

    std::array<engine::Node*, 3> rewards{};
    engine::Node* title = nullptr;
    engine::Text* detailTxt = nullptr;
    engine::Node* okBtn = nullptr;
    engine::Node* closeBtn = nullptr;
    engine::Node* box = nullptr;  // the chest; its animation on a child
    std::string claimSp = "ui/btn_claim";
    std::string videoSp = "ui/btn_video";
    int status = NotFull;

    // okBtn: close, claim or watch the video, by status.
    void closeClick();
    // closeBtn, shown with the video offer.
    void OnClose();

    void onCompleteCallBack() override;
    void onCloseCallBack() override {}

    // What one opening pays: 500 coins, a life and a five-more-cards booster.
    static RewardMap contents();
    // "Collect 1 more Stars to open the chest!" at 19 stars.
    static std::string missingText(int stars);

  private:
    void setStarBox();
    void dropChest();
    void OpenBox();
    // Credits one opening's contents (and takes the 20 stars) in one save.
    void pay(bool spendStars);
    void showAdReward();
    void videoClick();
    // okBtn with a face, popping in after `delay`; taps wait until it is in.
    void offerButton(const std::string& face, float delay);
    engine::Skeleton* chest() const;

    std::array<engine::Vec3, 3> rewardAt_{};
    bool buttonReady_ = true;
};
