#include "state/GameConfig.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "state/Credit.h"

namespace {

// Price steps: a level below kBounds[i] takes column i; from the last bound
// on, the price grows by `perHundred` for every hundred levels.
constexpr std::array<int, 10> kBounds = {10, 20, 30, 40, 50, 60, 90, 150, 230, 310};

struct PriceTable {
    std::array<int, 10> steps;
    int perHundred;
    int base;
};

int price(const PriceTable& t, int lv) {
    for (std::size_t i = 0; i < kBounds.size(); ++i)
        if (lv < kBounds[i]) return t.steps[i];
    // In 64 bits and held at the int limit: a level past two billion must not
    // make a negative price.
    return Credit::sum(t.base, int64_t{lv / 100} * t.perHundred);
}

constexpr PriceTable kCost{{1000, 1000, 1500, 1500, 1500, 1500, 2000, 2250, 2500, 2750}, 200, 2250};
constexpr PriceTable kClear{{900, 900, 1400, 1400, 1400, 1400, 1900, 2150, 2400, 2650}, 200, 2150};
constexpr PriceTable kWild{{500, 1000, 1500, 2500, 4000, 4000, 5500, 6750, 7500, 8250}, 550, 6750};
constexpr PriceTable kUndo{{100, 100, 200, 200, 200, 200, 300, 500, 600, 700}, 40, 650};
constexpr PriceTable kUndoRise{{50, 50, 100, 100, 100, 100, 150, 250, 300, 350}, 20, 325};
constexpr PriceTable kAdd5{{150, 250, 500, 900, 1500, 2000, 3000, 4000, 4500, 5000}, 400, 4000};

}  // namespace

int GameConfig::getCostByLv(int lv) {
    return price(kCost, lv);
}
int GameConfig::getClearByLv(int lv) {
    return price(kClear, lv);
}
int GameConfig::getWildByLv(int lv) {
    return price(kWild, lv);
}
int GameConfig::getUndoByLv(int lv) {
    return price(kUndo, lv);
}
int GameConfig::getUndoRiseByLv(int lv) {
    return price(kUndoRise, lv);
}
int GameConfig::getAdd5ByLv(int lv) {
    return price(kAdd5, lv);
}
int GameConfig::getAdd5RiseByLv(int lv) {
    return getAdd5ByLv(lv) / 2;
}
