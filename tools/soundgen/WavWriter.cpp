/*
 * Builds the complete WAV file in memory, a 44-byte header followed by the samples, and writes it
 * in one go. Multi-byte values go out low byte first whatever the machine's own byte order.
 */
#include "tools/soundgen/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace soundgen {

namespace {

void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

bool WavWriter::write(const std::filesystem::path& file, const SoundBuffer& sound) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return false;
    const auto dataBytes = static_cast<std::uint32_t>(sound.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts the bytes after this field: one second of sound has 88200 data bytes, giving 88236.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, SoundBuffer::kRate);
    put32(out, SoundBuffer::kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (float s : sound.samples()) {
        // Without the clamp, samples beyond full scale would wrap round to the opposite sign.
        const double clamped = std::clamp(static_cast<double>(s), -1.0, 1.0);
        put16(out,
              static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767))));
    }
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    // A failed open or write leaves the stream in an error state, so this one check covers both.
    return static_cast<bool>(f.flush());
}

}  // namespace soundgen
