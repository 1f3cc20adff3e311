#pragma once
#include <memory>
#include <string>

#include "club/ClubRecords.h"
#include "platform/Popup.h"
#include "services/ReplyBox.h"

namespace engine {
class InputField;
}

// The create form (tab [0] of the clubs page, 500 coins) and the creator's
// edit popup "teamPrfab/EditClub" (100 coins): name, motto, icon, region,
// minimum level and type. Typed text is cleaned and limited before it is
// stored; the limits are written on the form.
class CreateTab : public Popup {
  public:
    COMPONENT_TYPE(CreateTab);
    CreateTab();
    void awake() override;
    void update(float dt) override;
    bool wantsFrames() const override { return waiting_; }

    static constexpr const char* kEditTemplate = "teamPrfab/EditClub";
    static constexpr int kCreatePrice = 500;
    static constexpr int kEditPrice = 100;
    static constexpr int kRegions = 7;  // the form never picks "Ohter"

    engine::InputField *nameInput = nullptr, *mottoInput = nullptr, *minText = nullptr;
    engine::Node* createBtn = nullptr;
    int regionId = 0;
    int typeId = 0;
    int iconId = 1;
    Club m_club;

    void NameEditChange();
    void createClub();
    void OnEditIcon();
    void IconSelect(int index);
    void TypeLeftClick();
    void TypeRightClick();
    void RegionLeftClick();
    void RegionRightClick();
    void CancelClick();
    void SetData();
    void UpdateClick();

    std::string trimmedName() const;
    // The minimum level as typed: blank is 0, other text its leading whole
    // number, kept within the map's levels.
    int minLevel() const;

  private:
    void showIcon();
    void showRegion();
    void showType();
    // Takes the price, or slides to the shop and says false.
    static bool pay(int price);
    std::shared_ptr<ReplyBox<bool>> isComplete = std::make_shared<ReplyBox<bool>>();
    std::shared_ptr<ReplyBox<bool>> isUpdateComplete = std::make_shared<ReplyBox<bool>>();
    bool waiting_ = false;
};
