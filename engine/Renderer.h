#pragma once
#include <string>

namespace engine {

class Engine;

// Draws the active tree (the sdl backend); headless runs without one.
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void render(Engine& e) = 0;
    // Draws the screen as it stands and writes it as a PNG; false when it cannot.
    virtual bool screenshot(const std::string& file) = 0;
};

}  // namespace engine
