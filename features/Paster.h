#pragma once
#include <cstdint>

// One sticker of the album (saved with the album grid).
class Paster {
  public:
    int32_t kind = 1;   // the album page, 1..5
    int32_t id = 0;     // the place on the page, 0..11
    int32_t level = 1;  // rarity, 1..5: how rarely a pack gives it
    int32_t num = 0;    // copies owned; 0 = not collected

    // The sticker's number in the album, (kind - 1) * 12 + id: 0..59.
    int number() const { return (kind - 1) * 12 + id; }

    bool operator==(const Paster&) const = default;
};
