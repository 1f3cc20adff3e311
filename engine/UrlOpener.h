#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Opens a web or store address with the system's handler. Until a backend
// installs the system's opener (the desktop window does), addresses are only
// recorded: headless runs, tests and the automation driver open nothing.
class UrlOpener {
  public:
    // True when the address was handed on. Anything but a plain https or
    // market address is refused and logged.
    static bool open(const std::string& url);
    static void setSystemOpener(std::function<bool(const std::string&)> opener);
    // Every address asked for since the last reset, refused ones excepted.
    static const std::vector<std::string>& opened();
    // An https:// or market:// address of URL characters only (no spaces,
    // quotes or control characters), at most 2048 long.
    static bool isSafe(const std::string& url);
    static void reset();
};

}  // namespace engine
