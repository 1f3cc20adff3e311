#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Particles.h"
#include "engine/Resources.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/sdl/ImageLibrary.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/PictureDecoder.h"
#include "engine/sdl/RendererInfo.h"

namespace engine {
namespace {

// This thread's processor time: what drawing itself costs, whatever else
// the machine runs meanwhile.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The soft drop shadow: two dark copies, further and fainter, in canvas units.
struct ShadowPass {
    Vec2 offset;
    float alpha;
};
constexpr ShadowPass kShadow[] = {{{3, -5}, 0.22f}, {{6, -9}, 0.14f}};

bool savePng(SDL_Surface* s, const std::string& file) {
    std::string error;
    const ImageLibrary* images = ImageLibrary::get(error);
    if (!images) SDL_SetError("%s", error.c_str());
    return images && images->savePng(s, file.c_str()) == 0;
}

Uint8 channelByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* windowRenderer) : renderer_(windowRenderer) {
    makeCaches();
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int width, int height, std::string& error) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    if (!r->makeOffscreen(width, height, error)) return nullptr;
    return r;
}

SdlRenderer::~SdlRenderer() {
    if (Engine::instance().renderer() == this) Engine::instance().setRenderer(nullptr);
    release();
}

bool SdlRenderer::makeOffscreen(int width, int height, std::string& error) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, DecodedPicture::kOpaqueFormat);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!surface_ || !renderer_) {
        error = std::string("cannot draw offscreen: ") + SDL_GetError();
        release();
        return false;
    }
    owned_ = true;
    makeCaches();
    return true;
}

void SdlRenderer::release() {
    // Textures belong to their renderer and go first.
    layer_.reset();
    painter_.reset();
    texts_.reset();
    textures_.reset();
    if (owned_ && renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (owned_) renderer_ = nullptr;
    surface_ = nullptr;
    owned_ = false;
}

void SdlRenderer::makeCaches() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    software_ = isSoftwareRenderer(renderer_);
    textures_ = std::make_unique<TextureCache>(renderer_);
    textures_->setTargetFormat(targetFormat());
    textures_->setDecoder(decoder_);
    if (!turnedCopies_) textures_->setTurnedCopies(false);
    texts_ = std::make_unique<TextCache>(renderer_);
    painter_ = std::make_unique<QuadPainter>(renderer_);
    painter_->setTextures(textures_.get());
    painter_->setOwnTurns(software_);
    layer_ = std::make_unique<StillLayer>(renderer_, targetFormat());
    layer_->setEnabled(layered_);
}

void SdlRenderer::setStillLayer(bool on) {
    layered_ = on;
    if (layer_) layer_->setEnabled(on);
}

void SdlRenderer::setTurnedCopies(bool on) {
    turnedCopies_ = on;
    if (textures_) textures_->setTurnedCopies(on);
}

void SdlRenderer::setPictureDecoder(PictureDecoder* d) {
    decoder_ = d;
    if (textures_) textures_->setDecoder(d);
    // What it decoded ahead is resampled there for this output, not here. SDL's
    // software renderer keeps a texture's pixels where it can write them, so
    // they are resampled straight into their textures: no copy on this thread.
    if (!d || !renderer_) return;
    PictureDecoder::TextureMaker make;
    if (software_)
        make = [this](int w, int h, Uint32 format, void** pixels, int* pitch) -> SDL_Texture* {
            SDL_Texture* t =
                SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (t && SDL_LockTexture(t, nullptr, pixels, pitch) != 0) {
                SDL_DestroyTexture(t);
                t = nullptr;
            }
            return t;
        };
    d->setTarget(pictureScale(), targetFormat(), make);
}

float SdlRenderer::pictureScale() const {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const Engine& e = Engine::instance();
    return Letterbox(e.screenWidth(), e.screenHeight(), ow, oh).unit();
}

void SdlRenderer::picturesOf(const Node& n, std::vector<std::string>& files, bool hiddenToo) {
    if ((!hiddenToo && !n.activeSelf()) || n.destroyPending()) return;
    auto add = [&files](const std::string& path) {
        if (path.empty()) return;
        if (auto pic = Resources::picture(path)) files.push_back(pic->file);
    };
    for (auto& c : n.components()) {
        if (!hiddenToo && !c->enabled()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get()); img && (hiddenToo || img->visible))
            add(img->picture());
        else if (auto* p = dynamic_cast<const Particles*>(c.get()))
            add(p->picture);
    }
    for (auto& child : n.children()) picturesOf(*child, files, hiddenToo);
}

