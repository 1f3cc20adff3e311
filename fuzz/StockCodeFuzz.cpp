// Preset stock codes ("index#code"): a parsed entry formats to text that
// parses to the same entry, and a code's card gives back its code.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "game/rules/StockCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // One entry per line; the first byte also sets the stock's size.
    std::vector<std::string> entries;
    size_t from = 0;
    for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
        entries.push_back(text.substr(from, nl - from));
    entries.push_back(text.substr(from));
    for (const auto& e : entries) {
        const auto p = rules::StockCode::parse(e);
        if (!p) continue;
        FUZZ_CHECK(p->index >= 0, "an index carries no sign");
        const auto again = rules::StockCode::parse(rules::StockCode::format(*p));
        FUZZ_CHECK(again && again->index == p->index && again->code == p->code,
                   "a formatted entry parses to itself: " + e);
        if (const auto face = rules::StockCode::presetFace(p->code))
            FUZZ_CHECK(rules::StockCode::presetCode(*face) == p->code,
                       "a code's card gives back the code " + std::to_string(p->code));
    }
    const int stock = size > 0 ? data[0] % 100 : 0;
    for (const auto& [index, face] : rules::StockCode::presets(entries, stock)) {
        FUZZ_CHECK(index >= 0 && index < stock, "presets lie inside the stock");
        FUZZ_CHECK(rules::StockCode::presetCode(face) != 0, "presets are cards with a code");
    }
    return 0;
}
