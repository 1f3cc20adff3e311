#include "engine/sdl/SdlBackend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Node.h"
#include "engine/sdl/FixedStep.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/RendererInfo.h"
#include "engine/sdl/RestPacer.h"

namespace engine {
namespace {

// The topmost focused text field (the last in drawing order).
void findFocused(Node& n, InputField*& found) {
    if (!n.activeSelf() || n.destroyPending()) return;
    if (auto* f = n.get<InputField>(); f && f->focused && f->enabled()) found = f;
    for (auto& c : n.children()) findFocused(*c, found);
}

InputField* focusedField() {
    InputField* f = nullptr;
    Engine& e = Engine::instance();
    if (Node* s = e.scene()) findFocused(*s, f);
    findFocused(*e.overlay(), f);
    return f;
}

}  // namespace

SdlBackend::SdlBackend(SdlOptions options) : options_(std::move(options)) {}

SdlBackend::~SdlBackend() {
    if (fontLoader_.joinable()) fontLoader_.join();
    if (pageToucher_.joinable()) pageToucher_.join();
    MainThread::setWakeHook(nullptr);
    Engine& e = Engine::instance();
    if (e.audio() == audio_) e.setAudio(nullptr);
    // Textures go before their renderer, the renderer before its window.
    renderer_.reset();
    decoder_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlBackend::init() {
    Engine& e = Engine::instance();
    if (options_.offscreen) {
        renderer_ = SdlRenderer::offscreen(e.screenWidth(), e.screenHeight(), error_);
        if (!renderer_) return false;
    } else {
        if (!openWindow()) return false;
        if (options_.sound) audio_ = &sound_;
    }
    if (decoder_) renderer_->setPictureDecoder(decoder_.get());
    // Done by now: the renderer's text waited for it if it was not.
    if (fontLoader_.joinable()) fontLoader_.join();
    // Before anything draws into the window's pixels.
    if (pageToucher_.joinable()) pageToucher_.join();
    e.setRenderer(renderer_.get());
    e.setAudio(audio_);
    return true;
}

void SdlBackend::preload(const std::vector<const Node*>& roots) {
    std::vector<std::string> files;
    for (const Node* r : roots)
        if (r) SdlRenderer::picturesOf(*r, files);
    if (!decoder_) decoder_ = std::make_unique<PictureDecoder>();
    decoder_->start(files);
    // The text library and what it brings load meanwhile too.
    if (!fontLoader_.joinable())
        fontLoader_ = std::thread([] {
            std::string error;
            FontLibrary::get(error);  // a failure is reported where text is drawn
            SDL_TLSCleanup();
        });
    if (renderer_) renderer_->setPictureDecoder(decoder_.get());
}

namespace {
// Set while the program's static objects are made, before main; exec and
// dynamic loading come before it (bench/startup_probe measures from exec to
// the frame on the screen).
const auto kStaticInit = std::chrono::steady_clock::now();

// The threads of this process (Linux; 1 elsewhere).
int threadCount() {
#if defined(__linux__)
    std::error_code ec;
    int n = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end;
         it.increment(ec))
        ++n;
    return std::max(n, 1);
#else
    return 1;
#endif
}

// A GPU shows as a DRM device on Linux; elsewhere assume there is one.
bool hasGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}
}  // namespace

bool SdlBackend::openDisplay() {
    if (videoUp_) return true;
    if (const int n = threadCount(); n > 1)
        Log::write("the display is opened with " + std::to_string(n) +
                   " threads running: its set-up is slower (see SdlBackend::openDisplay)");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot open a window: no display available (") + SDL_GetError() + ")";
        return false;
    }
    videoUp_ = true;
    // Work posted for the main thread wakes a resting window loop.
    MainThread::setWakeHook([] {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    });
    // With no display SDL quietly falls back to its invisible drivers; a
    // window nobody can see is a failure unless someone asked for it by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error_ = "cannot open a window: no display available";
        return false;
    }
    return true;
}

