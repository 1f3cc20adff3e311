#include "engine/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Particles.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/PictureDecoder.h"

namespace engine {
namespace {

// The soft drop shadow: two dark copies, further and fainter, in canvas units.
struct ShadowPass {
    Vec2 offset;
    float alpha;
};
constexpr ShadowPass kShadow[] = {{{3, -5}, 0.22f}, {{6, -9}, 0.14f}};

Uint8 byte(float v) {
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
    textures_ = std::make_unique<TextureCache>(renderer_);
    textures_->setTargetFormat(targetFormat());
    textures_->setDecoder(decoder_);
    texts_ = std::make_unique<TextCache>(renderer_);
    painter_ = std::make_unique<QuadPainter>(renderer_);
}

void SdlRenderer::setPictureDecoder(PictureDecoder* d) {
    decoder_ = d;
    if (textures_) textures_->setDecoder(d);
}

void SdlRenderer::picturesOf(const Node& n, std::vector<std::string>& files) {
    if (!n.activeSelf() || n.destroyPending()) return;
    auto add = [&files](const std::string& path) {
        if (path.empty()) return;
        if (auto pic = Resources::picture(path)) files.push_back(pic->file);
    };
    for (auto& c : n.components()) {
        if (!c->enabled()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->visible)
            add(img->picture());
        else if (auto* p = dynamic_cast<const Particles*>(c.get()))
            add(p->picture);
    }
    for (auto& child : n.children()) picturesOf(*child, files);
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
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    draw(e, Letterbox(e.screenWidth(), e.screenHeight(), ow, oh));
    texts_->endFrame();
}

void SdlRenderer::draw(Engine& e, const Letterbox& view) {
    view_ = view.canvasToOutput();
    unit_ = view.unit();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect clip{view.x(), view.y(), view.width(), view.height()};
    SDL_RenderSetClipRect(renderer_, &clip);
    painter_->setClip(clip);
    if (Node* s = e.scene()) drawNode(*s, Affine{}, 1.f);
    if (Node* o = e.overlay()) drawNode(*o, Affine{}, 1.f);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::drawNode(const Node& n, const Affine& parent, float parentAlpha) {
    if (!n.activeSelf() || n.destroyPending()) return;
    float alpha = parentAlpha * n.color.a;
    // Alpha multiplies down the tree: nothing below can show.
    if (alpha <= 0) return;
    Affine m = parent * n.localMatrix();
    for (auto& c : n.components()) {
        if (!c->enabled()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get()))
            drawImage(n, *img, m, alpha);
        else if (auto* t = dynamic_cast<const Text*>(c.get()))
            drawText(n, *t, m, alpha);
        else if (auto* p = dynamic_cast<const Particles*>(c.get()))
            drawParticles(n, *p, m, alpha);
    }
    for (auto& child : n.children()) drawNode(*child, m, alpha);
}

void SdlRenderer::drawImage(const Node& n, const Image& img, const Affine& m, float alpha) {
    if (!img.visible || n.size.x <= 0 || n.size.y <= 0) return;
    static const QuadTexture plain;
    const QuadTexture* tex = &plain;
    if (!img.picture().empty()) {
        tex = &textures_->picture(img.picture());
        if (!tex->texture) return;  // missing: drawn as nothing
    }
    const float w = n.size.x, h = n.size.y;
    const LocalRect full{-n.pivot.x * w, -n.pivot.y * h, (1 - n.pivot.x) * w, (1 - n.pivot.y) * h};
    LocalRect r = full;
    UvRect uv;
    float fill = std::clamp(img.fillAmount, 0.f, 1.f);
    if (img.fillMethod != FillMethod::None && fill <= 0) return;
    if (img.fillMethod == FillMethod::Horizontal) {
        r.x1 = r.x0 + fill * w;  // from the left
        uv.u1 = fill;
    } else if (img.fillMethod == FillMethod::Vertical) {
        r.y1 = r.y0 + fill * h;  // from the bottom
        uv.v0 = 1 - fill;
    }
    auto paint = [&](const Affine& to, Color c) {
        if (img.fillMethod == FillMethod::Radial)
            painter_->radial(to, full, uv, tex->texture, c, fill);
        else
            painter_->quad(to, r, uv, *tex, c);
    };
    if (img.shadow)
        for (const auto& pass : kShadow)
            paint(view_ * (Affine{1, 0, 0, 1, pass.offset.x, pass.offset.y} * m),
                  {0, 0, 0, alpha * pass.alpha});
    paint(view_ * m, {n.color.r, n.color.g, n.color.b, alpha});
}

void SdlRenderer::drawText(const Node& n, const Text& t, const Affine& m, float alpha) {
    float a = alpha * t.textColor.a;
    if (t.text.empty() || a <= 0) return;
    TextCache::Request req;
    req.text = t.text;
    // Rasterized at the output's pixel size, so text stays sharp on any window.
    req.pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(t.fontSize) * unit_)));
    req.bold = t.bold;
    req.color = {byte(t.textColor.r * n.color.r), byte(t.textColor.g * n.color.g),
                 byte(t.textColor.b * n.color.b), 255};
    if (t.outline.a > 0) {
        req.outline = QuadPainter::toSdl(t.outline);
        req.outlinePx =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(req.pixelSize) / 16.f)));
    }
    const float w = n.size.x, h = n.size.y;
    if (w > 0) req.wrapPx = std::max(1, static_cast<int>(std::lround(w * unit_)));
    req.align = t.align;
    const TextCache::Entry* e = texts_->get(req);
    if (!e) return;
    // The label's size in local units, placed in the node's rectangle.
    float tw = static_cast<float>(e->width) / unit_, th = static_cast<float>(e->height) / unit_;
    float x0 = -n.pivot.x * w, y0 = -n.pivot.y * h;
    float left = t.align == TextAlign::Left    ? x0
                 : t.align == TextAlign::Right ? x0 + w - tw
                                               : x0 + (w - tw) / 2;
    float mid = y0 + h / 2;
    QuadTexture label;
    label.texture = e->texture;
    label.width = e->width;
    label.height = e->height;
    painter_->quad(view_ * m, {left, mid - th / 2, left + tw, mid + th / 2}, {}, label,
                   {1, 1, 1, a});
}

