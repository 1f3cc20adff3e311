/*
 * Gives each SDL test a fresh engine, a temporary asset folder and an offscreen backend, and lets
 * it check what was drawn. A test hangs nodes under root with box(), calls shoot() to render a
 * frame and load it back as a surface, then reads colours with pixelAt() or at() and compares them
 * with near(). The pixel readers use the last shot, so shoot() must come first. TearDown drops the
 * backend, the engine state and the folder.
 */
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/sdl/SdlBackend.h"
#include "tests/support/ProcessReset.h"

namespace fs = std::filesystem;

// An offscreen backend over a temporary asset folder holding a few generated
// pictures and the game's fonts, with an empty scene root to hang nodes on.
//  "quads": 40x40, top-left red, top-right green, bottom-left blue, bottom-right white.
//  "white": 8x8 white.
class SdlTest : public ::testing::Test {
  public:
    static constexpr SDL_Color kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
        kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

  protected:
    void SetUp() override { setUpScreen(720, 1280); }

    // A test class with another screen overrides SetUp and calls this in place of the base SetUp.
    // Without fonts nothing is copied from the system's font folder, so tests that draw no text
    // can do without it.
    void setUpScreen(int w, int h, bool withFonts = true) {
        ProcessReset::throughEngine();
        engine::Registry::addEngineTypes();
        char tmpl[] = "/tmp/sdl_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        // Set only once the folder exists, so TearDown, which runs even after a failed SetUp, has
        // an empty dir to tell it there is nothing to remove.
        dir = tmpl;
        writeQuads(dir + "/quads.png");
        writeFlat(dir + "/white.png", 8, 8, kWhite);
        if (withFonts) {
            fs::create_directories(dir + "/fonts");
            for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
                fs::copy_file(std::string("/usr/share/fonts/truetype/dejavu/") + f,
                              dir + "/fonts/" + f);
        }
        engine::Resources::setSearchPath({dir});
        engine::Engine::instance().setScreen(w, h);
        auto r = std::make_unique<engine::Node>("root");
        // The scene takes ownership of the node; root only points at it and must not be used after
        // the engine is reset.
        root = engine::Engine::instance().scenes().adopt(std::move(r), "TestScene");
        backend = std::make_unique<engine::SdlBackend>(engine::SdlOptions{.offscreen = true});
        ASSERT_TRUE(backend->init()) << backend->error();
    }

    void TearDown() override {
        // The backend goes first, while the engine it renders is still as the test left it.
        backend.reset();
        ProcessReset::throughEngine();
        if (!dir.empty()) fs::remove_all(dir);
    }

    // A child of the scene root: a rectangle of `size` at canvas point `at`.
    engine::Node* box(engine::Node* parent, engine::Vec2 at, engine::Vec2 size,
                      const std::string& picture = "", engine::Color c = {1, 1, 1, 1}) {
        engine::Node* n = parent->createChild("box");
        n->position = {at.x, at.y, 0};
        n->size = size;
        n->color = c;
        // Pictures are named without their extension: "quads" is quads.png in the asset folder.
        n->add<engine::Image>()->setPicture(picture);
        return n;
    }

    // Draws a frame and reads the screenshot back.
    void shoot() {
        backend->renderer().render(engine::Engine::instance());
        std::string file = dir + "/shot.png";
        ASSERT_TRUE(backend->screenshot(file));
        SDL_Surface* raw = IMG_Load(file.c_str());
        ASSERT_NE(raw, nullptr) << IMG_GetError();
        // A fixed 32-bit format, whatever the PNG loaded as, because pixelAt() reads whole Uint32
        // values and shifts out the channels.
        shot.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
        SDL_FreeSurface(raw);
        ASSERT_NE(shot, nullptr);
    }

    SDL_Color pixelAt(int x, int y) const {
        // The pitch is in bytes and may exceed four times the width, so the row is found on a byte
        // pointer before the cast. Nothing checks the range: x and y must lie inside the shot.
        auto* row = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch;
        Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
        return {Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(p >> 24)};
    }
    // The pixel under a canvas point (for the logical screen the shot shows).
    SDL_Color at(engine::Vec2 canvas) const {
        auto& e = engine::Engine::instance();
        // The canvas has its origin at the screen's centre, y upwards, and is 1280 units high on
        // every screen. At 810x1440 a unit is 1.125 pixels, so canvas (80, -40) is pixel (405 +
        // 90, 720 + 45), or (495, 765).
        float unit = static_cast<float>(e.screenHeight()) / 1280.f;
        int x =
            static_cast<int>(std::floor(static_cast<float>(e.screenWidth()) / 2 + canvas.x * unit));
        int y = static_cast<int>(
            std::floor(static_cast<float>(e.screenHeight()) / 2 - canvas.y * unit));
        return pixelAt(x, y);
    }

    static ::testing::AssertionResult near(SDL_Color got, SDL_Color want, int tol = 8) {
        // Compares as int, so a difference below zero does not wrap. The tolerance is inclusive
        // and per channel: at 8, 100 against 108 passes and 109 fails. Alpha is not compared.
        auto off = [tol](int a, int b) { return std::abs(a - b) > tol; };
        if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
            return ::testing::AssertionFailure()
                   << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want ("
                   << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
        return ::testing::AssertionSuccess();
    }

    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };

    std::string dir;
    engine::Node* root = nullptr;
    std::unique_ptr<engine::SdlBackend> backend;
    std::unique_ptr<SDL_Surface, SurfaceFree> shot;

    // A w x h picture of one colour under `name` in the asset folder.
    void writePicture(const std::string& name, int w, int h, SDL_Color c) const {
        writeFlat(dir + "/" + name + ".png", w, h, c);
    }

  private:
    // Frees the surface after writing it, so callers must not touch it afterwards.
    static void save(SDL_Surface* s, const std::string& file) {
        ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    static void writeFlat(const std::string& file, int w, int h, SDL_Color c) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        save(s, file);
    }
    static void writeQuads(const std::string& file) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
        const SDL_Color cs[4] = {kRed, kGreen, kBlue, kWhite};
        for (int i = 0; i < 4; ++i) {
            // The index runs row by row: 1 gives (20, 0), the green top right, and 2 gives (0,
            // 20), the blue bottom left.
            SDL_Rect r{(i % 2) * 20, (i / 2) * 20, 20, 20};
            SDL_FillRect(s, &r, SDL_MapRGBA(s->format, cs[i].r, cs[i].g, cs[i].b, 255));
        }
        save(s, file);
    }
};

// Shorthands for the fixture's colours, and a point with the colour that must
// show there.
inline constexpr SDL_Color R = SdlTest::kRed, G = SdlTest::kGreen, B = SdlTest::kBlue,
                           W = SdlTest::kWhite, K = SdlTest::kBlack;
struct Probe {
    engine::Vec2 at;
    SDL_Color want;
};