Uint32 SdlRenderer::targetFormat() const {
    if (surface_) return surface_->format->format;
    SDL_Window* w = SDL_RenderGetWindow(renderer_);
    return w ? SDL_GetWindowPixelFormat(w) : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
}

void SdlRenderer::render(Engine& e) {
    if (surface_ && (surface_->w != e.screenWidth() || surface_->h != e.screenHeight())) {
        // The logical screen changed shape: the frame surface follows it.
        std::string error;
        release();
        if (!makeOffscreen(e.screenWidth(), e.screenHeight(), error)) return;
    }
    if (!renderer_) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    const double cpuStart = threadCpuMs();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    draw(e, Letterbox(e.screenWidth(), e.screenHeight(), ow, oh), true);
    texts_->endFrame();
    textures_->endFrame(lastChanged_);
    // The scene's pictures are gathered only when one may go.
    if (++framesToLetGo_ >= 60) {
        framesToLetGo_ = 0;
        if (textures_->mayLetGo()) {
            std::vector<std::string> held;
            for (const Node* root : {e.scene(), e.overlay()})
                if (root) picturesOf(*root, held, true);
            textures_->letGoUnheld(held);
        }
    }
    // SDL queues drawing; the frame is done once the queue is.
    SDL_RenderFlush(renderer_);
    frameMs_.push_back(
        static_cast<float>(static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                           static_cast<double>(SDL_GetPerformanceFrequency())));
    frameCpuMs_.push_back(static_cast<float>(threadCpuMs() - cpuStart));
    if (lastChanged_ && layer_->lastPath() == StillLayer::Path::Cached) ++cachedFrames_;
    // Kept bounded when nobody looks.
    if (frameMs_.size() > 100000) takeFrameStats();
}

FrameStats SdlRenderer::takeFrameStats() {
    FrameStats s;
    s.frames = static_cast<int>(frameMs_.size());
    s.cached = cachedFrames_;
    s.textures = static_cast<int>(textures_->size());
    s.texts = static_cast<int>(texts_->size());
    if (!frameMs_.empty()) {
        s.firstMs = frameMs_.front();
        s.firstCpuMs = frameCpuMs_.front();
        const auto worst = std::max_element(frameCpuMs_.begin(), frameCpuMs_.end());
        s.maxCpuMs = *worst;
        s.worstCpuFrame = static_cast<int>(worst - frameCpuMs_.begin());
        std::sort(frameMs_.begin(), frameMs_.end());
        s.maxMs = frameMs_.back();
        s.medianMs = frameMs_[frameMs_.size() / 2];
    }
    frameMs_.clear();
    frameCpuMs_.clear();
    cachedFrames_ = 0;
    return s;
}

void SdlRenderer::draw(Engine& e, const Letterbox& view, bool reuse) {
    view_ = view.canvasToOutput();
    unit_ = view.unit();
    viewRect_ = {view.x(), view.y(), view.width(), view.height()};
    for (int p = 0; p < 2; ++p) {
        const Vec2 o = view_.apply(kShadow[p].offset), zero = view_.apply({0, 0});
        shadow_[p] = {{o.x - zero.x, o.y - zero.y}, kShadow[p].alpha};
    }
    shadowReach_ = 0;
    for (const auto& p : shadow_)
        shadowReach_ = std::max({shadowReach_, static_cast<int>(std::ceil(std::fabs(p.offset.x))),
                                 static_cast<int>(std::ceil(std::fabs(p.offset.y)))});
    textures_->setScale(unit_);
    const double cpuStart = threadCpuMs();
    const auto wallStart = std::chrono::steady_clock::now();
    // A frame for a screenshot, the first on this target or one held too
    // long waits for everything it shows.
    const bool whole = !reuse || !holding_ || stale_ || held_ >= kMaxHeld;
    for (int pass = 0;; ++pass) {
        list(e);
        if (!textures_->waiting() && !texts_->pending()) break;
        if (whole || pass > 2) {
            texts_->finish();
            textures_->loadMissing();
        } else if (!takeReady(cpuStart, wallStart)) {
            ++held_;
            lastChanged_ = false;
            return;
        }
    }
    held_ = 0;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const uint64_t look = frameLook(ow, oh);
    // With the still layer off every frame is drawn whole, this one too.
    lastChanged_ = !reuse || !layered_ || stale_ || look != drawnLook_;
    if (!lastChanged_) return;
    drawnLook_ = look;
    stale_ = false;
    // The software renderer draws into the window's surface (or ours offscreen).
    SDL_Surface* frame = surface_;
    if (!frame && software_ && directFills_)
        if (SDL_Window* w = SDL_RenderGetWindow(renderer_)) frame = SDL_GetWindowSurface(w);
    painter_->setFrameSurface(directFills_ ? frame : nullptr);
    layer_->draw(layerItems_, viewRect_, ow, oh,
                 [this](size_t i, const SDL_Rect& clip) { paint(items_[i], clip); });
}

