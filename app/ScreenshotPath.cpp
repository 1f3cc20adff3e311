/*
 * Decides whether a requested picture file may be written, and where. The checks on the name come
 * first, then the file system is asked what is there, and last the resolved path is compared with
 * each folder of the resource search path.
 */
#include "app/ScreenshotPath.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/Driver.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;

namespace {

bool endsWithPng(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png";
}

// Resolves links and dots in the part of the path that exists, so that two spellings of one place
// compare equal.
fs::path resolved(const fs::path& p) {
    std::error_code ec;
    fs::path out = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? fs::absolute(p).lexically_normal() : out;
}

bool inside(const fs::path& file, const std::string& folder) {
    if (folder.empty()) return false;
    const fs::path dir = resolved(folder);
    // Compares whole path components, so /g/assets2/a.png is not inside /g/assets.
    auto f = file.begin();
    for (auto d = dir.begin(); d != dir.end(); ++d, ++f) {
        if (d->empty()) continue;  // a trailing separator
        if (f == file.end() || *f != *d) return false;
    }
    return true;
}

}  // namespace

std::string screenshotPath(const std::string& requested) {
    using engine::DriverError;
    if (requested.empty()) throw DriverError("missing text field \"file\"");
    // C file calls stop at a NUL, so a.txt followed by NUL and .png would pass the ending check
    // yet name a.txt.
    if (requested.find('\0') != std::string::npos)
        throw DriverError("the file name holds a NUL character");
    if (!endsWithPng(requested))
        throw DriverError("a screenshot is a PNG picture: the file name must end in .png");
    std::error_code ec;
    // Does not follow a link, so a link is seen as one and refused; a file not there yet passes.
    const auto st = fs::symlink_status(requested, ec);
    if (fs::exists(st) && !fs::is_regular_file(st))
        throw DriverError("will not write over " + requested + ": it is not a regular file");
    const fs::path target = resolved(requested);
    for (const auto& dir : engine::Resources::searchPath())
        if (inside(target, dir))
            throw DriverError("will not write into the asset folder " + dir + ": " +
                              target.string());
    return target.string();
}
