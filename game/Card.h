#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Weak.h"
#include "game/rules/CardFace.h"

namespace engine {
class Image;
class Node;
}  // namespace engine
class GameControl;

// One playing card on screen: a board card, a stock card, the current card
// or a card a booster brings in. It turns taps into the level controller's
// moves and plays its own flips, flights and feedback shakes.
class Card : public engine::Behaviour {
  public:
    COMPONENT_TYPE(Card);
    void awake() override;
    void update(float dt) override;
    // The arrows of a face-up rank-changing card scroll every frame.
    bool wantsFrames() const override;
    void onDestroy() override;

    int m_key = 0;
    int m_point = 0;
    int m_specialType = 0;
    int m_direction = 0;  // 0 face down, 1 face up
    int m_color = 1;
    int m_group = 0;  // rules::CardGroup
    bool m_jumping = false;
    engine::Image* m_image = nullptr;
    engine::Node* m_tieLian = nullptr;
    engine::Node* m_ice = nullptr;
    engine::Node* jiantou1 = nullptr;
    engine::Node* jiantou2 = nullptr;
    engine::Node* jiantouBg = nullptr;
    bool canClick = false;
    // Used as counters: one entry leaves per card that moves off this one.
    std::vector<engine::Weak<Card>> aboveCardLists;
    std::vector<engine::Weak<Card>> belowCardLists;
    std::string imageSrc;
    bool isShake = false;

    void initCard(int color, int point, int type);
    void initSpecial(int color, int point, int type);
    void addAboveCardList(Card* card);
    void addBelowCardList(Card* card);
    void flipCard();
    void flipBack();
    void sendMessage();
    void getMessage();
    void clickEvent();
    void pickOut();
    void flipToCurrent();
    void hammerPick();
    void removeOut(float tt);
    void upper();
    void down();
    void showJiantou();
    void showNoPickAction();
    void showTipAction();
    void showTipAction2();
    void Show70levelTip();

    // What the pick rule sees of this card.
    rules::CardFace face() const { return {m_point, m_color, m_specialType}; }
    bool isCovered() const { return !aboveCardLists.empty(); }
    bool faceUp() const { return m_direction == 1; }
    // Shows a picture at its own size on the card's picture node.
    void applyPicture(const std::string& path);

    // The board scale of a two-rank card's picture, whose art is drawn smaller.
    static constexpr engine::Vec3 kPlusScale{1.2872341f, 1.3239436f, 1};
    static std::string facePrefix(int color);

  private:
    GameControl* control() const;
    void flyToDiscard();
    void playSelf();  // a +2 card that turned up collects itself
    void payCoinCard();
    void growAndVanish();
    void showIceOverlay();
    void showArrowsFaceUp();
    void scrollArrow(engine::Node* arrow);
    engine::Node* shakeTarget() const;
};
