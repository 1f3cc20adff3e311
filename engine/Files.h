#pragma once
#include <functional>
#include <optional>
#include <string>

namespace engine {

// The app's private data folder (SDL_GetPrefPath in the game, --data-dir or a
// test's temporary folder otherwise).
class DataFolder {
  public:
    static const std::string& path();
    static void set(const std::string& dir);           // created if missing
    static std::string file(const std::string& name);  // path() + "/" + name
    static void reset();
};

// Whole-file saves that no crash can truncate: the text goes to name.tmp,
// is flushed and synced, the previous file is kept as name.bak and the tmp is
// renamed over name.
class SaveFile {
  public:
    // Returns false (and logs) when the write could not be completed; the old
    // file is then untouched.
    static bool write(const std::string& path, const std::string& text);

    // Reads path; when `valid` rejects it (or it cannot be read) falls back to
    // path.bak. When both fail the unreadable file is moved aside as
    // path.corrupt-<timestamp>, the event is logged and nullopt is returned.
    // A missing file (and missing .bak) also returns nullopt, silently.
    static std::optional<std::string> read(const std::string& path,
                                           const std::function<bool(const std::string&)>& valid);

    static bool exists(const std::string& path);
    static std::optional<std::string> readPlain(const std::string& path);

    // Fault injection for tests: when set, called at each step of write()
    // with the step's name; a test may _exit() the process from it.
    static void setStepHook(std::function<void(const char* step)> hook);
};

}  // namespace engine
