/*
 * Turns a cairo ARGB32 surface into QOI bytes and writes them to a file. encode first copies the
 * pixels out with straight alpha, which also settles whether the header says three or four
 * channels. One pass then picks a chunk for each pixel from the previous pixel, a 64-entry table
 * and a run counter. A decoder rebuilds the same state as it reads, so the starting values and the
 * order of updates must stay as they are.
 */
#include "tools/artgen/QoiWriter.h"

#include <cstdio>
#include <cstring>

namespace artgen {
namespace {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Cairo keeps colour premultiplied by alpha; undone as its PNG writer does.
Rgba straight(uint32_t p) {
    Rgba c;
    c.a = static_cast<uint8_t>(p >> 24);
    // Adding half the alpha rounds to the nearest value: at alpha 128 a stored 64 gives (16320 +
    // 64) / 128 = 128. Zero alpha gives 0 instead of a division by zero.
    auto un = [&](uint32_t v) {
        return static_cast<uint8_t>(c.a == 0 ? 0 : (v * 255 + c.a / 2) / c.a);
    };
    c.r = un((p >> 16) & 0xFF);
    c.g = un((p >> 8) & 0xFF);
    c.b = un(p & 0xFF);
    return c;
}

}  // namespace

std::vector<uint8_t> QoiWriter::encode(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<Rgba> px;
    px.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            px.push_back(straight(row[x]));
            opaque = opaque && px.back().a == 255;
        }
    }

    std::vector<uint8_t> out = {'q', 'o', 'i', 'f'};
    put32(out, static_cast<uint32_t>(w));
    put32(out, static_cast<uint32_t>(h));
    out.push_back(opaque ? 3 : 4);
    out.push_back(0);  // sRGB with linear alpha
    Rgba seen[64];
    // Rgba starts out opaque, so the table needs its alpha cleared, while prev keeps the default
    // opaque black.
    for (Rgba& c : seen) c.a = 0;
    Rgba prev;
    int run = 0;
    for (size_t i = 0; i < px.size(); ++i) {
        const Rgba c = px[i];
        if (c == prev) {
            // A run stops at 62 because lengths 63 and 64 would come out as 0xFE and 0xFF, the
            // tags of the full-colour chunks below. The last pixel also ends a run, so none is
            // left over after the loop.
            if (++run == 62 || i + 1 == px.size()) {
                out.push_back(static_cast<uint8_t>(0xC0 | (run - 1)));
                run = 0;
            }
            continue;
        }
        if (run > 0) {
            out.push_back(static_cast<uint8_t>(0xC0 | (run - 1)));
            run = 0;
        }
        const int slot = (c.r * 3 + c.g * 5 + c.b * 7 + c.a * 11) % 64;
        if (seen[slot] == c) {
            out.push_back(static_cast<uint8_t>(slot));
        } else {
            seen[slot] = c;
            if (c.a == prev.a) {
                // The cast wraps the difference: going from 255 to 0 is -255, which becomes 1 and
                // fits the smallest chunk.
                const int dr = static_cast<int8_t>(c.r - prev.r);
                const int dg = static_cast<int8_t>(c.g - prev.g);
                const int db = static_cast<int8_t>(c.b - prev.b);
                const int drg = dr - dg, dbg = db - dg;
                if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1) {
                    out.push_back(
                        static_cast<uint8_t>(0x40 | (dr + 2) << 4 | (dg + 2) << 2 | (db + 2)));
                } else if (drg >= -8 && drg <= 7 && dg >= -32 && dg <= 31 && dbg >= -8 &&
                           dbg <= 7) {
                    out.push_back(static_cast<uint8_t>(0x80 | (dg + 32)));
                    out.push_back(static_cast<uint8_t>((drg + 8) << 4 | (dbg + 8)));
                } else {
                    out.insert(out.end(), {0xFE, c.r, c.g, c.b});
                }
            } else {
                out.insert(out.end(), {0xFF, c.r, c.g, c.b, c.a});
            }
        }
        prev = c;
    }
    out.insert(out.end(), {0, 0, 0, 0, 0, 0, 0, 1});
    return out;
}

bool QoiWriter::write(cairo_surface_t* s, const std::filesystem::path& file) {
    const std::vector<uint8_t> bytes = encode(s);
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that it runs even after a short write, and a failure while flushing
    // the last bytes also returns false.
    return std::fclose(f) == 0 && ok;
}

}  // namespace artgen
