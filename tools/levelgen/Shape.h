#pragma once

#include <string>
#include <vector>

namespace levelgen {

// One card place of a board shape. Cards of a higher layer are drawn above
// (and so get higher indices than) cards of lower layers.
struct Slot {
    double x = 0;
    double y = 0;
    double rotate = 0;
    int layer = 0;
};

// A board shape before it becomes a layout: a named arrangement of slots.
struct Shape {
    // The base design ("pyramid", "letter-H", ...): two consecutive levels never
    // share one.
    std::string name;
    // The variant, for the report and the file's history ("mirrored", ...).
    std::string variant;
    std::vector<Slot> slots;
};

}  // namespace levelgen
