/*
 * Measures a board from its cards' turned bounding boxes, the height steps between covering cards,
 * and card angles brought into one range.
 */
#include "tools/levelgen/BoardPlacement.h"

#include <algorithm>
#include <cmath>

#include "tools/levelgen/CardGeometry.h"

namespace levelgen {

BoardPlacement BoardPlacement::of(const std::vector<rules::CardData>& cards) {
    // Inverted bounds let the first card replace all four; an empty list would keep them, hence
    // the reset to zeros below.
    BoardPlacement p{1e9, 1e9, -1e9, -1e9};
    for (const auto& c : cards) {
        const double hw = CardGeometry::halfWidth(c.rotate);
        const double hh = CardGeometry::halfHeight(c.rotate);
        p.left = std::min(p.left, c.position.x - hw);
        p.right = std::max(p.right, c.position.x + hw);
        p.bottom = std::min(p.bottom, c.position.y - hh);
        p.top = std::max(p.top, c.position.y + hh);
    }
    if (cards.empty()) p = {};
    return p;
}

double BoardPlacement::rowSpread(const std::vector<rules::CardData>& cards) {
    std::vector<double> dy;
    for (const auto& c : cards)
        for (int j : c.preCardList)
            if (j >= 0 && j < static_cast<int>(cards.size()))
                dy.push_back(std::fabs(cards[j].position.y - c.position.y));
    if (dy.empty()) return 0;
    std::nth_element(dy.begin(), dy.begin() + static_cast<long>(dy.size() / 2), dy.end());
    // An even count takes the upper middle value: 10, 20, 30, 40 gives 30.
    return dy[dy.size() / 2];
}

double BoardPlacement::turn(double rotate) {
    double a = std::fmod(rotate, 360.0);
    // fmod keeps the sign: 270 becomes -90, -190 becomes 170 and -180 becomes 180.
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

}  // namespace levelgen
