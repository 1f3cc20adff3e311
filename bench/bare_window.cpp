// The start-up yardstick: the least an SDL program must do to show a window
// like the game's (same size rule, same renderer choice), drawn once. It then
// waits to be closed.
#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {
bool hasGpu() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
}
}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    int w = 720, h = 1280;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        const float maxH = static_cast<float>(usable.h) * 0.9f;
        const float maxW = static_cast<float>(usable.w) * 0.9f;
        const float k = std::min({1.f, maxH / 1280.f, maxW / 720.f});
        w = static_cast<int>(720 * k);
        h = static_cast<int>(1280 * k);
    }
    if (!hasGpu()) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_Window* win = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) return 1;
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, 0);
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 20, 90, 50, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    for (SDL_Event ev; SDL_WaitEvent(&ev) && ev.type != SDL_QUIT;) {
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
