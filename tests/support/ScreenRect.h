#pragma once
#include <algorithm>

#include "engine/Math.h"
#include "engine/Node.h"

// A node's rectangle on the canvas (its bounding box when turned), for
// checking what covers which part of the screen.
struct ScreenRect {
    float left, right, bottom, top;

    static ScreenRect of(const engine::Node& n) {
        const engine::Affine m = n.worldMatrix();
        const float x0 = -n.pivot.x * n.size.x, y0 = -n.pivot.y * n.size.y;
        const engine::Vec2 corners[4] = {
            {x0, y0}, {x0 + n.size.x, y0}, {x0, y0 + n.size.y}, {x0 + n.size.x, y0 + n.size.y}};
        ScreenRect r{1e9f, -1e9f, 1e9f, -1e9f};
        for (const engine::Vec2& c : corners) {
            const engine::Vec2 p = m.apply(c);
            r.left = std::min(r.left, p.x);
            r.right = std::max(r.right, p.x);
            r.bottom = std::min(r.bottom, p.y);
            r.top = std::max(r.top, p.y);
        }
        return r;
    }
};
