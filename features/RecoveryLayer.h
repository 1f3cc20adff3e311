#pragma once
#include <array>

#include "platform/Popup.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// Sticker recycling ("Prefabs/recoverlayer"): every spare copy of a sticker
// is worth its rarity level in stars, every 40 stars buy a life. One tap
// converts all spares; the leftover stars wait on the bar
// (TimeInfo.recoveryStar) and the lives come through the reward popup.
class RecoveryLayer : public Popup {
  public:
    COMPONENT_TYPE(RecoveryLayer);
    static constexpr const char* kTemplate = "Prefabs/recoverlayer";
    static constexpr int kStarsPerLife = 40;
    static constexpr float kStarStep = 0.02f;

    RecoveryLayer();
    void awake() override;

    std::array<int, 5> lvNums{};  // spares of level 1..5
    engine::Text* barText = nullptr;
    engine::Image* barImage = nullptr;
    int totalNum = 0;  // stars still to convert
    int starNum = 0;   // stars on the bar
    engine::Node* starObject = nullptr;
    engine::Node* recoveryBtn = nullptr;
    int lifeNum = 0;  // lives earned by this conversion

    void RecycleClick();
    void closeClick();

    // What converting `stars` onto a bar holding `bar` gives.
    struct Result {
        int lives = 0;
        int bar = 0;
    };
    static Result convert(int stars, int bar);

  private:
    void createStar();
    void finish();
    void showBar();
    bool converting_ = false;
};
