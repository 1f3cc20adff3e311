#pragma once
#include "engine/Behaviour.h"
#include "engine/Input.h"

namespace engine {
class ScrollView;
}
class PageView;

// A vertical list inside a page. The first movement of a drag decides who
// takes it: mostly sideways goes to the pager around the list, otherwise the
// list scrolls; the choice holds until the finger lifts.
class ShopScroll : public engine::Behaviour, public engine::DragHandler {
  public:
    COMPONENT_TYPE(ShopScroll);
    void awake() override;

    void onBeginDrag(engine::Vec2 p) override;
    void onDrag(engine::Vec2 delta, engine::Vec2 p) override;
    void onEndDrag(engine::Vec2 p) override;
    bool takesDrag() const override { return true; }

    // 0 undecided, 1 handed to the pager, 2 kept by this list.
    int srollingDir = 0;
    engine::ScrollView* anotherScrollRect = nullptr;
    engine::ScrollView* thisScrollRect = nullptr;

  private:
    PageView* pager() const;
};
