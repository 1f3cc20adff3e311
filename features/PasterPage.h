#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

// The album overview, page 2 of the main scene: the five pages with their
// progress and "new" marks, the whole album's progress and its prize, the
// season countdown, recycling and the help page. Opens the page screens.
class PasterPage : public engine::Behaviour {
  public:
    COMPONENT_TYPE(PasterPage);
    void configure(const nlohmann::json& desc) override;
    void awake() override;
    void onDestroy() override;

    // The album overview of the running main scene, if any.
    static PasterPage* current() { return current_; }

    std::string pasterLayer = "Prefabs/pasterLayer";  // the page screen
    std::string recoverLayer = "Prefabs/recoverlayer";
    std::string howTo = "Prefabs/howto";
    engine::Node* dotBg = nullptr;  // the new-sticker badge, child "Text"
    std::string completeSp2 = "paster/complete_done";
    engine::Text* resetTest = nullptr;
    int total = 0;  // distinct stickers owned
    int ticks = 0;  // seconds left today
    // The main-scene tutorial's next step (MainGrade::showGrade), set by the
    // main scene; true when it took one.
    std::function<bool()> showGrade;

    // Recount and redraw; after a pack and after recycling.
    void Refresh();
    void showDetail(int kind);
    void showRecover();
    void showInfo();
    // The album's navigation button.
    void pasterBtnClick();

    // The whole album owned and its prize not yet paid: pays it (1,000,000
    // coins through the reward popup) and returns true.
    bool payBigReward();
    static constexpr int kBigReward = 1000000;

  private:
    void initUi();
    void Timer();
    void showPaidBadge();
    void unlockAnimation();
    int level() const;
    engine::Node* popupParent() const;

    std::string dotBgPath_ = "bottomBg/dotBg";
    std::vector<std::string> tabPaths_ = {"bottomBg/normalBtn2", "bottomBg/selectBtn2"};
    static inline PasterPage* current_ = nullptr;
};
