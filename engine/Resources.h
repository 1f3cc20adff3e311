#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Picture {
    std::string path;  // resource path
    std::string file;  // file on disk
    int width = 0, height = 0;
};

struct Sound {
    std::string path;
    std::string file;
    double seconds = 0;
};

// Resources by path ("Maps/map12", "card/fang_5", "Audios/flip"), looked up
// in the asset folders in order: overlays first (--assets), the built-in
// folder last, so a file in an overlay under the same path wins.
class Resources {
  public:
    static void setSearchPath(std::vector<std::string> dirs);
    static void addOverlay(const std::string& dir);  // in front of the others
    static const std::vector<std::string>& searchPath();

    // The file for a path, trying the path as given and with the extensions.
    static std::optional<std::string> locate(const std::string& path,
                                             const std::vector<std::string>& exts);
    static std::optional<std::string> text(const std::string& path);
    // A missing picture or sound is logged once and returns null.
    static std::shared_ptr<const Picture> picture(const std::string& path);
    static std::shared_ptr<const Sound> sound(const std::string& path);
    // A JSON template or scene; cached after the first parse.
    static std::shared_ptr<const nlohmann::json> templ(const std::string& path);
    static void clearCache();
    static void reset();
};

}  // namespace engine
