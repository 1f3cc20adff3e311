#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "features/RewardKind.h"
#include "platform/Popup.h"

// The screen of one album page ("Prefabs/pasterLayer"): its twelve stickers
// (an empty frame of the sticker's rarity until one is owned, a count badge
// from two copies on), a tap enlarging a sticker, and the page's chest, paid
// once per player when all twelve are owned.
class PasterLayer : public Popup {
  public:
    COMPONENT_TYPE(PasterLayer);
    static constexpr const char* kTemplate = "Prefabs/pasterLayer";

    PasterLayer();
    void configure(const nlohmann::json& desc) override;
    void awake() override;

    std::vector<engine::Node*> pasters;  // the 12 slots, children "kuang" (+"Text") and "new"
    engine::Node* panel = nullptr;       // dims the page behind an enlarged sticker
    std::string boxReward = "Prefabs/boxReward";
    std::string boxSp2 = "paster/xiang_open";
    int kind = 1;
    int curIndex = -1;
    engine::Vec3 curPos{};
    // A sticker is on its way back to its slot.
    bool isReturning = false;
    std::vector<std::string> titleSp;
    std::vector<std::string> kuangSp;
    std::vector<std::string> pageSp;  // the page's paper, by kind - 1

    void show(int kind);
    void pasterClick(int slot);
    void pasterBack();
    // The chest: pays the page's prize once.
    void openBox();
    void closeClick();

    // The page chest's prize (coins, lives, wild cards) of page `kind`.
    static RewardMap pagePrize(int kind);
    static std::string prizeText(int kind);

  private:
    void fitScreen();
    void showOpenedChest();
    void changeBox();
    void showBadge(int slot);
    engine::Node* chest() const;
};