void SdlRenderer::list(Engine& e) {
    items_.clear();
    layerItems_.clear();
    particleQuads_.clear();
    mask_ = viewRect_;
    if (Node* s = e.scene()) listNode(*s, Affine{}, 1.f);
    if (Node* o = e.overlay()) listNode(*o, Affine{}, 1.f);
    // A new scene: what it does not show goes before its own pictures load.
    if (const uint64_t g = e.scenes().generation(); g != sceneShown_) {
        sceneShown_ = g;
        textures_->forgetUnasked();
    }
}

bool SdlRenderer::takeReady(double cpuStart, std::chrono::steady_clock::time_point wallStart) {
    // Labels take a fraction of a millisecond each on a worker: a few new
    // ones (a counter moving on) are waited for briefly and drawn in this
    // frame. Pictures are decoded a few at a time and added (their textures
    // made here) as they come, within a share of the frame.
    constexpr auto kWaitForLabels = std::chrono::milliseconds(4);
    constexpr auto kWaitForPictures = std::chrono::milliseconds(10);
    constexpr double kAddingMs = 7, kDrawAfterMs = 5;
    const auto labelsBy = wallStart + kWaitForLabels, picturesBy = wallStart + kWaitForPictures;
    textures_->startMissing();
    texts_->finish(&labelsBy);
    auto more = [&] { return threadCpuMs() - cpuStart < kAddingMs; };
    for (;;) {
        textures_->addDecoded(more);
        textures_->startMissing();
        if (!textures_->waiting() || !more() || !textures_->waitDecoded(picturesBy)) break;
    }
    texts_->collect();
    // What is left of the frame's time is the frame's own: a frame after
    // much adding waits for the next.
    return !texts_->pending() && !textures_->waiting() && threadCpuMs() - cpuStart < kDrawAfterMs;
}

namespace {

// FNV-1a over the values that decide an item's pixels.
struct Look {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) {
        bytes(&v, sizeof v);
    }
    void add(const Affine& m) {
        for (float f : {m.a, m.b, m.c, m.d, m.tx, m.ty}) add(f);
    }
    void add(const Color& c) {
        for (float f : {c.r, c.g, c.b, c.a}) add(f);
    }
};

// The output pixels a shape may touch: its corners' box, a pixel wider for
// rounding and filtering.
SDL_Rect boxOf(const Vec2* p, int n) {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    // Far past any screen: no overflow below.
    auto px = [](float v) { return std::clamp(v, -1e7f, 1e7f); };
    const int l = static_cast<int>(std::floor(px(x0))) - 1,
              t = static_cast<int>(std::floor(px(y0))) - 1;
    const int r = static_cast<int>(std::ceil(px(x1))) + 1,
              b = static_cast<int>(std::ceil(px(y1))) + 1;
    return {l, t, r - l, b - t};
}

// The output pixels a rectangle may touch under `m`.
SDL_Rect boxOf(const Affine& m, const LocalRect& r) {
    const Vec2 corners[4] = {m.apply({r.x0, r.y0}), m.apply({r.x1, r.y0}), m.apply({r.x1, r.y1}),
                             m.apply({r.x0, r.y1})};
    return boxOf(corners, 4);
}

}  // namespace

uint64_t SdlRenderer::frameLook(int outW, int outH) const {
    Look look;
    for (int v : {outW, outH, viewRect_.x, viewRect_.y, viewRect_.w, viewRect_.h}) look.add(v);
    look.add(layerItems_.size());
    for (const LayerItem& li : layerItems_) {
        look.add(li.key);
        look.add(li.look);
        for (int v : {li.bounds.x, li.bounds.y, li.bounds.w, li.bounds.h}) look.add(v);
    }
    return look.h;
}

