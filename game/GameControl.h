#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/InputBlocker.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "features/RewardHud.h"
#include "game/rules/DealRandom.h"
#include "game/rules/LevelRules.h"
#include "game/rules/MapData.h"

namespace engine {
class AudioSource;
class Image;
class Node;
class Text;
}  // namespace engine
class Card;
class GameGrade;

// The level controller of the game scene, on the scene's root: deals the
// board and the stock, runs the play loop, the combo meter, the stars, the
// special cards, the boosters and the win. Its files: set-up and the card
// lists in GameControl.cpp, play in GameControlPlay.cpp, special cards in
// GameControlSpecials.cpp, boosters in GameControlBoosters.cpp, undo in
// GameControlUndo.cpp, the video box's cards in GameControlAdd3Card.cpp, the
// win-streak tools in GameControlBringTools.cpp, the tutorial's hooks in
// GameControlHooks.cpp. Each section below names its file. Reward popups
// opened in a level refresh its coin display as their RewardHud.
class GameControl : public engine::Behaviour, public RewardHud {
  public:
    GameControl();
    ~GameControl() override;
    COMPONENT_TYPE(GameControl);
    void configure(const nlohmann::json& desc) override;
    void awake() override;
    void start() override;
    void onDestroy() override;

    // ---- scene objects and templates (fixed with the scene)
    engine::Image* loadImage = nullptr;
    engine::Node* logo = nullptr;
    engine::Node* caidai1 = nullptr;
    engine::Node* caidai2 = nullptr;
    engine::Node* firework01 = nullptr;
    engine::Node* firework02 = nullptr;
    engine::Node* panel = nullptr;  // the input blocker's node: take holds on `blocker`
    engine::InputBlocker blocker;
    std::vector<std::string> mainBgSps;
    engine::Node* mainBg = nullptr;
    engine::Node* gamePanel = nullptr;
    engine::Node* actionNode = nullptr;
    std::string cardTemplate = "Prefabs/card";
    std::string winLayerTemplate = "Prefabs/WinLayer";
    std::string coinTemplate = "Prefabs/coin";
    std::string shopTemplate = "Prefabs/shop";
    engine::Node* gameNode = nullptr;

    // ---- the level
    rules::MapData mapData;
    std::vector<Card*> gameCards;  // by key; null once the card left the board
    std::vector<Card*> drawCards;  // the stock, bottom first
    std::map<std::string, int> drawDict;
    std::vector<Card*> undoCards;
    std::vector<int> gameCardState;  // the deck
    // The level's own random draws (deck, ranks, combo kinds, helping suits,
    // stock places), seeded once per level from the engine's source.
    rules::DealRandom dealRandom;
    Card* curCard = nullptr;
    float curPosX = 50;
    float curPosY = -470;
    engine::Node* wildBtn = nullptr;
    engine::Node* add5Btn = nullptr;
    engine::Node* undoBtn = nullptr;
    int coinNum = 0;
    int toolUndoNum = 0;
    int toolWildNum = 0;
    int toolAdd5Num = 0;
    int useAdd5_num = 0;
    int useUndo_num = 0;
    int useWild_num = 0;
    int undoStartCost = 0;
    int wildStartCost = 0;
    int add5StartCost = 0;
    engine::Image* dotBg = nullptr;
    engine::Image* hitReward = nullptr;
    std::string redDot = "Prefabs/redDot";
    int hitNums = 0;
    int hitType = 0;
    int offIndex = 0;
    int offNums = 0;
    int matchNums = 0;
    int missNum = -1;
    int totalMatchNum = 0;
    int starNum = 0;
    int scoreNum = 0;
    std::vector<engine::Node*> hitDotList;
    std::vector<std::string> dotBgSf;
    std::vector<std::string> rewardSf;
    engine::Text* coinText = nullptr;
    engine::Node* coinAddObj = nullptr;
    int curLevel = 1;
    std::unique_ptr<GameGrade> gameGrade;
    bool GuideSwitch = false;
    std::string jiantou = "Prefabs/jiantou";
    std::vector<engine::Node*> jiantouList;
    std::vector<engine::TweenPtr> jiantouAnis;
    bool freeUndo = false;
    bool freeAdd5 = false;
    bool freeWild = false;
    int clickNum = 0;
    int addCarding = 0;
    engine::Image* scoreBar = nullptr;
    std::vector<engine::Image*> starImages;
    std::string starSprie = "ui/star_on";
    engine::Node* hitGuang = nullptr;
    int alreadyShowAd = 0;
    engine::Node* adbox = nullptr;

    static constexpr float kStockRightX = rules::LevelRules::kStockRightX;

