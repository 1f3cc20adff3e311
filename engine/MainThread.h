#pragma once
#include <functional>

namespace engine {

// Work handed to the main thread from other threads (cloud listener events,
// results the game must apply between frames). Each frame runs what was
// posted before it began, in order.
class MainThread {
  public:
    static void post(std::function<void()> fn);
    // Runs what is queued; called by the engine at the start of a frame.
    static void drain();
    static bool pending();
    // Called after each post from any thread (the window loop wakes on it).
    static void setWakeHook(std::function<void()> wake);
    static void reset();
};

}  // namespace engine
