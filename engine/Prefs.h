#pragma once
#include <string>

namespace engine {

// Persistent integer settings, kept in "prefs.json" in the data folder.
class Prefs {
  public:
    static int getInt(const std::string& key, int defaultValue = 0);
    static void setInt(const std::string& key, int value);  // saved at once
    static bool hasKey(const std::string& key);
    static void reset();  // forget the loaded values (the file is reread on next use)
};

}  // namespace engine
