#include "engine/sdl/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/sdl/PictureDecoder.h"
#include "engine/sdl/PictureTurn.h"
#include "engine/sdl/RendererInfo.h"

namespace engine {

TextureCache::TextureCache(SDL_Renderer* r) : renderer_(r) {
    // Other renderers turn pictures as they draw them, at no cost worth a copy.
    software_ = isSoftwareRenderer(r);
    turnedCopies_ = software_ && SDL_RenderTargetSupported(r);
}

TextureCache::~TextureCache() {
    clear();
}

void TextureCache::clear() {
    dropAllCopies();
    for (auto& [file, k] : byFile_)
        if (k.entry.texture) SDL_DestroyTexture(k.entry.texture);
    byFile_.clear();
    missing_.clear();
    loading_.clear();
}

namespace {
// Counts the frames in a row a copy was asked for.
void noteAsked(uint64_t& lastAsked, int& steady, uint64_t frame) {
    if (lastAsked != frame) steady = lastAsked + 1 == frame ? steady + 1 : 1;
    lastAsked = frame;
}

// What a texture of 4 bytes a pixel holds.
size_t bytesOf(const QuadTexture& e) {
    return static_cast<size_t>(e.width) * static_cast<size_t>(e.height) * 4;
}

// Erases the copies `which` picks from one of the cache's maps: each one's
// texture destroyed (after `before`, given it: for copies that have copies of
// their own) and its bytes taken off that map's count.
template <class Map, class EntryOf, class Which, class Before>
void eraseCopies(Map& copies, size_t& bytes, EntryOf entryOf, Which which, Before before) {
    for (auto it = copies.begin(); it != copies.end();) {
        if (!which(it->first, it->second)) {
            ++it;
            continue;
        }
        const QuadTexture& e = entryOf(it->second);
        if (SDL_Texture* t = e.texture) {
            before(t);
            SDL_DestroyTexture(t);
            bytes -= bytesOf(e);
        }
        it = copies.erase(it);
    }
}

template <class Map, class EntryOf, class Which>
void eraseCopies(Map& copies, size_t& bytes, EntryOf entryOf, Which which) {
    eraseCopies(copies, bytes, entryOf, which, [](SDL_Texture*) {});
}

// The copy a kept entry of the sized and shadow maps holds.
constexpr auto sizedEntry = [](const auto& kept) -> const QuadTexture& { return kept.entry; };
constexpr auto turnedEntry = [](const auto& kept) -> const QuadTexture& {
    return kept.turned.entry;
};
constexpr auto silhouetteEntry = [](const auto& kept) -> const QuadTexture& {
    return kept.silhouette.entry;
};

// The copies of one of the cache's maps that are made (not only asked for).
template <class Map, class EntryOf>
size_t madeIn(const Map& copies, EntryOf entryOf) {
    return static_cast<size_t>(std::count_if(copies.begin(), copies.end(), [&](const auto& k) {
        return entryOf(k.second).texture != nullptr;
    }));
}

// Makes room for `bytes` more in a map of copies kept within `budget`: the
// copies asked for longest ago go first (`dropIf` lets go of those a
// predicate of key and entry picks), never one asked for in frame `now`.
// False when that leaves too little.
template <class Map, class EntryOf, class DropIf>
bool makeRoom(Map& copies, const size_t& held, size_t bytes, size_t budget, uint64_t now,
              EntryOf entryOf, DropIf dropIf) {
    while (held + bytes > budget) {
        auto oldest = copies.end();
        for (auto it = copies.begin(); it != copies.end(); ++it)
            if (entryOf(it->second).texture && it->second.lastAsked != now &&
                (oldest == copies.end() || it->second.lastAsked < oldest->second.lastAsked))
                oldest = it;
        if (oldest == copies.end()) return false;
        const auto gone = oldest->first;
        dropIf([&gone](const auto& key, const auto&) { return key == gone; });
    }
    return true;
}
}  // namespace

template <class Draw>
SDL_Texture* TextureCache::drawnTexture(Uint32 format, int w, int h, bool clear, Draw draw) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    if (!t || SDL_SetRenderTarget(renderer_, t) != 0) {
        if (t) SDL_DestroyTexture(t);
        return nullptr;
    }
    if (clear) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
    }
    draw();
    SDL_SetRenderTarget(renderer_, before);
    return t;
}

