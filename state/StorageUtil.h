#pragma once
#include "state/GameData.h"

// The file work behind DataManager: "game_data.fun" in the data folder.
class StorageUtil {
  public:
    static void SaveData(const GameData& data);
    // Always returns a record: the saved one, else (first start, or a file
    // that could not be read and was moved aside) a fresh one, saved at once.
    static GameData LoadData();
    static std::string path();
};
