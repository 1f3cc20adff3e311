/*
 * Plays one script twice, drawing into memory and then in a window, and scores each pair of shots
 * by the share of pixels that differ. Problems along the way are non-fatal, so the remaining shots
 * are still compared. An image that cannot be read scores 1, the worst value, and so shows up in
 * expectSameScreens().
 */
#include "ScreenParity.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

std::unique_ptr<DriverProcess> ScreenRun::start(const std::vector<std::string>& extra) const {
    return std::make_unique<DriverProcess>(driverCommand(mode_, extra));
}

void ScreenRun::shot(DriverProcess& game, const std::string& name) {
    auto answer = game.send({{"cmd", "screenshot"}, {"file", file(name)}});
    EXPECT_TRUE(answer.is_object() && answer.value("ok", false))
        << modeName(mode_) << " screenshot " << name << ": " << answer.dump();
    // Recorded even when the screenshot failed, so the missing image is still compared and scores
    // 1.
    shots_.push_back(name);
}

namespace {

SDL_Surface* loadArgb(const std::string& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return nullptr;
    // Both images are brought to one 32-bit layout, so the comparison can read whole pixels
    // whatever format the PNG had.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return s;
}

}  // namespace

double differingShare(const std::string& a, const std::string& b, int tolerance) {
    SDL_Surface* x = loadArgb(a);
    SDL_Surface* y = loadArgb(b);
    double share = 1;
    if (x && y && x->w == y->w && x->h == y->h && x->w > 0 && x->h > 0) {
        long off = 0;
        for (int row = 0; row < x->h; ++row) {
            // pitch counts bytes and may include padding, so the row is found on a byte pointer
            // before the cast to pixels.
            auto* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(x->pixels) +
                                                      row * x->pitch);
            auto* q = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(y->pixels) +
                                                      row * y->pitch);
            // Shifts 0, 8 and 16 pick blue, green and red; alpha is ignored. At tolerance 40,
            // channel values 100 and 140 still match, while 100 and 141 do not.
            for (int col = 0; col < x->w; ++col)
                for (int shift : {0, 8, 16})
                    if (std::abs(static_cast<int>((p[col] >> shift) & 255) -
                                 static_cast<int>((q[col] >> shift) & 255)) > tolerance) {
                        ++off;
                        // One channel is enough, so a pixel is counted once even if all three are
                        // off.
                        break;
                    }
        }
        share = static_cast<double>(off) / (static_cast<double>(x->w) * x->h);
    }
    if (x) SDL_FreeSurface(x);
    if (y) SDL_FreeSurface(y);
    return share;
}

std::vector<ScreenDiff> compareScreens(const std::string& dir,
                                       const std::function<void(ScreenRun&)>& script) {
    // Separate folders keep the two runs from overwriting each other's equally named files.
    std::filesystem::create_directories(dir + "/offscreen");
    std::filesystem::create_directories(dir + "/window");
    ScreenRun memory(RunMode::Offscreen, dir + "/offscreen");
    script(memory);
    ScreenRun window(RunMode::Window, dir + "/window");
    script(window);
    std::vector<ScreenDiff> out;
    EXPECT_EQ(memory.shots(), window.shots()) << "both runs must take the same shots";
    // Pairs follow the first run's names; a shot taken only in the window is caught by the check
    // above instead.
    for (const auto& name : memory.shots())
        out.push_back({name, differingShare(memory.file(name), window.file(name))});
    return out;
}

void expectSameScreens(const std::vector<ScreenDiff>& diffs, double maxShare) {
    // Without this, a script with no shots would pass, as the loop below would check nothing.
    EXPECT_FALSE(diffs.empty()) << "the script took no screenshots";
    for (const auto& d : diffs)
        EXPECT_LE(d.differing, maxShare)
            << d.name << ": " << d.differing * 100 << "% of the pixels differ";
}