void SdlRenderer::add(const DrawItem& item, const void* who, int pass) {
    Look look;
    look.add(item.kind);
    SDL_Rect box{};
    if (item.kind == DrawItem::Kind::Particles) {
        look.add(item.tex.texture);
        for (size_t i = 0; i < item.quads; ++i) {
            const ParticleQuad& q = particleQuads_[item.firstQuad + i];
            for (const Vec2& c : q.corners) look.add(c);
            look.add(q.color);
            SDL_Rect b = boxOf(q.corners, 4);
            if (i == 0)
                box = b;
            else
                SDL_UnionRect(&box, &b, &box);
        }
    } else if (item.kind == DrawItem::Kind::Shadow) {
        look.add(item.m);
        for (float f : {item.rect.x0, item.rect.y0, item.rect.x1, item.rect.y1, item.uv.u0,
                        item.uv.v0, item.uv.u1, item.uv.v1})
            look.add(f);
        look.add(item.tex.texture);
        look.add(item.tex.width);
        look.add(item.tex.height);
        look.add(item.color);
        for (const auto& p : shadow_) {
            look.add(p.offset);
            look.add(p.shade);
        }
        for (int p = 0; p < 2; ++p) {
            const Affine at = Affine{1, 0, 0, 1, shadow_[p].offset.x, shadow_[p].offset.y} * item.m;
            SDL_Rect b = boxOf(at, item.rect);
            if (p == 0)
                box = b;
            else
                SDL_UnionRect(&box, &b, &box);
        }
    } else {
        look.add(item.m);
        for (float f : {item.rect.x0, item.rect.y0, item.rect.x1, item.rect.y1, item.uv.u0,
                        item.uv.v0, item.uv.u1, item.uv.v1, item.fill})
            look.add(f);
        look.add(item.tex.texture);
        look.add(item.tex.width);
        look.add(item.tex.height);
        look.add(item.color);
        look.add(item.more);
        box = boxOf(item.m, item.rect);
    }
    LayerItem li;
    if (!SDL_IntersectRect(&box, &mask_, &li.bounds)) return;  // nothing of it shows
    for (int v : {mask_.x, mask_.y, mask_.w, mask_.h}) look.add(v);
    li.key = reinterpret_cast<uintptr_t>(who) * 4 + static_cast<uint64_t>(pass);
    li.cutsExactly = (item.kind != DrawItem::Kind::Quad && item.kind != DrawItem::Kind::Shadow) ||
                     !painter_->scaledCopy(item.m, item.rect, item.uv, item.tex);
    li.look = look.h;
    items_.push_back(item);
    items_.back().mask = mask_;
    layerItems_.push_back(li);
}

void SdlRenderer::paint(const DrawItem& it, const SDL_Rect& layerClip) {
    SDL_Rect clip{};
    // Nothing of it drawn (an empty clip): what it keeps of its pictures
    // still learns it shows, as when it is drawn.
    if (!SDL_IntersectRect(&layerClip, &it.mask, &clip)) clip = {0, 0, 0, 0};
    SDL_RenderSetClipRect(renderer_, &clip);
    painter_->setClip(clip);
    painter_->setFrameClip(it.mask);
    switch (it.kind) {
        case DrawItem::Kind::Quad:
            painter_->quad(it.m, it.rect, it.uv, it.tex, it.color);
            break;
        case DrawItem::Kind::Shadow:
            painter_->shadow(it.m, it.rect, it.uv, it.tex, it.color.a, shadow_);
            break;
        case DrawItem::Kind::Radial:
            painter_->radial(it.m, it.rect, it.uv, it.tex.texture, it.color, it.fill);
            break;
        case DrawItem::Kind::Particles:
            for (size_t i = 0; i < it.quads; ++i) {
                const ParticleQuad& q = particleQuads_[it.firstQuad + i];
                painter_->addQuad(q.corners, q.color);
            }
            painter_->flush(it.tex.texture);
            break;
    }
}

