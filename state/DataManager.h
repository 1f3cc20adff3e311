#pragma once
#include <optional>

#include "state/GameData.h"

// Holds the one progress record of the process. Callers change it in place
// and call SetGameData() at their commit points.
class DataManager {
  public:
    // The shared record, loaded on first use; the reference stays valid
    // (SetGameData(data) copies into it) until reset().
    static GameData& GetGameData();
    static void SetGameData();
    static void SetGameData(const GameData& data);
    // Forgets the held record, as a new process would (tests).
    static void reset();

  private:
    static inline std::optional<GameData> m_gameData;
};
