/*
 * Paints a frame's items with as little redrawing as it can, in one of two ways picked in draw().
 * With a software renderer, drawChanges() compares the items with tracks_, gathers the rectangles
 * that differ and repaints only those. With others, sortOut() parts still items from moving ones,
 * rebuild() paints the still ones into a texture once their hash has settled, and later frames
 * copy that texture and paint the movers over it. Both ways fall back to drawWhole(). frame_ goes
 * up once a draw, and a track counts as unbroken only when last seen in the frame just before.
 */
#include "engine/sdl/StillLayer.h"

#include <algorithm>

#include "engine/sdl/RendererInfo.h"

namespace engine {
namespace {

// Beyond this many moving items, or half the view moving, frames are drawn whole.
constexpr size_t kMaxMoving = 64;

// Folds v into h so that the order of the calls counts: the same still items drawn in another
// order give another hash.
uint64_t mix(uint64_t h, uint64_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

bool overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return SDL_HasIntersection(&a, &b) == SDL_TRUE;
}

// Joins overlapping rectangles until none overlap.
void merge(std::vector<SDL_Rect>& boxes) {
    // A union can reach a box already passed over, so the search starts again after each join.
    // Boxes {0,0,10,10} and {5,5,10,10} become {0,0,15,15}, which may touch a third that neither
    // touched.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < boxes.size() && !joined; ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                if (overlap(boxes[i], boxes[j])) {
                    SDL_UnionRect(&boxes[i], &boxes[j], &boxes[i]);
                    boxes.erase(boxes.begin() + static_cast<long>(j));
                    joined = true;
                    break;
                }
    }
}

}  // namespace

StillLayer::StillLayer(SDL_Renderer* r, Uint32 format) : renderer_(r), format_(format) {
    retained_ = isSoftwareRenderer(r);
    // With enabled_ off, drawChanges() is ruled out too, since draw() asks for both flags.
    if (!SDL_RenderTargetSupported(r)) enabled_ = false;
}

StillLayer::~StillLayer() {
    dropCache();
}

void StillLayer::setEnabled(bool on) {
    enabled_ = on && SDL_RenderTargetSupported(renderer_);
    if (!enabled_) dropCache();
}

void StillLayer::dropCache() {
    if (cache_) SDL_DestroyTexture(cache_);
    cache_ = nullptr;
    cached_ = 0;
    // Needed after setEnabled(false): frames drawn while off do not update tracks_, so
    // drawChanges() has to begin again from a whole frame.
    restoreAll_ = true;
}

uint64_t StillLayer::sortOut(const std::vector<LayerItem>& items, const SDL_Rect& view) {
    // How long each item has looked as it does now.
    moving_.assign(items.size(), 0);
    for (size_t i = 0; i < items.size(); ++i) {
        Track& t = tracks_[items[i].key];
        const bool same = t.seen + 1 == frame_ && t.look == items[i].look;
        // A new look or a single missed frame sets the count back to 0, so an item counts as still
        // from the 20th frame after its last change.
        t.still = same ? t.still + 1 : 0;
        t.look = items[i].look;
        t.seen = frame_;
        moving_[i] = t.still < kStillFrames;
    }
    for (auto it = tracks_.begin(); it != tracks_.end();)
        it = it->second.seen == frame_ ? std::next(it) : tracks_.erase(it);
    movingBounds_.clear();
    long area = 0;
    // Overlapping boxes are counted twice, so the area errs on the high side. In a 1000x800 view
    // the limit is 400000 pixels, and one 700x600 mover (420000) passes it alone.
    auto tooMuch = [&](const SDL_Rect& b) {
        movingBounds_.push_back(b);
        area += static_cast<long>(b.w) * b.h;
        return movingBounds_.size() > kMaxMoving || 2 * area > static_cast<long>(view.w) * view.h;
    };
    // Starts at 1 because 0 means too much moves; a frame with no still items gets a usable hash
    // this way.
    uint64_t still = 1;
    // Whatever is drawn over a moving item is drawn each frame too.
    for (size_t i = 0; i < items.size(); ++i) {
        const SDL_Rect& b = items[i].bounds;
        // movingBounds_ holds only items earlier in drawing order, so what lies under a mover can
        // stay cached. An item marked here adds its own box below, which passes the mark on to
        // whatever lies over it in turn.
        if (!moving_[i])
            for (const SDL_Rect& m : movingBounds_)
                if (overlap(b, m)) {
                    moving_[i] = 1;
                    break;
                }
        if (!moving_[i]) {
            still = mix(mix(still, items[i].key), items[i].look);
            continue;
        }
        // Leaves moving_ and movingBounds_ half filled, which does no harm: on 0, draw() goes to
        // drawWhole(), which reads neither.
        if (tooMuch(b)) return 0;
    }
    return still;
}

