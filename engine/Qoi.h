#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// The QOI picture format (qoiformat.org), which the built pictures ship in
// because it decodes several times faster than PNG. Files may come from an
// --assets folder, so every size and byte is checked.
struct QoiHeader {
    uint32_t width = 0, height = 0;
    bool alpha = false;  // four channels in the file (three: every pixel opaque)

    // The header of a whole file's bytes; false with `error` set when they
    // are no QOI picture or too short to hold the pixels they announce.
    bool read(const uint8_t* data, size_t size, std::string& error);
    // The same for a file, reading only its header (the size of a picture
    // before it is decoded).
    bool peek(const std::string& file, std::string& error);
};

// Decodes the pixels of a whole file whose header read() accepted, row by
// row into `out` (`pitch` bytes apart), each as 0xAARRGGBB (0xFF alpha for
// three channels). False with `error` set when the data ends early or is
// not closed by the end marker.
bool decodeQoi(const uint8_t* data, size_t size, const QoiHeader& header, uint32_t* out,
               size_t pitch, std::string& error);

}  // namespace engine
