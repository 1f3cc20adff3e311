/*
 * Pays a list of rewards and shows them as items. SetReward credits and saves everything before
 * the player taps, so close only plays the flights and dismisses. SetReward belongs after awake,
 * which finds the claim button, and is meant to be called once for a popup, since rewardDicts and
 * rewardLists are matched by index. With coins in the list the popup goes when their flight is
 * done; without them a timed GoDestroy ends it.
 */
#include "features/MyReward.h"

#include "engine/Image.h"
#include "engine/JsonUtil.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "features/CoinFlight.h"
#include "features/RewardCredit.h"
#include "features/RewardHud.h"
#include "platform/AudioManger.h"
#include "platform/GameEffects.h"
#include "platform/Utils.h"
#include "state/DataManager.h"

using engine::Node;
using engine::Vec3;

MyReward::MyReward() {
    onButton("close", [this] { close(); });
}

void MyReward::configure(const nlohmann::json& d) {
    Popup::configure(d);
    rewardItem = engine::jstr(d, "rewardItem", rewardItem);
    flyCoinTemplate = engine::jstr(d, "flyCoin", flyCoinTemplate);
    // Pictures are looked up by reward kind, so the order of this array matters. A given array
    // replaces the old list whole.
    if (auto it = d.find("jiangliSps"); it != d.end() && it->is_array()) {
        jiangliSps.clear();
        for (const auto& p : *it)
            if (p.is_string()) jiangliSps.push_back(p.get<std::string>());
    }
}

void MyReward::awake() {
    Popup::awake();
    claimBtn = part("claimBtn");
    if (claimBtn) claimBtn->setActive(false);  // pops in once the items are laid out
    play("reward");
}

// Two to five items get rows centred on x = 0: with n = 4, item 2 starts the lower row at (-100,
// -80). The range check also keeps the tables from being read past their ends.
Vec3 MyReward::itemPlace(int i, int n) {
    static constexpr Vec3 k2[] = {{-100, 60, 0}, {100, 60, 0}};
    static constexpr Vec3 k3[] = {{-200, 60, 0}, {0, 60, 0}, {200, 60, 0}};
    static constexpr Vec3 k4[] = {{-100, 180, 0}, {100, 180, 0}, {-100, -80, 0}, {100, -80, 0}};
    static constexpr Vec3 k5[] = {
        {-200, 180, 0}, {0, 180, 0}, {200, 180, 0}, {-100, -80, 0}, {100, -80, 0}};
    if (i < 0 || i >= n) return {0, 60, 0};
    switch (n) {
        case 2:
            return k2[i];
        case 3:
            return k3[i];
        case 4:
            return k4[i];
        case 5:
            return k5[i];
        default:
            return {0, 60, 0};  // one item, or six and more on one spot
    }
}

void MyReward::SetReward(const RewardMap& map) {
    showAndCredit(map);
    DataManager::SetGameData();
}

// Changes the balance without saving it. SetReward saves right after; any other caller has to do
// so itself.
void MyReward::showAndCredit(const RewardMap& map) {
    rewardDicts = map;
    count = static_cast<int>(map.size());
    GameData& gd = DataManager::GetGameData();
    for (int i = 0; i < count; ++i) {
        const RewardEntry& e = map[static_cast<size_t>(i)];
        Node* item = engine::Templates::instantiate(rewardItem, node());
        if (item) {
            item->setName("item" + std::to_string(i));
            item->position = itemPlace(i, count);
            Utils::popScale(item, 0.1f * static_cast<float>(i));
            if (Node* icon = item->find("icon"))
                if (auto* img = icon->get<engine::Image>()) {
                    if (e.kind >= 0 && e.kind < static_cast<int>(jiangliSps.size()))
                        img->setPicture(jiangliSps[static_cast<size_t>(e.kind)]);
                    img->setNativeSize();
                }
            if (Node* num = item->find("num"))
                if (auto* t = num->get<engine::Text>())
                    t->text = "+" + (e.kind == RewardKind::Coin ? Utils::FormatMoney(e.amount)
                                                                : std::to_string(e.amount));
        }
        // Pushed even when null, so that index i means the same reward in both lists. The credit
        // does not depend on the item either: a missing template costs the picture, not the
        // reward.
        rewardLists.push_back(item);
        RewardCredit::credit(gd, e);
    }
    Utils::popScale(claimBtn, 0.1f * static_cast<float>(count));
    rewardSet_ = true;
}

void MyReward::start() {
    // An opener that set no map still gets a popup that can be closed.
    if (!rewardSet_) SetReward({});
}

void MyReward::close() {
    if (!tapOnce()) return;
    play("button");
    RewardHud* main = RewardHud::mainScene();
    bool coins = false;
    for (int i = 0; i < count; ++i) {
        const RewardEntry& e = rewardDicts[static_cast<size_t>(i)];
        Node* item = rewardLists[static_cast<size_t>(i)];
        const float a = 0.2f * static_cast<float>(i);
        if (e.kind == RewardKind::Coin) {
            coins = true;
            // Moves the point from the popup's space into its parent's, where the coins fly.
            const Vec3 from = item ? item->position + node()->position : Vec3{0, 60, 0};
            flyCoin(from, e.amount);
            showGuang();
            Utils::hideTransAll(item, 0);
        } else {
            if (e.kind == RewardKind::Life && main)
                main->RefreshLife(DataManager::GetGameData().life);
            flyItem(item, a);
        }
    }
    Utils::hideScale(claimBtn, 0);
    // The last item lands after 0.2(count - 1) + 0.9 seconds, which leaves 0.1 to spare: with 3
    // items, 1.3 against 1.4. An empty list closes after 0.8.
    if (!coins)
        invoke("GoDestroy", 0.2f * static_cast<float>(count) + 0.8f, [this] { GoDestroy(); });
}

void MyReward::flyItem(Node* item, float a) {
    if (!item) return;
    auto seq = engine::tw::sequence(item);
    seq->appendInterval(a + 0.2f)
        .append(engine::tw::localJump(item, kFlyTo, 150, 1, 0.7f))
        .join(engine::tw::scale(item, 0.4f, 0.7f));
    Utils::hideTransAll(item, a + 0.7f);
}

void MyReward::GoDestroy() {
    if (RewardHud* level = RewardHud::level()) level->RefreshCoin(DataManager::GetGameData().coin);
    dismiss();
}

// ---- coin flights

void MyReward::flyCoin(Vec3 from, int amount) {
    CoinFlight f;
    f.parent = node()->parent() ? node()->parent() : node();
    f.from = from;
    f.amount = amount;
    f.coinTemplate = flyCoinTemplate;
    // Held weakly, because the popup may be gone before the flight ends.
    auto self = weakAs<MyReward>();
    f.done = [self] {
        if (MyReward* r = self.get()) r->dismiss();
    };
    f.start();
}

void MyReward::showGuang() {
    Node* fx = GameEffects::place("Particals/Emissive01", node(), {0, 80, 0}, 1);
    if (!fx) return;
    // The effect stays 1 second, shrinks over 0.3 and then removes itself. It hangs under the
    // popup and may go with it, so the callback checks that it still exists.
    auto w = fx->weak();
    auto seq = engine::tw::sequence(fx);
    seq->appendInterval(1.f).append(engine::tw::scale(fx, 0.f, 0.3f)).appendCallback([w] {
        if (Node* n = w.get()) n->destroy();
    });
}
