/*
 * Lays the pages side by side in a scroll view and moves between them. awake sizes the pages and
 * fills posList, the scroll position of each page from 0 to 1, which the other methods index by
 * page number. Button taps and finished drags both end in srollTo, which only sets a target;
 * update then glides there frame by frame. isDrag and stopMove decide whether update may move the
 * view.
 */
#include "main/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/JsonUtil.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "platform/AudioManger.h"
#include "state/ConstValue.h"

namespace {
constexpr float kPageWidth = 720;
constexpr float kPageHeight = 1280;

// The order matters: an entry's place in the list is the page its button opens. Entries that are
// not strings are skipped, and those after them move up a page.
std::vector<std::string> pathList(const nlohmann::json& d, const char* key) {
    std::vector<std::string> out;
    if (auto it = d.find(key); it != d.end() && it->is_array())
        for (auto& v : *it)
            if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}
}  // namespace

void PageView::configure(const nlohmann::json& d) {
    sensitivity = engine::jfloat(d, "sensitivity", sensitivity);
    normalPaths_ = pathList(d, "normalBtns");
    selectPaths_ = pathList(d, "selectBtns");
}

void PageView::awake() {
    ConstValue::pageView = this;
    rect = node()->get<engine::ScrollView>();
    engine::Node* content = rect ? rect->content() : nullptr;
    if (!content) {
        engine::Log::write("PageView: no scroll view with a content on " + node()->path());
        return;
    }
    // The design is 720 x 1280: a wider screen widens every page, a narrower
    // one (whose pager the main scene shrinks) makes the pages taller.
    auto& e = engine::Engine::instance();
    // A 1536 x 2048 screen gives pages 960 wide and 1280 high; 1080 x 2400 gives 720 by 1600.
    // Exactly 9:16 takes the second branch and stays at 720 x 1280.
    const float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    const int pages = static_cast<int>(content->childCount());
    float pageW = kPageWidth, pageH = kPageHeight;
    if (w / h > 0.5625f)
        pageW = kPageWidth * (w * 1280.f) / (h * 720.f);
    else
        pageH = kPageHeight * (h * 720.f) / (w * 1280.f);
    node()->size = {pageW, pageH};
    content->size = {pageW * static_cast<float>(pages), pageH};
    for (int i = 0; i < pages; ++i) {
        engine::Node* page = content->child(static_cast<size_t>(i));
        page->size = {pageW, pageH};
        // Pages are placed by their centre, hence the half: at width 720 page 0 sits at 360 and
        // page 1 at 1080.
        page->position = {pageW * (static_cast<float>(i) + 0.5f), 0, 0};
    }
    // The pager's left edge on the screen's left edge, at whatever scale the
    // main scene gave it.
    node()->position.x = -pageW * node()->scale.x / 2;

    posList.clear();
    posList.push_back(0);
    // Position 1 means scrolled by the content less one visible page. With 5 pages of 720 that is
    // 2880, so page 1 rests at 720 / 2880 = 0.25. The ends are pushed as exact 0 and 1, and with a
    // single page the loop does not run, so the zero span is never divided by.
    const float span = content->size.x - node()->size.x;
    for (int i = 1; i < pages - 1; ++i) posList.push_back(node()->size.x * i / span);
    if (pages > 1) posList.push_back(1);
    // On the main page already: the main scene starts before this pager does
    // and may lay a guide over a main-page button, which must find it where
    // the player will see it.
    if (pages > 1) setPosition(posList[1]);

    engine::Node* root = node()->root();
    auto bind = [&](const std::vector<std::string>& paths, std::vector<engine::Node*>& into) {
        into.clear();
        for (size_t i = 0; i < paths.size(); ++i) {
            engine::Node* b = root->find(paths[i]);
            if (!b) engine::Log::write("PageView: no navigation button at " + paths[i]);
            // A missing button is still pushed, as null, to keep each index equal to its page
            // number; refreshBtn skips the nulls.
            into.push_back(b);
            if (auto* btn = b ? b->get<engine::Button>() : nullptr) {
                const int page = static_cast<int>(i);
                btn->setOnClick([this, page] { gotoPageView(page); });
            }
        }
    };
    bind(normalPaths_, normalBtns);
    bind(selectPaths_, selectBtns);
}

void PageView::start() {
    // awake only moved the view; this also sets the target, the page index and the lit button.
    pageTo(1);
}

void PageView::onDestroy() {
    if (ConstValue::pageView == this) ConstValue::pageView = nullptr;
}

