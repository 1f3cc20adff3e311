/*
 * Collects named sound recipes and turns one into a finished buffer on demand. Building passes the
 * catalog to four registerAll functions; a sound is synthesized when render calls its make
 * function, anew on every call.
 */
#include "tools/soundgen/SoundCatalog.h"

#include <stdexcept>

#include "tools/soundgen/CardSounds.h"
#include "tools/soundgen/MusicLoop.h"
#include "tools/soundgen/RewardSounds.h"
#include "tools/soundgen/Synth.h"
#include "tools/soundgen/UiSounds.h"

namespace soundgen {

void SoundCatalog::add(SoundItem item) {
    // Names become file names, so an effect and a music loop may not share one either.
    for (const SoundItem& existing : items_) {
        if (existing.name == item.name) throw std::logic_error("duplicate sound: " + item.name);
    }
    items_.push_back(std::move(item));
}

void SoundCatalog::addEffect(std::string name, std::function<SoundBuffer()> make) {
    add({std::move(name), false, std::move(make)});
}

void SoundCatalog::addMusic(std::string name, std::function<SoundBuffer()> make) {
    add({std::move(name), true, std::move(make)});
}

SoundBuffer SoundCatalog::render(const SoundItem& item) {
    SoundBuffer sound = item.make();
    if (item.music) {
        sound.normalize(kMusicPeak);
    } else {
        // The fade follows the filter so that filtering cannot lift the faded ends again, and
        // normalize comes last because both steps change the loudest sample.
        Filter::highpass(sound, 20);  // no offset left by thumps and glides
        sound.fadeEdges(0.001, 0.012);
        sound.normalize(kEffectPeak);
    }
    return sound;
}

SoundCatalog SoundCatalog::build() {
    SoundCatalog catalog;
    UiSounds::registerAll(catalog);
    CardSounds::registerAll(catalog);
    RewardSounds::registerAll(catalog);
    MusicLoop::registerAll(catalog);
    return catalog;
}

}  // namespace soundgen
