#pragma once

#include <cstddef>
#include <vector>

namespace soundgen {

// Mono samples at 44.1 kHz in [-1, 1], with the mixing steps the sounds are built from.
class SoundBuffer {
  public:
    static constexpr int kRate = 44100;

    SoundBuffer() = default;
    explicit SoundBuffer(double seconds);

    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }
    std::size_t size() const { return samples_.size(); }
    double seconds() const { return static_cast<double>(samples_.size()) / kRate; }

    // Adds `other` times `gain` starting at `at` seconds, growing this buffer as needed.
    void mix(const SoundBuffer& other, double at, double gain = 1.0);
    void scale(double gain);
    // Scales so that the loudest sample reaches `peak`.
    void normalize(double peak);
    // Short fades at both ends so that no sound starts or stops with a click.
    void fadeEdges(double fadeIn, double fadeOut);
    // Folds everything past `seconds` back onto the start, for seamless loops.
    void wrapTo(double seconds);
    double peak() const;

  private:
    std::vector<float> samples_;
};

}  // namespace soundgen
