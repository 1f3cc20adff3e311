// What the software renderer makes once for a picture that keeps how it
// shows: copies of pictures lying still at an angle, turned once (a frame
// looks exactly as when they are turned at every draw), and drop shadows,
// both dark passes in one copy (a frame looks as with the two passes).
#include <cmath>
#include <ostream>

#include "SdlFixture.h"

namespace {

struct TurnCase {
    const char* name;
    float degrees;
    engine::Vec2 at, size;  // the card is 60 x 84 pixels
    float alpha;
    bool flipped, shadow;
};
void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class TurnedCopyTest : public SdlTest, public ::testing::WithParamInterface<TurnCase> {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        writeCard(dir + "/card.png");
        std::string error;
        direct = engine::SdlRenderer::offscreen(720, 1280, error);
        ASSERT_TRUE(direct) << error;
        direct->setStillLayer(false);
        direct->setTurnedCopies(false);
        // Each frame drawn whole, so that every frame shows the copies at work.
        backend->renderer().setStillLayer(false);
        box(root, {0, 0}, {720, 1280}, "quads");
    }
    void TearDown() override {
        direct.reset();
        SdlTest::TearDown();
    }

    // Soft clear edges, clear corners and a gradient: what turning and
    // scaling make differ most when they go wrong.
    static void writeCard(const std::string& file) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 60, 84, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const int edge = std::min({x, y, s->w - 1 - x, s->h - 1 - y});
                const int corner = std::min(x, s->w - 1 - x) + std::min(y, s->h - 1 - y);
                const Uint8 a = corner < 6 ? 0 : edge == 0 ? 90 : edge == 1 ? 200 : 255;
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                    SDL_MapRGBA(s->format, Uint8(x * 4), Uint8(y * 3), Uint8(255 - x * 2), a);
            }
        ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
        SDL_FreeSurface(s);
    }

    // Pixels that differ between the two renderers' frames.
    int differing(std::string& first) {
        auto& e = engine::Engine::instance();
        backend->renderer().render(e);
        direct->render(e);
        const SDL_Surface* a = backend->renderer().frame();
        const SDL_Surface* b = direct->frame();
        int n = 0;
        for (int y = 0; y < a->h; ++y) {
            auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) +
                                                       y * a->pitch);
            auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) +
                                                       y * b->pitch);
            for (int x = 0; x < a->w; ++x)
                if (((ra[x] ^ rb[x]) & 0x00FFFFFF) && n++ == 0)
                    first = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
        return n;
    }

    std::unique_ptr<engine::SdlRenderer> direct;
};

