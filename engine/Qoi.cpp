/*
 * Checks the header of a QOI picture and turns its chunks into 32-bit pixels. peek() fetches the
 * first 14 bytes and the length of a file and hands them to read(), which does the checking and
 * fills in width, height and alpha. decodeQoi() relies on those checks and does not repeat them,
 * so read() must have accepted the same bytes first. From chunk to chunk the decoder carries the
 * previous pixel, a table of 64 earlier pixels and the rest of a run.
 */
#include "engine/Qoi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

constexpr size_t kHeaderSize = 14;
constexpr uint8_t kEnd[8] = {0, 0, 0, 0, 0, 0, 0, 1};
// The reference decoder's limit: above it a size overflows 32-bit arithmetic.
constexpr uint64_t kMaxPixels = 400000000;
// A run chunk covers at most 62 pixels: fewer chunk bytes cannot hold the picture.
constexpr uint64_t kMostPixelsPerByte = 62;

uint32_t bigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    // Slot of a pixel in the decoder's table. The format fixes this formula, so it cannot change:
    // 0, 0, 0, 255 gives 2805 % 64 = 53.
    unsigned hash() const { return (r * 3u + g * 5u + b * 7u + a * 11u) % 64u; }
    uint32_t argb() const {
        return (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    }
};

}  // namespace

bool QoiHeader::peek(const std::string& file, std::string& error) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        error = "cannot open " + file;
        return false;
    }
    uint8_t head[kHeaderSize];
    const bool got =
        std::fread(head, 1, sizeof head, f) == sizeof head && std::fseek(f, 0, SEEK_END) == 0;
    // -1 stands for a short read, a failed seek or a failed ftell(), so one test after closing
    // covers them all.
    const long size = got ? std::ftell(f) : -1;
    std::fclose(f);
    if (size < 0) {
        error = "not a QOI picture";
        return false;
    }
    // read() looks at the header's bytes and the size only.
    return read(head, static_cast<size_t>(size), error);
}

bool QoiHeader::read(const uint8_t* data, size_t size, std::string& error) {
    // Only the header's bytes are read here (peek() relies on it).
    if (size < kHeaderSize + sizeof kEnd || std::memcmp(data, "qoif", 4) != 0) {
        error = "not a QOI picture";
        return false;
    }
    width = bigEndian(data + 4);
    height = bigEndian(data + 8);
    const uint8_t channels = data[12], colorspace = data[13];
    if ((channels != 3 && channels != 4) || colorspace > 1) {
        error = "QOI picture with an unknown channel layout";
        return false;
    }
    alpha = channels == 4;
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass the limit.
    const uint64_t pixels = uint64_t{width} * height;
    // Cannot wrap, as the length was tested above. A file of 100 bytes has 78 chunk bytes, so it
    // may announce at most 78 * 62 = 4836 pixels.
    const uint64_t chunkBytes = size - kHeaderSize - sizeof kEnd;
    if (width == 0 || height == 0 || pixels > kMaxPixels ||
        pixels > chunkBytes * kMostPixelsPerByte) {
        error = "QOI picture of an impossible size (" + std::to_string(width) + " x " +
                std::to_string(height) + " in " + std::to_string(size) + " bytes)";
        return false;
    }
    return true;
}

bool decodeQoi(const uint8_t* data, size_t size, const QoiHeader& header, uint32_t* out,
               size_t pitch, std::string& error) {
    // The format starts from a table of transparent black but a previous pixel of opaque black.
    Pixel index[64] = {};
    Pixel px;
    px.a = 255;
    const size_t end = size - sizeof kEnd;  // chunks never reach into the end marker
    size_t p = kHeaderSize;
    // Pixels still owed to the last run chunk. Declared outside the row loop because a run may go
    // on into the next row.
    unsigned run = 0;
    // Three channels: opaque by the header, whatever alpha an RGBA chunk carries.
    const uint32_t opaque = header.alpha ? 0 : 0xFF000000u;
    for (uint32_t y = 0; y < header.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + y * pitch);
        for (uint32_t x = 0; x < header.width; ++x) {
            if (run > 0) {
                --run;
            } else {
                if (p >= end) {
                    error = "QOI picture cut short";
                    return false;
                }
                const uint8_t b1 = data[p++];
                // Tested before the two-bit tags: both values share the top bits of a run, which
                // leaves runs the values 0 to 61.
                if (b1 == 0xFE || b1 == 0xFF) {
                    const size_t n = b1 == 0xFE ? 3 : 4;
                    // p never passes end, so the subtraction cannot wrap.
                    if (end - p < n) {
                        error = "QOI picture cut short";
                        return false;
                    }
                    px.r = data[p];
                    px.g = data[p + 1];
                    px.b = data[p + 2];
                    if (n == 4) px.a = data[p + 3];
                    p += n;
                } else if ((b1 & 0xC0) == 0x00) {
                    px = index[b1];
                } else if ((b1 & 0xC0) == 0x40) {
                    // Each two-bit field is a difference of -2 to 1, and the cast wraps it: red 0
                    // with field 1 becomes 255.
                    px.r = static_cast<uint8_t>(px.r + ((b1 >> 4) & 3) - 2);
                    px.g = static_cast<uint8_t>(px.g + ((b1 >> 2) & 3) - 2);
                    px.b = static_cast<uint8_t>(px.b + (b1 & 3) - 2);
                } else if ((b1 & 0xC0) == 0x80) {
                    if (p >= end) {
                        error = "QOI picture cut short";
                        return false;
                    }
                    const uint8_t b2 = data[p++];
                    // Red and blue are stored relative to green's difference. For b1 0xA5 and b2
                    // 0x9A, dg is 5, red moves by 5 - 8 + 9 = 6 and blue by 5 - 8 + 10 = 7.
                    const int dg = (b1 & 0x3F) - 32;
                    px.r = static_cast<uint8_t>(px.r + dg - 8 + ((b2 >> 4) & 0x0F));
                    px.g = static_cast<uint8_t>(px.g + dg);
                    px.b = static_cast<uint8_t>(px.b + dg - 8 + (b2 & 0x0F));
                } else {
                    run = b1 & 0x3F;  // this pixel and `run` more
                }
                // Done for runs too: one at the very start puts opaque black into slot 53.
                index[px.hash()] = px;
            }
            const uint32_t v = px.argb() | opaque;
            row[x] = v;
            if (run > 0) {
                // Most of a picture's pixels come in runs: the rest of this row's part at once.
                const uint32_t more = std::min<uint32_t>(run, header.width - x - 1);
                // With x at 7 in a row of 10 and run at 5, more is 2; the other 3 pixels open the
                // next row.
                std::fill_n(row + x + 1, more, v);
                x += more;
                run -= more;
            }
        }
    }
    if (std::memcmp(data + end, kEnd, sizeof kEnd) != 0) {
        error = "QOI picture without its end marker";
        return false;
    }
    return true;
}

}  // namespace engine
