/*
 * Finds files in a list of asset folders, reads the size of pictures and the length of sounds from
 * their headers, and caches the results by resource path. picture(), sound() and templ() share one
 * pattern: look in the cache, find the file, build the object, then store it even when it is null.
 * A stored null keeps a failed path from being tried again until clearCache(). Changing the folder
 * list clears the cache, since the same path may then lead to another file.
 */
#include "engine/Resources.h"

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/Log.h"

namespace engine {
namespace {

struct ResState {
    std::vector<std::string> dirs;
    std::map<std::string, std::shared_ptr<const Picture>> pictures;
    std::map<std::string, std::shared_ptr<const Sound>> sounds;
    std::map<std::string, std::shared_ptr<const nlohmann::json>> templates;
    // Keys of the form kind:path that were already logged. clearCache() leaves them, so a path
    // still missing after a change of folders is not logged again; reset() forgets them.
    std::set<std::string> reported;
};
ResState& rs() {
    static ResState s;
    return s;
}

bool isFile(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Resource paths are relative and never climb out of the asset folders.
bool safePath(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    std::istringstream ss(p);
    std::string part;
    // Only a whole part counts: "a..b" passes, while "a/../b" is refused although it would stay
    // inside.
    while (std::getline(ss, part, '/'))
        if (part == "..") return false;
    return true;
}

void reportMissing(const std::string& kind, const std::string& path) {
    if (rs().reported.insert(kind + ":" + path).second)
        Log::write("missing " + kind + " resource: " + path);
}

uint32_t be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

bool pngSize(const std::string& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24];
    if (!in.read(reinterpret_cast<char*>(b), 24)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (int i = 0; i < 8; ++i)
        if (b[i] != sig[i]) return false;
    // IHDR is the first chunk of a PNG, so the width follows 8 bytes of signature, 4 of length and
    // 4 of type.
    w = static_cast<int>(be32(b + 16));
    h = static_cast<int>(be32(b + 20));
    // A size with its top bit set turns negative in the cast and is refused along with zero.
    return w > 0 && h > 0;
}

// Looks only at the magic and the two sizes, so a picture accepted here may still be refused by
// QoiHeader::read().
bool qoiSize(const std::string& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[14];
    if (!in.read(reinterpret_cast<char*>(b), 14) ||
        std::string(reinterpret_cast<char*>(b), 4) != "qoif")
        return false;
    w = static_cast<int>(be32(b + 4));
    h = static_cast<int>(be32(b + 8));
    return w > 0 && h > 0;
}

bool newer(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    // If either file cannot be examined, the answer is false and picture() keeps the file it had.
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_mtim.tv_sec > sb.st_mtim.tv_sec ||
           (sa.st_mtim.tv_sec == sb.st_mtim.tv_sec && sa.st_mtim.tv_nsec > sb.st_mtim.tv_nsec);
}

// Length of a PCM WAV file from its header.
double wavSeconds(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[12];
    if (!in.read(reinterpret_cast<char*>(h), 12)) return 0;
    if (std::string(reinterpret_cast<char*>(h), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(h + 8), 4) != "WAVE")
        return 0;
    uint32_t byteRate = 0;
    // Walks chunk by chunk, since others may stand before "data"; a file that ends first gives 0.
    for (;;) {
        unsigned char ch[8];
        if (!in.read(reinterpret_cast<char*>(ch), 8)) return 0;
        std::string id(reinterpret_cast<char*>(ch), 4);
        uint32_t size = le32(ch + 4);
        if (id == "fmt ") {
            std::string fmt(size, '\0');
            if (!in.read(fmt.data(), size)) return 0;
            // The byte rate follows the format tag and channel count (2 bytes each) and the sample
            // rate (4 bytes).
            if (size >= 12) byteRate = le32(reinterpret_cast<const unsigned char*>(fmt.data()) + 8);
            (void)le16;
        } else if (id == "data") {
            // 176400 bytes at 88200 per second last 2 seconds. Without a byte rate read earlier
            // the length is 0, which also avoids dividing by zero.
            return byteRate ? static_cast<double>(size) / byteRate : 0;
        } else {
            // Chunks are padded to an even length that their size does not count: 5 bytes of
            // content take up 6.
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
}

}  // namespace

void Resources::setSearchPath(std::vector<std::string> dirs) {
    rs().dirs = std::move(dirs);
    clearCache();
}

void Resources::addOverlay(const std::string& dir) {
    rs().dirs.insert(rs().dirs.begin(), dir);
    clearCache();
}

const std::vector<std::string>& Resources::searchPath() {
    return rs().dirs;
}

std::optional<std::string> Resources::locate(const std::string& path,
                                             const std::vector<std::string>& exts) {
    if (!safePath(path)) return std::nullopt;
    // Folders form the outer loop, so an earlier folder wins whatever the extension: its x.png
    // beats an x.qoi further back.
    for (auto& d : rs().dirs) {
        for (auto& e : exts) {
            std::string f = d + "/" + path + e;
            if (isFile(f)) return f;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::text(const std::string& path) {
    auto f = locate(path, {"", ".json", ".txt"});
    if (!f) return std::nullopt;
    std::ifstream in(*f, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail bit on ss, not on in, so it gives an empty string; a file that
    // would not open gives nullopt.
    if (!in && !in.eof()) return std::nullopt;
    return ss.str();
}

std::shared_ptr<const Picture> Resources::picture(const std::string& path) {
    auto& s = rs();
    if (auto it = s.pictures.find(path); it != s.pictures.end()) return it->second;
    std::shared_ptr<const Picture> pic;
    if (auto f = locate(path, {".qoi", ".png", ""})) {
        // The built pictures come as both; a PNG put in their place later wins.
        if (f->size() > 4 && f->compare(f->size() - 4, 4, ".qoi") == 0) {
            // Only a PNG beside the .qoi is compared, not one in another folder.
            const std::string png = f->substr(0, f->size() - 4) + ".png";
            if (isFile(png) && newer(png, *f)) f = png;
        }
        auto p = std::make_shared<Picture>();
        p->path = path;
        p->file = *f;
        // The bytes decide the type, not the extension. A file that is neither leaves pic null and
        // is reported as missing.
        if (pngSize(*f, p->width, p->height) || qoiSize(*f, p->width, p->height)) pic = p;
    }
    if (!pic) reportMissing("picture", path);
    s.pictures[path] = pic;
    return pic;
}

std::shared_ptr<const Sound> Resources::sound(const std::string& path) {
    auto& s = rs();
    if (auto it = s.sounds.find(path); it != s.sounds.end()) return it->second;
    std::shared_ptr<const Sound> snd;
    if (auto f = locate(path, {".wav", ".ogg", ""})) {
        auto p = std::make_shared<Sound>();
        p->path = path;
        p->file = *f;
        // Stays 0 for a file without a RIFF header, such as an .ogg; the sound is returned all the
        // same.
        p->seconds = wavSeconds(*f);
        snd = p;
    }
    if (!snd) reportMissing("sound", path);
    s.sounds[path] = snd;
    return snd;
}

std::shared_ptr<const nlohmann::json> Resources::templ(const std::string& path) {
    auto& s = rs();
    if (auto it = s.templates.find(path); it != s.templates.end()) return it->second;
    std::shared_ptr<const nlohmann::json> t;
    if (auto txt = text(path)) {
        // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
        auto j = nlohmann::json::parse(*txt, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            Log::write("unreadable template: " + path);
        else
            t = std::make_shared<const nlohmann::json>(std::move(j));
    } else {
        reportMissing("template", path);
    }
    s.templates[path] = t;
    return t;
}

// Objects already handed out live on through their shared pointers; only later lookups read the
// files again.
void Resources::clearCache() {
    auto& s = rs();
    s.pictures.clear();
    s.sounds.clear();
    s.templates.clear();
}

// The folder list stays as it is.
void Resources::reset() {
    clearCache();
    rs().reported.clear();
}

}  // namespace engine