void StillLayer::draw(const std::vector<LayerItem>& items, const SDL_Rect& view, int outW, int outH,
                      const Paint& paint) {
    ++frame_;
    if (retained_ && enabled_) {
        drawChanges(items, view, paint);
        return;
    }
    const uint64_t still = enabled_ ? sortOut(items, view) : 0;
    // Counts repeats, so the fourth frame in a row with the same hash brings it to 3 and lets the
    // cache be made.
    settled_ = still != 0 && still == lastStill_ ? settled_ + 1 : 0;
    // Has to be set before rebuild(), which records it as the hash of what the cache holds.
    lastStill_ = still;
    if (cache_ && (cacheW_ != outW || cacheH_ != outH)) dropCache();

    bool cached = still != 0 && cache_ && cached_ == still;
    lastPath_ = Path::Cached;
    if (!cached && still != 0 && settled_ >= kSettleFrames) {
        cached = rebuild(items, moving_, view, outW, outH, paint);
        lastPath_ = Path::Rebuilt;
    }
    if (!cached) {
        lastPath_ = Path::Whole;
        drawWhole(items, view, paint);
        return;
    }
    // The whole cache back, then the moving items in groups that do not
    // overlap, each redrawn in its box.
    boxes_ = movingBounds_;
    merge(boxes_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    copyBack(nullptr);
    lastMoving_ = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!moving_[i]) continue;
        ++lastMoving_;
        // After merging, a mover's bounds lie inside one box and the boxes do not overlap, so the
        // first hit is the only one.
        for (const SDL_Rect& b : boxes_)
            if (overlap(items[i].bounds, b)) {
                paint(i, b);
                break;
            }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    lastArea_ = static_cast<long>(outW) * outH;
}

