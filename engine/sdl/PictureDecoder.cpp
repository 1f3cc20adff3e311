#include "engine/sdl/PictureDecoder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/Qoi.h"
#include "engine/sdl/ImageLibrary.h"

namespace engine {

namespace {

// Whether every pixel is `first`, and (when asked) at full alpha; stops as
// soon as the answers are known.
void inspect(const SDL_Surface* s, bool checkAlpha, bool& opaque, bool& uniform) {
    const Uint32 first = *static_cast<const Uint32*>(s->pixels);
    opaque = !checkAlpha || (first >> 24) == 0xFF;
    uniform = true;
    for (int y = 0; y < s->h && ((checkAlpha && opaque) || uniform); ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        Uint32 all = 0xFFFFFFFFu, differ = 0;
        for (int x = 0; x < s->w; ++x) {
            all &= row[x];
            differ |= row[x] ^ first;
        }
        if (checkAlpha) opaque = opaque && (all >> 24) == 0xFF;
        uniform = uniform && differ == 0;
    }
}

// The file's pixels: QOI decoded here, straight into the format drawing
// wants; anything else through SDL_image.
SDL_Surface* decode(const std::string& file, std::string& error) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        error = "cannot open " + file;
        return nullptr;
    }
    std::vector<uint8_t> bytes(4);
    bool qoi = std::fread(bytes.data(), 1, 4, f) == 4 && std::memcmp(bytes.data(), "qoif", 4) == 0;
    if (qoi) {
        // A picture file, read whole: its size bounds what the header may announce.
        for (size_t got = 4; !std::ferror(f) && !std::feof(f); got = bytes.size()) {
            bytes.resize(got + 256 * 1024);
            bytes.resize(got + std::fread(bytes.data() + got, 1, bytes.size() - got, f));
        }
        qoi = !std::ferror(f);
    }
    std::fclose(f);
    if (!qoi) {
        const ImageLibrary* images = ImageLibrary::get(error);
        if (!images) return nullptr;
        SDL_Surface* s = images->load(file.c_str());
        if (!s) error = SDL_GetError();
        return s;
    }
    QoiHeader head;
    if (!head.read(bytes.data(), bytes.size(), error)) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(head.width), static_cast<int>(head.height), 32,
        head.alpha ? Uint32{SDL_PIXELFORMAT_ARGB8888} : DecodedPicture::kOpaqueFormat);
    if (!s) {
        error = SDL_GetError();
        return nullptr;
    }
    if (!decodeQoi(bytes.data(), bytes.size(), head, static_cast<uint32_t*>(s->pixels),
                   static_cast<size_t>(s->pitch), error)) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace

DecodedPicture DecodedPicture::load(const std::string& file) {
    DecodedPicture d;
    SDL_Surface* raw = decode(file, d.error);
    if (!raw) return d;
    // A file without an alpha channel (or colour key) is opaque unseen.
    const bool maybeClear = raw->format->Amask != 0 || SDL_HasColorKey(raw) ||
                            SDL_ISPIXELFORMAT_INDEXED(raw->format->format);
    const Uint32 format = maybeClear ? Uint32{SDL_PIXELFORMAT_ARGB8888} : kOpaqueFormat;
    d.surface.reset(raw->format->format == format ? raw : SDL_ConvertSurfaceFormat(raw, format, 0));
    if (d.surface.get() != raw) SDL_FreeSurface(raw);
    if (!d.surface) {
        d.error = SDL_GetError();
        return d;
    }
    const SDL_Surface* s = d.surface.get();
    if (s->w <= 0 || s->h <= 0) return d;
    inspect(s, maybeClear, d.opaque, d.uniform);
    const Uint32 first = *static_cast<const Uint32*>(s->pixels);
    auto channel = [first](int shift) {
        return static_cast<float>((first >> shift) & 0xFF) / 255.f;
    };
    d.texel = {channel(16), channel(8), channel(0), d.opaque ? 1.f : channel(24)};
    if (d.opaque && format != kOpaqueFormat) {
        // Without an alpha channel: the format of the frames it is copied into.
        if (SDL_Surface* x = SDL_ConvertSurfaceFormat(d.surface.get(), kOpaqueFormat, 0))
            d.surface.reset(x);
    }
    return d;
}

