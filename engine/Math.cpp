/*
 * Turns a hex colour text into float channels, two digits for each.
 */
#include "engine/Math.h"

#include <cstring>

namespace engine {
namespace {
int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}
}  // namespace

Color Color::fromHex(const char* hex) {
    if (!hex || hex[0] != '#') return {};
    size_t n = std::strlen(hex + 1);
    if (n != 6 && n != 8) return {};
    float v[4] = {1, 1, 1, 1};
    // Six digits fill three channels and leave v[3] at 1, opaque: "#ff8000" gives 255, 128 and 0,
    // or about 1, 0.502 and 0.
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = hexDigit(hex[1 + 2 * i]), lo = hexDigit(hex[2 + 2 * i]);
        if (hi < 0 || lo < 0) return {};
        v[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace engine
