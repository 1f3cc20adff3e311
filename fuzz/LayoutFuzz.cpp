// Level layouts ("Maps/map" + level): whatever the reader accepts, it writes
// back as text that reads back to the same layout.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/rules/MapData.h"

namespace {

// Checks that level text survives being read, written and read again. The entry point parses the
// input, writes the accepted layout, parses that text and hands both layouts to sameLayout, which
// wants the other fields equal but rotation and position only near. The allowed gap is 0.005 plus
// a millionth of the first value, so 0.006 at 1000.
bool near(float a, float b) {
    return std::fabs(a - b) <= 0.005f + std::fabs(a) * 1e-6f;
}

void sameLayout(const rules::MapData& a, const rules::MapData& b) {
    FUZZ_CHECK(a.level == b.level && a.stars == b.stars && a.drawCardSize == b.drawCardSize &&
                   a.drawCardList == b.drawCardList,
               "the layout's fields read back unchanged");
    // Must come before the loop, which reads b at a's indexes.
    FUZZ_CHECK(a.gameCardList.size() == b.gameCardList.size(), "every card reads back");
    for (size_t i = 0; i < a.gameCardList.size(); ++i) {
        const auto& x = a.gameCardList[i];
        const auto& y = b.gameCardList[i];
        FUZZ_CHECK(x.key == y.key && x.point == y.point && x.specialType == y.specialType &&
                       x.color == y.color && x.direction == y.direction && x.group == y.group &&
                       x.preCardList == y.preCardList,
                   "card " + std::to_string(i) + " reads back unchanged");
        FUZZ_CHECK(near(x.rotate, y.rotate) && near(x.position.x, y.position.x) &&
                       near(x.position.y, y.position.y) && near(x.position.z, y.position.z),
                   "card " + std::to_string(i) + " keeps its place to two decimals");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto map = rules::MapData::fromJsonText(text, &error);
    FUZZ_CHECK(map || !error.empty(), "a refused layout names its fault");
    if (!map) return 0;
    const std::string written = map->toJsonText();
    const auto back = rules::MapData::fromJsonText(written, &error);
    // A failed check aborts, so back can be dereferenced from here on.
    FUZZ_CHECK(back, "the written layout reads back: " + error);
    sameLayout(*map, *back);
    // Compared with the first writing and not with the input, which may hold the same layout in
    // other spacing or with more digits.
    FUZZ_CHECK(back->toJsonText() == written, "the written text is written again unchanged");
    FUZZ_CHECK(back->unplayable() == map->unplayable(), "the same layout is as playable");
    return 0;
}
