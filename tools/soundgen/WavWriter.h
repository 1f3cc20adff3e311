#pragma once

#include <filesystem>

#include "tools/soundgen/SoundBuffer.h"

namespace soundgen {

// Writes 16-bit mono PCM WAV files at the buffer's rate.
class WavWriter {
  public:
    // Creates the folders on the way; false when the file cannot be written whole.
    static bool write(const std::filesystem::path& file, const SoundBuffer& sound);
};

}  // namespace soundgen