const TextureCache::Entry* TextureCache::atSize(const Entry& picture, int w, int h) {
    if (!picture.texture || (std::abs(w - picture.width) <= 1 && std::abs(h - picture.height) <= 1))
        return nullptr;
    ScaledFrames& f = scaledFrames_[picture.texture];
    if (f.last != frame_) f = {frame_, f.last};
    Sized& s = sized_[{picture.texture, w, h}];
    noteAsked(s.lastAsked, s.steady, frame_);
    if (s.entry.texture) return &s.entry;
    // Only a size kept for a while: not every size a pop-in passes through.
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (s.steady < kSteadyFrames || sizedBytes_ + bytes > kSizedBudget) return nullptr;
    // Drawn once, scaled as it would be each frame, into a texture of its own.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_QueryTexture(picture.texture, &format, nullptr, nullptr, nullptr);
    SDL_Texture* t = drawnTexture(format, w, h, false, [&] {
        SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(picture.texture, 255);
        // Filtered, whatever the picture is drawn with scaled each frame.
        SDL_ScaleMode mode = SDL_ScaleModeLinear;
        SDL_GetTextureScaleMode(picture.texture, &mode);
        SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
        SDL_RenderCopy(renderer_, picture.texture, nullptr, nullptr);
        SDL_RenderFlush(renderer_);  // drawn before the mode goes back
        SDL_SetTextureScaleMode(picture.texture, mode);
    });
    if (!t) return nullptr;
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    s.entry = picture;
    s.entry.texture = t;
    s.entry.width = w;
    s.entry.height = h;
    s.entry.resizable = false;
    sizedBytes_ += bytes;
    return &s.entry;
}

void TextureCache::setTurnedCopies(bool on) {
    turnedCopies_ = on && software_ && SDL_RenderTargetSupported(renderer_);
    if (!turnedCopies_) dropTurnedIf([](const TurnKey&, const TurnedKept&) { return true; });
}

const TextureCache::Turned* TextureCache::turned(const Entry& picture, const SDL_Rect& src, int w,
                                                 int h, double degrees, bool flip) {
    if (!turnedCopies_ || !picture.texture || w <= 0 || h <= 0) return nullptr;
    TurnedKept& k = turned_[{picture.texture, src.x, src.y, src.w, src.h, w, h, degrees, flip}];
    ScaledFrames& f = turnFrames_[{picture.texture, src.x, src.y, src.w, src.h,
                                   std::lround(degrees * 100), flip}];
    if (f.last != frame_) f = {frame_, f.last};
    const bool fromAnotherSize = k.lastAsked + 1 != frame_ && f.before + 1 == frame_;
    if (k.lastAsked != frame_) ++k.times;
    noteAsked(k.lastAsked, k.steady, frame_);
    if (k.turned.entry.texture) return &k.turned;
    // Only a turn met again: not every angle a card passes through in flight.
    // A card at rest is drawn again only when something over or under it
    // changes (the still layer), not in consecutive frames. Nor a size met
    // again while growing and shrinking at one turn (a card dealt onto a
    // ring passes each size twice): each copy would cost more than the
    // draws it saves.
    if (k.times < 2 || fromAnotherSize) return nullptr;
    const TurnBox box = turnBox(w, h, degrees);
    const int cx = box.cx, cy = box.cy, tw = box.w, th = box.h;
    const size_t bytes = static_cast<size_t>(tw) * static_cast<size_t>(th) * 4;
    if (!makeRoom(turned_, turnedBytes_, bytes, kTurnedBudget, frame_, turnedEntry,
                  [this](auto which) { dropTurnedIf(which); }))
        return nullptr;
    // The turned pixels themselves, their clear corners and soft edges
    // included, to be blended (and tinted) when copied: turned here as a
    // picture drawn turned is (QuadPainter), so a copy shows the same pixels.
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, tw, th);
    void* to = nullptr;
    int toPitch = 0;
    bool made = t && SDL_LockTexture(t, nullptr, &to, &toPitch) == 0;
    if (made) {
        made = turnTexture(picture.texture, src, w, h, degrees, flip, to, toPitch, box);
        SDL_UnlockTexture(t);
    }
    if (!made) {
        if (t) SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    k.turned.entry = Entry{};
    k.turned.entry.texture = t;
    k.turned.entry.width = tw;
    k.turned.entry.height = th;
    k.turned.x = cx;
    k.turned.y = cy;
    turnedBytes_ += bytes;
    return &k.turned;
}

