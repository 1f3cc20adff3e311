#pragma once
#include <string>

struct Options;

namespace engine {
class Renderer;
}

// Start-up shared by every way of running: data folder, assets, registries,
// clock, random seed, first scene.
class App {
  public:
    static int run(const Options& o);
    // Everything up to the first scene; returns that scene's name.
    static std::string setup(const Options& o);
    // Runs the driver (or plain frames) once a backend is in place.
    static int runHeadless(const Options& o, engine::Renderer* renderer);
    // The scene goes while the backend that draws and plays it still exists.
    static void teardown();
    static std::string defaultDataDir();
    static std::string builtinAssetDir();
};
