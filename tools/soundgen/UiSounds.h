#pragma once

namespace soundgen {

class SoundCatalog;

// Interface sounds: buttons, refusals, popups, stickers.
class UiSounds {
  public:
    static void registerAll(SoundCatalog& catalog);
};

}  // namespace soundgen
