#pragma once

namespace rules {

// Kind of a card (Card::m_specialType). Plain enums so that the int fields of
// cards and layout files compare with them directly.
enum CardSpecial : int {
    Normal = 0,
    Wild = 1,
    Give = 2,
    Coin = 3,
    Red = 4,
    Black = 5,
    Cane = 6,
    Red_Wild = 7,
    Black_Wild = 8,
    Ice = 9,
    Hammer = 10,
    Rank_Up = 11,
    Rank_Down = 12,
    // Old layouts write a chained card as 62; it is read as Cane.
    Cane_Alias = 62,
    Ice_Double = 92,
    // Two-rank cards are Plus + 1 to Plus + 6 (401 to 406).
    Plus = 400,
};

enum CardGroup : int {
    Game = 0,
    Draw = 1,
};

enum CardColor : int {
    Diamond = 1,
    Club = 2,
    Heart = 3,
    Spade = 4,
};

constexpr int kPlusFirst = Plus + 1;
constexpr int kPlusLast = Plus + 6;

constexpr bool isRed(int color) {
    return color == Diamond || color == Heart;
}
constexpr bool isBlack(int color) {
    return color == Club || color == Spade;
}
// Any code above Plus counts as a two-rank card for the pick rule, even past 406.
constexpr bool isPlus(int kind) {
    return kind > Plus;
}
constexpr bool isIce(int kind) {
    return kind == Ice || kind == Ice_Double;
}
// A kind code a layout may carry.
constexpr bool isKnownKind(int kind) {
    return (kind >= Normal && kind <= Rank_Down) || kind == Cane_Alias || kind == Ice_Double ||
           (kind >= kPlusFirst && kind <= kPlusLast);
}

}  // namespace rules
