#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "platform/Popup.h"

// The sticker-pack popup ("Prefabs/pasterReward"): the pack tears open, its
// cards fly out face down, turn over one by one and go into the album. The
// stickers are drawn, added to the album and saved when show() runs, before
// any animation, so a popup that never finishes has still given them.
//
// Opening a pack of level 0..4 from anywhere (a mission, the free-coins
// video, the tutorial), with what to do once the player has collected it:
//
//     PasterReward::open(parent, 2, [this] { nextStep(); });
//
// `parent` is the main scene's root, or the level's in the game scene.
class PasterReward : public Popup {
  public:
    COMPONENT_TYPE(PasterReward);
    static constexpr const char* kTemplate = "Prefabs/pasterReward";

    // Creates the popup under parent and shows a pack of that level; the
    // callback runs once, just before the popup is gone. Null (and logged)
    // when the template is missing.
    static PasterReward* open(engine::Node* parent, int packageLv,
                              std::function<void()> onClosed = nullptr,
                              const std::string& templatePath = kTemplate);

    PasterReward();
    void configure(const nlohmann::json& desc) override;
    void awake() override;

    std::string rewardItem = "Prefabs/pasterCard";  // children "reward" and "new"
    engine::Node* okBtn = nullptr;
    engine::Node* box = nullptr;  // the pack; its clips on a child
    std::vector<engine::Node*> itemLists;
    int packageId = 0;
    int counts = 0;
    bool isTouch = false;
    // What the pack gave, in drawing order: sticker numbers, and whether each
    // was new to the album.
    std::vector<int> drawn;
    std::vector<bool> drawnNew;

    // Draws the pack's stickers into the album, saves it and starts the show.
    // A level outside 0..4 gives nothing and closes the popup at once.
    void show(int packageId);
    // The callback run when the popup is gone (after the player collects).
    void SetReceive(std::function<void()> cb) { setCallBack(std::move(cb)); }
    // The OK button: the cards go into the album, then the popup.
    void close();

    // Stickers in a pack of that level; 0 for a level outside 0..4.
    static int packSize(int packageLv);
    // Where card i of a pack of n stands in "root".
    static engine::Vec3 cardPlace(int i, int n);
    static std::string facePicture(int kind, int id);
    static std::string backPicture(int kind, int level);

  private:
    void createCard(int i, int number, bool isNew);
    void openAni();
    void showOk();
    void GoDestroy();
    engine::Node* root_ = nullptr;
    bool shown_ = false;
};