void StillLayer::drawChanges(const std::vector<LayerItem>& items, const SDL_Rect& view,
                             const Paint& paint) {
    // Where something changed since the last frame: where it was and is, and
    // where things that are gone were.
    changed_.clear();
    for (const LayerItem& item : items) {
        auto [it, fresh] = tracks_.try_emplace(item.key);
        Track& t = it->second;
        // A fresh track has seen at 0, which in frame 1 would pass for the frame before, hence the
        // separate test.
        if (fresh || t.seen + 1 != frame_) {
            changed_.push_back(item.bounds);
        } else if (t.look != item.look) {
            changed_.push_back(item.bounds);
            changed_.push_back(t.bounds);
        }
        t.look = item.look;
        t.bounds = item.bounds;
        t.seen = frame_;
    }
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->second.seen == frame_) {
            ++it;
            continue;
        }
        // A track last seen longer ago dates from before the layer was switched off; its place
        // needs no entry, as restoreAll_ forces a whole frame then.
        if (it->second.seen + 1 == frame_) changed_.push_back(it->second.bounds);
        it = tracks_.erase(it);
    }
    long area = 0;
    for (const SDL_Rect& c : changed_) area += static_cast<long>(c.w) * c.h;
    // The tracks are up to date by now, so the next frame can be compared with this one even when
    // it is painted whole. A changed item counts with its old and new box: one of 100x100 adds
    // 20000 pixels.
    if (restoreAll_ || changed_.size() > 4 * kMaxMoving ||
        2 * area > static_cast<long>(view.w) * view.h) {
        lastPath_ = Path::Whole;
        drawWhole(items, view, paint);
        restoreAll_ = false;
        return;
    }
    // Each place drawn again as a whole frame would draw it, cut to the
    // place; one that cuts something that would not show the same pixels
    // takes all of it.
    dirty_ = changed_;
    merge(dirty_);
    // Taking in one item whole can make the place cut into another, so this repeats until nothing
    // grows. A place {0,0,50,50} cutting an item at {40,40,20,20} becomes {0,0,60,60}. It ends
    // because places only grow, and no further than the items' bounds reach.
    for (bool grown = true; grown;) {
        grown = false;
        for (const LayerItem& item : items) {
            if (item.cutsExactly) continue;
            for (SDL_Rect& d : dirty_) {
                SDL_Rect both{};
                if (!overlap(item.bounds, d)) continue;
                SDL_UnionRect(&d, &item.bounds, &both);
                if (SDL_RectEquals(&both, &d)) continue;
                d = both;
                grown = true;
            }
        }
        if (grown) merge(dirty_);
    }
    area = 0;
    for (const SDL_Rect& d : dirty_) area += static_cast<long>(d.w) * d.h;
    // Measured again because the growth above can take a small change past half the view.
    if (2 * area > static_cast<long>(view.w) * view.h) {
        lastPath_ = Path::Whole;
        drawWhole(items, view, paint);
        return;
    }
    lastPath_ = Path::Cached;
    lastMoving_ = 0;
    lastArea_ = 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    painted_.assign(items.size(), 0);
    for (const SDL_Rect& d : dirty_) {
        SDL_Rect place{};
        if (!SDL_IntersectRect(&d, &view, &place)) continue;
        lastArea_ += static_cast<long>(place.w) * place.h;
        // Set anew for each place, so that no clip, blend mode or colour left by paint() for the
        // last place affects the black fill.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &place);
        // Goes through the items in drawing order over fresh black; without the fill, translucent
        // items would blend with the last frame's pixels.
        for (size_t i = 0; i < items.size(); ++i)
            if (overlap(items[i].bounds, place)) {
                // Counts paints rather than items: one that lies across two places adds 2.
                ++lastMoving_;
                painted_[i] = 1;
                paint(i, place);
            }
    }
    // The rest are kept as drawn, and what is kept for them goes on.
    for (size_t i = 0; i < items.size(); ++i)
        if (!painted_[i]) paint(i, SDL_Rect{0, 0, 0, 0});
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void StillLayer::drawWhole(const std::vector<LayerItem>& items, const SDL_Rect& view,
                           const Paint& paint) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The clip to view keeps the bars around it as black as the clear left them.
    for (size_t i = 0; i < items.size(); ++i) paint(i, view);
    SDL_RenderSetClipRect(renderer_, nullptr);
    lastMoving_ = items.size();
    lastArea_ = static_cast<long>(view.w) * view.h;
}

bool StillLayer::rebuild(const std::vector<LayerItem>& items, const std::vector<char>& moving,
                         const SDL_Rect& view, int outW, int outH, const Paint& paint) {
    if (!cache_) {
        cache_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, outW, outH);
        if (!cache_) {
            enabled_ = false;  // no render targets after all: frames are drawn whole
            return false;
        }
        cacheW_ = outW;
        cacheH_ = outH;
        SDL_SetTextureBlendMode(cache_, SDL_BLENDMODE_NONE);
    }
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, cache_) != 0) {
        // enabled_ stays on, so the next frame with the same still items tries again.
        dropCache();
        return false;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Movers are left out, or their old image would show in the cache after they had moved on.
    for (size_t i = 0; i < items.size(); ++i)
        if (!moving[i]) paint(i, view);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, before);
    cached_ = lastStill_;
    restoreAll_ = true;
    return true;
}

void StillLayer::copyBack(const SDL_Rect* area) {
    SDL_RenderCopy(renderer_, cache_, area, area);
}

}  // namespace engine
