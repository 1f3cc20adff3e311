/*
 * Runs one level from scene load to the first playable moment. awake publishes the controller and
 * finds the scene's nodes; start then fits the screen, reads the player's data, loads the layout,
 * deals the board and the stock, and hands over to checkFlipCard, which times the opening. Board
 * cards live in gameCards under their layout index, the stock in drawCards, and the undealt codes
 * in gameCardState. The later steps read what the earlier ones set, so the order in start matters.
 */
#include "game/GameControl.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/JsonUtil.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "game/Card.h"
#include "game/GameGrade.h"
#include "game/rules/CardKinds.h"
#include "game/rules/StockCode.h"
#include "platform/AttributionSdk.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/StatsSdk.h"
#include "platform/Utils.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"
#include "state/GameConfig.h"
#include "state/TimeManger.h"

using engine::Node;
using engine::Vec3;

namespace {

// The default is used when the key is absent or not an array. An empty array is accepted and
// replaces the default with an empty list; entries that are not strings are dropped.
std::vector<std::string> stringList(const nlohmann::json& d, const char* key,
                                    std::vector<std::string> def) {
    auto it = d.find(key);
    if (it == d.end() || !it->is_array()) return def;
    std::vector<std::string> out;
    for (auto& v : *it)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

}  // namespace

GameControl::GameControl() = default;
GameControl::~GameControl() = default;

// Each current value is passed along as its own fallback, so a key left out of the scene data
// keeps what the member already holds.
void GameControl::configure(const nlohmann::json& d) {
    cardTemplate = engine::jstr(d, "cardTemplate", cardTemplate);
    winLayerTemplate = engine::jstr(d, "winLayerTemplate", winLayerTemplate);
    coinTemplate = engine::jstr(d, "coinTemplate", coinTemplate);
    shopTemplate = engine::jstr(d, "shopTemplate", shopTemplate);
    redDot = engine::jstr(d, "redDot", redDot);
    jiantou = engine::jstr(d, "jiantou", jiantou);
    starSprie = engine::jstr(d, "starSprie", starSprie);
    mainBgSps = stringList(d, "mainBgSps", mainBgSps);
    dotBgSf = stringList(d, "dotBgSf", dotBgSf);
    rewardSf = stringList(d, "rewardSf", rewardSf);
}

void GameControl::awake() {
    missNum = -1;
    curPosX = 50;
    curPosY = -470;
    // Holds only until initData reads the saved level in start.
    curLevel = 1;
    ConstValue::gameControl = this;
    ConstValue::main = nullptr;
    RewardHud::setLevel(this);
    gameGrade = std::make_unique<GameGrade>(this, curLevel);
    findSceneObjects();
}

void GameControl::onDestroy() {
    // Another GameControl may already have taken the global pointer, so it is cleared only while
    // it still names this one.
    if (ConstValue::gameControl == this) ConstValue::gameControl = nullptr;
    RewardHud::forget(this);
}

void GameControl::findSceneObjects() {
    Node* root = node();
    loadImage = root->needDeep<engine::Image>("loadImage");
    logo = root->needDeep("logo");
    caidai1 = root->needDeep("caidai1");
    caidai2 = root->needDeep("caidai2");
    firework01 = root->needDeep("firework01");
    firework02 = root->needDeep("firework02");
    panel = root->needDeep("panel");
    blocker.attach(panel);
    mainBg = root->needDeep("mainBg");
    gamePanel = root->needDeep("gamePanel");
    actionNode = root->need("actionNode");
    // Looked up with find because a scene may lack this node; the fallback is made below.
    gameNode = root->find("game");
    wildBtn = root->needDeep("wildBtn");
    add5Btn = root->needDeep("add5Btn");
    undoBtn = root->needDeep("undoBtn");
    dotBg = root->needDeep<engine::Image>("dotBg");
    hitReward = root->needDeep<engine::Image>("hitReward");
    coinText = root->needDeep<engine::Text>("coinText");
    coinAddObj = root->needDeep("coinAddObj");
    scoreBar = root->needDeep<engine::Image>("scoreBar");
    starImages.clear();
    if (Node* stars = root->needDeep("starImages"))
        for (auto& s : stars->children())
            if (auto* img = s->get<engine::Image>()) starImages.push_back(img);
    hitGuang = root->needDeep("hitGuang");
    adbox = root->needDeep("adbox");
    // The resting heights must be noted before slideUp runs, as it moves a button to y 0 and needs
    // this value to bring it back.
    for (Node* b : {wildBtn, add5Btn, undoBtn})
        if (b) buttonHomeY_[b] = b->position.y;
    if (!gameNode) {
        // Cards need a parent; a scene without the board area still runs.
        gameNode = root->createChild("game");
        engine::Log::write("GameScene: no child \"game\"; made an empty board area");
    }
    auto bind = [this](Node* b, void (GameControl::*fn)()) {
        if (!b) return;
        if (auto* btn = b->get<engine::Button>()) btn->setOnClick([this, fn] { (this->*fn)(); });
    };
    bind(wildBtn, &GameControl::onWildClick);
    bind(add5Btn, &GameControl::onAdd5CardClick);
    bind(undoBtn, &GameControl::onUndoClick);
}

// initAdapt sets curPosY for the stock row, initData sets the level that picks costs and layout,
// and initCardState fills the deck that initData has just emptied. analyDrawCard must come before
// initDrawCard, which reads its presets.
void GameControl::start() {
    initAdapt();
    initData();
    initCardState();
    initUi();
    if (!loadMap()) {
        leaveLevel();
        return;
    }
    initGameCard();
    analyDrawCard();
    initDrawCard();
    checkFlipCard();
    Utils::jumpInScene(loadImage);
    // Replaces the one built in awake, which was made for level 1. The opening's delayed callbacks
    // run later and so use this one.
    gameGrade = std::make_unique<GameGrade>(this, curLevel);
    CloudSdk::CloudEvent("level_start", "level", curLevel);
    StatsSdk::StartLevel(curLevel);
    AttributionSdk::trackEvent("play_game");
    levelReady_ = true;
}

void GameControl::leaveLevel() {
    // Nothing to play: go back where the player came from.
    std::string back = engine::Engine::instance().scenes().previousName();
    // Going back to GameScene would only try to start a level again, so that case, like an unknown
    // previous scene, leads to the start screen.
    if (back.empty() || back == "GameScene") back = "StartScene";
    engine::Log::write("GameScene: level " + std::to_string(curLevel) +
                       " cannot be played; back to " + back);
    Utils::jumpOutScene(loadImage, back);
}

// ---- screen fit and level state

void GameControl::initAdapt() {
    auto& e = engine::Engine::instance();
    const double w = e.screenWidth(), h = e.screenHeight();
    // The screen's width-to-height ratio relative to 720 by 1280: a 1080 by 2400 screen gives 0.45
    // / 0.5625 = 0.8. Wider screens enlarge just the background, while narrower ones shrink the
    // play area.
    const float a = static_cast<float>(w * 1280.0 / (h * 720.0));
    if (w / h > 0.5625) {
        if (Node* bg = node()->need("bg")) bg->scale = {a, a, 1};
    } else {
        for (const char* name : {"topBg", "bottomBg", "game", "actionNode", "logo"})
            if (Node* n = node()->need(name)) n->scale = {a, a, 1};
        // Inside the scaled board the bottom edge lies at -640 / a, so dividing keeps the row near
        // it. At 0.8 this gives -630; at 1 it gives -470, the value set in awake.
        curPosY = -640.f / a + 170.f;
    }
    Utils::keepOnScreenEdge(node()->need("topBg"), Utils::Edge::top);
    Utils::keepOnScreenEdge(node()->need("bottomBg"), Utils::Edge::bottom);
}

void GameControl::initData() {
    const GameData& gd = DataManager::GetGameData();
    curLevel = gd.curlevel;
    // A new seed at each start, so replaying a level deals its open cards differently.
    dealRandom = rules::DealRandom(engine::Random::next64());
    toolAdd5Num = gd.tool_add5;
    toolUndoNum = gd.tool_back;
    toolWildNum = gd.tool_wild;
    undoStartCost = GameConfig::getUndoByLv(curLevel);
    wildStartCost = GameConfig::getWildByLv(curLevel);
    add5StartCost = GameConfig::getAdd5ByLv(curLevel);
    useAdd5_num = useUndo_num = useWild_num = 0;
    jiantouList.clear();
    jiantouAnis.clear();
    gameCardState.clear();
    hitDotList.clear();
    undoCards.clear();
    drawDict.clear();
}

void GameControl::initCardState() {
    recoverCard();
}

void GameControl::initUi() {
    if (curLevel == 1)
        if (Node* top = node()->need("topBg")) top->setActive(false);
    if (mainBg && !mainBgSps.empty()) {
        const int count = static_cast<int>(mainBgSps.size());
        // Adding count before the last remainder keeps the index valid for a negative mapIndex:
        // with four pictures, -1 becomes (-1 + 4) % 4 = 3.
        const int i = ((TimeManger::GetTimeInfo().mapIndex % 6) % count + count) % count;
        if (auto* img = mainBg->get<engine::Image>()) img->setPicture(mainBgSps[i]);
    }
    coinNum = DataManager::GetGameData().coin;
    if (coinText) coinText->text = Utils::FormatMoney(coinNum);
    if (curLevel == 2)
        setHitType(2);
    else
        setHitType();
    setBoosterButton(wildBtn, wildStartCost, toolWildNum);
    setBoosterButton(add5Btn, add5StartCost, toolAdd5Num);
    setBoosterButton(undoBtn, undoStartCost, toolUndoNum);
}

// Shows the owned count while there is one and the price otherwise. The price text is written in
// both cases, so it is already right when the badge gives way to it.
void GameControl::setBoosterButton(Node* button, int cost, int count) {
    if (!button) return;
    // Prices read like the coin counter: with thousands separators.
    if (auto* txt = button->need<engine::Text>("coinBg/Text")) txt->text = Utils::FormatMoney(cost);
    Node* coinBg = button->need("coinBg");
    Node* numBg = button->need("numBg");
    if (count > 0) {
        if (coinBg) coinBg->setActive(false);
        if (numBg) numBg->setActive(true);
        if (auto* txt = button->need<engine::Text>("numBg/Text")) txt->text = std::to_string(count);
    } else {
        if (coinBg) coinBg->setActive(true);
        if (numBg) numBg->setActive(false);
    }
}

// ---- the layout

int GameControl::mapNumber() const {
    // In this mode each call picks a new layout, so the number must be taken once and kept, as
    // loadMap does with its path. The level number itself does not change.
    if (ConstValue::isChamption) return engine::Random::range(50, ConstValue::MaxLevel - 3 + 1);
    return curLevel;
}

// Does all its checks before touching mapData, so a failed load leaves no half-read layout behind,
// and start can leave before a card is made.
bool GameControl::loadMap() {
    const std::string path = "Maps/map" + std::to_string(mapNumber());
    auto text = engine::Resources::text(path);
    if (!text) {
        engine::Log::write("layout missing: " + path);
        return false;
    }
    std::string why;
    auto parsed = rules::MapData::fromJsonText(*text, &why);
    // unplayable gives the reason as text, and an empty string means the layout can be played; why
    // thus carries either a parse error or a rule error.
    if (parsed) why = parsed->unplayable();
    if (!parsed || !why.empty()) {
        engine::Log::write("layout unreadable: " + path + ": " + why);
        return false;
    }
    auto templ = engine::Resources::templ(cardTemplate);
    if (!templ) {
        engine::Log::write("card template missing: " + cardTemplate);
        return false;
    }
    mapData = std::move(*parsed);
    return true;
}

// ---- the deck

int GameControl::recoverCard() {
    rules::DealRandom::refill(gameCardState);
    // The size of a full deck; initCardState ignores it.
    return 52;
}

int GameControl::getCard() {
    return dealRandom.takeFromDeck(gameCardState);
}

bool GameControl::subCard(int color, int point) {
    // Deck codes run from 0 to 51, a suit at a time: color 2 with point 5 is 13 + 4 = 17. False
    // means the card has already left the deck.
    const int code = (color - 1) * 13 + (point - 1);
    auto it = std::find(gameCardState.begin(), gameCardState.end(), code);
    if (it == gameCardState.end()) return false;
    gameCardState.erase(it);
    return true;
}

// ---- dealing

Card* GameControl::makeCard(Vec3 pos, int index) {
    Node* n = engine::Templates::instantiate(cardTemplate, gameNode, index);
    Card* card = n ? n->get<Card>() : nullptr;
    if (!card) {
        // loadMap checked the template; a template without a Card is a build fault.
        engine::Log::write("card template has no Card: " + cardTemplate);
        if (n) n->destroy();
        return nullptr;
    }
    n->position = pos;
    return card;
}

void GameControl::createGameCard(const rules::CardData& data, int i) {
    // The stock is made later at indexes 0 to drawCardSize - 1, so board cards are numbered after
    // it.
    Card* card = makeCard({0, -800, 0}, i + mapData.drawCardSize);
    // The slot stays null on failure, and the loops over gameCards skip it.
    if (!card) return;
    Node* n = card->node();
    n->setName("card" + std::to_string(data.key));
    n->rotation.z = data.rotate;
    gameCards[i] = card;
    card->m_key = data.key;
    if (data.specialType > 0) {
        // A special card without a rank of its own gets one from dealRandom. It does not take a
        // card out of the deck.
        const int rank = data.point != 0 ? data.point
                                         : dealRandom.at(rules::DealRandom::SpecialRank,
                                                         static_cast<uint64_t>(i), 1, 14);
        card->initSpecial(1, rank, data.specialType);
    } else if (data.point != 0) {
        // If a layout names the same card twice, the second finds its code gone and falls back to
        // point 0, which initGameCard fills from what is left.
        if (subCard(data.color, data.point))
            card->initCard(data.color, data.point, 0);
        else
            card->m_point = 0;  // already dealt: a random card instead
    }
    // Cards come in by key, 0.05 seconds apart: key 10 starts at 0.6 seconds. The move and the two
    // scalings are inserted at set times, so they overlap.
    const float delay = 0.05f * static_cast<float>(data.key) + 0.1f;
    auto seq = engine::tw::sequence(n);
    auto move = engine::tw::localMove(n, {data.position.x, data.position.y, 0}, 0.5f);
    move->setEase(engine::Ease::OutSine);
    seq->insert(delay, move);
    seq->insert(delay, engine::tw::scale(n, 1.5f, 0.4f));
    seq->insert(delay + 0.4f, engine::tw::scale(n, 1.f, 0.2f));
}

void GameControl::initGameCard() {
    const auto& list = mapData.gameCardList;
    const int n = static_cast<int>(list.size());
    gameCards.assign(n, nullptr);
    // All fixed cards are placed before any random one is dealt; otherwise the deal could use up a
    // card that a later entry asks for.
    for (int i = 0; i < n; ++i) createGameCard(list[i], i);
    for (int i = 0; i < n; ++i) {
        Card* card = gameCards[i];
        if (!card) continue;
        if (card->m_point == 0) {
            // The reverse of the code in subCard: 25 gives color 25 / 13 + 1 = 2 and point 25 % 13
            // + 1 = 13.
            const int c = getCard();
            card->initCard(c / 13 + 1, c % 13 + 1, 0);
        }
        for (int j : list[i].preCardList) {
            // Entries are indexes into gameCards, and 0 is read as no card. The link is made from
            // both sides, so that each card knows what covers it and what it covers.
            if (j == 0 || !gameCards[j]) continue;
            card->addAboveCardList(gameCards[j]);
            gameCards[j]->addBelowCardList(card);
        }
    }
}

void GameControl::analyDrawCard() {
    for (const auto& entry : mapData.drawCardList) {
        auto hash = entry.find('#');
        auto preset = rules::StockCode::parse(entry);
        if (hash == std::string::npos || !preset) {
            engine::Log::write("stock preset ignored: \"" + entry + "\"");
            continue;
        }
        // Keyed by the text before the '#', so "3#15" is stored under "3" and found later through
        // to_string(3). A second preset for the same place replaces the first.
        drawDict[entry.substr(0, hash)] = preset->code;
    }
}

void GameControl::initDrawCard() {
    const int m = mapData.drawCardSize;
    const int n = static_cast<int>(gameCards.size());
    const float t = fanSpacing(m);
    // Counted back from the right edge, so the last stock card rests at kStockRightX however many
    // there are.
    const float s = kStockRightX - t * static_cast<float>(m - 1);
    for (int i = 0; i < m; ++i) {
        const float fi = static_cast<float>(i);
        Card* card = makeCard({s + (t + 4) * fi, curPosY - 400, 0}, i);
        if (!card) return;
        card->node()->setName("draw" + std::to_string(i));
        card->m_group = rules::Draw;
        drawCards.push_back(card);
        if (auto it = drawDict.find(std::to_string(i)); it != drawDict.end()) {
            // Preset codes count from 1, unlike the deck's: 15 gives color 14 / 13 + 1 = 2 and
            // point 14 % 13 + 1 = 2. A card without a usable preset keeps point 0 for now.
            const int d = it->second;
            if (d == rules::StockCode::kBlackWild)
                card->initSpecial(1, 1, rules::Black_Wild);
            else if (d == rules::StockCode::kRedWild)
                card->initSpecial(1, 1, rules::Red_Wild);
            else if (d == rules::StockCode::kWild)
                card->initSpecial(1, 1, rules::Wild);
            else if (d >= 1 && d <= 52)
                card->initCard((d - 1) / 13 + 1, (d - 1) % 13 + 1, 0);
            else
                engine::Log::write("stock preset " + it->first + "#" + std::to_string(d) +
                                   " names no card; dealt when drawn");
        }
        // Keeps resetDrawPos from sliding the card sideways while it is still flying in; the end
        // of the sequence clears it.
        card->m_jumping = true;
        Node* cn = card->node();
        auto w = card->weakAs<Card>();
        auto seq = engine::tw::sequence(cn);
        // The stock follows the board: with 20 board cards, the third stock card starts at 0.1 +
        // 1.0 = 1.1 seconds.
        const float delay = 0.05f * fi + 0.05f * static_cast<float>(n);
        seq->insert(delay, engine::tw::localJump(cn, {s + t * fi, curPosY, 0}, 200, 1, 0.5f));
        seq->insert(delay, engine::tw::scale(cn, 1.4f, 0.4f));
        seq->insert(delay + 0.4f, engine::tw::scale(cn, 1.f, 0.1f));
        seq->onComplete([w] {
            if (Card* c = w.get()) c->m_jumping = false;
        });
    }
}

void GameControl::resetDrawPos() {
    const int m = static_cast<int>(drawCards.size());
    if (m == 0) return;
    for (int i = 0; i < m; ++i) {
        Card* card = drawCards[i];
        card->node()->setSiblingIndex(i);
        // The drawing order is corrected for flying cards too, but a second move would fight with
        // their jump.
        if (card->m_jumping) continue;
        engine::tw::localMoveX(card->node(), rules::LevelRules::fanX(i, m), 0.2f);
    }
}

// ---- the opening

void GameControl::stopAppearSound() {
    // The pool takes a source back once its sound ends, so it is only ours to
    // stop while the sound still runs.
    if (appearSound_ && engine::Engine::instance().time() + 0.05 < appearSoundEnds_)
        appearSound_->stop();
    appearSound_ = nullptr;
}

void GameControl::checkFlipCard() {
    const int n = static_cast<int>(gameCards.size());
    const int m = mapData.drawCardSize;
    // When the flips may begin: 10 stock and 20 board cards give 0.5 + 1.0 + 0.4 = 1.9 seconds.
    // These steps match the delays used in dealing, so change them together.
    const float x = 0.05f * static_cast<float>(m) + 0.05f * static_cast<float>(n) + 0.4f;
    // Holds back input during the opening. The delayed callbacks carry the hold along until
    // openingDone releases it.
    auto opening = blocker.hold();
    appearSound_ = AudioManger::getInstance()->PlaySound("appear_game_card", 0);
    if (appearSound_ && appearSound_->clip)
        appearSoundEnds_ = engine::Engine::instance().time() + appearSound_->clip->seconds;
    invoke("appearDrawCard", 0.05f * static_cast<float>(n) + 0.4f, [this] {
        stopAppearSound();
        AudioManger::getInstance()->PlaySound("appear_draw_card", 0);
    });
    int k = 0;
    for (Card* card : gameCards) {
        // Only uncovered cards turn up now, one every 0.1 seconds.
        if (!card || card->isCovered()) continue;
        ++k;
        auto w = card->weakAs<Card>();
        invoke("flipCard", x + 0.1f * static_cast<float>(k), [w] {
            Card* c = w.get();
            if (!c) return;
            AudioManger::getInstance()->PlaySound("flip", 0);
            c->canClick = true;  // before the flip: a card that plays itself clears it
            c->flipCard();
        });
    }
    // k now counts the flipped cards, so the first draw falls together with the last flip.
    invoke("firstDraw", x + 0.1f * static_cast<float>(k), [this, opening] {
        if (drawCards.empty()) {
            engine::Log::write("GameScene: the layout has no stock cards");
            showNoCard();
        } else {
            addUndoList(drawCards.back());
            drawFlipCard();
            AudioManger::getInstance()->PlaySound("flip", 0);
        }
        // Scheduled even when the stock is empty, because the hold on input has to be released
        // either way.
        invoke("openingDone", 0.4f, [this, opening] {
            AudioManger::getInstance()->PlaySound("show5card", 0);
            if (curLevel > 4 && wildBtn) {
                // On level 5, until freeWild is set, the button appears in place with its tip
                // instead of sliding in.
                if (curLevel == 5 && !DataManager::GetGameData().freeWild) {
                    wildBtn->setActive(true);
                    gameGrade->showWildTip();
                } else {
                    slideUp(wildBtn);
                }
            }
            opening.release();
            gameGrade->showGrade(true);
            BringTools();
        });
    });
}

void GameControl::slideUp(Node* button) {
    if (!button) return;
    auto it = buttonHomeY_.find(button);
    // The fallback has to read the height before it is set to 0 below.
    const float home = it != buttonHomeY_.end() ? it->second : button->position.y;
    button->setActive(true);
    button->position.y = 0;
    engine::tw::localMoveY(button, home, 0.2f)->setEase(engine::Ease::Linear);
}

// ---- lists

void GameControl::forgetCard(Card* card) {
    // The slot is emptied, not erased, because positions in gameCards are layout indexes and must
    // not shift. The stock and undo lists have no such tie, so there the entry is removed.
    for (auto& c : gameCards)
        if (c == card) c = nullptr;
    std::erase(drawCards, card);
    std::erase(undoCards, card);
    if (curCard == card) curCard = nullptr;
}
