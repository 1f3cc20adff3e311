/*
 * Translates between card faces and their numeric codes, and reads the preset entries of a stock.
 * presets() sends each entry through parse() and then presetFace(), and drops it if either yields
 * nothing. Deck codes start at 0 and preset codes at 1, so the two must not be mixed.
 */
#include "game/rules/StockCode.h"

#include <charconv>

#include "game/rules/CardKinds.h"

namespace rules {

// Code 13 gives rank 1 of suit 2, and code 51 gives rank 13 of suit 4.
CardFace StockCode::deckFace(int code) {
    return {code % 13 + 1, code / 13 + 1, Normal};
}

std::optional<CardFace> StockCode::presetFace(int code) {
    // One is taken off first because preset codes start at 1: 14 becomes 13, which is rank 1 of
    // suit 2.
    if (code >= 1 && code <= 52) return CardFace{(code - 1) % 13 + 1, (code - 1) / 13 + 1, Normal};
    if (code == kWild) return CardFace{1, Diamond, Wild};
    if (code == kRedWild) return CardFace{1, Diamond, Red_Wild};
    if (code == kBlackWild) return CardFace{1, Club, Black_Wild};
    return std::nullopt;
}

// For the wild kinds, point and color are ignored.
int StockCode::presetCode(const CardFace& face) {
    switch (face.specialType) {
        case Normal:
            if (face.point < 1 || face.point > 13 || face.color < 1 || face.color > 4) return 0;
            return (face.color - 1) * 13 + face.point;
        case Wild:
            return kWild;
        case Red_Wild:
            return kRedWild;
        case Black_Wild:
            return kBlackWild;
        default:
            return 0;
    }
}

namespace {

std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" is caught by ptr != end; a
    // number too large for int is caught by ec.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

bool isPlainIndex(std::string_view text) {
    // "0" itself passes, "07" does not.
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::optional<StockCode::Preset> StockCode::parse(std::string_view entry) {
    const auto hash = entry.find('#');
    if (hash == std::string_view::npos) return std::nullopt;
    const auto key = entry.substr(0, hash);
    if (!isPlainIndex(key)) return std::nullopt;
    const auto index = parseInt(key);
    // The split is at the first '#', so "3#5#1" leaves "5#1" here, which parseInt refuses.
    const auto code = parseInt(entry.substr(hash + 1));
    if (!index || !code) return std::nullopt;
    return Preset{*index, *code};
}

std::string StockCode::format(const Preset& preset) {
    return std::to_string(preset.index) + "#" + std::to_string(preset.code);
}

std::map<int, CardFace> StockCode::presets(const std::vector<std::string>& entries,
                                           int drawCardSize) {
    std::map<int, CardFace> out;
    for (const auto& entry : entries) {
        const auto preset = parse(entry);
        // No lower bound is needed, as parse() refuses a signed index.
        if (!preset || preset->index >= drawCardSize) continue;
        // An entry whose code has no card does not displace an earlier one for the same position.
        if (const auto face = presetFace(preset->code)) out[preset->index] = *face;
    }
    return out;
}

}  // namespace rules
