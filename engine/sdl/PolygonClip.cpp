/*
 * Clips a convex polygon to a rectangle in four half-plane passes: left, right, top, bottom. Two
 * vectors take turns as input and output, and the even number of passes leaves the result in the
 * first. A cheaper test tells a caller when no clipping is needed.
 */
#include "engine/sdl/PolygonClip.h"

#include <cmath>

namespace engine {
namespace {

Uint8 mix(Uint8 a, Uint8 b, float t) {
    // With t in 0..1 the result stays between a and b, so it fits a byte.
    return static_cast<Uint8>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
}

SDL_Vertex between(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    SDL_Vertex v;
    v.position = {a.position.x + (b.position.x - a.position.x) * t,
                  a.position.y + (b.position.y - a.position.y) * t};
    v.color = {mix(a.color.r, b.color.r, t), mix(a.color.g, b.color.g, t),
               mix(a.color.b, b.color.b, t), mix(a.color.a, b.color.a, t)};
    v.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                   a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
    return v;
}

// One Sutherland-Hodgman pass: keeps the side where `side(v)` >= 0.
template <class Side>
void cut(const std::vector<SDL_Vertex>& in, std::vector<SDL_Vertex>& out, Side side) {
    out.clear();
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const SDL_Vertex& a = in[i];
        // The modulo closes the outline: the last vertex pairs with the first.
        const SDL_Vertex& b = in[(i + 1) % n];
        const float da = side(a), db = side(b);
        if (da >= 0) out.push_back(a);
        // The signs differ here, so the divisor is never zero: da = 3, db = -1 gives t = 0.75. A
        // vertex at da = 0 before an outside one comes out twice.
        if ((da >= 0) != (db >= 0)) out.push_back(between(a, b, da / (da - db)));
    }
}

}  // namespace

bool insideRect(const SDL_Vertex* v, int n, const SDL_Rect& clip) {
    const float x0 = static_cast<float>(clip.x), y0 = static_cast<float>(clip.y);
    const float x1 = x0 + static_cast<float>(clip.w), y1 = y0 + static_cast<float>(clip.h);
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint p = v[i].position;
        // Points on the border count as inside, as in cut().
        if (p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1) return false;
    }
    return true;
}

std::vector<SDL_Vertex> clipPolygon(const std::vector<SDL_Vertex>& polygon, const SDL_Rect& clip) {
    const float x0 = static_cast<float>(clip.x), y0 = static_cast<float>(clip.y);
    const float x1 = x0 + static_cast<float>(clip.w), y1 = y0 + static_cast<float>(clip.h);
    std::vector<SDL_Vertex> a = polygon, b;
    cut(a, b, [&](const SDL_Vertex& v) { return v.position.x - x0; });
    cut(b, a, [&](const SDL_Vertex& v) { return x1 - v.position.x; });
    cut(a, b, [&](const SDL_Vertex& v) { return v.position.y - y0; });
    cut(b, a, [&](const SDL_Vertex& v) { return y1 - v.position.y; });
    // Fewer than three vertices enclose no area.
    if (a.size() < 3) a.clear();
    return a;
}

}  // namespace engine
