/*
 * Fits the logical screen into the output once, in the constructor; both mappings then need only
 * the resulting unit and centre.
 */
#include "engine/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox::Letterbox(int logicalW, int logicalH, int outputW, int outputH) {
    // Sizes below 1 count as 1, which keeps zero out of the divisions.
    float lw = static_cast<float>(std::max(logicalW, 1));
    float lh = static_cast<float>(std::max(logicalH, 1));
    float ow = static_cast<float>(std::max(outputW, 1));
    float oh = static_cast<float>(std::max(outputH, 1));
    // The tighter axis decides: 720x1280 in 1920x1080 gives 0.84375, hence 608x1080 at x 656.
    scale_ = std::min(ow / lw, oh / lh);
    w_ = static_cast<int>(std::lround(lw * scale_));
    h_ = static_cast<int>(std::lround(lh * scale_));
    x_ = (std::max(outputW, 1) - w_) / 2;
    y_ = (std::max(outputH, 1) - h_) / 2;
    unit_ = scale_ * lh / 1280.f;
    cx_ = static_cast<float>(x_) + static_cast<float>(w_) * 0.5f;
    cy_ = static_cast<float>(y_) + static_cast<float>(h_) * 0.5f;
}

Affine Letterbox::canvasToOutput() const {
    return {unit_, 0, 0, -unit_, cx_, cy_};
}

Vec2 Letterbox::toCanvas(Vec2 output) const {
    return {(output.x - cx_) / unit_, (cy_ - output.y) / unit_};
}

}  // namespace engine
