/*
 * Checks the QOI picture reader on small files built byte by byte. The tests go from header to
 * pixels through decode(), or read the header alone from a file on disk through peek(). Damaged
 * input has to be refused with a message that names the reason.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Qoi.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a file from its parts: magic, width and height, channels, a colour space byte of 0, the
// chunks and eight closing bytes.
Bytes file(uint32_t w, uint32_t h, uint8_t channels, const Bytes& chunks, bool endMarker = true) {
    Bytes b = {'q', 'o', 'i', 'f'};
    // The sizes are stored with the highest byte first, so 300 becomes 00 00 01 2C.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
    b.push_back(channels);
    b.push_back(0);
    b.insert(b.end(), chunks.begin(), chunks.end());
    // The wrong marker has the same length as the right one, so only its content can be the cause
    // of a refusal.
    const Bytes end = endMarker ? Bytes{0, 0, 0, 0, 0, 0, 0, 1} : Bytes{9, 9, 9, 9, 9, 9, 9, 9};
    b.insert(b.end(), end.begin(), end.end());
    return b;
}

// The pixels of a file, or the error.
std::vector<uint32_t> decode(const Bytes& b, std::string& error) {
    engine::QoiHeader h;
    if (!h.read(b.data(), b.size(), error)) return {};
    // The buffer starts with a conspicuous value, so a pixel the decoder leaves out shows up as a
    // mismatch.
    std::vector<uint32_t> px(static_cast<size_t>(h.width) * h.height, 0xDEADBEEF);
    if (!engine::decodeQoi(b.data(), b.size(), h, px.data(), h.width * 4, error)) return {};
    return px;
}

// In the first case 0x5B holds the differences -1, 0, +1, which turn 10 20 30 into 0F 20 31. The
// luma pair 0xA5 0x5A holds a green difference of 5, with red 3 below it and blue 2 above it. That
// makes +2, +5, +7 and gives 11 25 38.
TEST(Qoi, EveryChunkKindDecodesToItsPixel) {
    // In the second case 0xC1 repeats the colour twice, and 0x4A takes 2 from a red of 0, which
    // wraps to FE. The closing 30 is the slot of the first colour: (10*3 + 11*5 + 12*7 + 255*11) %
    // 64 = 30.
    struct Case {
        const char* what;
        Bytes file;
        // Pixels are written as 0xAARRGGBB.
        std::vector<uint32_t> pixels;
    } cases[] = {
        {"RGBA, then a small difference, then a luma difference",
         file(3, 1, 4, {0xFF, 0x10, 0x20, 0x30, 0x40, 0x5B, 0xA5, 0x5A}),
         {0x40102030, 0x400F2031, 0x40112538}},
        {"RGB, a run, a difference wrapping below 0, an index back to an earlier colour",
         file(6, 1, 3, {0xFE, 0x0A, 0x0B, 0x0C, 0xC1, 0xFE, 0, 0, 0, 0x4A, 30}),
         {0xFF0A0B0C, 0xFF0A0B0C, 0xFF0A0B0C, 0xFF000000, 0xFFFE0000, 0xFF0A0B0C}},
        {"a three-channel file is opaque even where an RGBA chunk says otherwise",
         file(1, 1, 3, {0xFF, 1, 2, 3, 0x80}),
         {0xFF010203}},
        {"the first pixel continues opaque black", file(2, 1, 4, {0xC1}), {0xFF000000, 0xFF000000}},
        {"rows follow each other",
         file(2, 2, 4, {0xFF, 1, 2, 3, 4, 0xC2}),
         {0x04010203, 0x04010203, 0x04010203, 0x04010203}},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(decode(c.file, error), c.pixels) << c.what << ": " << error;
    }
}

// Sizes are refused before any pixel memory is needed. One 0xFD chunk covers 62 pixels, so two
// can't fill a million, and 0x10000 * 0x10000 would wrap to 0 in 32 bits. Chunks that merely end
// too early are found while decoding.
TEST(Qoi, DamagedFilesAreRefusedWithAReason) {
    Bytes notQoi = file(1, 1, 4, {0xFE, 1, 2, 3});
    notQoi[3] = 'g';
    struct Case {
        const char* what;
        Bytes file;
        const char* error;
    } cases[] = {
        {"another format", notQoi, "not a QOI picture"},
        {"shorter than a header", Bytes{'q', 'o', 'i', 'f', 0, 0}, "not a QOI picture"},
        {"five channels", file(1, 1, 5, {0xFE, 1, 2, 3}), "unknown channel layout"},
        {"no pixels", file(0, 1, 4, {}), "impossible size"},
        {"a million pixels in a few bytes", file(1000, 1000, 4, {0xFD, 0xFD}), "impossible size"},
        {"more than four billion pixels (32-bit overflow)", file(0x10000, 0x10000, 4, {0xFD}),
         "impossible size"},
        {"fewer chunks than pixels", file(3, 1, 4, {0xFE, 1, 2, 3}), "cut short"},
        {"an RGB chunk cut in half", file(1, 1, 4, {0xFE, 1}), "cut short"},
        {"a luma chunk without its second byte", file(1, 1, 4, {0xA5}), "cut short"},
        {"no end marker", file(1, 1, 4, {0xFE, 1, 2, 3}, false), "end marker"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_TRUE(decode(c.file, error).empty()) << c.what;
        // Only a part of the message is compared, so the words around it may change.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

// A picture's size before it is decoded, from the start of its file; the
// file's length is checked against it as for a whole file.
TEST(Qoi, PeekReadsTheHeaderOfAFile) {
    const std::string path = ::testing::TempDir() + "/peek.qoi";
    auto write = [&path](const Bytes& b) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    };
    // The first case needs 600 pixels, and its chunks can cover 1 + 10 * 62 = 621, so the length
    // check lets it pass. The 5000 by 5000 one has a single run for 25 million pixels and fails.
    struct Case {
        const char* what;
        Bytes file;
        bool ok;
        uint32_t width, height;
        bool alpha;
    } cases[] = {
        {"three channels",
         file(300, 2, 3,
              {0xFE, 1, 2, 3, 0xFD, 0xFD, 0xFD, 0xFD, 0xFD, 0xFD, 0xFD, 0xFD, 0xFD, 0xFD}),
         true, 300, 2, false},
        {"four channels", file(2, 1, 4, {0xC1}), true, 2, 1, true},
        {"too short for its pixels", file(5000, 5000, 3, {0xFD}), false, 0, 0, false},
        {"no QOI file",
         {'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         false,
         0,
         0,
         false},
        {"shorter than a header", {'q', 'o', 'i', 'f', 0}, false, 0, 0, false},
    };
    for (const auto& c : cases) {
        write(c.file);
        engine::QoiHeader h;
        std::string error;
        ASSERT_EQ(h.peek(path, error), c.ok) << c.what << ": " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(h.width, c.width) << c.what;
        EXPECT_EQ(h.height, c.height) << c.what;
        EXPECT_EQ(h.alpha, c.alpha) << c.what;
    }
    // With the file gone, peek() has to report the failed opening instead of a bad header.
    std::remove(path.c_str());
    engine::QoiHeader h;
    std::string error;
    EXPECT_FALSE(h.peek(path, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
