/*
 * Flies ten coins to the counter and counts their landings to know when to finish. start() copies
 * the settings into a shared Flight, which the callbacks of the coins keep alive, so the
 * CoinFlight itself may go away at once. Each coin, or a delayed call in its place, ends in
 * land(); the tenth landing calls finish(), which slides the top bar away if there is one and then
 * runs `done`.
 */
#include "features/CoinFlight.h"

#include <memory>

#include "engine/Node.h"
#include "engine/Templates.h"
#include "engine/Tweens.h"
#include "features/RewardHud.h"
#include "platform/AudioManger.h"
#include "platform/GameEffects.h"
#include "state/DataManager.h"

using engine::Node;
using engine::Vec3;

namespace {

constexpr float kBarSlide = 120;

struct Flight {
    CoinFlight spec;
    bool mainScene = false;
    // Weak because the bar may be destroyed while the coins are still in the air.
    engine::Weak<Node> topBar;
    Vec3 topBarAt{};
    int topBarIndex = 1;  // its place in the scene's drawing order
    int shown = 0;
    int landed = 0;

    void land() {
        ++landed;
        if (mainScene) {
            shown += spec.amount / CoinFlight::kCoins;
            if (RewardHud* main = RewardHud::mainScene()) main->RefreshCoin(shown);
            GameEffects::place("Particals/carrot", spec.parent, CoinFlight::kCounter, 1);
        }
        // Relies on each of the kCoins loop turns in start() leading to exactly one landing.
        if (landed == CoinFlight::kCoins) finish();
    }

    void finish() {
        Node* bar = topBar.get();
        if (!bar) {
            if (spec.done) spec.done();
            return;
        }
        auto slide = engine::tw::localMove(bar, topBarAt + Vec3{0, kBarSlide, 0}, 0.4f);
        auto w = topBar;
        // The bar keeps its place in front until the slide is over; only then do its old drawing
        // order and position return.
        slide->onComplete([w, at = topBarAt, index = topBarIndex, done = spec.done] {
            if (Node* b = w.get()) {
                b->setSiblingIndex(index);
                b->position = at;
            }
            if (done) done();
        });
    }
};

}  // namespace

void CoinFlight::start() const {
    auto f = std::make_shared<Flight>();
    f->spec = *this;
    RewardHud* main = RewardHud::mainScene();
    f->mainScene = main != nullptr;
    if (main) {
        if (Node* bar = main->topBar()) {
            // The bar comes down in front of whatever is open to take the coins.
            f->topBar = bar->weak();
            // Position and index are noted before the bar is moved and raised, since finish()
            // restores them.
            f->topBarAt = bar->position;
            f->topBarIndex = bar->siblingIndex();
            bar->setAsLastSibling();
            bar->position = f->topBarAt + Vec3{0, kBarSlide, 0};
            engine::tw::localMove(bar, f->topBarAt, 0.4f);
        }
        // The record already includes the amount: with 200 coins and an amount of 50 the counter
        // starts at 150, and each landing adds 5.
        f->shown = DataManager::GetGameData().coin - amount;
        main->RefreshCoin(f->shown);
    } else if (RewardHud* level = RewardHud::level()) {
        level->RefreshCoin(DataManager::GetGameData().coin);
    }
    if (soundAt <= 0)
        AudioManger::getInstance()->PlaySound("flyCoin", 0);
    else
        engine::tw::delayedCall(
            soundAt, [] { AudioManger::getInstance()->PlaySound("flyCoin", 0); }, parent);

    for (int i = 0; i < kCoins; ++i) {
        const float t0 = firstCoin + 0.1f * static_cast<float>(i);
        Node* coin = parent ? engine::Templates::instantiate(coinTemplate, parent) : nullptr;
        if (!coin) {
            // Nothing to show: the counter still rises as the coin would land.
            engine::tw::delayedCall(
                t0 + 0.9f, [f] { f->land(); }, parent);
            continue;
        }
        coin->position = from;
        coin->color.a = 0;
        auto seq = engine::tw::sequence(coin);
        // After t0 come 0.1 of fading in, 0.7 of jump and 0.1 of fading out, so coin 3 with
        // firstCoin 0.1 leaves at 0.4 and lands at 1.3. The t0 + 0.9 used for a missing coin
        // matches this sum and must change with it.
        seq->appendInterval(t0)
            .append(engine::tw::fade(coin, 1, 0.1f))
            .append(engine::tw::localJump(coin, kCounter, 150, 1, 0.7f))
            .join(engine::tw::scale(coin, 1.5f, 0.2f))
            .append(engine::tw::fade(coin, 0, 0.1f))
            .insert(t0 + 0.4f, engine::tw::scale(coin, 1.f, 0.2f));
        auto w = coin->weak();
        seq->onComplete([w, f] {
            if (Node* n = w.get()) n->destroy();
            f->land();
        });
    }
}