bool SdlBackend::openWindow() {
    if (!openDisplay()) return false;
    Engine& e = Engine::instance();
    const float lw = static_cast<float>(e.screenWidth()), lh = static_cast<float>(e.screenHeight());
    float h = lh, w = lw;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        // One screen pixel per logical pixel when it fits: crisp, and nothing
        // to scale; otherwise as large as the desktop allows.
        const float maxH = static_cast<float>(usable.h) * options_.windowFraction;
        const float maxW = static_cast<float>(usable.w) * options_.windowFraction;
        if (lh > maxH || lw > maxW) {
            h = maxH;
            w = h * lw / lh;
            if (w > maxW) {
                w = maxW;
                h = w * lh / lw;
            }
        }
    }
    // With no GPU, OpenGL would run on Mesa's CPU rasteriser, which costs far
    // more start-up time and memory than SDL's own software renderer.
    if (!hasGpu() && !SDL_getenv("SDL_RENDER_DRIVER")) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    window_ =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, static_cast<int>(w)), std::max(1, static_cast<int>(h)),
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    sdlRenderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) {
        error_ = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    touchWindowPixels();
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
    // A screen opening in the window shows a frame or two later rather than
    // in one long frame.
    renderer_->setHoldFrames(true);
    return true;
}

void SdlBackend::touchWindowPixels() {
    // SDL's software renderer draws straight into the window's pixels, memory
    // (shared with the X server) the system hands over a page at a time on
    // the first write: ~900 page faults for a phone-sized window, 2 ms of the
    // first frame. A worker takes them while the rest is set up. Other
    // renderers own the window: its surface is not to be asked for.
    if (!isSoftwareRenderer(sdlRenderer_)) return;
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s || !s->pixels || s->h <= 0 || s->pitch <= 0) return;
    auto* pixels = static_cast<volatile Uint8*>(s->pixels);
    const size_t bytes = static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h);
    pageToucher_ = std::thread([pixels, bytes] {
        // Rewritten as they are: nothing is drawn yet, and nothing changes.
        for (size_t i = 0; i < bytes; i += 4096) pixels[i] = pixels[i];
    });
}

namespace {
// What a player does (not the window system's own news: a keymap or a
// clipboard changed, another window shown).
bool isInput(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}
}  // namespace

void SdlBackend::run(double seconds) {
    Engine& e = Engine::instance();
    if (!renderer_) return;
    FixedStep clock(Engine::kStep, 5);
    RestPacer pacer;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    auto timeUp = [&] {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) / freq >= seconds;
    };
    // The first step is due at once: as if one step's time had passed.
    Uint64 last = start - static_cast<Uint64>(freq * Engine::kStep);
    closed_ = false;
    while (!closed_ && !e.quitRequested() && !timeUp()) {
        sound_.poll();
        // What the window system says of a window just shown (mapped, exposed,
        // its properties: a few round trips, ~2 ms) waits for the first frame.
        if (window_ && shownFirst_) pumpEvents();
        // A frame held back for its labels or pictures is drawn once they are made.
        const bool held = renderer_->frameHeld();
        if (window_ && !redraw_ && !held && e.isIdle()) {
            // Nothing moves: sleep until input arrives or the next call is due,
            // and let that time pass without drawing frames.
            double untilCall = e.secondsToNextCall() - Engine::kStep;
            int ms = static_cast<int>(std::clamp(untilCall * 1000.0, 1.0, 250.0));
            SDL_Event ev;
            if (SDL_WaitEventTimeout(&ev, ms)) handle(ev);
            Uint64 woke = SDL_GetPerformanceCounter();
            double slept = static_cast<double>(woke - last) / freq;
            e.restFor(slept);
            last = woke;
            clock = FixedStep(Engine::kStep, 5);
            continue;
        }
        if (held || e.input().busy()) pacer.woke();
        // A window uncovered is drawn again at the next step; what the game
        // shows has not changed for it, so the loop stays as quiet as it was.
        const int batch =
            held || redraw_ ? 1
                            : pacer.batch(e.secondsToNextCall(), Engine::kStep, e.idleLoopPeriod());
        const Uint64 now = SDL_GetPerformanceCounter();
        // A batch runs once its last step is due (also after a slow frame);
        // steps let pile up on purpose all run: game time never falls behind.
        const double sinceLast = static_cast<double>(now - last) / freq;
        int steps = 0;
        if (batch == 1 || clock.pending() + sinceLast + 0.001 >= batch * clock.step()) {
            steps = clock.advance(sinceLast, batch + 4);
            last = now;
        }
        // Only the last step of a catch-up draws: it is the one shown.
        for (int i = 0; i < steps && !e.quitRequested(); ++i) e.step(Engine::kStep, i == steps - 1);
        if (steps > 0) {
            const bool exposed = redraw_;
            const bool shown = present();
            pacer.drawn(shown && !exposed);
            continue;
        }
        // Asleep until the next step (or batch of them) is due (a millisecond
        // late at most: the step after catches it up), woken early by input.
        const double wait =
            batch * clock.step() - clock.pending() - static_cast<double>(now - last) / freq;
        SDL_Event ev;
        const int ms = std::clamp(static_cast<int>(std::ceil(wait * 1000)), 1, 17 * batch);
        if (SDL_WaitEventTimeout(&ev, ms)) {
            handle(ev);
            if (isInput(ev)) pacer.woke();
        }
    }
}

