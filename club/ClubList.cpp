/*
 * Stacks rows downwards in a scroll view and switches off those outside the viewport. attach comes
 * first; layout then keeps its own copy of the row pointers, which cull goes through on each
 * scroll, so layout must run again after a row is destroyed.
 */
#include "club/ClubList.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/ScrollView.h"

void ClubList::attach(engine::ScrollView* view) {
    view_ = view;
    if (view_) view_->onValueChanged = [this] { cull(); };
}

engine::Node* ClubList::content() const {
    return view_ ? view_->content() : nullptr;
}

float ClubList::layout(const std::vector<engine::Node*>& rows, float top) {
    rows_ = rows;
    engine::Node* c = content();
    if (!c) return top;
    float y = top;
    for (engine::Node* r : rows_) {
        r->position.x = 0;
        // Content y is negative downwards and the pivot shifts the row: top 50, height 48 and
        // pivot 0.5 give -74.
        r->position.y = -(y + r->size.y * (1 - r->pivot.y));
        y += r->size.y;
    }
    c->size.y = std::max(y, view_->node()->size.y);
    // Keep the content inside its bounds after it shrank.
    view_->dragBy({0, 0});
    cull();
    return y;
}

void ClubList::cull() {
    engine::Node* c = content();
    if (!c) return;
    // The viewport in the content's frame: content y runs down from 0.
    const float shownTop = c->position.y;
    const float shownBottom = shownTop + view_->node()->size.y;
    for (engine::Node* r : rows_) {
        // Reverses layout's formula: 74 - 24 gives the top of 50 again.
        const float rowTop = -r->position.y - r->size.y * (1 - r->pivot.y);
        const float rowBottom = rowTop + r->size.y;
        r->setActive(rowBottom > shownTop && rowTop < shownBottom);
    }
}

void ClubList::scrollToTop() {
    if (view_) view_->setNormalizedPosition(0);
    cull();
}

void ClubList::scrollToBottom() {
    if (view_) view_->setNormalizedPosition(1);
    cull();
}