float PageView::position() const {
    return rect ? rect->normalizedPosition() : 0;
}

void PageView::setPosition(float p) {
    if (rect) rect->setNormalizedPosition(p);
}

// Jumps without a glide. The target is set along with the position, otherwise update could pull
// the view back to the old one.
void PageView::pageTo(int index) {
    if (index < 0 || index >= pageCount()) {
        engine::Log::write("页码不存在");
        return;
    }
    setPosition(posList[static_cast<size_t>(index)]);
    targethorizontal = posList[static_cast<size_t>(index)];
    SetPageIndex(index);
    refreshBtn(index);
}

void PageView::srollTo(int index) {
    if (index < 0 || index >= pageCount()) {
        engine::Log::write("页码不存在");
        return;
    }
    targethorizontal = posList[static_cast<size_t>(index)];
    // All three are reset so that update runs again with a fresh clock, even right after a drag or
    // a finished glide.
    isDrag = false;
    startTime = 0;
    stopMove = false;
    // The index is the page the pager is going to, from the first frame of
    // the glide: a second tap or a reader during the glide sees the new page.
    SetPageIndex(index);
    refreshBtn(index);
}

void PageView::gotoPageView(int index) {
    AudioManger::getInstance()->PlaySound("button", 0);
    srollTo(index);
}

void PageView::SetPageIndex(int index) {
    if (index == currentPageIndex) return;
    // Stored before the callback, so a handler that reads the index sees the new page. Going to
    // the page already current calls nothing.
    currentPageIndex = index;
    if (OnPageChanged) OnPageChanged(index);
}

// Puts all buttons in the unselected state first, then swaps the pair of the given page, so the
// page being left needs no tracking.
void PageView::refreshBtn(int index) {
    for (auto* b : normalBtns)
        if (b) b->setActive(true);
    for (auto* b : selectBtns)
        if (b) b->setActive(false);
    if (index >= 0 && index < static_cast<int>(normalBtns.size()) && normalBtns[index])
        normalBtns[index]->setActive(false);
    if (index >= 0 && index < static_cast<int>(selectBtns.size()) && selectBtns[index])
        selectBtns[index]->setActive(true);
}

void PageView::update(float dt) {
    if (isDrag || stopMove) return;
    // The blend starts from the current position, not from where the glide began, so it eases in
    // on the target. If smooting were 4, frames of 0.05 s would leave 0.8, 0.48, 0.19, 0.04 and
    // then 0 of the way. The last step uses t = 1 and lands exactly on the target.
    startTime += dt;
    const float t = std::min(1.f, startTime * smooting);
    setPosition(std::lerp(position(), targethorizontal, t));
    if (startTime * smooting >= 1) stopMove = true;
}

void PageView::onBeginDrag(engine::Vec2) {
    // Holds update back so that it does not pull against the finger.
    isDrag = true;
    startDragHorizontal = position();
}

int PageView::shownPage() const {
    // At rest the real position counts; during a glide or a drag the target does, so the answer
    // does not flicker through the pages passed on the way.
    const float at = stopMove && !isDrag ? position() : targethorizontal;
    int nearest = 0;
    for (int i = 1; i < pageCount(); ++i)
        if (std::fabs(posList[i] - at) < std::fabs(posList[nearest] - at)) nearest = i;
    return nearest;
}

void PageView::onEndDrag(engine::Vec2) {
    // With fewer than two pages there is nowhere to go, and half below would divide by zero.
    const int pages = pageCount();
    if (pages < 2) {
        isDrag = false;
        return;
    }
    float p = position();
    // Half the distance between two pages, the most that a swipe can add. With 5 pages it is
    // 0.125. At a sensitivity of 1, a drag from 0.25 to 0.33 adds 0.08, and 0.41 is nearest to
    // page 2. A drag to 0.45 would add 0.2, but is held to 0.575 and still ends on page 2 instead
    // of page 3.
    const float half = 0.5f / static_cast<float>(pages - 1);
    const float d = (p - startDragHorizontal) * sensitivity;
    if (std::fabs(d) <= half)
        p += d;
    else
        p += p > startDragHorizontal ? half : -half;
    p = std::clamp(p, 0.f, 1.f);
    int nearest = 0;
    for (int i = 1; i < pages; ++i)
        if (std::fabs(posList[i] - p) < std::fabs(posList[nearest] - p)) nearest = i;
    // Called even when the nearest page is the old one: it clears isDrag and glides the view back
    // into place.
    srollTo(nearest);
}
