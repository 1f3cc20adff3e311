#pragma once

#include "tools/artgen/Color.h"
#include "tools/artgen/SuitShapes.h"

namespace artgen {

// The shared palette of the card pictures.
class Inks {
  public:
    static Color red() { return Color::hex(0xd41f3c); }
    static Color black() { return Color::hex(0x1f2538); }
    static Color gold() { return Color::hex(0xe8a817); }
    static Color suitInk(int suit) { return SuitShapes::isRed(suit) ? red() : black(); }
    // A pale wash of the suit's colour for panels behind figures and aces.
    static Color suitTint(int suit) {
        return SuitShapes::isRed(suit) ? Color::hex(0xfbdada) : Color::hex(0xdde3ef);
    }
};

}  // namespace artgen
