/*
 * Lets an automation driver tap cards in a level and read its state. A tap command first checks
 * what would keep the tap from being taken and throws a DriverError naming the first obstacle;
 * otherwise it hands the card's node to Driver::tapNode. What the tap will do is worked out before
 * it is sent, because the tap changes the data the answer rests on. levelState describes the same
 * GameControl, which is looked up through ConstValue::gameControl on each request.
 */
#include "game/LevelDriver.h"

#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "game/Card.h"
#include "game/GameControl.h"
#include "game/rules/CardKinds.h"
#include "state/ConstValue.h"

using nlohmann::json;

namespace {

// Commands need a level that is ready, while the "level" state section asks only for a GameControl
// and so also describes one with "ready" false.
GameControl& levelOrThrow() {
    GameControl* gc = ConstValue::gameControl;
    if (!gc || !gc->levelReady()) throw engine::DriverError("no level is being played");
    return *gc;
}

// Called after the card's own checks, so a covered or face-down card is reported as such even
// while the panel is up.
void requireInput(GameControl& gc) {
    if (gc.panel && gc.panel->activeInHierarchy())
        throw engine::DriverError("input is blocked while the level animates (panel is up)");
}

// Rank and suit are given for face-down cards too; "faceUp" tells whether the player can see them.
json faceJson(const Card& c) {
    return {{"rank", c.m_point},
            {"suit", c.m_color},
            {"kind", c.m_specialType},
            {"faceUp", c.faceUp()}};
}

json positionJson(const Card& c) {
    const engine::Vec3 p = c.node()->position;
    return json::array({p.x, p.y});
}

// Whether a finger at the card's centre reaches it, not a card flying over it.
bool reachable(const Card& c) {
    engine::Node* n = c.node();
    // The centre is measured from the pivot: a 100 by 140 card with pivot (0, 0) has it at (50,
    // 70), one with pivot (0.5, 0.5) at (0, 0). The world matrix then turns it into the point to
    // test.
    engine::Vec2 centre =
        n->worldMatrix().apply({(0.5f - n->pivot.x) * n->size.x, (0.5f - n->pivot.y) * n->size.y});
    // The hit may be a child of the card, so the search climbs the parents until it meets the
    // card. A hit on nothing skips the loop and counts as not reachable.
    for (engine::Node* hit = engine::Engine::instance().input().hitTest(centre); hit;
         hit = hit->parent())
        if (hit == n) return true;
    return false;
}

// A board card that takes a tap now: on the board, face up, uncovered, not
// busy, not under anything. Whether the tap then plays it is the pick rule's
// answer.
bool tappable(GameControl& gc, const Card& c) {
    // The hit test stands last, so it runs only for cards that pass all the flag checks.
    return c.faceUp() && !c.isCovered() && c.canClick && !c.m_jumping &&
           !(gc.panel && gc.panel->activeInHierarchy()) && reachable(c);
}

// Taps the board card whose slot in gameCards is "key". A card the pick rule turns down is no
// error: the tap is still sent and the answer says "refused".
json tapCard(const json& cmd) {
    GameControl& gc = levelOrThrow();
    auto it = cmd.find("key");
    // A string or a fraction such as 3.0 is turned down here, as is a missing field.
    if (it == cmd.end() || !it->is_number_integer())
        throw engine::DriverError("missing whole-number field \"key\"");
    const long long key = it->get<long long>();
    // With 28 slots, 0 to 27 pass and -1 and 28 do not. The size is cast to signed because an
    // unsigned comparison would turn -1 into a huge number.
    if (key < 0 || key >= static_cast<long long>(gc.gameCards.size()))
        throw engine::DriverError("no board card has key " + std::to_string(key));
    Card* c = gc.gameCards[static_cast<size_t>(key)];
    const std::string name = "card " + std::to_string(key);
    if (!c) throw engine::DriverError(name + " has left the board");
    if (!c->faceUp()) throw engine::DriverError(name + " is face down");
    if (c->isCovered())
        throw engine::DriverError(name + " is covered by " +
                                  std::to_string(c->aboveCardLists.size()) + " card(s)");
    if (!c->canClick || c->m_jumping) throw engine::DriverError(name + " does not take taps now");
    requireInput(gc);
    // Both values are read before the tap, which may move the card and change the current card;
    // asked afterwards, the pick rule would judge the new position.
    const bool playable = gc.checkPickCard(c);
    const int kind = c->m_specialType;
    engine::Driver::tapNode(*c->node());
    std::string action = "refused";
    if (playable)
        action = kind == rules::Cane ? "breakChain" : kind == rules::Give ? "give" : "play";
    return json{{"played", playable}, {"action", action}};
}

// Taps the stock's top card, which is the last one in drawCards. An empty stock must be refused
// first, since back() needs an element.
json tapStock(const json&) {
    GameControl& gc = levelOrThrow();
    if (gc.drawCards.empty()) throw engine::DriverError("the stock is empty");
    Card* top = gc.drawCards.back();
    if (!top->canClick) throw engine::DriverError("the top stock card does not take taps now");
    requireInput(gc);
    // Either condition means that no card is drawn, and both are read before the tap can change
    // them. The tap is sent all the same, so "drew" is a forecast from these two flags. When both
    // hold, the wild card is the reason given.
    const bool wild = gc.isWildCard();
    const bool held = gc.GuideSwitch && gc.GetCanPickCard() != nullptr;
    engine::Driver::tapNode(*top->node());
    const bool drew = !wild && !held;
    json out{{"drew", drew}};
    if (wild)
        out["reason"] = "the current card is a wild card";
    else if (held)
        out["reason"] = "the tutorial points at a playable card";
    // Unlike the conditions, this is read after the tap, so it shows the current card as the tap
    // left it.
    if (drew && gc.curCard) out["card"] = faceJson(*gc.curCard);
    return out;
}

// Each booster's next coin price, the stock held, the purchases made in this
// level and whether the tutorial's free use is pending.
json boosterState(GameControl& gc) {
    using B = GameControl::Booster;
    auto one = [&gc](B b, int held, int bought, bool free) {
        return json{
            {"price", gc.boosterPrice(b)}, {"held", held}, {"bought", bought}, {"free", free}};
    };
    return {{"wild", one(B::Wild, gc.toolWildNum, gc.useWild_num, gc.freeWild)},
            {"add5", one(B::Add5, gc.toolAdd5Num, gc.useAdd5_num, gc.freeAdd5)},
            {"undo", one(B::Undo, gc.toolUndoNum, gc.useUndo_num, gc.freeUndo)}};
}

}  // namespace

