/*
 * Routes a drag that begins on a list either to that list or to the scroll view around it. Start
 * and end go to the outer view's PageView, if it has one, while the movements go to whichever view
 * the first nonzero movement chose. The other view is disabled until onEndDrag, which enables both
 * again and clears the choice.
 */
#include "main/ShopScroll.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "main/PageView.h"

void ShopScroll::awake() {
    thisScrollRect = node()->get<engine::ScrollView>();
    // The pager is the nearest scroll view above this list.
    for (engine::Node* n = node()->parent(); n; n = n->parent())
        if (auto* sv = n->get<engine::ScrollView>()) {
            anotherScrollRect = sv;
            break;
        }
}

PageView* ShopScroll::pager() const {
    return anotherScrollRect ? anotherScrollRect->node()->get<PageView>() : nullptr;
}

void ShopScroll::onBeginDrag(engine::Vec2 p) {
    if (!anotherScrollRect) return;
    if (PageView* pv = pager()) pv->onBeginDrag(p);
}

void ShopScroll::onDrag(engine::Vec2 delta, engine::Vec2) {
    if (!anotherScrollRect) {
        if (thisScrollRect) thisScrollRect->dragBy(delta);
        return;
    }
    if (srollingDir == 0) {
        const float len = std::hypot(delta.x, delta.y);
        if (len <= 0) return;
        // The angle is measured from the positive y axis, so 90 is sideways. A movement of (4, 3)
        // gives 53 degrees and goes to the pager; (3, 4) gives 37 and stays here.
        const float angle = std::acos(delta.y / len) * 180.f / 3.14159265358979f;
        if (angle > 45 && angle < 135) {
            if (thisScrollRect) thisScrollRect->setEnabled(false);
            srollingDir = 1;
        } else {
            anotherScrollRect->setEnabled(false);
            srollingDir = 2;
        }
    }
    if (srollingDir == 1)
        // Only the sideways part moves the pages.
        anotherScrollRect->dragBy({delta.x, 0});
    else if (thisScrollRect)
        thisScrollRect->dragBy(delta);
}

void ShopScroll::onEndDrag(engine::Vec2 p) {
    if (!anotherScrollRect) return;
    if (PageView* pv = pager()) pv->onEndDrag(p);
    anotherScrollRect->setEnabled(true);
    if (thisScrollRect) thisScrollRect->setEnabled(true);
    srollingDir = 0;
}