void SdlRenderer::drawParticles(const Node& n, const Particles& p, const Affine& m, float alpha) {
    if (p.particles().empty()) return;
    SDL_Texture* tex = nullptr;
    if (!p.picture.empty()) {
        tex = textures_->picture(p.picture).texture;
        if (!tex) return;
    }
    const Affine to = view_ * m;
    const Color base{p.startColor.r * n.color.r, p.startColor.g * n.color.g,
                     p.startColor.b * n.color.b, p.startColor.a * alpha};
    for (const auto& q : p.particles()) {
        float fade = q.life > 0 ? std::clamp(1 - q.age / q.life, 0.f, 1.f) : 0.f;
        if (fade <= 0) continue;
        Affine at = to * Affine::trs(q.pos, q.angle, {q.size, q.size});
        Vec2 corners[4] = {at.apply({-0.5f, 0.5f}), at.apply({0.5f, 0.5f}), at.apply({0.5f, -0.5f}),
                           at.apply({-0.5f, -0.5f})};
        painter_->addQuad(corners, {base.r, base.g, base.b, base.a * fade});
    }
    painter_->flush(tex);
}

bool SdlRenderer::screenshot(const std::string& file) {
    // What the screen shows now, also after a tap that no frame has drawn yet.
    if (surface_) {
        render(Engine::instance());
        return surface_ && IMG_SavePNG(surface_, file.c_str()) == 0;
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
    draw(e, view);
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
    ok = ok && IMG_SavePNG(shot, file.c_str()) == 0;
    if (shot && shot != read) SDL_FreeSurface(shot);
    SDL_FreeSurface(read);
    return ok;
}

}  // namespace engine