void SdlRenderer::listNode(const Node& n, const Affine& parent, float parentAlpha) {
    if (!n.activeSelf() || n.destroyPending()) return;
    float alpha = parentAlpha * n.color.a;
    // Alpha multiplies down the tree: nothing below can show.
    if (alpha <= 0) return;
    Affine m = parent * n.localMatrix();
    for (auto& c : n.components()) {
        if (!c->enabled()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get()))
            listImage(n, *img, m, alpha);
        else if (auto* t = dynamic_cast<const Text*>(c.get()))
            listText(n, *t, m, alpha);
        else if (auto* p = dynamic_cast<const Particles*>(c.get()))
            listParticles(n, *p, m, alpha);
    }
    const SDL_Rect outer = mask_;
    if (auto* sv = n.get<ScrollView>(); sv && sv->mask && sv->enabled()) {
        // A masking scroll view: its content shows only inside its rectangle.
        const Affine to = view_ * m;
        const float w = n.size.x, h = n.size.y, x0 = -n.pivot.x * w, y0 = -n.pivot.y * h;
        const Vec2 corners[4] = {to.apply({x0, y0}), to.apply({x0 + w, y0}),
                                 to.apply({x0 + w, y0 + h}), to.apply({x0, y0 + h})};
        SDL_Rect box = boxOf(corners, 4);
        box = {box.x + 1, box.y + 1, box.w - 2, box.h - 2};  // exact, without boxOf's margin
        if (!SDL_IntersectRect(&outer, &box, &mask_)) return;
    }
    for (auto& child : n.children()) listNode(*child, m, alpha);
    mask_ = outer;
}

void SdlRenderer::listImage(const Node& n, const Image& img, const Affine& m, float alpha) {
    if (!img.visible || n.size.x <= 0 || n.size.y <= 0) return;
    const float w = n.size.x, h = n.size.y;
    const LocalRect full{-n.pivot.x * w, -n.pivot.y * h, (1 - n.pivot.x) * w, (1 - n.pivot.y) * h};
    // Wholly outside what shows (a page of a pager beside the one shown, a
    // map stop scrolled away), shadow included: its picture is not asked
    // for, so it is neither loaded nor kept for it.
    SDL_Rect box = boxOf(view_ * m, full);
    if (img.shadow) {
        const int r = shadowReach_;
        box = {box.x - r, box.y - r, box.w + 2 * r, box.h + 2 * r};
    }
    if (!SDL_HasIntersection(&box, &mask_)) return;
    DrawItem it;
    if (!img.picture().empty()) {
        it.tex = textures_->picture(img.picture());
        if (!it.tex.texture) return;  // missing: drawn as nothing
    }
    it.rect = full;
    it.fill = std::clamp(img.fillAmount, 0.f, 1.f);
    if (img.fillMethod != FillMethod::None && it.fill <= 0) return;
    if (img.fillMethod == FillMethod::Horizontal) {
        it.rect.x1 = it.rect.x0 + it.fill * w;  // from the left
        it.uv.u1 = it.fill;
    } else if (img.fillMethod == FillMethod::Vertical) {
        it.rect.y1 = it.rect.y0 + it.fill * h;  // from the bottom
        it.uv.v0 = 1 - it.fill;
    } else if (img.fillMethod == FillMethod::Radial) {
        it.kind = DrawItem::Kind::Radial;
    }
    if (img.shadow) {
        DrawItem s = it;
        s.kind =
            it.kind == DrawItem::Kind::Radial ? DrawItem::Kind::Radial : DrawItem::Kind::Shadow;
        s.m = view_ * m;
        s.color = {0, 0, 0, alpha};
        if (s.kind == DrawItem::Kind::Shadow) {
            add(s, &img, 0);
        } else {
            // A dial's shadow: its two passes as they are.
            for (int pass = 0; pass < 2; ++pass) {
                s.m = view_ *
                      (Affine{1, 0, 0, 1, kShadow[pass].offset.x, kShadow[pass].offset.y} * m);
                s.color = {0, 0, 0, alpha * kShadow[pass].alpha};
                add(s, &img, pass);
            }
        }
    }
    it.m = view_ * m;
    it.color = {n.color.r, n.color.g, n.color.b, alpha};
    add(it, &img, 2);
}