const TextureCache::Entry* TextureCache::shadowOf(const Entry& picture, int w, int h, int dx,
                                                  int dy, Uint8 a0, Uint8 a1) {
    if (!picture.texture || w <= 0 || h <= 0 || !SDL_RenderTargetSupported(renderer_))
        return nullptr;
    Sized& s = shadows_[{picture.texture, w, h, dx, dy, a0, a1}];
    noteAsked(s.lastAsked, s.steady, frame_);
    if (s.entry.texture) return &s.entry;
    const int tw = w + std::abs(dx), th = h + std::abs(dy);
    const size_t bytes = static_cast<size_t>(tw) * static_cast<size_t>(th) * 4;
    if (s.steady < kSteadyFrames || shadowBytes_ + bytes > kShadowBudget) return nullptr;
    SDL_Texture* t = drawnTexture(SDL_PIXELFORMAT_ARGB8888, tw, th, true, [&] {
        // Black blended over clear black stays black, its alpha that of the
        // two copies one over the other: drawn over a frame it darkens it as
        // the two copies would.
        SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(picture.texture, 0, 0, 0);
        const int x0 = std::max(0, -dx), y0 = std::max(0, -dy);
        const SDL_Rect first{x0, y0, w, h}, second{x0 + dx, y0 + dy, w, h};
        SDL_SetTextureAlphaMod(picture.texture, a0);
        SDL_RenderCopy(renderer_, picture.texture, nullptr, &first);
        SDL_SetTextureAlphaMod(picture.texture, a1);
        SDL_RenderCopy(renderer_, picture.texture, nullptr, &second);
    });
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    s.entry = Entry{};
    s.entry.texture = t;
    s.entry.width = tw;
    s.entry.height = th;
    shadowBytes_ += bytes;
    return &s.entry;
}

const TextureCache::Silhouette* TextureCache::silhouetteOf(const Entry& picture, int dx, int dy,
                                                           Uint8 a0, Uint8 a1) {
    if (!software_ || !picture.texture || picture.width <= 0 || picture.height <= 0) return nullptr;
    const SilhouetteKey key{picture.texture, dx, dy, a0, a1};
    if (auto it = silhouettes_.find(key); it != silhouettes_.end()) {
        it->second.lastAsked = frame_;
        return &it->second.silhouette;
    }
    const int pw = picture.width, ph = picture.height;
    const int w = pw + std::abs(dx), h = ph + std::abs(dy);
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (!makeRoom(silhouettes_, silhouetteBytes_, bytes, kSilhouetteBudget, frame_, silhouetteEntry,
                  [this](auto which) { dropSilhouettesIf(which); }))
        return nullptr;
    Uint32 format = 0;
    SDL_QueryTexture(picture.texture, &format, nullptr, nullptr, nullptr);
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(format);
    if (SDL_BYTESPERPIXEL(format) != 4 || (alpha && format != SDL_PIXELFORMAT_ARGB8888))
        return nullptr;
    void* from = nullptr;
    int fromPitch = 0;
    // The software renderer's streaming textures lock onto their own pixels.
    if (SDL_LockTexture(picture.texture, nullptr, &from, &fromPitch) != 0) return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* to = nullptr;
    int toPitch = 0;
    if (t && SDL_LockTexture(t, nullptr, &to, &toPitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    if (!t) {
        SDL_UnlockTexture(picture.texture);
        return nullptr;
    }
    // Black, its alpha that of the two copies one over the other: drawn over
    // a frame it darkens it as the two copies would, in one blend.
    const int x0 = std::max(0, -dx), y0 = std::max(0, -dy);
    // One row of the picture's alpha (0 outside it), placed at `at` in the silhouette's row.
    std::vector<unsigned> first(static_cast<size_t>(w)), second(static_cast<size_t>(w));
    auto alphaRow = [&](std::vector<unsigned>& out, int py, int at) {
        std::fill(out.begin(), out.end(), 0u);
        if (py < 0 || py >= ph) return;
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from) + py * fromPitch);
        for (int x = 0; x < pw; ++x) out[static_cast<size_t>(at + x)] = alpha ? row[x] >> 24 : 255;
    };
    for (int y = 0; y < h; ++y) {
        alphaRow(first, y - y0, x0);
        alphaRow(second, y - y0 - dy, x0 + dx);
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to) + y * toPitch);
        for (size_t x = 0; x < static_cast<size_t>(w); ++x) {
            const unsigned s0 = (first[x] * a0 + 127) / 255, s1 = (second[x] * a1 + 127) / 255;
            row[x] = static_cast<Uint32>(s0 + s1 - (s0 * s1 + 127) / 255) << 24;
        }
    }
    // The opaque core: past the deepest texel below full alpha, counted from
    // the nearest edge.
    int inset = 0;
    if (alpha)
        for (int y = 0; y < ph; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from) + y * fromPitch);
            const int fromTopOrBottom = std::min(y, ph - 1 - y);
            for (int x = 0; x < pw; ++x)
                if ((row[x] >> 24) != 0xFF)
                    inset = std::max(inset, 1 + std::min({x, pw - 1 - x, fromTopOrBottom}));
        }
    SDL_UnlockTexture(t);
    SDL_UnlockTexture(picture.texture);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Scaled at the nearest texel: a soft dark shadow shows no difference, and
    // SDL's software renderer filters through a temporary surface at several
    // times the cost. Its copies at other sizes are made filtered (atSize).
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    SilhouetteKept& k = silhouettes_[key];
    k.lastAsked = frame_;
    k.silhouette.entry.texture = t;
    k.silhouette.entry.width = w;
    k.silhouette.entry.height = h;
    // Kept at other sizes like a picture: a shadow that rests at another size is a plain copy.
    k.silhouette.entry.resizable = true;
    k.silhouette.x = x0;
    k.silhouette.y = y0;
    k.silhouette.opaqueInset = inset;
    silhouetteBytes_ += bytes;
    return &k.silhouette;
}

