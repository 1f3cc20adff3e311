/*
 * Turns label requests into textures without drawing text on the calling thread. get() looks in
 * entries_ and, on a miss, notes the key in started_ and queues the request; a worker in work()
 * draws it into a surface and puts that on doneList_; collect() or finish() then hands it to
 * takeDone(), which makes the texture and moves the key from started_ to entries_. The mutex m_
 * guards the queue, the done list, the stop flag and the reported lines, while entries_ and
 * started_ belong to the calling thread alone.
 */
#include "engine/sdl/TextCache.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

// Takes m_, so it must not be called with the lock held: work() makes its raster before locking
// and unlocks while drawing.
void TextCache::reportOnce(const std::string& line) {
    std::lock_guard<std::mutex> lock(m_);
    if (reported_.insert(line).second) Log::write(line);
}

TextCache::TextCache(SDL_Renderer* r, unsigned workers) : renderer_(r) {
    std::string error;
    ttf_ = FontLibrary::get(error);
    ttfReady_ = ttf_ && ttf_->init() == 0;  // counted: every init has its quit
    if (!ttfReady_) {
        reportOnce("text disabled: " + (ttf_ ? std::string(SDL_GetError()) : error));
        // With no workers, get() starts nothing either, so finish() returns at once instead of
        // waiting for ever.
        return;
    }
    // Two: a screen's labels take half the time, and each worker's fonts
    // and glyph caches cost memory.
    if (workers == 0) workers = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

TextCache::~TextCache() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stop_ = true;
        queue_.clear();
    }
    work_.notify_all();
    // The order matters from here: a worker may still be adding its last surface to doneList_ and
    // using the font library, so both are let go only after the join.
    for (auto& w : workers_) w.join();
    for (auto& [key, s] : doneList_) SDL_FreeSurface(s);
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    if (ttfReady_) ttf_->quit();
}

void TextCache::work() {
    {
        TextRaster raster(*ttf_, [this](const std::string& line) { reportOnce(line); });
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            work_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) break;
            auto [key, req] = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            SDL_Surface* s = raster.draw(req);
            lock.lock();
            // Added even when the surface is null; otherwise the key would stay in started_ and
            // finish() would wait on it without end.
            doneList_.emplace_back(std::move(key), s);
            done_.notify_all();
        }
    }
    // What SDL keeps for this thread (its error text) goes with it.
    SDL_TLSCleanup();
}

// Whatever changes a label's pixels has to be in here, or two looks would share one texture. The
// numbers have a fixed width, so the bytes after the text cannot be read two ways. Colour
// (255,128,0,255) packs to 0xFF8000FF.
std::string TextCache::keyOf(const Request& r) {
    std::string k = r.text;
    k.push_back('\0');
    auto add = [&k](int v) { k.append(reinterpret_cast<const char*>(&v), sizeof v); };
    auto addColor = [&add](SDL_Color c) { add((c.r << 24) | (c.g << 16) | (c.b << 8) | c.a); };
    add(r.pixelSize);
    add(r.bold);
    addColor(r.color);
    addColor(r.outline);
    add(r.outlinePx);
    add(r.wrapPx);
    add(static_cast<int>(r.align));
    add(r.shrink);
    return k;
}

const TextCache::Entry* TextCache::get(const Request& r) {
    if (r.text.empty() || !ttfReady_) return nullptr;
    std::string key = keyOf(r);
    if (auto it = entries_.find(key); it != entries_.end()) {
        // Also refreshed for a blank entry, which keeps it from being dropped and started again
        // while in use.
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    if (started_.insert(key).second) {
        {
            std::lock_guard<std::mutex> lock(m_);
            queue_.emplace_back(std::move(key), r);
        }
        work_.notify_one();
    }
    return nullptr;
}

// Runs on the thread that owns the renderer and without m_, so the workers go on drawing while
// textures are made.
size_t TextCache::takeDone(std::vector<std::pair<std::string, SDL_Surface*>>& done) {
    for (auto& [key, s] : done) {
        started_.erase(key);
        Entry e;
        e.lastUsed = frame_;
        if (s) {
            e.texture = SDL_CreateTextureFromSurface(renderer_, s);
            e.width = s->w;
            e.height = s->h;
            SDL_FreeSurface(s);
        }
        if (e.texture) {
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        }
        // Kept also when blank, so that it is not started again every frame.
        entries_.insert_or_assign(std::move(key), e);
    }
    const size_t n = done.size();
    done.clear();
    return n;
}

size_t TextCache::collect() {
    std::vector<std::pair<std::string, SDL_Surface*>> done;
    {
        std::lock_guard<std::mutex> lock(m_);
        done.swap(doneList_);
    }
    return takeDone(done);
}

bool TextCache::finish(const std::chrono::steady_clock::time_point* deadline) {
    while (!started_.empty()) {
        std::vector<std::pair<std::string, SDL_Surface*>> done;
        {
            std::unique_lock<std::mutex> lock(m_);
            auto any = [this] { return !doneList_.empty(); };
            if (deadline) {
                // The condition is checked even when the deadline has passed, so labels already
                // done are still taken; false leaves the rest in started_ for later.
                if (!done_.wait_until(lock, *deadline, any)) return false;
            } else {
                done_.wait(lock, any);
            }
            done.swap(doneList_);
        }
        takeDone(done);
    }
    return true;
}

void TextCache::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Looked at only every 60 frames, so an unused entry lasts 121 to 180: last used in frame
        // 100, it survives 180 (220 < 180 fails) and goes at 240.
        if (it->second.lastUsed + kKeepFrames < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