void SdlRenderer::listText(const Node& n, const Text& t, const Affine& m, float alpha) {
    float a = alpha * t.textColor.a;
    if (t.text.empty() || a <= 0) return;
    TextCache::Request req;
    req.text = t.text;
    // Rasterized at the output's pixel size, so text stays sharp on any window.
    req.pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(t.fontSize) * unit_)));
    req.bold = t.bold;
    req.color = {channelByte(t.textColor.r * n.color.r), channelByte(t.textColor.g * n.color.g),
                 channelByte(t.textColor.b * n.color.b), 255};
    if (t.outline.a > 0) {
        req.outline = QuadPainter::toSdl(t.outline);
        req.outlinePx =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(req.pixelSize) / 16.f)));
    }
    const float w = n.size.x, h = n.size.y;
    if (w > 0) req.wrapPx = std::max(1, static_cast<int>(std::lround(w * unit_)));
    req.align = t.align;
    req.shrink = t.shrink;
    const TextCache::Entry* e = texts_->get(req);
    if (!e) return;
    // The label's size in local units, placed in the node's rectangle.
    float tw = static_cast<float>(e->width) / unit_, th = static_cast<float>(e->height) / unit_;
    float x0 = -n.pivot.x * w, y0 = -n.pivot.y * h;
    float left = t.align == TextAlign::Left    ? x0
                 : t.align == TextAlign::Right ? x0 + w - tw
                                               : x0 + (w - tw) / 2;
    float mid = y0 + h / 2;
    DrawItem it;
    it.tex.texture = e->texture;
    it.tex.width = e->width;
    it.tex.height = e->height;
    it.m = view_ * m;
    it.rect = {left, mid - th / 2, left + tw, mid + th / 2};
    it.color = {1, 1, 1, a};
    // The texture's address alone could come back for other words once the
    // old label's texture is gone; its words and colours decide too.
    Look words;
    words.bytes(t.text.data(), t.text.size());
    for (SDL_Color c : {req.color, req.outline}) words.add(c);
    it.more = words.h;
    add(it, &t, 0);
}

void SdlRenderer::listParticles(const Node& n, const Particles& p, const Affine& m, float alpha) {
    if (p.particles().empty()) return;
    DrawItem it;
    it.kind = DrawItem::Kind::Particles;
    if (!p.picture.empty()) {
        it.tex.texture = textures_->picture(p.picture).texture;
        if (!it.tex.texture) return;
    }
    const Affine to = view_ * m;
    const Color base{p.startColor.r * n.color.r, p.startColor.g * n.color.g,
                     p.startColor.b * n.color.b, p.startColor.a * alpha};
    it.firstQuad = particleQuads_.size();
    for (const auto& q : p.particles()) {
        float fade = q.life > 0 ? std::clamp(1 - q.age / q.life, 0.f, 1.f) : 0.f;
        if (fade <= 0) continue;
        Affine at = to * Affine::trs(q.pos, q.angle, {q.size, q.size});
        particleQuads_.push_back({{at.apply({-0.5f, 0.5f}), at.apply({0.5f, 0.5f}),
                                   at.apply({0.5f, -0.5f}), at.apply({-0.5f, -0.5f})},
                                  {base.r, base.g, base.b, base.a * fade}});
    }
    it.quads = particleQuads_.size() - it.firstQuad;
    if (it.quads == 0) return;
    add(it, &p, 0);
}

bool SdlRenderer::screenshot(const std::string& file) {
    // What the screen shows now, also after a tap that no frame has drawn yet.
    if (surface_) {
        const bool holding = holding_;
        holding_ = false;  // a shot waits for what the frame shows
        render(Engine::instance());
        holding_ = holding;
        return surface_ && savePng(surface_, file);
    }
    return saveWindowFrame(file);
}

bool SdlRenderer::saveWindowFrame(const std::string& file) {
    // The window's own pixels: the frame drawn again into its back buffer and
    // read from there, without the bars, at the logical size (scaled back
    // when the window shows it larger or smaller).
    Engine& e = Engine::instance();
    if (!renderer_) return false;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const Letterbox view(e.screenWidth(), e.screenHeight(), ow, oh);
    draw(e, view, false);
    const int w = view.width(), h = view.height();
    SDL_Surface* read = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!read) return false;
    const SDL_Rect area{view.x(), view.y(), w, h};
    bool ok = SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, read->pixels,
                                   read->pitch) == 0;
    SDL_Surface* shot = read;
    if (ok && (w != e.screenWidth() || h != e.screenHeight())) {
        shot = SDL_CreateRGBSurfaceWithFormat(0, e.screenWidth(), e.screenHeight(), 32,
                                              SDL_PIXELFORMAT_ARGB8888);
        ok = shot && SDL_SoftStretchLinear(read, nullptr, shot, nullptr) == 0;
    }
    ok = ok && savePng(shot, file);
    if (shot && shot != read) SDL_FreeSurface(shot);
    SDL_FreeSurface(read);
    return ok;
}

}  // namespace engine
