// With frames held, a screen that opens with many new labels and pictures
// is made on the workers over a few frames: each frame before it is ready
// leaves the target showing the last one, and the first frame drawn is the
// whole screen, pixel for pixel as a frame that waited for everything.
#include <cstring>
#include <vector>

#include "SdlFixture.h"
#include "engine/Text.h"

namespace {

class HeldFramesTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        std::string error;
        waited = engine::SdlRenderer::offscreen(720, 1280, error);
        ASSERT_TRUE(waited) << error;
        backend->renderer().setHoldFrames(true);
        box(root, {0, 0}, {720, 1280}, "quads");
        label(root, {0, 500}, "Level 12");
    }
    void TearDown() override {
        waited.reset();
        SdlTest::TearDown();
    }

    engine::Node* label(engine::Node* parent, engine::Vec2 at, const std::string& text) {
        engine::Node* n = parent->createChild("label");
        n->position = {at.x, at.y, 0};
        n->size = {300, 40};
        auto* t = n->add<engine::Text>();
        t->text = text;
        t->fontSize = 30;
        t->outline = {0, 0, 0, 1};
        return n;
    }
    // A w x h picture in shades of `seed`, so that it is neither uniform nor quick to decode.
    void writeShaded(const std::string& name, int w, int h, int seed) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x)
                row[x] = 0xFF000000u | Uint32((x * 7 + seed) & 255) << 16 |
                         Uint32((y * 3 + seed) & 255) << 8 | Uint32((x ^ y) & 255);
        }
        ASSERT_EQ(IMG_SavePNG(s, (dir + "/" + name + ".png").c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    static std::vector<Uint32> pixels(const SDL_Surface* s) {
        std::vector<Uint32> out(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
        for (int y = 0; y < s->h; ++y)
            std::memcpy(out.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w),
                        static_cast<const Uint8*>(s->pixels) + y * s->pitch,
                        static_cast<size_t>(s->w) * 4);
        return out;
    }
    // Frames until one is drawn (at most one past the held limit); counts the held ones.
    int framesUntilDrawn() {
        auto& r = backend->renderer();
        int held = 0;
        for (int i = 0; i <= engine::SdlRenderer::kMaxHeld; ++i) {
            const std::vector<Uint32> before = pixels(r.frame());
            r.render(engine::Engine::instance());
            if (!r.frameHeld()) return held;
            ++held;
            EXPECT_FALSE(r.lastFrameChanged());
            EXPECT_TRUE(pixels(r.frame()) == before) << "a held frame changed the target";
        }
        ADD_FAILURE() << "still held after " << held << " frames";
        return held;
    }
    void sameAsWaited(const std::string& when) {
        waited->render(engine::Engine::instance());
        EXPECT_EQ(differing(pixels(backend->renderer().frame()), pixels(waited->frame())), 0u)
            << when;
    }
    static size_t differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        if (a.size() != b.size()) return a.size() + b.size();
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += ((a[i] ^ b[i]) & 0x00FFFFFF) != 0;
        return n;
    }

    std::unique_ptr<engine::SdlRenderer> waited;
};

TEST_F(HeldFramesTest, TheFirstFrameOnATargetWaitsForAll) {
    EXPECT_EQ(framesUntilDrawn(), 0);
    sameAsWaited("first frame");
}

TEST_F(HeldFramesTest, APopupFullOfNewThingsShowsWholeOrNotAtAll) {
    ASSERT_EQ(framesUntilDrawn(), 0);
    for (int i = 0; i < 3; ++i) writeShaded("big" + std::to_string(i), 600, 900, 40 * i);
    engine::Node* popup = box(root, {0, 0}, {600, 900}, "big0");
    box(popup, {-100, 200}, {300, 450}, "big1");
    box(popup, {100, -200}, {300, 450}, "big2");
    for (int i = 0; i < 40; ++i)
        label(popup, {i % 2 ? 120.f : -120.f, 400.f - 20.f * static_cast<float>(i)},
              "Reward " + std::to_string(i * 37));
    framesUntilDrawn();
    sameAsWaited("the popup drawn");

    // Its labels changing, and one more: drawn with them, whether now or a frame later.
    for (int step = 0; step < 5; ++step) {
        popup->children()[3]->get<engine::Text>()->text = "Coins " + std::to_string(step * 250);
        framesUntilDrawn();
        sameAsWaited("counter step " + std::to_string(step));
    }
}

TEST_F(HeldFramesTest, AScreenshotWaitsForWhatTheFrameShows) {
    ASSERT_EQ(framesUntilDrawn(), 0);
    writeShaded("big", 600, 900, 9);
    box(root, {0, 0}, {600, 900}, "big");
    for (int i = 0; i < 20; ++i)
        label(root, {0, 300.f - 30.f * static_cast<float>(i)}, "Row " + std::to_string(i));
    shoot();
    waited->render(engine::Engine::instance());
    std::unique_ptr<SDL_Surface, SurfaceFree> want(SDL_ConvertSurfaceFormat(
        const_cast<SDL_Surface*>(waited->frame()), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_TRUE(want);
    EXPECT_EQ(differing(pixels(shot.get()), pixels(want.get())), 0u);
}

}  // namespace
