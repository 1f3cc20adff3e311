#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/SoundBuffer.h"

namespace soundgen {

// Every sound the game plays, by the name passed to the audio manager; the file
// is "Audios/<name>.wav". Effects are finished with edge fades and a common
// peak; music loops keep their ends so that they repeat without a seam.
struct SoundItem {
    std::string name;
    bool music;
    std::function<SoundBuffer()> make;
};

class SoundCatalog {
  public:
    static constexpr double kEffectPeak = 0.85;
    static constexpr double kMusicPeak = 0.6;

    void addEffect(std::string name, std::function<SoundBuffer()> make);
    void addMusic(std::string name, std::function<SoundBuffer()> make);
    const std::vector<SoundItem>& items() const { return items_; }

    // Renders one item, finished and levelled.
    static SoundBuffer render(const SoundItem& item);
    static SoundCatalog build();

  private:
    void add(SoundItem item);
    std::vector<SoundItem> items_;
};

}  // namespace soundgen
