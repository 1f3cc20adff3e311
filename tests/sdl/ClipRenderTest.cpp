// Quads that reach past the edges of the frame are cut to it before SDL sees
// them, texture coordinates included; pictures without transparency and
// pictures of one colour take SDL's cheapest paths and still look the same.
#include <atomic>
#include <ostream>
#include <vector>

#include "SdlFixture.h"

using engine::Color;
using engine::Vec2;

namespace {

// The largest single block SDL asks for while one of these lives.
class LargestSdlAllocation {
  public:
    LargestSdlAllocation() {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        largest_ = 0;
        SDL_SetMemoryFunctions([](size_t n) { return note(n), malloc_(n); },
                               [](size_t k, size_t n) { return note(k * n), calloc_(k, n); },
                               [](void* p, size_t n) { return note(n), realloc_(p, n); }, free_);
    }
    ~LargestSdlAllocation() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    size_t bytes() const { return largest_; }

  private:
    static void note(size_t n) {
        size_t seen = largest_.load();
        while (n > seen && !largest_.compare_exchange_weak(seen, n)) {
        }
    }
    static inline SDL_malloc_func malloc_;
    static inline SDL_calloc_func calloc_;
    static inline SDL_realloc_func realloc_;
    static inline SDL_free_func free_;
    static inline std::atomic<size_t> largest_{0};
};

// The 40 x 40 "quads" picture hanging over an edge of the 720 x 1280 frame
// (canvas x -360..360, y -640..640). The part left must show what the whole
// picture shows there: cutting only the destination would squash the whole
// picture into the visible part.
struct EdgeCase {
    const char* name;
    Vec2 at, size, scale;
    std::vector<Probe> probes;
};
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class EdgeTest : public SdlTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeTest, ThePartInsideShowsWhatTheWholePictureShowsThere) {
    const EdgeCase& c = GetParam();
    engine::Node* n = box(root, c.at, c.size, "quads");
    n->scale = {c.scale.x, c.scale.y, 1};
    shoot();
    for (const auto& p : c.probes)
        EXPECT_TRUE(near(at(p.at), p.want)) << c.name << " at (" << p.at.x << "," << p.at.y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Sdl, EdgeTest,
    ::testing::Values(
        // Half out on the left: only the right half (green over white) shows.
        // (Probes keep clear of where linear filtering blends two quarters.)
        EdgeCase{"left", {-360, 0}, {200, 200}, {1, 1}, {{{-352, 50}, G}, {{-352, -50}, W}}},
        EdgeCase{"right", {360, 0}, {200, 200}, {1, 1}, {{{352, 50}, R}, {{352, -50}, B}}},
        EdgeCase{"top", {0, 640}, {200, 200}, {1, 1}, {{{-50, 632}, B}, {{50, 632}, W}}},
        EdgeCase{"bottom", {0, -640}, {200, 200}, {1, 1}, {{{-50, -632}, R}, {{50, -632}, G}}},
        // Over a corner: the bottom-right quarter alone is inside.
        EdgeCase{"topLeftCorner", {-360, 640}, {200, 200}, {1, 1}, {{{-300, 600}, W}}},
        // Cut inside a texel, 10 pixels a texel: the red and green halves
        // still meet 33 pixels inside the frame (within half a texel).
        EdgeCase{"magnifiedCutInsideATexel",
                 {-327, 0},
                 {400, 400},
                 {1, 1},
                 {{{-355, 50}, R}, {{-340, 50}, R}, {{-315, 50}, G}, {{-315, -50}, W}}},
        // Flipped left to right, half out on the left: the original left half shows.
        EdgeCase{"flippedX", {-360, 0}, {200, 200}, {-1, 1}, {{{-352, 50}, R}, {{-352, -50}, B}}},
        EdgeCase{"flippedY", {-360, 0}, {200, 200}, {1, -1}, {{{-352, 50}, W}, {{-352, -50}, G}}},
        // Far past every edge: the middle of the picture fills the frame.
        EdgeCase{"coversTheFrame",
                 {0, 0},
                 {6000, 6000},
                 {1, 1},
                 {{{-300, 600}, R}, {{300, 600}, G}, {{-300, -600}, B}, {{300, -600}, W}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A quad far bigger than the frame must not make SDL allocate for its whole
// size: the software renderer would build a temporary surface of it.
struct HugeCase {
    const char* name;
    std::string picture;
    float rotation;
    Vec2 scale;
};
void PrintTo(const HugeCase& c, std::ostream* os) {
    *os << c.name;
}

class HugeQuadTest : public SdlTest, public ::testing::WithParamInterface<HugeCase> {};

TEST_P(HugeQuadTest, CostsNoMoreMemoryThanTheFrame) {
    const HugeCase& c = GetParam();
    engine::Node* n = box(root, {0, 0}, {6000, 6000}, c.picture, {1, 1, 1, 0.5f});
    n->rotation.z = c.rotation;
    n->scale = {c.scale.x, c.scale.y, 1};
    shoot();  // textures are made outside the measured frame
    LargestSdlAllocation largest;
    backend->renderer().render(engine::Engine::instance());
    // A blended, scaled copy goes through a surface of its own (cut) size.
    EXPECT_LE(largest.bytes(), 720u * 1280u * 4u + 65536u) << c.name;
    shoot();
    EXPECT_FALSE(near(at({0, 0}), K, 0)) << c.name << ": drawn";
}

INSTANTIATE_TEST_SUITE_P(Sdl, HugeQuadTest,
                         ::testing::Values(HugeCase{"picture", "quads", 0, {1, 1}},
                                           HugeCase{"flipped", "quads", 0, {-1, 1}},
                                           HugeCase{"rotated", "quads", 30, {1, 1}},
                                           HugeCase{"sheared", "quads", 30, {1, 0.5f}},
                                           HugeCase{"oneColour", "white", 0, {1, 1}},
                                           HugeCase{"oneColourRotated", "white", 30, {1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlTest, ARotatedPictureCutAtTheEdgeKeepsItsPlace) {
    // Turned a quarter anticlockwise, half out on the left: its top-right
    // (green) quarter is now top-left, off the frame; its bottom-right (white)
    // is now top-right.
    engine::Node* n = box(root, {-360, 0}, {200, 200}, "quads");
    n->rotation.z = 91;
    shoot();
    EXPECT_TRUE(near(at({-330, 50}), W));
    EXPECT_TRUE(near(at({-330, -50}), B));
    EXPECT_TRUE(near(at({-250, 0}), K, 0));
}

TEST_F(SdlTest, PicturesReachTheEdgesOfTheFrameWithoutASeam) {
    box(root, {0, 0}, {6000, 6000}, "quads");
    shoot();
    for (int x : {0, 719})
        for (int y : {0, 1279}) EXPECT_FALSE(near(pixelAt(x, y), K, 0)) << x << "," << y;
}

TEST_F(SdlTest, NeighboursAtFractionalPlacesMeetWithoutAGapOrOverlap) {
    // Two halves of a translucent white strip meeting at x = 0.4: an overlap
    // would show brighter, a gap black.
    box(root, {-49.8f, 0}, {100.4f, 100}, "", {1, 1, 1, 0.5f});
    box(root, {50.2f, 0}, {99.6f, 100}, "", {1, 1, 1, 0.5f});
    box(root, {-49.8f, 200}, {100.4f, 100}, "quads", {1, 1, 1, 0.5f});
    box(root, {50.2f, 200}, {99.6f, 100}, "quads", {1, 1, 1, 0.5f});
    shoot();
    for (int x = 355; x <= 366; ++x) {
        EXPECT_TRUE(near(pixelAt(x, 640), {128, 128, 128, 255}, 2)) << "plain at pixel " << x;
        // Green of the left one or red of the right one, never both.
        SDL_Color c = pixelAt(x, 420);
        EXPECT_GE(c.r + c.g + c.b, 120) << "picture at pixel " << x;
        EXPECT_LE(c.r + c.g + c.b, 136) << "picture at pixel " << x;
    }
}

// Opaque and one-colour pictures over a red page: they look as they would
// blended; only what can show through does.
struct OpaqueCase {
    const char* name;
    SDL_Color pixel;  // the picture's one pixel colour (alpha included)
    float alpha;      // the node's
    SDL_Color want;
};
void PrintTo(const OpaqueCase& c, std::ostream* os) {
    *os << c.name;
}

class OpaqueTest : public SdlTest, public ::testing::WithParamInterface<OpaqueCase> {};

TEST_P(OpaqueTest, ShowsThePageOnlyWhereThePictureLetsItThrough) {
    const OpaqueCase& c = GetParam();
    writePicture("pic", 16, 16, c.pixel);
    // A second colour in the corner: the same picture, not one of a single colour.
    writePicture("pic2", 16, 16, c.pixel);
    box(root, {0, 0}, {720, 1280}, "", {1, 0, 0, 1});
    box(root, {-100, 0}, {160, 160}, "pic", {1, 1, 1, c.alpha});
    shoot();
    EXPECT_TRUE(near(at({-100, 0}), c.want, 3)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sdl, OpaqueTest,
    ::testing::Values(OpaqueCase{"opaque", {0, 0, 255, 255}, 1, {0, 0, 255, 255}},
                      OpaqueCase{"opaqueFaded", {0, 0, 255, 255}, 0.5f, {128, 0, 128, 255}},
                      OpaqueCase{"translucent", {0, 0, 255, 128}, 1, {127, 0, 128, 255}},
                      OpaqueCase{"clear", {0, 0, 255, 0}, 1, {255, 0, 0, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlTest, AnOpaquePictureWithAClearCornerStillBlendsThere) {
    // "quads" with one clear texel: not opaque, so that texel shows the page.
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        SDL_Rect corner{0, 0, 1, 1};
        SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 0, 0, 0, 0));
        ASSERT_EQ(IMG_SavePNG(s, (dir + "/holed.png").c_str()), 0);
        SDL_FreeSurface(s);
    }
    box(root, {0, 0}, {720, 1280}, "", {1, 0, 0, 1});
    box(root, {0, 0}, {400, 400}, "holed");
    shoot();
    EXPECT_TRUE(near(at({-180, 180}), R, 3)) << "the clear texel";
    EXPECT_TRUE(near(at({100, -100}), B, 3));
}

}  // namespace

namespace {

TEST_F(SdlTest, APictureKeptAtTheSizeItShowsLooksAsWhenScaledEachFrame) {
    box(root, {0, 0}, {720, 1280}, "", {0.2f, 0.3f, 0.4f, 1});
    box(root, {-101.3f, 47.6f}, {173, 129}, "quads", {1, 0.8f, 0.6f, 0.7f});
    box(root, {150, -200}, {90, 300}, "quads");
    // The first frames scale the pictures as they draw them; once they have
    // kept their size a while they are copied from copies at that size.
    backend->renderer().setStillLayer(false);
    backend->renderer().render(engine::Engine::instance());
    const SDL_Surface* f = backend->renderer().frame();
    std::vector<Uint32> first;
    for (int y = 0; y < f->h; ++y)
        for (int x = 0; x < f->w; ++x)
            first.push_back(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(f->pixels) +
                                                            y * f->pitch)[x] &
                            0xFFFFFF);
    for (int i = 0; i < 8; ++i) backend->renderer().render(engine::Engine::instance());
    int differ = 0;
    for (int y = 0; y < f->h; ++y)
        for (int x = 0; x < f->w; ++x)
            differ += (reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(f->pixels) +
                                                       y * f->pitch)[x] &
                       0xFFFFFF) != first[static_cast<size_t>(y * f->w + x)];
    EXPECT_EQ(differ, 0);
}

}  // namespace

namespace {

// A popup scaling in: drawn unfiltered while it grows, filtered again once
// it keeps its size.
TEST_F(SdlTest, APictureGrowingShowsItsPartsAndIsFilteredAgainAtRest) {
    box(root, {0, 0}, {720, 1280}, "", {0.2f, 0.3f, 0.4f, 1});
    engine::Node* panel = box(root, {-20.4f, 30.2f}, {60, 45}, "quads");
    backend->renderer().setStillLayer(false);
    for (int f = 0; f < 12; ++f) {
        panel->size = {60.f + 17.3f * static_cast<float>(f), 45.f + 13.1f * static_cast<float>(f)};
        shoot();
        const float qx = panel->size.x / 4, qy = panel->size.y / 4;
        EXPECT_TRUE(near(at({-20.4f - qx, 30.2f + qy}), R)) << "frame " << f;
        EXPECT_TRUE(near(at({-20.4f + qx, 30.2f - qy}), W)) << "frame " << f;
    }
    for (int f = 0; f < 2; ++f) backend->renderer().render(engine::Engine::instance());
    std::string error;
    auto fresh = engine::SdlRenderer::offscreen(720, 1280, error);
    ASSERT_TRUE(fresh) << error;
    fresh->setStillLayer(false);
    fresh->render(engine::Engine::instance());
    backend->renderer().render(engine::Engine::instance());
    const SDL_Surface* a = backend->renderer().frame();
    const SDL_Surface* b = fresh->frame();
    int differ = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            differ += ((reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) +
                                                        y * a->pitch)[x] ^
                        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) +
                                                        y * b->pitch)[x]) &
                       0xFFFFFF) != 0;
    EXPECT_EQ(differ, 0) << "at rest it looks as drawn filtered from the start";
}

}  // namespace
