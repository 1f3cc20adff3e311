/*
 * Works out the plan of each level from 1 to kLevelCount: target rate, special cards and a list of
 * candidate shapes. Random choices come from generators seeded with kPlanSeed and the level
 * number, so one level's draws do not shift another's. Levels still depend on their order, because
 * a short queue carries the names of recent first choices forward and keeps those designs out of
 * the next pools. Adding or reordering a draw inside a level changes the draws that follow it
 * there.
 */
#include <algorithm>
#include <cmath>
#include <deque>

#include "tools/levelgen/CardGeometry.h"
#include "tools/levelgen/Difficulty.h"
#include "tools/levelgen/LayoutBuilder.h"
#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/Limits.h"
#include "tools/levelgen/ShapeLibrary.h"
#include "tools/levelgen/TutorialLevels.h"

namespace levelgen {

namespace {

constexpr uint64_t kPlanSeed = 0x1e7e1c0de;

// Moves a layout so that one of its uncovered cards lies at the anchor; false
// when no uncovered card can go there with the whole board on screen.
bool anchorShape(Shape& shape, const Anchor& a) {
    // The layout is built once to learn which cards are uncovered and where they end up. The shape
    // itself is replaced just on success, so a failed call leaves it as it was.
    auto cards = LayoutBuilder::build(shape);
    if (!cards) return false;
    for (const auto& c : *cards) {
        if (!c.preCardList.empty() || c.rotate != 0) continue;
        const double dx = a.x - c.position.x, dy = a.y - c.position.y;
        // All slots shift by the same offset, which keeps the overlaps intact. A card at (40, -20)
        // and an anchor at (100, 0) move the board by (60, 20).
        Shape moved = shape;
        for (auto& s : moved.slots) {
            s.x += dx;
            s.y += dy;
        }
        // Building the moved copy doubles as the test that it is still a valid board.
        if (LayoutBuilder::build(moved)) {
            shape = std::move(moved);
            return true;
        }
    }
    return false;
}

// The upper bound of an integer range is exclusive: range(1, 3) gives 1 or 2. Plus cards thus
// number 1 or 2 before level 60 and 1 to 3 from there on.
int countFor(SpecialGroup g, Rng& rng, int level) {
    switch (g) {
        case SpecialGroup::Plus:
            return rng.range(1, level < 60 ? 3 : 4);
        case SpecialGroup::Give:
            return rng.range(1, 3);
        case SpecialGroup::Ice:
            return rng.range(1, level < 80 ? 2 : 3);
        case SpecialGroup::Wild:
            return 1;
        case SpecialGroup::Colour:
            return rng.range(2, 5);
        case SpecialGroup::ColourWild:
            return rng.range(1, 3);
        case SpecialGroup::Coin:
            return rng.range(1, 3);
        case SpecialGroup::Cane:
            return rng.range(1, 4);
        case SpecialGroup::Arrows:
            return rng.range(1, 3);
        case SpecialGroup::IceDouble:
            return 1;
    }
    return 1;
}

// A level in a group's solo stretch gets that group or nothing. Later levels draw from the
// unlocked groups, and 12% of them stay without specials.
std::vector<std::pair<SpecialGroup, int>> chooseSpecials(int level, Rng& rng) {
    std::vector<std::pair<SpecialGroup, int>> out;
    SpecialGroup solo;
    if (SpecialSchedule::soloGroup(level, solo)) {
        // The lesson level always shows its group; the few after it mostly do.
        if (level == SpecialSchedule::info(solo).firstLevel || rng.chance(0.8))
            out.push_back({solo, countFor(solo, rng, level)});
        return out;
    }
    std::vector<SpecialGroup> open;
    for (const auto& g : SpecialSchedule::groups())
        if (SpecialSchedule::unlocked(g.group, level)) open.push_back(g.group);
    if (open.empty() || rng.chance(0.12)) return out;
    // The second test overrides the first. From level 250 on, 35% of these levels ask for three
    // groups, about 29% (0.65 x 0.45) for two and the rest for one, before the cap by what is
    // unlocked.
    int groups = 1;
    if (level >= 60 && rng.chance(0.45)) groups = 2;
    if (level >= 250 && rng.chance(0.35)) groups = 3;
    groups = std::min<int>(groups, static_cast<int>(open.size()));
    for (int k = 0; k < groups; ++k) {
        // Recently taught groups come up more often.
        std::vector<double> weight;
        double total = 0;
        for (size_t i = 0; i < open.size(); ++i) {
            const int age = level - SpecialSchedule::info(open[i]).firstLevel;
            const double w = age < 60 ? 2.0 : 1.0;
            weight.push_back(w);
            total += w;
        }
        // A weighted pick: with weights 2, 1, 1 a draw of 2.5 passes the first group, leaves 0.5
        // and stops at the second. The bound on the index keeps the last group as the fallback.
        double pick = rng.range(0.0, total);
        size_t chosen = 0;
        for (; chosen + 1 < open.size() && pick >= weight[chosen]; ++chosen) pick -= weight[chosen];
        out.push_back({open[chosen], countFor(open[chosen], rng, level)});
        // Taking the group out of the list keeps it from being chosen twice.
        open.erase(open.begin() + static_cast<long>(chosen));
    }
    return out;
}

}  // namespace

// Integer steps early on: 13 cards at level 1, 21 at level 9, back to 19 at level 10, then 25 at
// level 40 and 28 at level 100. After that the mean climbs to 34 at level 1300 with up to 6 either
// way, so level 700 aims at 25 to 37. The separate generator makes the answer the same for whoever
// asks.
int Planner::cardTarget(int level) {
    if (level <= 9) return 12 + level;
    if (level <= 40) return 19 + (level - 10) / 5;
    if (level <= 100) return 25 + (level - 40) / 20;
    const double mean = 28 + 6.0 * (level - 100) / 1200.0;
    Rng rng(Rng::at(kPlanSeed, 7, static_cast<uint64_t>(level)));
    const int v = static_cast<int>(std::lround(mean + rng.range(-6.0, 6.0)));
    return std::clamp(v, 24, 40);
}

std::vector<LevelPlan> Planner::planAll() {
    std::vector<LevelPlan> plans;
    const auto& designs = ShapeLibrary::designs();
    std::deque<std::string> recent;
    for (int level = 1; level <= kLevelCount; ++level) {
        Rng rng(Rng::at(kPlanSeed, 1, static_cast<uint64_t>(level)));
        LevelPlan plan;
        plan.level = level;
        plan.hard = Difficulty::isHard(level);
        plan.target = Difficulty::targetRate(level);
        plan.anchor = TutorialLevels::anchor(level);
        if (level == 1) {
            plan.candidates.push_back(TutorialLevels::firstLevelShape());
        } else {
            plan.specials = chooseSpecials(level, rng);
            if (plan.anchor) {
                // The lesson's card is one of the group's cards.
                bool has = false;
                for (auto& [g, n] : plan.specials) has |= g == plan.anchor->group;
                if (!has) plan.specials = {{plan.anchor->group, 1}};
            }
            // These lessons show one card of their kind.
            if (level == 10 || level == 15 || level == 30 || level == 50)
                plan.specials = {{plan.specials.front().first, 1}};
            const int want = cardTarget(level);
            // Designs near the wanted size that the last levels did not start
            // from, in a random order; widen the size window until enough fit.
            std::vector<std::string> used;
            // The window grows from 3 to 39 cards either side in steps of 3, so close sizes come
            // first in the candidate list.
            for (int window = 3;
                 window <= 40 && static_cast<int>(plan.candidates.size()) < kCandidates;
                 window += 3) {
                std::vector<const ShapeLibrary::Design*> pool;
                for (const auto& d : designs) {
                    if (std::abs(d.cards - want) > window) continue;
                    if (std::find(recent.begin(), recent.end(), d.name) != recent.end()) continue;
                    if (std::find(used.begin(), used.end(), d.name) != used.end()) continue;
                    pool.push_back(&d);
                }
                while (!pool.empty() && static_cast<int>(plan.candidates.size()) < kCandidates) {
                    const int k = rng.range(0, static_cast<int>(pool.size()));
                    const auto* d = pool[k];
                    pool.erase(pool.begin() + k);
                    // Marked as used before its variants are tried, so a design that fails is not
                    // drawn again in a wider window.
                    used.push_back(d->name);
                    // A design without a variant is given up at once, while a variant that cannot
                    // meet the anchor is replaced by another, up to six in all.
                    for (int attempt = 0; attempt < 6; ++attempt) {
                        auto shape = ShapeLibrary::variant(*d, rng);
                        if (!shape) break;
                        if (plan.anchor && !anchorShape(*shape, *plan.anchor)) continue;
                        plan.candidates.push_back(std::move(*shape));
                        break;
                    }
                }
            }
        }
        recent.push_back(plan.candidates.front().name);
        // After level 7 the queue holds the first choices of levels 2 to 7.
        if (recent.size() > 6) recent.pop_front();
        plans.push_back(std::move(plan));
    }
    return plans;
}

}  // namespace levelgen
