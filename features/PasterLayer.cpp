/*
 * Runs the screen of one album page. awake() collects the twelve slots and fits the page to the
 * screen, and show() then fills them from PasterManager's album and sets the chest by the page's
 * count and its paid mark. A tap enlarges a sticker and pasterBack() returns it, with curIndex and
 * isReturning keeping this to one sticker at a time. openBox() pays the page prize, saves it
 * together with the paid mark, and changes the chest's look half a second later.
 */
#include "features/PasterLayer.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/JsonUtil.h"
#include "engine/Node.h"
#include "engine/Skeleton.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "features/BoxReward.h"
#include "features/NodeFill.h"
#include "features/PasterManager.h"
#include "features/PasterReward.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/Utils.h"
#include "state/DataManager.h"
#include "state/StorageUtil.h"
#include "state/TimeManger.h"

using engine::Node;

namespace {

void setInteractable(Node* n, bool on) {
    if (auto* b = n ? n->get<engine::Button>() : nullptr) b->interactable = on;
}

// An array in the description replaces the defaults as a whole, and entries that are not strings
// are dropped. show() indexes these lists by page or rarity without a check, so a list given there
// needs five strings.
std::vector<std::string> stringList(const nlohmann::json& d, const char* key,
                                    std::vector<std::string> def) {
    auto it = d.find(key);
    if (it == d.end() || !it->is_array()) return def;
    std::vector<std::string> out;
    for (const auto& p : *it)
        if (p.is_string()) out.push_back(p.get<std::string>());
    return out;
}

std::vector<std::string> numbered(const std::string& prefix) {
    std::vector<std::string> out;
    for (int i = 1; i <= 5; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

}  // namespace

PasterLayer::PasterLayer() {
    onButton("openBox", [this] { openBox(); });
    onButton("closeClick", [this] { closeClick(); });
    onButton("pasterBack", [this] { pasterBack(); });
}

void PasterLayer::configure(const nlohmann::json& d) {
    Popup::configure(d);
    boxReward = engine::jstr(d, "boxReward", boxReward);
    boxSp2 = engine::jstr(d, "boxSp2", boxSp2);
    titleSp = stringList(d, "titleSp", numbered("paster/title_"));
    kuangSp = stringList(d, "kuangSp", numbered("paster/kuang_"));
    pageSp = stringList(d, "pageSp", numbered("paster/page_bg_"));
}

void PasterLayer::awake() {
    Popup::awake();
    fitScreen();
    fillBackdrop("bg");
    panel = part("grid/panel");
    setActive(panel, false);
    for (int j = 0; j < 12; ++j) {
        Node* slot = part("grid/slot" + std::to_string(j));
        // A missing slot is stored as null rather than left out, so that an index in pasters is
        // the sticker's place on the page.
        pasters.push_back(slot);
        if (auto* b = slot ? slot->get<engine::Button>() : nullptr)
            b->setOnClick([this, j] { pasterClick(j); });
    }
    setActive(node()->find("bottom/guang"), false);
    setActive(node()->find("bottom/completed"), false);
    popScale("grid", 0);
}

// Wider screens widen the page; narrower ones make it taller and shrink it.
void PasterLayer::fitScreen() {
    auto& e = engine::Engine::instance();
    const float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    if (w <= 0 || h <= 0) return;
    // This is the screen's width to height ratio against that of the 720 x 1280 layout. A 1536 x
    // 2048 screen gives 0.75 / 0.5625 = 1.333 and a page 960 wide. A 1080 x 2400 screen gives 0.8:
    // the page becomes 1600 tall and is scaled by 0.8, so it covers 576 x 1280.
    const float a = (w * 1280.f) / (h * 720.f);
    if (w / h > 0.5625f) {
        node()->size.x = 720.f * a;
    } else {
        node()->size.y = 1280.f / a;
        node()->scale = {a, a, 1};
    }
}

RewardMap PasterLayer::pagePrize(int kind) {
    static const RewardMap kPrizes[] = {
        {{RewardKind::Coin, 22500}, {RewardKind::Life, 2}, {RewardKind::Wild, 1}},
        {{RewardKind::Coin, 37500}, {RewardKind::Life, 3}, {RewardKind::Wild, 2}},
        {{RewardKind::Coin, 75000}, {RewardKind::Life, 4}, {RewardKind::Wild, 3}},
        {{RewardKind::Coin, 123750}, {RewardKind::Life, 6}, {RewardKind::Wild, 4}},
        {{RewardKind::Coin, 187500}, {RewardKind::Life, 8}, {RewardKind::Wild, 5}},
    };
    // A page outside 1..5 has an empty prize, which keeps the index below inside the table.
    if (kind < 1 || kind > 5) return {};
    return kPrizes[kind - 1];
}

// The parts are gathered by kind first, so the text reads coins, lives, wilds whatever order the
// map holds them in.
std::string PasterLayer::prizeText(int kind) {
    std::string coins, lives, wilds;
    for (const RewardEntry& e : pagePrize(kind)) {
        if (e.kind == RewardKind::Coin) coins = Utils::FormatMoney(e.amount) + " coins";
        if (e.kind == RewardKind::Life) lives = std::to_string(e.amount) + " lives";
        if (e.kind == RewardKind::Wild) wilds = std::to_string(e.amount) + " wild";
    }
    return coins + ", " + lives + ", " + wilds;
}

Node* PasterLayer::chest() const {
    return node()->find("bottom/xiang");
}

// Needs awake() to have run, since it indexes the twelve slots collected there. A page number
// outside 1..5 shows page 1.
void PasterLayer::show(int k) {
    if (k < 1 || k > 5) k = 1;
    kind = k;
    const PasterGrid& album = PasterManager::album();
    for (int j = 0; j < 12; ++j) {
        Node* slot = pasters[static_cast<size_t>(j)];
        if (!slot) continue;
        const Paster& p = album.at(k, j);
        auto* img = slot->get<engine::Image>();
        setActive(slot->find("new"), false);
        setActive(slot->find("kuang"), false);
        if (p.num <= 0) {
            // The frame tells the rarity of a sticker not yet owned: level 4 takes kuangSp[3].
            if (img) img->setPicture(kuangSp[static_cast<size_t>(p.level - 1)]);
            continue;
        }
        if (img) img->setPicture(PasterReward::facePicture(k, j));
        showBadge(j);
        // Showing the page uses up one mark of the sticker. If packs gave it several, the others
        // remain for later showings.
        if (PasterManager::takeNew(p.number())) setActive(slot->find("new"), true);
    }
    const int owned = album.owned(k);
    if (auto* t = node()->find("bottom/Text") ? node()->find("bottom/Text")->get<engine::Text>()
                                              : nullptr)
        t->text = Utils::FormatCount(owned, 12);
    if (auto* bar =
            node()->find("bottom/bar") ? node()->find("bottom/bar")->get<engine::Image>() : nullptr)
        bar->fillAmount = static_cast<float>(owned) / 12.f;
    if (Node* prize = node()->find("bottom/completreward"))
        if (auto* t = prize->get<engine::Text>()) t->text = prizeText(kind);
    if (Node* title = node()->find("title"))
        if (auto* img = title->get<engine::Image>()) img->setPicture(titleSp[kind - 1]);
    if (Node* paper = node()->find("page"))
        if (auto* img = paper->get<engine::Image>()) img->setPicture(pageSp[kind - 1]);
    Node* box = chest();
    // The chest starts locked, so the early return for an incomplete page leaves it that way; only
    // a full, unpaid page unlocks it below.
    setInteractable(box, false);
    if (owned < 12) return;
    if (TimeManger::GetTimeInfo().pasterReward[kind - 1]) {
        showOpenedChest();
    } else {
        setInteractable(box, true);
        setActive(node()->find("bottom/guang"), true);
        if (auto* s = box ? box->get<engine::Skeleton>() : nullptr) s->play("idle", true);
    }
}

// The slot must exist: show() skips null slots, and pasterBack() only handles one that
// pasterClick() has checked.
void PasterLayer::showBadge(int j) {
    Node* slot = pasters[static_cast<size_t>(j)];
    const Paster& p = PasterManager::album().at(kind, j);
    Node* badge = slot->find("kuang");
    setActive(badge, p.num >= 2);
    if (Node* t = badge ? badge->find("Text") : nullptr)
        if (auto* text = t->get<engine::Text>()) text->text = std::to_string(p.num);
}

void PasterLayer::showOpenedChest() {
    Node* box = chest();
    setInteractable(box, false);
    if (box) {
        if (auto* s = box->get<engine::Skeleton>()) s->play("open", false);
        box->scale = {1, 1, 1};  // where the idle pulse left it
        box->rotation.z = 0;
        if (auto* img = box->get<engine::Image>()) {
            img->setPicture(boxSp2);
            // The node takes the size of the picture just set, not that of the closed chest.
            img->setNativeSize();
        }
    }
    setActive(node()->find("bottom/completed"), true);
    for (const char* part : {"bottom/bar", "bottom/barbg", "bottom/Text", "bottom/completreward"})
        setActive(node()->find(part), false);
}

// ---- enlarging a sticker

void PasterLayer::pasterClick(int j) {
    // The enlarged sticker covers the middle of the dimmed page: a tap on it
    // sends it back too.
    if (j == curIndex && !isReturning) return pasterBack();
    // A tap is dropped while a sticker is moving back or another is enlarged. curIndex is -1 only
    // when all are in their slots.
    if (isReturning || j < 0 || j >= 12 || curIndex >= 0) return;
    Node* slot = pasters[static_cast<size_t>(j)];
    if (!slot || PasterManager::album().at(kind, j).num <= 0) return;
    playButton();
    curIndex = j;
    // Noted before the move starts, because pasterBack() sends the sticker back to this world
    // position.
    curPos = slot->worldPosition();
    setActive(panel, true);
    // The count badge stays hidden while the sticker is large; showBadge() restores it after the
    // return.
    setActive(slot->find("kuang"), false);
    // As the last sibling the slot is drawn over the other slots and the dimming panel.
    slot->setAsLastSibling();
    engine::tw::kill(slot);
    engine::tw::localMove(slot, {0, 0, 0}, 0.4f);
    engine::tw::scale(slot, 2.f, 0.4f);
}

void PasterLayer::pasterBack() {
    if (isReturning || curIndex < 0) return;
    Node* slot = pasters[static_cast<size_t>(curIndex)];
    // Set until the return tween completes, so taps in these 0.4 seconds can neither restart the
    // return nor enlarge another sticker.
    isReturning = true;
    playButton();
    setActive(panel, false);
    if (panel) slot->setSiblingIndex(panel->siblingIndex());
    // The sticker may be sent back while it is still growing, so that tween has to stop before the
    // opposite one starts.
    engine::tw::kill(slot);
    auto seq = engine::tw::sequence(slot);
    seq->append(engine::tw::move(slot, curPos, 0.4f)).join(engine::tw::scale(slot, 1.f, 0.4f));
    // Copied because the callback sets curIndex back to -1 before it needs the slot's index for
    // the badge.
    const int j = curIndex;
    seq->onComplete([this, j] {
        isReturning = false;
        curIndex = -1;
        showBadge(j);
    });
}

// ---- the page chest

void PasterLayer::openBox() {
    TimeInfo& ti = TimeManger::GetTimeInfo();
    // The count and the paid mark are checked again here, so payment does not rest on the button's
    // state alone.
    if (PasterManager::album().owned(kind) < 12 || ti.pasterReward[kind - 1]) return;
    if (!tapOnce()) return;
    CloudSdk::CloudEvent("Paster_box_" + std::to_string(kind), "level",
                         DataManager::GetGameData().curlevel);
    playButton();
    Node* n = engine::Templates::instantiate(boxReward, node());
    auto* box = n ? n->get<BoxReward>() : nullptr;
    // Without the popup the page is left unmarked and nothing is credited or saved.
    if (!box) return;
    // The prize and the page's paid mark are one commit: no crash or second
    // tap can pay a page twice or mark it paid without its prize.
    ti.pasterReward[kind - 1] = true;
    box->showAndCredit(pagePrize(kind));
    // Comes after both changes in memory, so the two records go into the batch with the prize and
    // the mark already in them.
    StorageUtil::Batch()
        .add(StorageUtil::kFileName, DataManager::GetGameData())
        .add(TimeManger::kFileName, ti)
        .commit();
    // The button goes off at once, while the chest keeps its closed look until changeBox() runs.
    setInteractable(chest(), false);
    invoke("changeBox", 0.5f, [this] { changeBox(); });
}

// show() lit "bottom/guang" for the unpaid chest, so it is put out here once the prize is paid.
void PasterLayer::changeBox() {
    showOpenedChest();
    setActive(node()->find("bottom/guang"), false);
}

void PasterLayer::closeClick() {
    playButton();
    node()->destroy();
}
