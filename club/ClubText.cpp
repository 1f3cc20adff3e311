/*
 * Cleans typed text one UTF-8 character at a time: sequence finds each character, control picks
 * out the unwanted ones, and clean rebuilds the string, then trims, cuts and trims again.
 */
#include "club/ClubText.h"

#include <cstdint>

namespace ClubText {

namespace {

// Length of the UTF-8 sequence at `i` and its code point; 0 when invalid.
size_t sequence(std::string_view s, size_t i, uint32_t& cp) {
    std::string_view rest = s.substr(i, 4);
    // Tries 1 to 4 bytes until they count as one character. For the bytes C3 A9, n is 2: 0x03
    // shifted left by 6, joined with 0x29, gives 0xe9.
    for (size_t n = 1; n <= rest.size(); ++n)
        if (cloud::TextLimits::length(rest.substr(0, n)) == 1) {
            const auto b = static_cast<unsigned char>(rest[0]);
            cp = n == 1 ? b : n == 2 ? b & 0x1f : n == 3 ? b & 0x0f : b & 0x07;
            for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (rest[k] & 0x3f);
            return n;
        }
    return 0;
}

bool control(uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029;
}

}  // namespace

std::string clean(std::string_view typed, size_t maxChars) {
    std::string kept;
    for (size_t i = 0; i < typed.size();) {
        uint32_t cp = 0;
        size_t n = sequence(typed, i, cp);
        if (n == 0) {
            ++i;
            continue;
        }
        if (!control(cp)) kept.append(typed.substr(i, n));
        i += n;
    }
    const size_t first = kept.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    kept = kept.substr(first, kept.find_last_not_of(' ') - first + 1);
    // Cut at a character boundary.
    size_t chars = 0, cut = 0;
    // kept holds only whole valid characters by now, so sequence returns at least 1 and the loop
    // ends.
    while (cut < kept.size() && chars < maxChars) {
        uint32_t cp = 0;
        cut += sequence(kept, cut, cp);
        ++chars;
    }
    kept.resize(cut);
    // The cut can leave a blank at the end: "ab cd" cut to 3 is "ab ", which becomes "ab".
    const size_t last = kept.find_last_not_of(' ');
    kept.resize(last == std::string::npos ? 0 : last + 1);
    return kept;
}

std::string limitNote(size_t maxChars) {
    return "(at most " + std::to_string(maxChars) + " letters)";
}

}  // namespace ClubText
