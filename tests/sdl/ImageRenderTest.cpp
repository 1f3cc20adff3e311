/*
 * Renders small trees of nodes through the SDL renderer and checks the colours at chosen points,
 * or the log and the count of cached textures. A test builds its nodes under the fixture's root,
 * calls shoot() to draw and capture the frame, then reads the capture with at() and compares it
 * with near(). A change to the tree shows up in at() after another shoot(), so tests that go
 * through several states shoot once per state. Transforms, colours and fills run as tables of
 * cases through one test body each; draw order, masks, skipped nodes, failing pictures, shadows,
 * scene changes and particles have tests of their own. Points are measured from the middle of the
 * screen with y up, as node positions are.
 */
#include <ostream>
#include <vector>

#include "SdlFixture.h"
#include "engine/Particles.h"
#include "engine/ScrollView.h"

using engine::Color;
using engine::FillMethod;
using engine::Vec2;

namespace {

// A picture under a transform: each probe sits in one quarter of the picture
// (or outside it) and names the colour that must show there.
struct TransformCase {
    const char* name;
    float rotationZ;
    // A negative factor mirrors the picture along that axis. Scale applies before the node's own
    // rotation: flipped in x and then turned by 90, "quads" shows R, B on top and G, W below.
    Vec2 scale;
    // At 60 degrees the cosine is 0.5, so the 200 wide picture spans -50 to 50: x = 25 is still
    // inside and x = 75 is black.
    float tiltY;       // degrees about y: drawn as a squash by the cosine
    // Applied after the child's rotation, which a node's own scale can't do. With 45 degrees and
    // {1, 0.5}, the point (50, 50) turns to (0, 70.7) and is then squashed to (0, 35.4).
    Vec2 parentScale;  // with a rotation below it: a shear
    std::vector<Probe> probes;
};
// GoogleTest finds this overload by argument lookup and prints the case's name when a test fails,
// in place of the struct's raw bytes.
void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter through WithParamInterface because SdlTest already brings the test base
// class; TestWithParam would add a second one.
class TransformTest : public SdlTest, public ::testing::WithParamInterface<TransformCase> {};

// The picture is 200 x 200 at the centre of the screen, so untransformed it covers -100 to 100 on
// both axes and its quarters meet at the origin.
TEST_P(TransformTest, QuartersLandWhereTheTransformPutsThem) {
    const TransformCase& c = GetParam();
    engine::Node* parent = root->createChild("parent");
    parent->scale = {c.parentScale.x, c.parentScale.y, 1};
    engine::Node* n = box(parent, {0, 0}, {200, 200}, "quads");
    n->rotation = {0, c.tiltY, c.rotationZ};
    n->scale = {c.scale.x, c.scale.y, 1};
    shoot();
    for (const auto& p : c.probes)
        EXPECT_TRUE(near(at(p.at), p.want)) << c.name << " at (" << p.at.x << "," << p.at.y << ")";
}

// Probes: top-left, top-right, bottom-left, bottom-right quarters.
std::vector<Probe> quarters(SDL_Color tl, SDL_Color tr, SDL_Color bl, SDL_Color br) {
    // These are the centres of the four quarters of an unscaled 200 x 200 picture. They fit flips
    // and turns by multiples of 90 degrees, which map the square onto itself; other cases list
    // their own points.
    return {{{-50, 50}, tl}, {{50, 50}, tr}, {{-50, -50}, bl}, {{50, -50}, br}};
}

// The lambda turns the case's name into the test's suffix, so names must be unique and hold just
// letters, digits and underscores. In "rotate30", (-50, 50) moves to (-50 * 0.866 - 50 * 0.5, -50
// * 0.5 + 50 * 0.866) = (-68.3, 18.3). Its black probe at (95, 60) would lie inside the unturned
// square, so it fails if the rotation is ignored.
INSTANTIATE_TEST_SUITE_P(
    Sdl, TransformTest,
    ::testing::Values(TransformCase{"identity", 0, {1, 1}, 0, {1, 1}, quarters(R, G, B, W)},
                      // Positive z turns anticlockwise on screen (y is up).
                      TransformCase{"rotate90", 90, {1, 1}, 0, {1, 1}, quarters(G, W, R, B)},
                      TransformCase{"rotate180", 180, {1, 1}, 0, {1, 1}, quarters(W, B, G, R)},
                      TransformCase{"flipX", 0, {-1, 1}, 0, {1, 1}, quarters(G, R, W, B)},
                      TransformCase{"flipY", 0, {1, -1}, 0, {1, 1}, quarters(B, W, R, G)},
                      TransformCase{
                          "flipXThenRotate90", 90, {-1, 1}, 0, {1, 1}, quarters(R, B, G, W)},
                      TransformCase{"rotate30",
                                    30,
                                    {1, 1},
                                    0,
                                    {1, 1},
                                    // (±50, ±50) turned by 30 degrees
                                    {{{-68.3f, 18.3f}, R},
                                     {{18.3f, 68.3f}, G},
                                     {{-18.3f, -68.3f}, B},
                                     {{68.3f, -18.3f}, W},
                                     {{95, 60}, K}}},
                      TransformCase{"tiltY60",
                                    0,
                                    {1, 1},
                                    60,
                                    {1, 1},
                                    {{{-25, 50}, R},
                                     {{25, 50}, G},
                                     {{-25, -50}, B},
                                     {{25, -50}, W},
                                     {{75, 50}, K},
                                     {{-75, -50}, K}}},
                      TransformCase{"shearedByParent",
                                    45,
                                    {1, 1},
                                    0,
                                    {1, 0.5f},
                                    {{{-70.7f, 0}, R},
                                     {{0, 35.4f}, G},
                                     {{0, -35.4f}, B},
                                     {{70.7f, 0}, W},
                                     {{0, 80}, K},
                                     {{0, -80}, K}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- plain colour, alpha, tint

struct ColorCase {
    const char* name;
    // Empty means a plain rectangle in the node's colour; with a picture, that colour multiplies
    // the picture's own.
    std::string picture;
    Color node;
    // Multiplies with the node's own alpha: 0.5 under 0.5 leaves 0.25, and white over black then
    // reads 0.25 * 255, about 64.
    float parentAlpha;
    SDL_Color want;
};
void PrintTo(const ColorCase& c, std::ostream* os) {
    *os << c.name;
}

class ColorTest : public SdlTest, public ::testing::WithParamInterface<ColorCase> {};

// The rectangle spans y from 150 to 250, so the probe at 260 sits 10 above its edge. It must be
// exactly black, while the blended colour may be off by 3 for rounding.
TEST_P(ColorTest, TintAndAlphaOverBlack) {
    const ColorCase& c = GetParam();
    engine::Node* parent = root->createChild("parent");
    parent->color.a = c.parentAlpha;
    box(parent, {-100, 200}, {100, 100}, c.picture, c.node);
    shoot();
    EXPECT_TRUE(near(at({-100, 200}), c.want, 3)) << c.name;
    EXPECT_TRUE(near(at({-100, 260}), K, 0)) << c.name << ": nothing outside the rectangle";
}

INSTANTIATE_TEST_SUITE_P(
    Sdl, ColorTest,
    ::testing::Values(ColorCase{"redRectangle", "", {1, 0, 0, 1}, 1, {255, 0, 0, 255}},
                      ColorCase{"halfAlpha", "", {1, 1, 1, 0.5f}, 1, {128, 128, 128, 255}},
                      ColorCase{
                          "alphaMultipliesDown", "", {1, 1, 1, 0.5f}, 0.5f, {64, 64, 64, 255}},
                      ColorCase{"tintedPicture", "white", {1, 0.5f, 0, 1}, 1, {255, 128, 0, 255}},
                      ColorCase{"fadedPicture", "white", {1, 1, 1, 0.25f}, 1, {64, 64, 64, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- fill amount

struct FillCase {
    const char* name;
    std::string picture;
    FillMethod method;
    // Share of the picture shown, from 0 to 1. It has no effect with FillMethod::None.
    float amount;
    std::vector<Probe> probes;
};
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

// Parameterised over the fill method and amount, with the shape at the centre of the screen so
// that the signs of a probe's coordinates name its quarter.
class FillTest : public SdlTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, ShowsOnlyTheFilledPart) {
    const FillCase& c = GetParam();
    engine::Node* n = box(root, {0, 0}, {200, 200}, c.picture, {1, 0, 0, 1});
    // White leaves a picture's colours as they are; the red tint would turn the green and blue
    // quarters of "quads" black and hide which part is shown.
    if (!c.picture.empty()) n->color = {1, 1, 1, 1};
    auto* img = n->get<engine::Image>();
    img->fillMethod = c.method;
    img->fillAmount = c.amount;
    shoot();
    for (const auto& p : c.probes)
        EXPECT_TRUE(near(at(p.at), p.want)) << c.name << " at (" << p.at.x << "," << p.at.y << ")";
}

// Horizontal fills grow from the left and vertical ones from the bottom: 0.25 of the height 200
// covers y from -100 to -50, so -75 is red and -25 black. Radial fills start at the top and go
// clockwise: 0.25 is the top-right quarter, 0.5 the right half, and 0.75 leaves just the top-left
// empty.
INSTANTIATE_TEST_SUITE_P(
    Sdl, FillTest,
    ::testing::Values(
        FillCase{
            "horizontalFromLeft", "", FillMethod::Horizontal, 0.5f, {{{-50, 0}, R}, {{50, 0}, K}}},
        FillCase{"verticalFromBottom",
                 "",
                 FillMethod::Vertical,
                 0.25f,
                 {{{0, -75}, R}, {{0, -25}, K}, {{0, 75}, K}}},
        FillCase{"radialQuarterIsTopRight",
                 "",
                 FillMethod::Radial,
                 0.25f,
                 {{{50, 50}, R}, {{-50, 50}, K}, {{50, -50}, K}, {{-50, -50}, K}}},
        FillCase{"radialThreeQuarters",
                 "",
                 FillMethod::Radial,
                 0.75f,
                 {{{50, 50}, R}, {{50, -50}, R}, {{-50, -50}, R}, {{-50, 50}, K}}},
        FillCase{"radialHalfOfAPicture",
                 "quads",
                 FillMethod::Radial,
                 0.5f,
                 {{{50, 50}, G}, {{50, -50}, W}, {{-50, 50}, K}, {{-50, -50}, K}}},
        FillCase{"horizontalCropsThePicture",
                 "quads",
                 FillMethod::Horizontal,
                 0.5f,
                 {{{-50, 50}, R}, {{-50, -50}, B}, {{50, 50}, K}}},
        FillCase{"emptyFillDrawsNothing", "", FillMethod::Horizontal, 0.f, {{{-90, 0}, K}}},
        FillCase{"noMethodIgnoresTheAmount", "", FillMethod::None, 0.3f, {{{90, 90}, R}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- what is drawn and in which order

TEST_F(SdlTest, LaterSiblingsAndTheOverlayDrawOnTop) {
    // Red covers x from -50 to 50, green 0 to 100 and blue 50 to 150. So x = 20 lies under both
    // red and green, and x = 80 under both green and blue, where the order decides the colour.
    box(root, {0, 0}, {100, 100}, "", {1, 0, 0, 1});
    box(root, {50, 0}, {100, 100}, "", {0, 1, 0, 1});
    box(engine::Engine::instance().overlay(), {100, 0}, {100, 100}, "", {0, 0, 1, 1});
    shoot();
    EXPECT_TRUE(near(at({-40, 0}), kRed));
    EXPECT_TRUE(near(at({20, 0}), kGreen));
    EXPECT_TRUE(near(at({80, 0}), kBlue));
}

TEST_F(SdlTest, AMaskingScrollViewShowsItsContentOnlyInsideItsRectangle) {
    engine::Node* view = root->createChild("view");
    view->size = {200, 100};
    auto* sv = view->add<engine::ScrollView>();
    sv->horizontal = true;
    engine::Node* content = view->createChild("content");
    box(content, {0, 0}, {600, 300}, "", {0, 1, 0, 1});
    shoot();
    EXPECT_TRUE(near(at({250, 0}), kGreen)) << "unmasked, the content spills out";
    // The view covers x from -100 to 100 and y from -50 to 50, the content three times that. The
    // probes at (250, 0) and (0, 80) lie on the content but outside the view, so the mask alone
    // makes them black.
    sv->mask = true;
    shoot();
    EXPECT_TRUE(near(at({0, 0}), kGreen));
    EXPECT_TRUE(near(at({95, 45}), kGreen)) << "up to the view's corner";
    EXPECT_TRUE(near(at({250, 0}), kBlack));
    EXPECT_TRUE(near(at({0, 80}), kBlack));
    // Moving the view moves the mask with it.
    view->position = {200, 0, 0};
    shoot();
    EXPECT_TRUE(near(at({250, 0}), kGreen));
    // The content moved along and now starts at x = -100, so this point is still on it, but the
    // mask's left edge is now at 100.
    EXPECT_TRUE(near(at({50, 0}), kBlack));
}

TEST_F(SdlTest, InactiveHiddenAndDyingNodesAreSkipped) {
    engine::Node* off = box(root, {-200, 0}, {100, 100}, "", {1, 0, 0, 1});
    box(off, {0, 150}, {50, 50}, "", {1, 0, 0, 1});  // pruned with its parent
    off->setActive(false);
    engine::Node* hidden = box(root, {0, 0}, {100, 100}, "", {1, 0, 0, 1});
    // Hides the image component alone, not the node, which is why the green child is still drawn,
    // unlike the child of the inactive node above.
    hidden->get<engine::Image>()->visible = false;
    box(hidden, {0, 150}, {50, 50}, "", {0, 1, 0, 1});  // a hidden parent's child still shows
    // Destroyed just before the shot: the node must be gone from the very next frame.
    box(root, {200, 0}, {100, 100}, "", {1, 0, 0, 1})->destroy();
    engine::Node* disabled = box(root, {0, -200}, {100, 100}, "", {1, 0, 0, 1});
    disabled->get<engine::Image>()->setEnabled(false);
    shoot();
    EXPECT_TRUE(near(at({-200, 0}), kBlack, 0));
    EXPECT_TRUE(near(at({-200, 150}), kBlack, 0));
    EXPECT_TRUE(near(at({0, 0}), kBlack, 0));
    EXPECT_TRUE(near(at({0, 150}), kGreen));
    EXPECT_TRUE(near(at({200, 0}), kBlack, 0));
    EXPECT_TRUE(near(at({0, -200}), kBlack, 0));
}

TEST_F(SdlTest, MissingPictureDrawsNothingAndIsLoggedOnce) {
    // White on purpose: if a missing picture fell back to a plain rectangle, the probe at the
    // centre would be white.
    box(root, {0, 0}, {200, 200}, "nope/none", {1, 1, 1, 1});
    box(root, {0, 0}, {100, 100}, "nope/none", {1, 1, 1, 1});
    box(root, {0, 300}, {100, 100}, "", {0, 1, 0, 1});  // the frame goes on past it
    shoot();
    shoot();
    EXPECT_TRUE(near(at({0, 0}), kBlack, 0));
    EXPECT_TRUE(near(at({0, 300}), kGreen));
    // Two nodes ask for the picture in two frames, yet the log may name it in one line only, so a
    // missing file can't flood the log frame after frame.
    int said = 0;
    for (auto& line : engine::Log::all()) said += line.find("nope/none") != std::string::npos;
    EXPECT_EQ(said, 1);
}

TEST_F(SdlTest, UndecodablePictureDrawsNothing) {
    {
        // A PNG signature and size, then garbage.
        std::FILE* f = std::fopen((dir + "/broken.png").c_str(), "wb");
        const unsigned char head[24] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                                        'I',  'H', 'D', 'R', 0,    0,    0,    16,   0, 0, 0, 16};
        std::fwrite(head, 1, sizeof head, f);
        std::fputs("not really a picture", f);
        // Closing flushes the buffered bytes, so the whole file is on disk before the renderer
        // reads it in shoot().
        std::fclose(f);
    }
    box(root, {0, 0}, {100, 100}, "broken", {1, 1, 1, 1});
    shoot();
    EXPECT_TRUE(near(at({0, 0}), kBlack, 0));
    EXPECT_TRUE(engine::Log::contains("unreadable picture"));
}

TEST_F(SdlTest, ShadowFallsSoftlyBelowRight) {
    // A dark shadow would not show on the black background, so the card needs a light page under
    // it.
    box(root, {0, 0}, {720, 1280}, "", {1, 1, 1, 1});  // a white page
    engine::Node* card = box(root, {0, 0}, {100, 100}, "", {1, 0, 0, 1});
    card->get<engine::Image>()->shadow = true;
    shoot();
    EXPECT_TRUE(near(at({0, 0}), kRed));
    // The card ends at x = 50 and y = -50, so both points lie just outside its lower right corner,
    // the second 4 further out on each axis.
    SDL_Color below = at({51, -53}), further = at({55, -57});
    EXPECT_LT(below.r, 235);
    EXPECT_LT(below.r, further.r) << "darker near the picture";
    EXPECT_LT(further.r, 255);
    EXPECT_TRUE(near(at({-54, 54}), kWhite, 0)) << "nothing above left";
}

TEST_F(SdlTest, PicturesAreLoadedOncePerFile) {
    // Fifty nodes share two files and are drawn twice; a cache kept per node or per frame would
    // count more than 2.
    for (int i = 0; i < 50; ++i)
        box(root, {float(i * 10 - 250), 0}, {20, 20}, i % 2 ? "quads" : "white");
    shoot();
    shoot();
    EXPECT_EQ(backend->renderer().cachedTextures(), 2u);
}

TEST_F(SdlTest, ANewSceneLetsGoOfThePicturesItDoesNotShow) {
    engine::Node* hidden = box(root, {-100, 0}, {40, 40}, "quads");
    box(root, {100, 0}, {40, 40}, "white");
    shoot();
    // Hidden within a scene, a picture stays: it may show again any moment.
    hidden->setActive(false);
    shoot();
    // Still 2 although "quads" was not drawn in this frame: being inactive doesn't release a
    // picture.
    EXPECT_EQ(backend->renderer().cachedTextures(), 2u);

    // The next scene shows "white" only, and draws it at once.
    engine::Node* next = engine::Engine::instance().scenes().adopt(
        std::make_unique<engine::Node>("next"), "NextScene");
    box(next, {0, 0}, {40, 40}, "white");
    shoot();
    // "white" is kept or loaded for the new scene, while "quads" belonged to the scene before and
    // is let go.
    EXPECT_EQ(backend->renderer().cachedTextures(), 1u);
    EXPECT_TRUE(near(at({0, 0}), kWhite, 0));

    // A picture let go is loaded again when a later scene shows it.
    engine::Node* third = engine::Engine::instance().scenes().adopt(
        std::make_unique<engine::Node>("third"), "ThirdScene");
    box(third, {0, 0}, {40, 40}, "quads");
    shoot();
    EXPECT_TRUE(near(at({-10, 10}), kRed));
    // The count stays at 1 because "white" goes as "quads" comes back.
    EXPECT_EQ(backend->renderer().cachedTextures(), 1u);
}

// ---- particles

TEST_F(SdlTest, ParticlesSitAtTheNodeAndFadeOverTheirLife) {
    engine::Node* n = root->createChild("burst");
    n->position = {200, 100, 0};
    auto* p = n->add<engine::Particles>();
    // With no speed and no gravity the particle stays on the node, so the probes can be fixed. At
    // size 30 it reaches 15 from the centre, and the point 30 above must stay black.
    p->speedMin = p->speedMax = 0;
    p->gravity = 0;
    p->sizeMin = p->sizeMax = 30;
    p->startColor = {1, 0, 0, 1};
    p->lifetime = 1.f;
    p->emit(1);
    shoot();
    EXPECT_TRUE(near(at({200, 100}), kRed));
    EXPECT_TRUE(near(at({200, 130}), kBlack, 0));
    // 0.35 s in: a particle lives 0.7..1 of the lifetime, so it is 50-65% opaque.
    p->update(0.35f);
    shoot();
    SDL_Color c = at({200, 100});
    // With a life of 0.7 s half is left (0.5 * 255 = 128), with 1 s 65% (166). The bounds add
    // about 4 on either side for rounding, as the life varies within that range.
    EXPECT_GE(c.r, 124);
    EXPECT_LE(c.r, 170);
}

TEST_F(SdlTest, ParticlesWithAMissingPictureDrawNothing) {
    engine::Node* n = root->createChild("burst");
    auto* p = n->add<engine::Particles>();
    p->picture = "nope/spark";
    // Without speed the particles would cover the probe at the node's centre if anything were
    // drawn in place of the picture.
    p->speedMin = p->speedMax = 0;
    p->sizeMin = p->sizeMax = 30;
    p->emit(3);
    shoot();
    EXPECT_TRUE(near(at({0, 0}), kBlack, 0));
}

}  // namespace