// Builds a snapshot of the level: the board by slot, the stock and undo piles in their stored
// order, the current card, then the counters and the buttons.
json LevelDriver::levelState(GameControl& gc) {
    json board = json::array();
    for (size_t k = 0; k < gc.gameCards.size(); ++k) {
        Card* c = gc.gameCards[k];
        // An emptied slot still gets an entry, so the list stays as long as gameCards and later
        // cards keep their place in it.
        if (!c) {
            board.push_back({{"key", k}, {"onBoard", false}});
            continue;
        }
        json j = faceJson(*c);
        j["key"] = c->m_key;
        j["onBoard"] = true;
        j["covering"] = c->aboveCardLists.size();
        j["tappable"] = tappable(gc, *c);
        // The pick rule is asked only about a card that can be tapped, so "playable" implies
        // "tappable".
        j["playable"] = tappable(gc, *c) && gc.checkPickCard(c);
        j["position"] = positionJson(*c);
        board.push_back(j);
    }
    json stock = json::array();
    for (Card* c : gc.drawCards) {
        json j = faceJson(*c);
        // Only the last card of the pile can be tappable; the ones beneath it are listed with
        // false.
        j["tappable"] = c == gc.drawCards.back() && c->canClick && reachable(*c);
        j["position"] = positionJson(*c);
        stock.push_back(j);
    }
    json undo = json::array();
    for (Card* c : gc.undoCards) {
        json j = faceJson(*c);
        j["group"] = c->m_group == rules::Draw ? "draw" : "board";
        // Only a card from the board has a key that tapCard could have used, so drawn cards go
        // without one.
        if (c->m_group == rules::Game) j["key"] = c->m_key;
        undo.push_back(j);
    }
    json current = nullptr;
    if (gc.curCard) {
        current = faceJson(*gc.curCard);
        if (gc.curCard->m_group == rules::Game) current["key"] = gc.curCard->m_key;
    }
    // A node that does not exist counts as not shown, so the fields below need no null checks of
    // their own.
    auto shown = [](engine::Node* n) { return n && n->activeInHierarchy(); };
    return {
        {"level", gc.curLevel},
        {"ready", gc.levelReady()},
        {"inputBlocked", shown(gc.panel)},
        {"complete", shown(gc.logo)},
        {"board", board},
        {"stock", stock},
        {"current", current},
        {"undo", undo},
        {"missNum", gc.missNum},
        {"matchNums", gc.matchNums},
        {"hitNums", gc.hitNums},
        {"hitType", gc.hitType},
        {"offIndex", gc.offIndex},
        {"offNums", gc.offNums},
        {"totalMatchNum", gc.totalMatchNum},
        {"scoreNum", gc.scoreNum},
        {"starNum", gc.starNum},
        {"clickNum", gc.clickNum},
        {"addCarding", gc.addCarding},
        {"coinNum", gc.coinNum},
        {"toolUndoNum", gc.toolUndoNum},
        {"toolWildNum", gc.toolWildNum},
        {"toolAdd5Num", gc.toolAdd5Num},
        {"buttons",
         {{"wildBtn", shown(gc.wildBtn)},
          {"add5Btn", shown(gc.add5Btn)},
          {"undoBtn", shown(gc.undoBtn)}}},
        {"boosters", boosterState(gc)},
        {"adBox",
         {{"alreadyShowAd", gc.alreadyShowAd},
          {"shown", shown(gc.adbox)},
          {"position",
           gc.adbox ? json::array({gc.adbox->position.x, gc.adbox->position.y}) : json(nullptr)}}},
        {"shopOpen", gc.node()->find("shop") != nullptr},
    };
}

void LevelDriver::registerCommands() {
    auto& d = engine::Driver::instance();
    d.addCommand("tapCard", tapCard);
    d.addCommand("tapStock", tapStock);
    // No level is captured here: the pointer is fetched on each request, so one registration
    // serves successive levels, and "level" is left out while there is none.
    d.addStateSection([](json& st) {
        if (GameControl* gc = ConstValue::gameControl) st["level"] = levelState(*gc);
    });
}