TEST_P(TurnedCopyTest, AStillTurnedCardLooksAsWhenTurnedAtEveryDraw) {
    const TurnCase& c = GetParam();
    engine::Node* card = box(root, c.at, c.size, "card", {1, 0.9f, 0.8f, c.alpha});
    card->rotation.z = c.degrees;
    if (c.flipped) card->scale.y = -1;
    card->get<engine::Image>()->shadow = c.shadow;
    for (int f = 0; f < 12; ++f) {
        std::string first;
        EXPECT_EQ(differing(first), 0) << c.name << " frame " << f << ", first at " << first;
    }
    EXPECT_GE(backend->renderer().turnedCopies(), 1u) << "drawn from a turned copy";
    EXPECT_EQ(direct->turnedCopies(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Sdl, TurnedCopyTest,
    ::testing::Values(TurnCase{"atItsOwnSize", 12, {0, 0}, {60, 84}, 1, false, false},
                      TurnCase{"theOtherWay", -7.5f, {-130.3f, 210.6f}, {60, 84}, 1, false, false},
                      TurnCase{"scaledUp", 33, {100.4f, -50.7f}, {75, 105}, 1, false, false},
                      TurnCase{"scaledDown", -21, {-250.2f, -400.9f}, {48, 67}, 1, false, false},
                      TurnCase{"fadedAndTinted", 5, {40.5f, 40.5f}, {60, 84}, 0.55f, false, false},
                      TurnCase{"withItsShadow", -14, {200.8f, 300.1f}, {66, 92}, 1, false, true},
                      TurnCase{"flipped", 160, {-60.6f, 500.2f}, {60, 84}, 1, true, false},
                      TurnCase{"nearlyUpright", 0.6f, {10.1f, 10.9f}, {60, 84}, 1, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

class TurnedCopyLifeTest : public TurnedCopyTest {};

TEST_F(TurnedCopyLifeTest, ACardTurningInFlightIsTurnedAtEachDrawAndCopiesGoWhenUnused) {
    engine::Node* card = box(root, {0, 0}, {60, 84}, "card");
    for (int f = 0; f < 30; ++f) {
        card->rotation.z = 3.f * static_cast<float>(f);
        std::string first;
        EXPECT_EQ(differing(first), 0) << "frame " << f << ", first at " << first;
    }
    EXPECT_EQ(backend->renderer().turnedCopies(), 0u) << "no copy of an angle held one frame";
    // It lands at an angle and stays: copied, then let go once it is gone.
    for (int f = 0; f < 10; ++f) backend->renderer().render(engine::Engine::instance());
    EXPECT_EQ(backend->renderer().turnedCopies(), 1u);
    card->setActive(false);
    for (int f = 0; f < 40; ++f) backend->renderer().render(engine::Engine::instance());
    EXPECT_EQ(backend->renderer().turnedCopies(), 0u);
}

// A card dealt onto a ring grows and shrinks at its turn, passing each size
// twice: it is turned at each draw on its way, and copied once at the size
// it comes to rest at.
TEST_F(TurnedCopyLifeTest, ACardGrowingAndShrinkingAtATurnIsCopiedOnlyWhereItRests) {
    engine::Node* card = box(root, {0, 0}, {60, 84}, "card");
    card->rotation.z = 47;
    std::string first;
    for (int f = 0; f <= 36; ++f) {
        // Up to half as large again over 24 frames, back over 12.
        const float s = f <= 24 ? 1 + 0.5f * static_cast<float>(f) / 24
                                : 1.5f - 0.5f * static_cast<float>(f - 24) / 12;
        card->scale = {s, s, 1};
        EXPECT_EQ(differing(first), 0) << "frame " << f << ", first at " << first;
    }
    EXPECT_EQ(backend->renderer().turnedCopies(), 0u) << "no copy of a size it passed through";
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(differing(first), 0) << "at rest, frame " << f << ", first at " << first;
    }
    EXPECT_EQ(backend->renderer().turnedCopies(), 1u);
}

// With the still layer, as in the game: a card at rest is drawn again only
// when something over it changes, and whole frames (a shade fading in over
// the board) draw it from its copy, which stays while the card shows.
TEST_F(TurnedCopyLifeTest, ACardAtRestDrawnNowAndThenIsCopiedOnceAndKept) {
    backend->renderer().setStillLayer(true);
    engine::Node* card = box(root, {-100, 0}, {60, 84}, "card");
    card->rotation.z = 17;
    engine::Node* shade = box(root, {0, 0}, {720, 1280}, "", {0, 0, 0, 0});
    std::string first;
    EXPECT_EQ(differing(first), 0) << "first at " << first;
    for (int f = 0; f < 50; ++f) backend->renderer().render(engine::Engine::instance());
    EXPECT_EQ(backend->renderer().turnedCopies(), 0u) << "drawn once so far";
    for (int f = 0; f < 12; ++f) {
        shade->color.a = 0.04f * static_cast<float>(f + 1);
        EXPECT_EQ(differing(first), 0) << "shade step " << f << ", first at " << first;
    }
    EXPECT_EQ(backend->renderer().turnedCopies(), 1u);
    for (int f = 0; f < 100; ++f) backend->renderer().render(engine::Engine::instance());
    EXPECT_EQ(backend->renderer().turnedCopies(), 1u) << "kept while the card shows";
    card->setActive(false);
    for (int f = 0; f < 40; ++f) backend->renderer().render(engine::Engine::instance());
    EXPECT_EQ(backend->renderer().turnedCopies(), 0u);
}

// A picture shown at another size than its own (a popup's panel) keeps its
// copy at that size while the screen rests unchanged, however long: a
// curtain fading in over it later draws it from the copy from its first
// frame instead of scaling it again for a few frames.
TEST_F(TurnedCopyLifeTest, ACopyAtAnotherSizeOutlastsAScreenAtRest) {
    backend->renderer().setStillLayer(true);
    engine::Node* panel = box(root, {0, 0}, {120, 168}, "card");
    engine::Node* curtain = box(root, {0, 0}, {720, 1280}, "", {1, 1, 1, 0});
    auto fade = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            curtain->color.a += 0.02f;
            backend->renderer().render(engine::Engine::instance());
        }
    };
    fade(8);  // the whole screen drawn again each frame
    // The panel's copy, and the backdrop's (a small picture drawn over the whole screen).
    const size_t made = backend->renderer().sizedCopies();
    ASSERT_EQ(made, 2u);
    for (int f = 0; f < 100; ++f) backend->renderer().render(engine::Engine::instance());
    EXPECT_EQ(backend->renderer().sizedCopies(), made) << "kept while nothing changes";
    fade(1);
    EXPECT_EQ(backend->renderer().sizedCopies(), made);
    // Once it is gone, its copy goes after a while of frames drawn.
    panel->setActive(false);
    fade(40);
    EXPECT_EQ(backend->renderer().sizedCopies(), 1u);
}

// A new scene keeps none of the old one's copies, even of pictures it shows too.
TEST_F(TurnedCopyLifeTest, ANewSceneStartsWithoutTheOldOnesCopies) {
    engine::Node* card = box(root, {-100, 0}, {60, 84}, "card");
    card->rotation.z = 17;
    box(root, {100, 0}, {60, 84}, "card")->get<engine::Image>()->shadow = true;
    for (int f = 0; f < 10; ++f) backend->renderer().render(engine::Engine::instance());
    ASSERT_EQ(backend->renderer().turnedCopies(), 1u);
    ASSERT_EQ(backend->renderer().silhouettes(), 1u);
    auto next = std::make_unique<engine::Node>("next");
    engine::Node* again = engine::Engine::instance().scenes().adopt(std::move(next), "Next");
    box(again, {-100, 0}, {60, 84}, "card")->rotation.z = 40;
    backend->renderer().render(engine::Engine::instance());
    EXPECT_EQ(backend->renderer().turnedCopies(), 0u);
    EXPECT_EQ(backend->renderer().silhouettes(), 0u);
    EXPECT_EQ(backend->renderer().cachedTextures(), 1u) << "the picture itself is kept";
}

// The frame as the screenshot shows it, read back.
class ShadowCopyTest : public TurnedCopyTest {
  protected:
    std::vector<Uint32> frame() {
        shoot();
        std::vector<Uint32> px;
        for (int y = 0; y < shot->h; ++y)
            for (int x = 0; x < shot->w; ++x) {
                const SDL_Color c = pixelAt(x, y);
                px.push_back(Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b);
            }
        return px;
    }
    // Pixels further apart than `tolerance` in any channel.
    static int apart(const std::vector<Uint32>& a, const std::vector<Uint32>& b, int tolerance) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift : {0, 8, 16})
                if (std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)) > tolerance) {
                    ++n;
                    break;
                }
        return n;
    }
    // The same panel drawn with its shadow, then with the shadow's two dark
    // passes as pictures of their own (how shadows were drawn).
    // `edges`: pixels on the shadow's edges may differ (scaled by other
    // roundings), at most as many as two outlines of it; as many around it
    // are darkened, give or take 5 %.
    // `keptOffset`: the silhouette was made for the size it shows, its
    // second pass as far from the first as drawn directly.
    void compare(float alpha, engine::Vec2 size, int tolerance, size_t copies, size_t silhouettes,
                 bool edges = false, bool keptOffset = false) {
        engine::Node* fade = root->createChild("fade");
        fade->color.a = alpha;
        engine::Node* panel = box(fade, {-40.3f, 120.6f}, size, "card");
        panel->get<engine::Image>()->shadow = true;
        for (int f = 0; f < 10; ++f) backend->renderer().render(engine::Engine::instance());
        const std::vector<Uint32> withShadow = frame();
        EXPECT_EQ(backend->renderer().shadowCopies(), copies);
        EXPECT_EQ(backend->renderer().silhouettes(), silhouettes);
        panel->get<engine::Image>()->shadow = false;
        for (int f = 0; f < 2; ++f) backend->renderer().render(engine::Engine::instance());
        const std::vector<Uint32> plain = frame();
        // A silhouette's second pass keeps its distance from the first in
        // the picture's pixels: scaled with it.
        const bool scales = silhouettes && !keptOffset;
        const float sx = scales ? size.x / 60 : 1, sy = scales ? size.y / 84 : 1;
        const engine::Vec2 offsets[2] = {{3, -5}, {3 + 3 * sx, -5 - 4 * sy}};
        const float shades[2] = {0.22f, 0.14f};
        for (int p = 0; p < 2; ++p) {
            engine::Node* pass = box(fade, {-40.3f + offsets[p].x, 120.6f + offsets[p].y}, size,
                                     "card", {0, 0, 0, shades[p]});
            pass->setSiblingIndex(static_cast<int>(p));
        }
        for (int f = 0; f < 10; ++f) backend->renderer().render(engine::Engine::instance());
        const std::vector<Uint32> passes = frame();
        const int outlines = edges ? static_cast<int>(4 * (size.x + size.y)) : 0;
        EXPECT_LE(apart(withShadow, passes, tolerance), outlines);
        // As much of the picture's surroundings darkened: a second pass out
        // of place would darken less or more of them.
        const int shaded = apart(withShadow, plain, 3), want = apart(passes, plain, 3);
        EXPECT_NEAR(shaded, want, want / 20);
    }
};

