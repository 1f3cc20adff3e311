#pragma once
#include <string>
#include <vector>

namespace engine {

// The debug log. Lines are kept in memory so that tests and the automation
// driver can read them back; they are also echoed to stderr unless muted.
// Any thread may write.
class Log {
  public:
    static void write(const std::string& line);
    // Writes the line only the first time since the last reset.
    static void once(const std::string& line);
    // Lines written since the last drain.
    static std::vector<std::string> drain();
    // Every line since the last reset (drain does not clear this); for
    // readers that know no other thread is writing.
    static const std::vector<std::string>& all();
    static bool contains(const std::string& fragment);
    static void setEcho(bool echo);
    static void reset();
};

}  // namespace engine
