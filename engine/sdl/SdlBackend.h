#pragma once
#include <SDL.h>

#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "engine/Math.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/sdl/DeferredAudio.h"
#include "engine/sdl/PictureDecoder.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine {

struct SdlOptions {
    // No window: software drawing into memory at the logical screen size,
    // silent sound. Needs no display.
    bool offscreen = false;
    // With a window: sound through SDL_mixer; off (or no device) is silent.
    bool sound = true;
    // The first window's height as a part of the desktop's usable height.
    float windowFraction = 0.9f;
    std::string title = "Tri Peaks";
};

// The desktop (and phone) backend: a resizable high-DPI window showing the
// logical screen (Engine::screenWidth() x screenHeight()) letterboxed, its
// pointer and touch input, the fixed-step main loop, drawing and sound.
class SdlBackend {
  public:
    explicit SdlBackend(SdlOptions options = {});
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Connects to the display (init() does it when this was not called).
    // Best called before the program starts any thread: SDL's X11 set-up
    // reads the locale's compose table a character at a time through stdio,
    // which takes a lock per character once a second thread has existed
    // (twice as slow: 6-10 ms of the start). False with error() set when
    // there is no display.
    bool openDisplay();
    // Starts decoding the pictures the first frame of these trees will draw,
    // on other cores while init() opens the window.
    void preload(const std::vector<const Node*>& roots);
    // Opens the window (or the offscreen frame) and installs the renderer and
    // the audio device in the engine. False with error() set when it cannot,
    // e.g. when there is no display. The sound device opens on a worker
    // thread once the first frame is shown; until then sounds are silent.
    bool init();
    const std::string& error() const { return error_; }

    // Runs frames until Engine::quitRequested() or the window is closed:
    // events, fixed 1/60 s steps (at most 5 after a stall), present. The
    // first step runs at once. With a limit, returns after that many
    // seconds of real time too (the driver's "live" command).
    void run(double seconds = std::numeric_limits<double>::infinity());

    // For the automation driver in the window (WindowDriver): shows the frame
    // drawn last (unless it looks like the one shown already), and handles the window's own events
    // (close, expose) while dropping the pointer and keys, which only the driver's commands give.
    // False once the window has been closed. present() says whether it
    // showed a new frame.
    bool present();
    bool pumpWindowEvents();
    // The window was uncovered or resized since the last present.
    bool needsRedraw() const { return redraw_; }
    // Frames handed to the window so far (a frame like the last one is not).
    uint64_t framesPresented() const { return presented_; }

    SdlRenderer& renderer() { return *renderer_; }
    AudioDevice& audio() { return *audio_; }
    // The last frame at the logical screen size, as PNG.
    bool screenshot(const std::string& file) { return renderer_ && renderer_->screenshot(file); }

    bool offscreen() const { return options_.offscreen; }
    // Hands an address to the system's opener (xdg-open on Linux, started
    // without a shell); false when it could not.
    static bool openUrl(const std::string& url);
    SDL_Window* window() const { return window_; }
    // A point in window coordinates (as SDL reports the mouse) on the canvas.
    Vec2 windowToCanvas(float x, float y) const;

  private:
    bool openWindow();
    void touchWindowPixels();
    void firstFrameShown();
    void pumpEvents();
    void handle(const SDL_Event& ev);
    void typeText(const char* utf8);
    void eraseChar();
    void endEdit();

    SdlOptions options_;
    std::string error_;
    bool videoUp_ = false;
    bool closed_ = false;
    bool redraw_ = true;
    bool shownFirst_ = false;  // draw at least one frame before resting
    uint64_t presented_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<PictureDecoder> decoder_;
    std::thread fontLoader_;   // loads the text library while the window is made
    std::thread pageToucher_;  // takes the window's pixel pages before the first frame
    DeferredAudio sound_;
    HeadlessAudio silent_;
    AudioDevice* audio_ = &silent_;
    bool mouseDown_ = false;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
};

}  // namespace engine