// Drawn at five times the picture's size.
TEST_F(ShadowCopyTest, AStillShadowFromOneCopyLooksAsItsTwoPasses) {
    compare(1, {300, 420}, 2, 1, 0);
}

TEST_F(ShadowCopyTest, AFadingShadowIsDrawnInItsTwoPasses) {
    compare(0.6f, {300, 420}, 0, 0, 0);
}

// Near the picture's own size (a panel at rest or popping in) or squashed
// into a strip, from its silhouette, faded or not; the card is 60 x 84 pixels.
TEST_F(ShadowCopyTest, AShadowNearItsPicturesSizeFromItsSilhouetteLooksAsItsTwoPasses) {
    struct Case {
        float alpha;
        engine::Vec2 size;
        bool scaled, squashed;
    };
    for (const Case& c : {Case{1, {60, 84}, false, false}, Case{0.6f, {60, 84}, false, false},
                          Case{1, {54, 76}, true, false}, Case{0.8f, {70, 98}, true, false},
                          Case{1, {57, 30}, true, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << "alpha " << c.alpha << " size " << c.size.x << "x" << c.size.y);
        // Faded, the two passes darken a little less than their sum at that alpha.
        compare(c.alpha, c.size, 3, 0, 1, c.scaled, c.squashed);
        // Its shadow no longer drawn, the picture still showing (the passes):
        // kept, as for a popup at rest that nothing draws again.
        for (int f = 0; f < 40; ++f) backend->renderer().render(engine::Engine::instance());
        EXPECT_EQ(backend->renderer().silhouettes(), 1u) << "kept while its picture shows";
        root->children().back()->destroy();
        for (int f = 0; f < 40; ++f) backend->renderer().render(engine::Engine::instance());
        EXPECT_EQ(backend->renderer().silhouettes(), 0u) << "gone with its picture unused";
    }
}

}  // namespace
