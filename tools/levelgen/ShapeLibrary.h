#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelgen/Rng.h"
#include "tools/levelgen/Shape.h"

namespace levelgen {

// The board designs levels are drawn from: classic peaks, pyramids, diamonds,
// hourglasses, arrows, crosses, hearts, waves, towers, bridges, letters,
// stacked tiles, rings and rainbows. Each design is built in a variant that an
// Rng picks: mirrored, upside down (front row at the top), shifted, with its
// own row spacing and turned cards.
class ShapeLibrary {
  public:
    struct Design {
        std::string name;
        int cards = 0;
        // Builds the design in a variant; nullopt when the variant does not fit
        // the board (the caller tries again).
        std::function<std::optional<Shape>(Rng&)> build;
    };

    static const std::vector<Design>& designs();
    static const Design* find(const std::string& name);
    // A valid variant of the design, trying a few; nullopt if none fits.
    static std::optional<Shape> variant(const Design& design, Rng& rng);
};

}  // namespace levelgen