namespace {
bool takesFormat(Uint32 format) {
    return format && SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_FOURCC(format);
}

// What prepare() makes of a picture of `w` x `h` in `f` (in place).
void shapeOf(bool opaque, bool resample, float scale, Uint32 format, int& w, int& h, Uint32& f) {
    if (opaque && takesFormat(format)) f = format;
    if (!resample) return;
    w = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale)));
    h = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale)));
}
}  // namespace

void DecodedPicture::preparedShape(float scale, Uint32 format, int& w, int& h, Uint32& f) const {
    w = surface ? surface->w : 0;
    h = surface ? surface->h : 0;
    f = surface ? surface->format->format : 0;
    if (!surface) return;
    // One colour: drawn as a filled rectangle, whatever its size.
    shapeOf(opaque, !uniform && scale > 0 && scaledBy != scale, scale, format, w, h, f);
}

void DecodedPicture::prepare(float scale, Uint32 format) {
    if (!surface) return;
    if (opaque && takesFormat(format) && surface->format->format != format)
        if (SDL_Surface* x = SDL_ConvertSurfaceFormat(surface.get(), format, 0)) surface.reset(x);
    // One colour: drawn as a filled rectangle, whatever its size.
    if (uniform || !(scale > 0) || scaledBy == scale) return;
    int w, h;
    Uint32 f;
    preparedShape(scale, format, w, h, f);
    scaledBy = scale;
    if (w == surface->w && h == surface->h) return;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, surface->format->format);
    if (out && SDL_SoftStretchLinear(surface.get(), nullptr, out, nullptr) == 0)
        surface.reset(out);
    else if (out)
        SDL_FreeSurface(out);  // drawn scaled instead
}

void DecodedPicture::prepareInto(float scale, Uint32 format, SDL_Texture* into, void* pixels,
                                 int pitch, int intoW, int intoH, Uint32 intoFormat) {
    int w, h;
    Uint32 f;
    preparedShape(scale, format, w, h, f);
    if (!surface || w != intoW || h != intoH || f != intoFormat) {
        // Made from the file's header: the picture turned out otherwise
        // (one colour, say, or not decodable).
        unused.reset(into);
        prepare(scale, format);
        return;
    }
    if (surface->format->format != f)
        if (SDL_Surface* x = SDL_ConvertSurfaceFormat(surface.get(), f, 0)) surface.reset(x);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, f);
    bool ok = out && surface && surface->format->format == f;
    if (ok && (w != surface->w || h != surface->h))
        ok = SDL_SoftStretchLinear(surface.get(), nullptr, out, nullptr) == 0;
    else if (ok)
        ok = SDL_ConvertPixels(w, h, f, surface->pixels, surface->pitch, f, pixels, pitch) == 0;
    if (out) SDL_FreeSurface(out);  // the pixels are the texture's
    if (!ok) {
        // Not filled: the surface is prepared as usual (the texture is not
        // destroyed here: this may not be the renderer's thread).
        unused.reset(into);
        prepare(scale, format);
        return;
    }
    texture.reset(into);
    if (scale > 0 && !uniform) scaledBy = scale;
    surface.reset();
}

PictureDecoder::~PictureDecoder() {
    setTarget(0, 0);
    for (auto& w : workers_) w.join();
}

void PictureDecoder::Target::makeInto(Job& j, int w, int h, Uint32 f, const TextureMaker& make) {
    j.into = make(w, h, f, &j.pixels, &j.pitch);
    j.intoW = w;
    j.intoH = h;
    j.intoFormat = f;
}

void PictureDecoder::Target::decide(float s, Uint32 f, const TextureMaker& make) {
    std::lock_guard<std::mutex> lock(m);
    if (decided) return;
    decided = true;
    scale = s;
    format = f;
    if (make && scale > 0) {
        for (Job* j : held) {
            if (!j->held.surface || j->held.uniform) continue;
            int w, h;
            Uint32 tf;
            j->held.preparedShape(scale, format, w, h, tf);
            makeInto(*j, w, h, tf, make);
        }
        // Still decoding (a big background, most likely): a picture without
        // an alpha channel is opaque, and its header gives its size.
        for (Job* j : jobs) {
            QoiHeader head;
            std::string error;
            if (j->loaded || !head.peek(j->file, error) || head.alpha) continue;
            int w = static_cast<int>(head.width), h = static_cast<int>(head.height);
            Uint32 tf = DecodedPicture::kOpaqueFormat;
            shapeOf(true, true, scale, format, w, h, tf);
            makeInto(*j, w, h, tf, make);
        }
    }
    cv.notify_all();
}

