#pragma once
#include <cstddef>
#include <string_view>

namespace cloud {

// What players type into club records: the same limits for the forms that
// take the text and the rules that store it. Lengths count characters
// (UTF-8 code points), not bytes.
struct TextLimits {
    static constexpr size_t kClubName = 24;
    static constexpr size_t kMotto = 80;
    static constexpr size_t kUserName = 16;

    // Valid UTF-8 without control characters, at most `maxChars` long.
    static bool fits(std::string_view text, size_t maxChars);
    // The characters of valid UTF-8 text, or SIZE_MAX when it is not valid.
    static size_t length(std::string_view text);
};

}  // namespace cloud