    // ---- set-up and the card lists (GameControl.cpp)
    void initAdapt();
    void initData();
    void initCardState();
    void initUi();
    bool loadMap();
    void initGameCard();
    void analyDrawCard();
    void initDrawCard();
    void checkFlipCard();
    int getCard();
    int recoverCard();
    bool subCard(int color, int point);
    void createGameCard(const rules::CardData& data, int i);
    void resetDrawPos();
    // Spacing of a fan of m stock cards.
    static float fanSpacing(int m) { return rules::LevelRules::fanSpacing(m); }
    // The layout number: the level, or a random one in champion mode.
    int mapNumber() const;
    // The layout loaded and the board dealt.
    bool levelReady() const { return levelReady_; }
    // A card is going: no list may keep it.
    void forgetCard(Card* card);
    // Makes a card from the card template under the board area.
    Card* makeCard(engine::Vec3 pos, int index);
    // Shows a node sliding up from y = 0 to where it stands, in 0.2 s.
    void slideUp(engine::Node* button);

    // ---- play (GameControlPlay.cpp)
    void drawFlipCard();
    int getRightCard();
    bool checkPickCard(Card* card1);
    bool isWildCard();
    bool checkGameCanPick();
    Card* GetCanPickCard();
    void pickOut(int key);
    void onHit();
    void offHit();
    void addGold();
    void getHitCoin(float x, float y, float z);
    void updataScore(float dt);
    void setHitType(int t);
    void setHitType();
    void undoHit();
    void subOneHit();
    void showNoCard();
    void showWin();
    void showLogo();
    void fireword1();
    void fireword2();
    void RefreshCoin();
    // The display always shows the record: what a reward popup passes is the same.
    void RefreshCoin(int) override { RefreshCoin(); }

    // ---- special cards (GameControlSpecials.cpp)
    void add2Card(float x, float y, float z);
    void addCoinCard(float x, float y, float z);
    void addCoin();
    void add1Card();
    void addWildCard();
    bool findIceCard();
    int findHumerCard();
    void hummerCard(float x, float y, float z);
    void checkUpOrDown();
    void backUpOrDown();
    void clearUndoListByAdd2Card();
    // A playable chained card was tapped: the current card is thrown at it.
    void breakChain(Card* chained);
    // Where a card brought into the stock goes: a random place in the fan,
    // or the top of an empty stock (which also hides the five-cards offer).
    struct StockSlot {
        int index = 0;
        float x = kStockRightX;
        bool wasEmpty = true;
    };
    StockSlot pickStockSlot();

    // ---- boosters (GameControlBoosters.cpp)
    enum class Booster { Wild, Add5, Undo };
    // Coins the booster's next purchase in this level costs.
    int boosterPrice(Booster b) const;
    void onWildClick();
    void onAdd5CardClick();
    // The coin shop, told the price the player is short of (0: none).
    void showShop(int price = 0);
    void showAdBox();

    // ---- undo (GameControlUndo.cpp)
    void onUndoClick();
    void addUndoList(Card* card);
    void clearUndoList();

    // ---- the video box's three cards (GameControlAdd3Card.cpp)
    void Add3Card();

    // ---- the win-streak tools (GameControlBringTools.cpp)
    bool BringTools();
    void BringToolAni(int count);
    void Bring1Card(float x, float y, float z);
    void Bring2Card(float x, float y, float z);
    void remove3Card(int num);

    // ---- tutorial hooks (GameControlHooks.cpp)
    void showGrade();
    void showGreadeTip();
    void hideGreadeTip();
    void showDrawCardTip();
    void addJianTou(float x, float y, float z);
    void showAdd2CardTip(Card* card);

  private:
    void findSceneObjects();
    void setBoosterButton(engine::Node* button, int cost, int count);
    void earnStar(int k);
    void leaveLevel();
    void stopAppearSound();
    void addMark(int i);
    void payReward(int kind);
    void coinShower(engine::Vec3 from, int count, float scaleTime, float yMin, float yMax,
                    int heightMin, int heightMax);
    // A combo reward card flying into the stock at a random depth.
    Card* rewardCard(bool wild);
    // Takes the booster from the stock, or its price in coins, or opens the
    // shop: false when the booster is not to be used.
    bool payBooster(Booster b);
    // A booster lesson's free use is over: the button reads its price again.
    void endBoosterLesson(engine::Node* button, int held);
    void undoDraw(Card* c);
    void undoPlay(Card* c);
    void setUndoButtonTaps(bool on);

    bool levelReady_ = false;
    // The board is empty: no input until the level is left.
    engine::InputBlocker::Hold winHold_;
    // The dealing sound, stopped early if it still plays.
    engine::AudioSource* appearSound_ = nullptr;
    double appearSoundEnds_ = 0;
    std::map<engine::Node*, float> buttonHomeY_;
    engine::TweenPtr wildShake_;
};