void PictureDecoder::setTarget(float scale, Uint32 format, const TextureMaker& make) {
    if (target_) target_->decide(scale, format, make);
}

void PictureDecoder::start(const std::vector<std::string>& files, unsigned threads, float scale,
                           Uint32 format) {
    // Workers of an earlier batch finish theirs first; jobs are never shared between batches.
    setTarget(0, 0);
    for (auto& w : workers_) w.join();
    workers_.clear();
    target_ = std::make_shared<Target>();
    if (scale > 0) target_->decide(scale, format, {});
    std::vector<Job*> batch;
    for (const auto& f : files) {
        if (pending_.count(f)) continue;
        jobs_.push_back(std::make_unique<Job>());
        Job* j = jobs_.back().get();
        j->file = f;
        pending_.emplace(f, j->done.get_future());
        batch.push_back(j);
    }
    if (batch.empty()) return;
    // The biggest files first: the batch ends soonest that way.
    std::vector<std::pair<uintmax_t, Job*>> bySize;
    for (Job* j : batch) {
        std::error_code ec;
        const uintmax_t n = std::filesystem::file_size(j->file, ec);
        bySize.emplace_back(ec ? 0 : n, j);
    }
    std::stable_sort(bySize.begin(), bySize.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < batch.size(); ++i) batch[i] = bySize[i].second;
    target_->jobs = batch;
    // Two at a time: a big picture in flight holds two or three copies of
    // itself (decoded, converted, resampled), and four of them made a screen
    // change peak ~6 MB higher for little gain in time.
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
    threads = std::min<unsigned>(threads, static_cast<unsigned>(batch.size()));
    auto next = std::make_shared<std::atomic<size_t>>(0);
    for (unsigned i = 0; i < threads; ++i)
        workers_.emplace_back([batch, next, target = target_] {
            auto deliver = [&target](Job* j, DecodedPicture d) {
                if (j->into)
                    d.prepareInto(target->scale, target->format, j->into, j->pixels, j->pitch,
                                  j->intoW, j->intoH, j->intoFormat);
                else if (target->scale > 0)
                    d.prepare(target->scale, target->format);
                j->done.set_value(std::move(d));
            };
            // Decoded while the target is still unknown (the window not open
            // yet): held until it is, then prepared by whichever worker is free.
            for (size_t k; (k = next->fetch_add(1)) < batch.size();) {
                DecodedPicture d = DecodedPicture::load(batch[k]->file);
                {
                    std::lock_guard<std::mutex> lock(target->m);
                    batch[k]->loaded = true;
                    if (!target->decided) {
                        batch[k]->held = std::move(d);
                        target->held.push_back(batch[k]);
                        continue;
                    }
                }
                deliver(batch[k], std::move(d));
            }
            {
                // Held pictures (this worker's or another's) wait for the decision.
                std::unique_lock<std::mutex> lock(target->m);
                target->cv.wait(lock,
                                [&target] { return target->decided || target->held.empty(); });
            }
            for (;;) {
                Job* j = nullptr;
                {
                    std::lock_guard<std::mutex> lock(target->m);
                    if (target->held.empty()) break;
                    j = target->held.back();
                    target->held.pop_back();
                }
                deliver(j, std::move(j->held));
            }
            // What SDL keeps for this thread (its error text) goes with it.
            SDL_TLSCleanup();
        });
}

bool PictureDecoder::allHeld() const {
    if (!target_) return false;
    std::lock_guard<std::mutex> lock(target_->m);
    return !target_->decided && target_->held.size() == target_->jobs.size();
}

bool PictureDecoder::ready(const std::string& file) const {
    auto it = pending_.find(file);
    return it != pending_.end() &&
           it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool PictureDecoder::waitReady(const std::string& file,
                               std::chrono::steady_clock::time_point deadline) const {
    auto it = pending_.find(file);
    return it != pending_.end() && it->second.wait_until(deadline) == std::future_status::ready;
}

std::unique_ptr<DecodedPicture> PictureDecoder::take(const std::string& file) {
    auto it = pending_.find(file);
    if (it == pending_.end()) return nullptr;
    // Wanted now: whatever still waits for the target comes as decoded.
    setTarget(0, 0);
    auto d = std::make_unique<DecodedPicture>(it->second.get());
    pending_.erase(it);
    return d;
}

}  // namespace engine
