// Level-map files ("data/" + section): accepted data writes back as text that
// reads back to the same entries.
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/rules/LevelMapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto list = rules::LvDataList::fromJsonText(text, &error);
    FUZZ_CHECK(list || !error.empty(), "refused data names its fault");
    if (!list) return 0;
    const std::string written = list->toJsonText();
    const auto back = rules::LvDataList::fromJsonText(written, &error);
    FUZZ_CHECK(back, "the written data reads back: " + error);
    FUZZ_CHECK(back->list == list->list, "every entry reads back unchanged");
    FUZZ_CHECK(back->toJsonText() == written, "the written text is written again unchanged");
    return 0;
}
