// QOI pictures (the built pictures, and any an --assets folder holds): any
// bytes are refused with a reason or decoded within the pixels the header
// announced, and a three-channel picture comes out opaque.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Qoi.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::QoiHeader h;
    std::string error;
    if (!h.read(data, size, error)) {
        FUZZ_CHECK(!error.empty(), "a refused header says why");
        return 0;
    }
    const uint64_t pixels = uint64_t{h.width} * h.height;
    FUZZ_CHECK(pixels > 0 && pixels <= uint64_t{size} * 62, "the header fits the file");
    if (pixels > (1u << 22)) return 0;  // decodable, but slow to fuzz
    std::vector<uint32_t> out(pixels);
    if (!engine::decodeQoi(data, size, h, out.data(), size_t{h.width} * 4, error)) {
        FUZZ_CHECK(!error.empty(), "a refused picture says why");
        return 0;
    }
    if (!h.alpha)
        for (uint32_t p : out) FUZZ_CHECK((p >> 24) == 0xFF, "three channels are opaque");
    return 0;
}
