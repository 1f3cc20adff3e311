/*
 * Walks UTF-8 text one code point at a time to count its characters and check what it contains.
 */
#include "cloud/TextLimits.h"

#include <cstdint>

namespace cloud {

namespace {

// Decodes one code point at `i`; false for bytes that are not UTF-8.
bool next(std::string_view s, size_t& i, uint32_t& cp) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0x80 matches no case and gives 0.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    cp = n == 1 ? b : n == 2 ? b & 0x1f : n == 3 ? b & 0x0f : b & 0x07;
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 2) return false;
        cp = (cp << 6) | (c & 0x3f);
    }
    static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (C0 80 decodes to 0, below the two-byte minimum 0x80), surrogates and
    // values above 0x10ffff.
    if (cp < kMin[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += n;
    return true;
}

bool control(uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029;
}

}  // namespace

size_t TextLimits::length(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        uint32_t cp;
        if (!next(text, i, cp)) return SIZE_MAX;
    }
    return count;
}

bool TextLimits::fits(std::string_view text, size_t maxChars) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        uint32_t cp;
        if (!next(text, i, cp) || control(cp)) return false;
    }
    return count <= maxChars;
}

}  // namespace cloud
