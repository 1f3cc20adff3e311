#pragma once
#include <string>
#include <vector>

namespace engine {
class Node;
class ScrollView;
}  // namespace engine

// A vertical list of rows in a scroll view whose rectangle and content are
// anchored at their top (pivot y 1). Rows stack from the top in the given
// order with their own heights; only the rows that cross the viewport stay
// active, so a long chat or member list draws what shows and no more.
class ClubList {
  public:
    explicit ClubList(engine::ScrollView* view = nullptr) : view_(view) {}
    void attach(engine::ScrollView* view);
    engine::ScrollView* view() const { return view_; }
    engine::Node* content() const;

    // Places `rows` from the top after `top` design pixels of room, sets the
    // content's height (never below the view's) and culls. Returns the height.
    float layout(const std::vector<engine::Node*>& rows, float top = 0);
    // Rows outside the viewport inactive, the others active.
    void cull();
    void scrollToTop();
    void scrollToBottom();

  private:
    engine::ScrollView* view_ = nullptr;
    std::vector<engine::Node*> rows_;
};
