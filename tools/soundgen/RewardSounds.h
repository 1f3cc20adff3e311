#pragma once

namespace soundgen {

class SoundCatalog;

// Sounds of progress and reward: combo matches, coins, stars, chests, jingles.
class RewardSounds {
  public:
    static void registerAll(SoundCatalog& catalog);

  private:
    static void combos(SoundCatalog& catalog);
    static void coins(SoundCatalog& catalog);
    static void jingles(SoundCatalog& catalog);
    static void chests(SoundCatalog& catalog);
};

}  // namespace soundgen
