#pragma once
#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace engine {

// A picture file decoded into ARGB8888 pixels (kOpaqueFormat when no pixel
// is transparent), with what drawing needs to know of them.
struct DecodedPicture {
    // X11's usual visual and the offscreen frame's format: copies between
    // surfaces of one format take SDL's fastest paths.
    static constexpr Uint32 kOpaqueFormat = SDL_PIXELFORMAT_RGB888;

    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    struct TextureFree {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };
    std::unique_ptr<SDL_Surface, SurfaceFree> surface;  // null when unreadable
    // Instead of the surface: a locked texture already holding the prepared
    // pixels (PictureDecoder::setTarget with a TextureMaker); unlock to use.
    std::unique_ptr<SDL_Texture, TextureFree> texture;
    // A texture made for it that the prepared pixels did not fit (or fill):
    // destroyed with the picture, on the thread that owns the renderer.
    std::unique_ptr<SDL_Texture, TextureFree> unused;
    std::string error;
    bool opaque = false;   // every pixel at full alpha
    bool uniform = false;  // every pixel the same
    Color texel;           // that pixel, when uniform
    float scaledBy = 0;    // what prepare() resampled it for

    // Decodes and inspects a file; safe on any thread.
    static DecodedPicture load(const std::string& file);
    // Readies the pixels to be drawn into frames of `format` (opaque pictures
    // take it), resampled to `scale` output pixels a picture pixel; safe on
    // any thread, and nothing to do the second time.
    void prepare(float scale, Uint32 format);
    // The size and format prepare() would give.
    void preparedShape(float scale, Uint32 format, int& w, int& h, Uint32& f) const;
    // prepare() into `pixels` (`pitch` bytes a row) of `into`, a texture of
    // `w` x `h` in `f`, which then stand for the surface: it goes, and `into`
    // becomes the texture. When that is not preparedShape() (or it fails),
    // `into` becomes `unused` and the surface is prepared as usual.
    void prepareInto(float scale, Uint32 format, SDL_Texture* into, void* pixels, int pitch, int w,
                     int h, Uint32 f);
};

// Decodes picture files on worker threads ahead of need (the first frame's
// pictures while the window opens); the main thread takes each result when
// it wants it, waiting only for that file if it is not done yet.
class PictureDecoder {
  public:
    PictureDecoder() = default;
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Starts decoding the files (duplicates and files already asked for are
    // skipped), each prepared for `scale` and `format` too when scale > 0.
    // Without a scale the workers hold what they decoded until setTarget()
    // (or the first take()) says what to prepare it for.
    void start(const std::vector<std::string>& files, unsigned threads = 0, float scale = 0,
               Uint32 format = 0);
    // Makes a texture of that size and format and locks it for writing
    // (null when it cannot); called on the thread that calls setTarget().
    using TextureMaker =
        std::function<SDL_Texture*(int w, int h, Uint32 format, void** pixels, int* pitch)>;
    // What the held pictures are prepared for, once known (the window open);
    // a scale of 0 leaves them as decoded. Only the first call counts. With
    // `make`, pictures already decoded, and opaque QOI pictures still being
    // decoded (their header tells their size), are prepared straight into
    // textures it makes, which spares the thread drawing them the copy.
    void setTarget(float scale, Uint32 format, const TextureMaker& make = {});
    // Whether every file of the last start() is decoded and held for the
    // target, not decided yet: setTarget() then prepares all of them into
    // the textures it makes.
    bool allHeld() const;
    // Whether a file was asked for and not taken yet.
    bool has(const std::string& file) const { return pending_.count(file) != 0; }
    // Whether that file is decoded (and prepared): take() would not wait.
    bool ready(const std::string& file) const;
    // Waits until it is, at most until `deadline`; false when it is not then
    // (or was never asked for).
    bool waitReady(const std::string& file, std::chrono::steady_clock::time_point deadline) const;
    // The decoded file, waiting for it when needed; null result when never asked for.
    std::unique_ptr<DecodedPicture> take(const std::string& file);

  private:
    struct Job {
        std::string file;
        std::promise<DecodedPicture> done;
        DecodedPicture held;          // decoded before the target was known
        bool loaded = false;          // decoded (held or delivered), guarded by Target::m
        SDL_Texture* into = nullptr;  // and its shape
        void* pixels = nullptr;
        int pitch = 0, intoW = 0, intoH = 0;
        Uint32 intoFormat = 0;
    };
    struct Target {
        std::mutex m;
        std::condition_variable cv;
        bool decided = false;
        float scale = 0;
        Uint32 format = 0;
        std::vector<Job*> held;  // waiting for the decision, guarded by m
        std::vector<Job*> jobs;  // the whole batch
        void decide(float scale, Uint32 format, const TextureMaker& make);
        static void makeInto(Job& j, int w, int h, Uint32 f, const TextureMaker& make);
    };
    std::shared_ptr<Target> target_;
    std::vector<std::unique_ptr<Job>> jobs_;
    std::unordered_map<std::string, std::future<DecodedPicture>> pending_;
    std::vector<std::thread> workers_;
};

}  // namespace engine
