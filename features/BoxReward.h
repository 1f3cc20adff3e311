#pragma once
#include <vector>

#include "engine/Math.h"
#include "features/RewardKind.h"
#include "platform/Popup.h"

namespace engine {
class Skeleton;
}

// A chest that opens to show its fixed slots (coins, lives, wild cards): the
// map's section chest and the album's page prizes. The map is credited and
// saved when it is set, before the chest opens; its OK button closes it.
class BoxReward : public Popup {
  public:
    COMPONENT_TYPE(BoxReward);
    static constexpr const char* kTemplate = "Prefabs/boxReward";

    BoxReward();
    void awake() override;

    std::vector<engine::Node*> rewards;  // the slots, each with a child "num"
    engine::Node* title = nullptr;
    engine::Node* okBtn = nullptr;
    engine::Node* box = nullptr;  // the chest; its animation on a child
    RewardMap rewardDicts;

    // Shows "x" + amount on slot i for entry i, credits the kinds the slots
    // hold and saves the record.
    void SetReward(const RewardMap& map);
    // The same without the save, for a caller that commits the record
    // together with another one.
    void showAndCredit(const RewardMap& map);
    void closeClick();

    bool opened() const { return opened_; }

  protected:
    // The last reward kind these slots take.
    virtual int lastKind() const { return RewardKind::Wild; }

  private:
    void OpenBox();
    engine::Skeleton* chest() const;
    std::vector<engine::Vec3> slotAt_;
    bool opened_ = false;
};
