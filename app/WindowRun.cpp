#include "app/WindowRun.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/App.h"
#include "app/DriverSetup.h"
#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/UrlOpener.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/WindowDriver.h"

namespace {
// SDL falls back to drivers that draw nowhere when no display server is
// there; a window needs X11 or Wayland on Linux.
bool hasDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    auto set = [](const char* v) {
        const char* s = std::getenv(v);
        return s && *s;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

int cannotOpenWindow(const engine::SdlBackend& backend) {
    std::fprintf(stderr,
                 "tripeaks: cannot open a window (%s).\n"
                 "Run with --headless to play without a display (add --drive for the "
                 "automation driver).\n",
                 backend.error().c_str());
    App::teardown();
    return 1;
}
}  // namespace

int runWithSdl(const Options& o, const std::string& firstScene) {
    if (!o.offscreen && !hasDisplay()) {
        std::fprintf(stderr,
                     "tripeaks: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Run with --headless to play without a display (add --drive for the "
                     "automation driver), or --offscreen to draw into memory.\n");
        return 1;
    }
    engine::SdlOptions so;
    so.offscreen = o.offscreen;
    engine::SdlBackend backend(so);
    auto& e = engine::Engine::instance();
    // The display first, while this is the only thread (the first scene
    // starts the cloud client's, the preload its decoders): see openDisplay().
    if (!o.offscreen && !backend.openDisplay()) return cannotOpenWindow(backend);
    // Then the first scene, so that its pictures decode on other cores while
    // SDL opens the window.
    if (!e.scenes().activateNow(firstScene)) {
        std::fprintf(stderr, "tripeaks: could not load the scene %s\n", firstScene.c_str());
        return 1;
    }
    backend.preload({e.scene(), e.overlay()});
    if (!backend.init()) {
        if (!o.offscreen) return cannotOpenWindow(backend);
        std::fprintf(stderr, "tripeaks: offscreen drawing failed: %s\n", backend.error().c_str());
        App::teardown();
        return 1;
    }
    if (o.offscreen) {
        // Driven like --headless, but every frame is drawn; draw the first one now.
        e.renderer()->render(e);
        int rc = App::runHeadless(o, e.renderer());
        App::teardown();
        return rc;
    }
    if (o.drive) {
        // The driver in the window: the same commands, every frame shown.
        registerDriverCommands(e.renderer());
        int rc = engine::WindowDriver(backend).run(0, std::cout);
        App::teardown();
        return rc;
    }
    // A player's window (not a script's): the rating prompt's store page
    // opens in the browser.
    engine::UrlOpener::setSystemOpener(&engine::SdlBackend::openUrl);
    backend.run();
    App::teardown();
    return 0;
}
