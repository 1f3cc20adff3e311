#pragma once
#include "engine/Math.h"

namespace engine {

// How the logical screen sits in an output of another size: scaled to fit,
// centred, with bars on the two long sides. Also maps the canvas (1280 units
// high, origin at the centre, y up) to output pixels and back.
class Letterbox {
  public:
    Letterbox(int logicalW, int logicalH, int outputW, int outputH);

    // The logical screen's rectangle in output pixels.
    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return w_; }
    int height() const { return h_; }
    // Output pixels per logical pixel, and per canvas unit.
    float scale() const { return scale_; }
    float unit() const { return unit_; }

    // Canvas point to output pixels (y down).
    Affine canvasToOutput() const;
    Vec2 toOutput(Vec2 canvas) const { return canvasToOutput().apply(canvas); }
    Vec2 toCanvas(Vec2 output) const;

  private:
    int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    float scale_ = 1, unit_ = 1;
    float cx_ = 0, cy_ = 0;  // the canvas origin in output pixels
};

}  // namespace engine