bool SdlBackend::present() {
    // A frame that looks like the one on screen is not drawn: showing the
    // untouched back buffer would cost a whole upload, and where buffers swap
    // it would show an older frame.
    const bool changed = redraw_ || !renderer_ || renderer_->lastFrameChanged();
    if (sdlRenderer_ && window_ && changed) {
        SDL_RenderPresent(sdlRenderer_);
        ++presented_;
        if (!shownFirst_) firstFrameShown();
    }
    sound_.poll();
    redraw_ = false;
    return changed;
}

bool SdlBackend::pumpWindowEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT || ev.type == SDL_WINDOWEVENT) handle(ev);
    }
    return !closed_;
}

void SdlBackend::firstFrameShown() {
    shownFirst_ = true;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - kStaticInit)
                  .count();
    Log::write("first frame handed to the display " + std::to_string(ms) +
               " ms after static initialisation (exec, dynamic loading and the display "
               "showing it not counted)");
    // What the first frame did not take is not kept.
    decoder_.reset();
    if (renderer_) renderer_->setPictureDecoder(nullptr);
    if (audio_ == &sound_) sound_.open();
}

void SdlBackend::pumpEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) handle(ev);
}

Vec2 SdlBackend::windowToCanvas(float x, float y) const {
    Engine& e = Engine::instance();
    int ww = e.screenWidth(), wh = e.screenHeight(), ow = ww, oh = wh;
    if (window_) {
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
    }
    // Window coordinates are points; the frame is laid out in output pixels.
    float px = x * static_cast<float>(ow) / static_cast<float>(std::max(ww, 1));
    float py = y * static_cast<float>(oh) / static_cast<float>(std::max(wh, 1));
    return Letterbox(e.screenWidth(), e.screenHeight(), ow, oh).toCanvas({px, py});
}

void SdlBackend::handle(const SDL_Event& ev) {
    Input& in = Engine::instance().input();
    auto fingerAt = [this](float nx, float ny) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        return windowToCanvas(nx * static_cast<float>(ww), ny * static_cast<float>(wh));
    };
    switch (ev.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
            // Resized or uncovered: the resting frame must be drawn again.
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    redraw_ = true;
                    // The window's surface may be a new one: nothing of the last frame is kept.
                    if (renderer_) renderer_->invalidate();
                    break;
                default:
                    break;
            }
            break;
        // Mouse events SDL makes from touches are dropped: the fingers below
        // already drive the pointer.
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            in.pointerDown(
                windowToCanvas(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            in.pointerMove(
                windowToCanvas(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                break;
            mouseDown_ = false;
            in.pointerUp(
                windowToCanvas(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
            break;
        // One finger drives the pointer; others are ignored until it lifts.
        case SDL_FINGERDOWN:
            if (fingerDown_) break;
            fingerDown_ = true;
            finger_ = ev.tfinger.fingerId;
            in.pointerDown(fingerAt(ev.tfinger.x, ev.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && ev.tfinger.fingerId == finger_)
                in.pointerMove(fingerAt(ev.tfinger.x, ev.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (!fingerDown_ || ev.tfinger.fingerId != finger_) break;
            fingerDown_ = false;
            in.pointerUp(fingerAt(ev.tfinger.x, ev.tfinger.y));
            break;
        case SDL_TEXTINPUT:
            typeText(ev.text.text);
            break;
        case SDL_KEYDOWN:
            if (ev.key.keysym.sym == SDLK_BACKSPACE)
                eraseChar();
            else if (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER)
                endEdit();
            break;
        default:
            break;
    }
}

void SdlBackend::typeText(const char* utf8) {
    if (InputField* f = focusedField()) f->edit(f->text() + utf8);
}

void SdlBackend::eraseChar() {
    InputField* f = focusedField();
    if (!f || f->text().empty()) return;
    std::string t = f->text();
    // Back over continuation bytes to the start of the last character.
    size_t i = t.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
    t.erase(i);
    f->edit(t);
}

void SdlBackend::endEdit() {
    if (InputField* f = focusedField()) f->endEdit();
}

bool SdlBackend::openUrl(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace engine
