#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Sequence.h"
#include "platform/Popup.h"
#include "platform/iCabkll.h"

namespace engine {
class Text;
}  // namespace engine

// The golden garden ("Prefabs/harvest"): 24 plots that ripen an hour after
// each collection. Collecting pays 2200 coins; when ripe a video adds 300 to
// the collection, and once a day a video makes a growing garden ripe at once.
class HarvestLayer : public Popup, public iCabkll {
  public:
    COMPONENT_TYPE(HarvestLayer);
    static constexpr const char* kTemplate = "Prefabs/harvest";
    static constexpr int kPlots = 24;
    static constexpr int kButterflies = 4;
    // Where the collect button stands beside a video button, and alone.
    static constexpr engine::Vec3 kCollectBeside{-151.5f, -501, 0};
    static constexpr engine::Vec3 kCollectAlone{0, -501, 0};

    HarvestLayer();
    void configure(const nlohmann::json& desc) override;
    void awake() override;

    engine::Node* tudiObject = nullptr;
    std::array<std::string, 2> seedSp{};     // [0] ripe flower, [1] seedling
    std::array<std::string, 2> hudieSp{};    // [0] flying, [1] resting
    std::array<std::string, 2> collectSp{};  // [0] active, [1] inactive
    std::string flyCoinTemplate = "Prefabs/coin_vorn";
    std::vector<engine::SequencePtr> huaSeqs;
    engine::Node* collectBtn = nullptr;
    engine::Node* videoBtn = nullptr;   // the bonus coins
    engine::Node* videoBtn2 = nullptr;  // the speed-up
    engine::Node* closeBtn = nullptr;
    engine::Text* harvestTxt = nullptr;
    int totalTime = 3600;
    bool canSpeed = false;
    bool goSpeed = false;

    void collectClick();
    void videoClick();
    void videoClick222();
    void closeClick();
    // The butterflies have flown in: they sit in their holders.
    void hudieFly();

    void onCompleteCallBack() override;
    void onCloseCallBack() override;

    // A collection in progress (the close button waits for it).
    bool collecting() const { return collecting_; }
    // "mm:ss".
    static std::string clockText(int seconds);

  private:
    void InitSpeed();
    void showGrowing();
    void showRipe();
    void startTimer();
    void Timer();
    void collect(int bonus);
    void flowerToBasket(int n);
    void butterflyToBasket(int m);
    void refresh();
    void flyCoin();
    void freeCoin();
    void DoSpeed();
    void flyIn();
    void setPlots(const std::string& flower, const std::string& butterfly);
    void setClickable(engine::Node* button, bool on);
    engine::Node* plotFlower(int n) const;
    engine::Node* butterfly(int m) const;
    engine::Vec3 basketPoint() const;

    bool collecting_ = false;
    // A video was asked for and has not answered yet: further taps wait.
    bool videoPending_ = false;
};
