#pragma once
#include <string>
#include <string_view>

#include "cloud/TextLimits.h"

// Text a player types into a club form or the profile, made fit to store and
// show: bytes that are not UTF-8 and control characters (line breaks, tabs,
// escapes) dropped, surrounding blanks trimmed, cut to `maxChars` characters.
// It is only ever shown as text.
namespace ClubText {
std::string clean(std::string_view typed, size_t maxChars);
// The form's note of a limit: "(at most 24 letters)".
std::string limitNote(size_t maxChars);
}  // namespace ClubText
