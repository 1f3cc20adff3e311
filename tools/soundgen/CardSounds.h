#pragma once

namespace soundgen {

class SoundCatalog;

// Sounds of cards on the table and the special kinds acting on them.
class CardSounds {
  public:
    static void registerAll(SoundCatalog& catalog);
};

}  // namespace soundgen
