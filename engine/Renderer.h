#pragma once
#include <string>

namespace engine {

class Engine;

// What drawing frames cost since the last look.
struct FrameStats {
    int frames = 0;
    double maxMs = 0, medianMs = 0;      // drawing one frame, not showing it
    double maxCpuMs = 0;                 // the same, in processor time of the drawing thread
    int worstCpuFrame = 0;               // which frame that was (0: the first)
    double firstMs = 0, firstCpuMs = 0;  // the first of them (a screen just opened)
    int cached = 0;                      // drawn over a cached still layer
    int textures = 0, texts = 0;         // pictures and labels held on the GPU now
};

// Draws the active tree (the sdl backend); headless runs without one.
class Renderer {
  public:
    virtual ~Renderer() = default;
    // The frames drawn since the last call, and what they cost.
    virtual FrameStats takeFrameStats() { return {}; }
    virtual void render(Engine& e) = 0;
    // Draws the screen as it stands and writes it as a PNG; false when it cannot.
    virtual bool screenshot(const std::string& file) = 0;
};

}  // namespace engine