template <class Which>
void TextureCache::dropSilhouettesIf(Which which) {
    // A silhouette's own copies at other sizes go with it.
    eraseCopies(silhouettes_, silhouetteBytes_, silhouetteEntry, which,
                [this](SDL_Texture* t) { dropSizedOf(t); });
}

template <class Which>
void TextureCache::dropShadowsIf(Which which) {
    eraseCopies(shadows_, shadowBytes_, sizedEntry, which);
}

size_t TextureCache::shadowsMade() const {
    return madeIn(shadows_, sizedEntry);
}

size_t TextureCache::sizedMade() const {
    return madeIn(sized_, sizedEntry);
}

void TextureCache::carryCopies() {
    auto carry = [this](uint64_t& lastAsked) {
        if (lastAsked + 1 == frame_) lastAsked = frame_;
    };
    for (auto& [key, k] : sized_) carry(k.lastAsked);
    for (auto& [key, k] : shadows_) carry(k.lastAsked);
    for (auto& [key, k] : turned_) carry(k.lastAsked);
    for (auto& [key, k] : silhouettes_) carry(k.lastAsked);
}

size_t TextureCache::turnedMade() const {
    return madeIn(turned_, turnedEntry);
}

template <class Which>
void TextureCache::dropTurnedIf(Which which) {
    eraseCopies(turned_, turnedBytes_, turnedEntry, which);
}

bool TextureCache::hasAtSize(const Entry& picture, int w, int h) const {
    auto it = sized_.find({picture.texture, w, h});
    return it != sized_.end() && it->second.entry.texture;
}

bool TextureCache::resizing(const Entry& picture, int w, int h) const {
    auto it = sized_.find({picture.texture, w, h});
    if (it == sized_.end() || it->second.lastAsked != frame_ || it->second.steady > 1) return false;
    auto f = scaledFrames_.find(picture.texture);
    return f != scaledFrames_.end() && f->second.before != 0 && f->second.before + 1 == frame_;
}

void TextureCache::endFrame(bool painted) {
    // A frame left as the last one (nothing changed, or held back) shows the
    // copies the last one showed, so they are asked for in it too: they do
    // not age while the screen rests.
    if (!painted) carryCopies();
    // A turned copy made for a picture at rest stays while the picture
    // shows: the still layer does not draw it again each frame, and the
    // frame that next draws it whole (a popup's shade fading in over a
    // level) would otherwise turn every card again. Past the budget the
    // longest unused go first (turned()).
    std::unordered_set<SDL_Texture*> shown;
    for (const auto& [file, k] : byFile_)
        if (k.lastAsked == frame_ && k.entry.texture) shown.insert(k.entry.texture);
    ++frame_;
    // What a turn was asked for is remembered for a while longer while its
    // picture shows, so that a card at rest drawn again now and then is
    // met again.
    dropTurnedIf([this, &shown](const TurnKey& key, const TurnedKept& k) {
        if (!shown.count(std::get<0>(key))) return k.lastAsked + kKeepFrames < frame_;
        return !k.turned.entry.texture && k.lastAsked + kRememberFrames < frame_;
    });
    std::erase_if(turnFrames_,
                  [this](const auto& g) { return g.second.last + kRememberFrames < frame_; });
    dropShadowsIf(
        [this](const ShadowKey&, const Sized& k) { return k.lastAsked + kKeepFrames < frame_; });
    // A silhouette stays while its picture shows too: a popup at rest is not
    // drawn again until something over it changes, and then whole.
    dropSilhouettesIf([this, &shown](const SilhouetteKey& key, const SilhouetteKept& k) {
        return k.lastAsked + kKeepFrames < frame_ && !shown.count(std::get<0>(key));
    });
    eraseCopies(sized_, sizedBytes_, sizedEntry,
                [this](const auto&, const Sized& k) { return k.lastAsked + kKeepFrames < frame_; });
}

