#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Input.h"

namespace engine {
class Node;
class ScrollView;
}  // namespace engine

// The four horizontally paged screens of the main scene (0 shop, 1 main page,
// 2 album, 3 clubs) with their navigation buttons. A drag snaps to the page
// nearest to where it ends, pushed by half a page in the drag's direction; a
// button glides there in a quarter of a second.
class PageView : public engine::Behaviour, public engine::DragHandler {
  public:
    COMPONENT_TYPE(PageView);
    void configure(const nlohmann::json& desc) override;
    void awake() override;
    void start() override;
    void update(float dt) override;
    void onDestroy() override;
    bool wantsFrames() const override { return !stopMove && !isDrag; }

    void onBeginDrag(engine::Vec2 p) override;
    void onEndDrag(engine::Vec2 p) override;

    // Jump to a page at once.
    void pageTo(int index);
    // Glide to a page; the index is that page at once.
    void srollTo(int index);
    // A navigation button: its sound, then the glide.
    void gotoPageView(int index);
    void SetPageIndex(int index);
    void refreshBtn(int index);

    int pageCount() const { return static_cast<int>(posList.size()); }
    // The page nearest to where the pager is or glides to.
    int shownPage() const;
    // At rest on a page: no drag, no glide.
    bool settled() const { return stopMove && !isDrag; }
    float position() const;

    engine::ScrollView* rect = nullptr;
    float targethorizontal = 0;
    bool isDrag = false;
    std::vector<float> posList;
    int currentPageIndex = -1;
    std::function<void(int)> OnPageChanged;
    bool stopMove = true;
    float smooting = 4;
    float sensitivity = 1;
    float startTime = 0;
    float startDragHorizontal = 0;
    std::vector<engine::Node*> normalBtns;
    std::vector<engine::Node*> selectBtns;

  private:
    void setPosition(float p);
    std::vector<std::string> normalPaths_, selectPaths_;
};
