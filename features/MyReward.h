#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "features/RewardKind.h"
#include "platform/Popup.h"

// The general reward popup ("Prefabs/reward"): one item per reward, credited
// and saved the moment the map is set; the claim flies coins to the coin
// counter and the other items to the top, then the popup goes.
class MyReward : public Popup {
  public:
    COMPONENT_TYPE(MyReward);
    static constexpr const char* kTemplate = "Prefabs/reward";

    MyReward();
    void configure(const nlohmann::json& desc) override;
    void awake() override;
    void start() override;

    RewardMap rewardDicts;
    int count = 0;
    std::string rewardItem = "Prefabs/rewardItem";  // with children "icon" and "num"
    engine::Node* claimBtn = nullptr;
    std::string flyCoinTemplate = "Prefabs/coin_vorn";
    // Icons by reward kind code.
    std::vector<std::string> jiangliSps;
    std::vector<engine::Node*> rewardLists;

    // Lays the items out, credits every entry and saves the record.
    void SetReward(const RewardMap& map);
    // The same without the save, for a caller that commits the record
    // together with another one.
    void showAndCredit(const RewardMap& map);
    // Runs once, just before the popup is gone after a claim.
    void SetReceive(std::function<void()> cb) { setCallBack(std::move(cb)); }
    // The claim button.
    void close();

    // Where item i of n stands.
    static engine::Vec3 itemPlace(int i, int n);
    // Where flying items land: the coin counter on the top bar.
    static constexpr engine::Vec3 kFlyTo{-10, 590, 0};

  private:
    // The coins fly to the main scene's top bar, or in a level to its counter.
    void flyCoin(engine::Vec3 from, int amount);
    void flyItem(engine::Node* item, float a);
    void showGuang();
    void GoDestroy();

    bool rewardSet_ = false;
};