bool TextureCache::mayGo(const Kept& k) const {
    return k.entry.texture && bytesOf(k.entry) >= kLetGoBytes &&
           k.lastAsked + kLetGoFrames < frame_;
}

bool TextureCache::mayLetGo() const {
    return std::any_of(byFile_.begin(), byFile_.end(),
                       [this](const auto& f) { return mayGo(f.second); });
}

void TextureCache::letGoUnheld(const std::vector<std::string>& held) {
    const std::unordered_set<std::string> kept(held.begin(), held.end());
    for (auto it = byFile_.begin(); it != byFile_.end();) {
        const Kept& k = it->second;
        if (!mayGo(k) || kept.count(it->first)) {
            ++it;
            continue;
        }
        dropCopiesOf(k.entry.texture);
        SDL_DestroyTexture(k.entry.texture);
        it = byFile_.erase(it);
    }
}

void TextureCache::forgetUnasked() {
    for (auto it = byFile_.begin(); it != byFile_.end();) {
        SDL_Texture* t = it->second.entry.texture;
        // An unreadable file's empty entry costs nothing and keeps its error logged once.
        if (it->second.lastAsked == frame_ || !t) {
            ++it;
            continue;
        }
        dropCopiesOf(t);
        SDL_DestroyTexture(t);
        it = byFile_.erase(it);
    }
    // The copies made for the old scene (a popup's panel at its size, its
    // silhouette) go too, also of pictures the new scene shows: a copy the
    // new one needs is made again once it keeps its size.
    dropAllCopies();
}

void TextureCache::dropAllCopies() {
    auto all = [](const auto&, const auto&) { return true; };
    dropTurnedIf(all);
    dropShadowsIf(all);
    dropSilhouettesIf(all);
    eraseCopies(sized_, sizedBytes_, sizedEntry, all);
    scaledFrames_.clear();
    turnFrames_.clear();
}

void TextureCache::dropCopiesOf(SDL_Texture* t) {
    dropTurnedIf([t](const TurnKey& key, const TurnedKept&) { return std::get<0>(key) == t; });
    std::erase_if(turnFrames_, [t](const auto& g) { return std::get<0>(g.first) == t; });
    dropShadowsIf([t](const ShadowKey& key, const Sized&) { return std::get<0>(key) == t; });
    dropSilhouettesIf(
        [t](const SilhouetteKey& key, const SilhouetteKept&) { return std::get<0>(key) == t; });
    dropSizedOf(t);
}

void TextureCache::dropSizedOf(SDL_Texture* t) {
    scaledFrames_.erase(t);
    eraseCopies(sized_, sizedBytes_, sizedEntry,
                [t](const auto& key, const Sized&) { return std::get<0>(key) == t; });
}

void TextureCache::setScale(float unit) {
    if (!(unit > 0) || std::fabs(unit - scale_) < 1e-4f) return;
    clear();
    scale_ = unit;
}

const TextureCache::Entry& TextureCache::picture(const std::string& path) {
    static const Entry none;
    // Resources keeps its own cache and logs a missing picture once.
    auto pic = Resources::picture(path);
    if (!pic) return none;
    auto it = byFile_.find(pic->file);
    if (it != byFile_.end()) {
        it->second.lastAsked = frame_;
        return it->second.entry;
    }
    if (decoder_ && decoder_->has(pic->file))
        return add(pic->file, std::move(*decoder_->take(pic->file)));
    const bool loading = std::any_of(loading_.begin(), loading_.end(),
                                     [&pic](const Loading& l) { return l.file == pic->file; });
    if (!loading && std::find(missing_.begin(), missing_.end(), pic->file) == missing_.end())
        missing_.push_back(pic->file);
    return none;
}

