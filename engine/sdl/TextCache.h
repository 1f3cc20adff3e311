#pragma once
#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/sdl/TextRaster.h"

namespace engine {

// Labels rendered with SDL_ttf into textures, cached per string, pixel size,
// weight, colours and wrap width. Entries unused for a while are dropped, so a
// counting label or a colour tween does not grow the cache for ever.
//
// The labels are drawn into surfaces on worker threads, each with fonts of
// its own, several side by side; the thread that draws frames only makes
// their textures. A label asked for the first time is not there yet: get()
// answers null and starts it, and the caller either waits for what it
// started (finish()) or draws without it and takes it later (collect()).
class TextCache {
  public:
    using Request = TextRequest;
    struct Entry {
        SDL_Texture* texture = nullptr;  // null: nothing to draw (blank text)
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };

    explicit TextCache(SDL_Renderer* r, unsigned workers = 0);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The label's texture; null for empty text, when the font cannot be
    // had, or when it is not drawn yet (then started: pending() says so).
    const Entry* get(const Request& req);
    // Labels started and not taken yet.
    bool pending() const { return !started_.empty(); }
    // Takes the labels done so far; the number taken.
    size_t collect();
    // Waits for every label started (at most until `deadline` when given)
    // and takes them; true when none is left pending.
    bool finish(const std::chrono::steady_clock::time_point* deadline = nullptr);
    // Called once per drawn frame; drops what has not been drawn lately.
    void endFrame();
    size_t size() const { return entries_.size(); }

    static constexpr uint64_t kKeepFrames = 120;

  private:
    static std::string keyOf(const Request& req);
    void reportOnce(const std::string& line);
    void work();
    size_t takeDone(std::vector<std::pair<std::string, SDL_Surface*>>& done);

    SDL_Renderer* renderer_;
    const FontLibrary* ttf_ = nullptr;
    bool ttfReady_ = false;
    std::unordered_map<std::string, Entry> entries_;
    std::set<std::string> started_;  // main thread only
    uint64_t frame_ = 0;

    // Shared with the workers, under m_.
    std::mutex m_;
    std::condition_variable work_, done_;
    std::deque<std::pair<std::string, Request>> queue_;
    std::vector<std::pair<std::string, SDL_Surface*>> doneList_;
    bool stop_ = false;
    std::set<std::string> reported_;
    std::vector<std::thread> workers_;
};

}  // namespace engine
