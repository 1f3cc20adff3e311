#include "tools/levelgen/ShapeLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/levelgen/CardGeometry.h"
#include "tools/levelgen/LayoutBuilder.h"

namespace levelgen {

namespace {

// --- Row patterns --------------------------------------------------------
// A pattern row is text on a grid of half card widths: 'X' is a card, 'r' and
// 'l' a card turned one way or the other. Rows further down lie in front of
// the rows above (a cascade); an upside-down variant puts the front row on top.

struct Sheet {
    std::vector<std::string> rows;
    bool flat = false;     // tiles side by side, rows not overlapping
    double dxUnits = 0;    // in half card widths
    double dyRows = 0;     // in rows of this sheet
    bool centred = false;  // placed at the height of the middle of the sheets before it
};

struct Pattern {
    std::string name;
    std::vector<Sheet> sheets;
    bool flippable = true;
    // The row lying in front of all others, rows further from it lying further
    // back (-1: the bottom row, a plain cascade).
    int frontRow = -1;
};

int countCards(const Pattern& p) {
    int n = 0;
    for (const auto& s : p.sheets)
        for (const auto& row : s.rows)
            for (char c : row) n += c == 'X' || c == 'r' || c == 'l';
    return n;
}

double gridWidth(const Pattern& p) {
    size_t w = 0;
    for (const auto& s : p.sheets)
        for (const auto& row : s.rows) w = std::max(w, row.size());
    return static_cast<double>(w);
}

// Rows of a cascade lie this far apart at most: further, they would barely
// cover each other. Tile rows spread with them, by kTileSpread per unit.
constexpr double kMaxPitch = 100;
constexpr double kMinPitch = 44;
constexpr double kPitchStep = 2;
constexpr double kTileSpread = 1.8;

// Mirrors and turns the shape upside down on request, then moves its box to
// the middle of the free area: centred on the screen's centre line, in the
// middle of the free height, lower down when it would cover the settings
// button. Names the variant.
void place(Shape& shape, bool mirror, bool flip) {
    for (auto& s : shape.slots) {
        if (mirror) {
            s.x = -s.x;
            s.rotate = -s.rotate;
        }
        if (flip) {
            s.y = -s.y;
            s.rotate = -s.rotate;
        }
    }
    auto box = [&shape] {
        std::array<double, 4> b{1e9, 1e9, -1e9, -1e9};  // left, bottom, right, top
        for (const auto& s : shape.slots) {
            const double hw = CardGeometry::halfWidth(s.rotate);
            const double hh = CardGeometry::halfHeight(s.rotate);
            b[0] = std::min(b[0], s.x - hw);
            b[1] = std::min(b[1], s.y - hh);
            b[2] = std::max(b[2], s.x + hw);
            b[3] = std::max(b[3], s.y + hh);
        }
        return b;
    };
    auto moveTo = [&shape, &box](double top) {
        const auto b = box();
        const double dx = (CardGeometry::kLeft + CardGeometry::kRight) / 2 - (b[0] + b[2]) / 2;
        const double dy = (CardGeometry::kBottom + top) / 2 - (b[1] + b[3]) / 2;
        for (auto& s : shape.slots) {
            s.x += dx;
            s.y += dy;
        }
    };
    moveTo(CardGeometry::kTop);
    bool gear = false;
    for (const auto& s : shape.slots) gear |= CardGeometry::coversGear({s.x, s.y, s.rotate});
    if (gear) moveTo(CardGeometry::kGearBottom);
    std::string v;
    if (mirror) v += "mirrored ";
    if (flip) v += "upside-down ";
    if (gear) v += "lowered";
    while (!v.empty() && v.back() == ' ') v.pop_back();
    shape.variant = v.empty() ? "plain" : v;
}

// A card's turn kept under a quarter turn either way: a card turned half round
// covers the same place, and its rank reads the right way up.
double uprightTurn(double degrees) {
    while (degrees > 90) degrees -= 180;
    while (degrees <= -90) degrees += 180;
    return degrees;
}

Shape patternAt(const Pattern& p, double hx, double pitch, double tilt, bool mirror, bool flip) {
    Shape shape;
    shape.name = p.name;
    const double width = gridWidth(p);
    for (size_t si = 0; si < p.sheets.size(); ++si) {
        const Sheet& sheet = p.sheets[si];
        const size_t firstSlot = shape.slots.size();
        const double rowPitch =
            sheet.flat ? std::max(CardGeometry::kHeight + 5, kTileSpread * pitch) : pitch;
        for (size_t r = 0; r < sheet.rows.size(); ++r) {
            const std::string& row = sheet.rows[r];
            const double center = (width - 1) / 2;
            for (size_t j = 0; j < row.size(); ++j) {
                const char c = row[j];
                if (c != 'X' && c != 'r' && c != 'l') continue;
                Slot s;
                s.x = (static_cast<double>(j) - center + sheet.dxUnits) * hx;
                s.y = -(static_cast<double>(r) + sheet.dyRows) * rowPitch;
                s.rotate = c == 'r' ? tilt : c == 'l' ? -tilt : 0;
                int layer = static_cast<int>(r);
                if (p.frontRow >= 0) layer = 50 - std::abs(static_cast<int>(r) - p.frontRow);
                s.layer = static_cast<int>(si) * 100 + (sheet.flat ? 0 : layer);
                shape.slots.push_back(s);
            }
        }
        if (sheet.centred && firstSlot > 0) {
            auto middle = [&](size_t from, size_t to) {
                double lo = 1e9, hi = -1e9;
                for (size_t k = from; k < to; ++k) {
                    lo = std::min(lo, shape.slots[k].y);
                    hi = std::max(hi, shape.slots[k].y);
                }
                return (lo + hi) / 2;
            };
            const double dy = middle(0, firstSlot) - middle(firstSlot, shape.slots.size());
            for (size_t k = firstSlot; k < shape.slots.size(); ++k) shape.slots[k].y += dy;
        }
    }
    place(shape, mirror, flip);
    return shape;
}

// The pattern with its rows as far apart as the free height lets them be.
std::optional<Shape> buildPattern(const Pattern& p, Rng& rng) {
    const double width = gridWidth(p);
    // Half card widths a little wider when the pattern leaves room.
    double hx = 48.5;
    const double maxHx = (CardGeometry::kRight - 48) / std::max(1.0, (width - 1) / 2);
    if (maxHx > 50 && rng.chance(0.5)) hx = std::min(51.0, maxHx);
    const double tilt = rng.range(6.0, 12.0);
    const bool mirror = rng.chance(0.5);
    const bool flip = p.flippable && rng.chance(0.35);
    for (double pitch = kMaxPitch; pitch >= kMinPitch; pitch -= kPitchStep) {
        Shape shape = patternAt(p, hx, pitch, tilt, mirror, flip);
        if (LayoutBuilder::build(shape)) return shape;
    }
    return std::nullopt;
}

Sheet cascade(std::vector<std::string> rows) {
    return Sheet{std::move(rows), false, 0, 0};
}
Sheet flat(std::vector<std::string> rows, double dx = 0, double dy = 0) {
    return Sheet{std::move(rows), true, dx, dy};
}

std::vector<Pattern> patterns() {
    std::vector<Pattern> out;
    auto add = [&out](std::string name, std::vector<Sheet> sheets, bool flippable = true,
                      int frontRow = -1) {
        out.push_back(Pattern{std::move(name), std::move(sheets), flippable, frontRow});
    };
    add("pyramid-4", {cascade({"   X   ", "  X X  ", " X X X ", "X X X X"})});
    add("pyramid-5", {cascade({"    X    ", "   X X   ", "  X X X  ", " X X X X ", "X X X X X"})});
    add("pyramid-6", {cascade({"     r     ", "    X X    ", "   X X X   ", "  X X X X  ",
                               " X X X X X ", "X X X X X X"})});
    add("pyramid-7", {cascade({"      X      ", "     X X     ", "    X X X    ", "   X X X X   ",
                               "  X X X X X  ", " X X X X X X ", "X X X X X X X"})});
    // Six rows at least, so that the rows spread over the free height.
    add("three-peaks", {cascade({"  r   X   l  ", " X X X X X X ", "  X X X X X  ", "   X X X X   ",
                                 "    X X X    ", "     X X     "})});
    add("three-peaks-tall", {cascade({"  X   X   X  ", " X X X X X X ", "X X X X X X X",
                                      " X X X X X X ", "  X X X X X  ", "   X X X X   "})});
    add("twin-peaks", {cascade({"   r     l   ", "  X X   X X  ", " X X X X X X ", "  X X X X X  ",
                                "   X X X X   ", "    X X X    "})});
    add("twin-peaks-deep", {cascade({"   X     X   ", "  X X   X X  ", " X X X X X X ",
                                     "X X X X X X X", " X X X X X X ", "  X X X X X  "})});
    add("diamond-4",
        {cascade({"   X   ", "  X X  ", " X X X ", "X X X X", " X X X ", "  X X  ", "   X   "})},
        false, 3);
    add("diamond-5",
        {cascade({"    X    ", "   X X   ", "  X X X  ", " X X X X ", "X X X X X", " X X X X ",
                  "  X X X  ", "   X X   ", "    X    "})},
        false, 4);
    add("diamond-6",
        {cascade({"     X     ", "    X X    ", "   X X X   ", "  X X X X  ", " X X X X X ",
                  "X X X X X X", " X X X X X ", "  X X X X  ", "   X X X   ", "    X X    ",
                  "     X     "})},
        false, 5);
    add("hourglass",
        {cascade({"X X X X X", " X X X X ", "  X X X  ", "   X X   ", "  X X X  ", " X X X X ",
                  "X X X X X"})},
        false);
    add("hourglass-wide",
        {cascade({"X X X X X X", " X X X X X ", "  X X X X  ", "   X X X   ", "  X X X X  ",
                  " X X X X X ", "X X X X X X"})},
        false);
    add("arrow",
        {cascade({"      X      ", "     X X     ", "    X X X    ", "   X X X X   ",
                  "  X X X X X  ", "     X X     ", "    X X X    ", "     X X     ",
                  "    X X X    "})},
        true, 4);
    add("cross",
        {cascade({"     X X     ", "    X X X    ", "     X X     ", "X X X X X X X",
                  " X X X X X X ", "X X X X X X X", "     X X     ", "    X X X    ",
                  "     X X     "})},
        false, 4);
    add("x-cross",
        {cascade({"X X       X X", " X X     X X ", "  X X   X X  ", "   X X X X   ",
                  "    X X X    ", "   X X X X   ", "  X X   X X  ", " X X     X X ",
                  "X X       X X"})},
        false, 4);
    add("heart", {cascade({"  X X   X X  ", " X X X X X X ", "X X X X X X X", " X X X X X X ",
                           "  X X X X X  ", "   X X X X   ", "    X X X    ", "     X X     ",
                           "      X      "})});
    add("stairs", {cascade({"X X X        ", " X X X       ", "  X X X      ", "   X X X     ",
                            "    X X X    ", "     X X X   ", "      X X X  ", "       X X X ",
                            "        X X X"})});
    add("wave", {cascade({"X X X X      ", " X X X X     ", "  X X X X    ", "   X X X X   ",
                          "    X X X X  ", "   X X X X   ", "  X X X X    ", " X X X X     "})});
    add("towers", {cascade({"X   X   X   X", "X   X   X   X", "X   X   X   X", "X   X   X   X",
                            "X   X   X   X", " X X X X X X "})});
    add("skyline", {cascade({"    X        ", "X   X       X", "X   X   X   X", "X   X   X   X",
                             "X   X   X   X", "X X X X X X X"})});
    add("bridge", {cascade({" X X X X X X ", "X X X X X X X", "X X       X X", "X X       X X",
                            "X X   X   X X", "X X  X X  X X"})});
    add("gate", {cascade({"X X X X X X X", " X X X X X X ", "X X       X X", "X X       X X",
                          "X X       X X", " X   X X   X "})});
    add("tiles-small",
        {flat({"X X X", "X X X", "X X X", "X X X"}), flat({"X X", "X X", "X X"}, 1, 0.5)});
    add("tiles-wide", {flat({"X X X X X", "X X X X X", "X X X X X", "X X X X X"}),
                       flat({"X X X X", "X X X X", "X X X X"}, 1, 0.5)});
    add("tiles-pyramid",
        {flat({"X X X X X", "X X X X X", "X X X X X", "X X X X X"}),
         flat({"X X X X", "X X X X", "X X X X"}, 1, 0.5), flat({"X X X", "X X X"}, 2, 1)},
        false);
    add("tiles-steps",
        {flat({"X X X X X", "X X X X X", "X X X X X", "X X X X X"}),
         flat({"X X X X", "X X X X", "X X X X"}, 1, 0.5), flat({"X X X", "X X X"}, 2, 1)});
    // Letters on a five-wide grid.
    add("letter-A", {cascade({"    X    ", "  X   X  ", "X       X", "X X X X X", "X       X",
                              "X       X", "X       X"})});
    add("letter-H",
        {cascade({"X       X", "X       X", "X       X", "X X X X X", "X       X", "X       X",
                  "X       X"})},
        false);
    add("letter-T", {cascade({"X X X X X", "    X    ", "    X    ", "    X    ", "    X    ",
                              "    X    ", "  X X X  "})});
    add("letter-U", {cascade({"X       X", "X       X", "X       X", "X       X", "X       X",
                              " X     X ", "  X X X  "})});
    add("letter-V", {cascade({"X       X", "X       X", " X     X ", " X     X ", "  X   X  ",
                              "  X   X  ", "    X    "})});
    add("letter-X",
        {cascade({"X       X", " X     X ", "  X   X  ", "    X    ", "  X   X  ", " X     X ",
                  "X       X"})},
        false);
    add("letter-Y", {cascade({"X       X", " X     X ", "  X   X  ", "    X    ", "    X    ",
                              "    X    ", "  X X X  "})});
    add("letter-Z", {cascade({"X X X X X", "      X  ", "     X   ", "    X    ", "   X     ",
                              "  X      ", "X X X X X"})});
    add("letter-M", {cascade({"X       X", "X X   X X", "X   X   X", "X       X", "X       X",
                              "X       X", "X       X"})});
    add("letter-E", {cascade({"X X X X X", "X        ", "X        ", "X X X X  ", "X        ",
                              "X        ", "X X X X X"})});
    add("letter-O",
        {cascade({"  X X X  ", " X     X ", "X       X", "X       X", "X       X", " X     X ",
                  "  X X X  "})},
        false);
    add("letter-S", {cascade({"  X X X X", " X       ", "X        ", " X X X X ", "        X",
                              "       X ", "X X X X  "})});
    // Letters lying on a band of tiles.
    std::vector<Pattern> letters;
    for (const auto& p : out)
        if (p.name == "letter-A" || p.name == "letter-H" || p.name == "letter-O" ||
            p.name == "letter-U" || p.name == "letter-X")
            letters.push_back(p);
    for (const auto& letter : letters) {
        Pattern p = letter;
        p.name = letter.name + "-tiles";
        Sheet band = flat({"X X X X", "X X X X", "X X X X"}, 0, 0);
        band.dxUnits = 1;
        Sheet top = letter.sheets.front();
        top.centred = true;
        p.sheets = {band, top};
        out.push_back(p);
    }
    return out;
}

// --- Drawn shapes --------------------------------------------------------

// An oval of cards pointing at its centre, every other card lying on its two
// neighbours, around a small pyramid.
std::optional<Shape> buildRing(int n, int inner, Rng& rng) {
    Shape shape;
    shape.name = "ring";
    // Neighbours overlap by about a fifth of a card.
    const double base = n * 72.0 / kPi * rng.range(0.97, 1.03);
    const double rx = 0.44 * base;
    const double ry = 0.56 * base;
    for (int k = 0; k < n; ++k) {
        const double a = kPi / 2 + 2 * kPi * k / n;
        Slot s;
        s.x = rx * std::cos(a);
        s.y = ry * std::sin(a);
        // Normal of the oval at that point.
        const double nx = std::cos(a) / rx, ny = std::sin(a) / ry;
        s.rotate = uprightTurn(std::atan2(ny, nx) * 180 / kPi - 90);
        s.layer = k % 2;
        shape.slots.push_back(s);
    }
    // A small stack in the middle lies above the ring.
    static const double kInner[][3] = {{-48.5, 100, 10},  {48.5, 100, 10},  {0, 0, 11},
                                       {-48.5, -100, 10}, {48.5, -100, 10}, {0, -200, 11}};
    const size_t ringCards = shape.slots.size();
    for (int k = 0; k < inner && k < 6; ++k) {
        const Slot s{kInner[k][0], (kInner[k][1] + 50) * ry / 320, 0,
                     static_cast<int>(kInner[k][2])};
        // Middle cards keep clear of the ring.
        bool clear = true;
        for (size_t r = 0; r < ringCards && clear; ++r)
            clear = CardGeometry::overlapArea({s.x, s.y, 0}, {shape.slots[r].x, shape.slots[r].y,
                                                              shape.slots[r].rotate}) == 0;
        if (clear) shape.slots.push_back(s);
    }
    place(shape, false, rng.chance(0.5));
    return shape;
}

std::vector<ShapeLibrary::Design> makeDesigns() {
    std::vector<ShapeLibrary::Design> out;
    for (const Pattern& p : patterns()) {
        Pattern copy = p;
        out.push_back(
            {p.name, countCards(p), [copy](Rng& rng) { return buildPattern(copy, rng); }});
    }
    out.push_back({"ring", 28, [](Rng& rng) { return buildRing(22, 6, rng); }});
    out.push_back({"ring-small", 21, [](Rng& rng) { return buildRing(18, 3, rng); }});
    // Drawn shapes count their cards once.
    for (auto& d : out) {
        if (d.cards == 0) {
            Rng probe(1);
            if (auto s = d.build(probe)) d.cards = static_cast<int>(s->slots.size());
        }
    }
    return out;
}

}  // namespace

const std::vector<ShapeLibrary::Design>& ShapeLibrary::designs() {
    static const std::vector<Design> all = makeDesigns();
    return all;
}

const ShapeLibrary::Design* ShapeLibrary::find(const std::string& name) {
    for (const auto& d : designs())
        if (d.name == name) return &d;
    return nullptr;
}

std::optional<Shape> ShapeLibrary::variant(const Design& design, Rng& rng) {
    for (int attempt = 0; attempt < 24; ++attempt) {
        auto shape = design.build(rng);
        if (shape && LayoutBuilder::build(*shape)) return shape;
    }
    return std::nullopt;
}

}  // namespace levelgen