void TextureCache::startMissing(bool straightIntoTextures) {
    if (missing_.empty() || loading_.size() >= kInFlight) return;
    const size_t n = std::min(kInFlight - loading_.size(), missing_.size());
    std::vector<std::string> files(std::make_move_iterator(missing_.begin()),
                                   std::make_move_iterator(missing_.begin() + n));
    missing_.erase(missing_.begin(), missing_.begin() + n);
    auto decoder = std::make_shared<PictureDecoder>();
    // With the software renderer the workers resample each picture straight
    // into a texture made here once it is decoded (decideDecoded): no copy
    // of it waits to be uploaded, none is made on this thread.
    const bool later = straightIntoTextures && software_;
    decoder->start(files, 0, later ? 0 : scale_, targetFormat_);
    for (auto& f : files) loading_.push_back({std::move(f), decoder});
}

void TextureCache::decideDecoded() {
    PictureDecoder::TextureMaker make = [this](int w, int h, Uint32 format, void** pixels,
                                               int* pitch) -> SDL_Texture* {
        SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (t && SDL_LockTexture(t, nullptr, pixels, pitch) != 0) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
        return t;
    };
    PictureDecoder* last = nullptr;
    for (const Loading& l : loading_)
        if (l.by.get() != last && (last = l.by.get())->allHeld())
            l.by->setTarget(scale_, targetFormat_, make);
}

bool TextureCache::waitDecoded(std::chrono::steady_clock::time_point deadline) {
    while (!loading_.empty()) {
        decideDecoded();
        for (const Loading& l : loading_)
            if (l.by->ready(l.file)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

bool TextureCache::addDecoded(const std::function<bool()>& more) {
    decideDecoded();
    for (auto it = loading_.begin(); it != loading_.end();) {
        if (!it->by->ready(it->file)) {
            ++it;
            continue;
        }
        if (!more()) break;
        Loading l = std::move(*it);
        it = loading_.erase(it);
        add(l.file, std::move(*l.by->take(l.file)));
    }
    return !waiting();
}

bool TextureCache::loadMissing() {
    // A few side by side, each added as soon as it is decoded: a screen that
    // opens with many new pictures waits for them about as long as for the
    // slowest few, holding only a few decoded at once.
    const bool any = waiting();
    while (waiting()) {
        startMissing(false);
        Loading l = std::move(loading_.front());
        loading_.erase(loading_.begin());
        add(l.file, std::move(*l.by->take(l.file)));
    }
    return any;
}

const TextureCache::Entry& TextureCache::add(const std::string& file, DecodedPicture d) {
    // Resampled ahead for an output that has changed size since: from the file again.
    if (d.scaledBy > 0 && d.scaledBy != scale_) d = DecodedPicture::load(file);
    d.prepare(scale_, targetFormat_);
    Entry e;
    if (d.texture) {
        // Prepared straight into its texture on a worker.
        SDL_UnlockTexture(d.texture.get());
        e.texture = d.texture.release();
    } else if (d.surface && software_) {
        // Streaming, so that its pixels can be read (silhouetteOf).
        SDL_Surface* from = d.surface.get();
        e.texture = SDL_CreateTexture(renderer_, from->format->format, SDL_TEXTUREACCESS_STREAMING,
                                      from->w, from->h);
        if (e.texture && SDL_UpdateTexture(e.texture, nullptr, from->pixels, from->pitch) != 0) {
            SDL_DestroyTexture(e.texture);
            e.texture = nullptr;
        }
        if (!e.texture) e.texture = SDL_CreateTextureFromSurface(renderer_, from);
    } else if (d.surface) {
        e.texture = SDL_CreateTextureFromSurface(renderer_, d.surface.get());
    }
    if (e.texture) {
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        SDL_QueryTexture(e.texture, nullptr, nullptr, &e.width, &e.height);
        e.opaque = d.opaque;
        e.uniform = d.uniform;
        e.texel = d.texel;
        e.resizable = true;
    } else {
        Log::write("unreadable picture: " + file + " (" +
                   (d.error.empty() ? SDL_GetError() : d.error) + ")");
    }
    return byFile_.insert_or_assign(file, Kept{e, frame_}).first->second.entry;
}

}  // namespace engine
