#pragma once
#include <string>

// Giving a level up, the same from the plain prompt and the streak prompt:
// with no match coins straight back to the main scene, otherwise the loss is
// reported and the lose screen opens over the level with its stars and coins.
class GiveUp {
  public:
    static void leaveLevel(const std::string& loseTemplate);
};
