#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/CardFace.h"

namespace rules {

// Card codes of the deck and of preset stock entries ("index#code").
class StockCode {
  public:
    static constexpr int kWild = 100;
    static constexpr int kRedWild = 101;
    static constexpr int kBlackWild = 102;

    struct Preset {
        int index = 0;
        int code = 0;
    };

    // Deck code 0..51: suit code / 13 + 1, rank code mod 13 + 1.
    static CardFace deckFace(int code);
    static int deckCode(int color, int point) { return (color - 1) * 13 + (point - 1); }

    // Preset code 1..52, 100, 101 or 102 as the card it stands for; nullopt for
    // any other code, which would make a card with no picture.
    static std::optional<CardFace> presetFace(int code);
    // Inverse for a normal card or a wild kind; 0 when the face has no code.
    static int presetCode(const CardFace& face);

    // Splits "index#code". The index must be plain decimal (no sign, blanks or
    // leading zeros) since the game matches it as text against the stock
    // position; the code is a decimal integer. nullopt when malformed.
    static std::optional<Preset> parse(std::string_view entry);
    static std::string format(const Preset& preset);

    // The usable presets of a layout by stock position: malformed entries, codes
    // with no card and positions outside the stock are left out. A repeated
    // position keeps its last entry, as a map filled in list order does.
    static std::map<int, CardFace> presets(const std::vector<std::string>& entries,
                                           int drawCardSize);
};

}  // namespace rules
