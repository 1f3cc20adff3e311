#include "app/Options.h"

#include <cstdlib>
#include <cstring>

#include "engine/Clock.h"

namespace {
bool toInt(const char* s, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s, &end, 10);
    return errno == 0 && end && *end == '\0' && end != s;
}
bool toDouble(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end && *end == '\0' && end != s;
}
}  // namespace

const char* Options::usage() {
    return "usage: tripeaks [--drive] [--headless | --offscreen] [--data-dir DIR]\n"
           "                [--seed N] [--clock YYYY-MM-DDTHH:MM:SS] [--screen WxH]\n"
           "                [--assets DIR]... [--level N] [--video-seconds S] [--seconds S]\n";
}

std::optional<Options> Options::parse(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        long long n = 0;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--drive")
            o.drive = true;
        else if (a == "--offscreen")
            o.offscreen = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--data-dir") {
            const char* v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--seed") {
            const char* v = value("a number");
            if (!v) return std::nullopt;
            if (!toInt(v, n) || n < 0)
                return error = "--seed needs a whole number >= 0", std::nullopt;
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--clock") {
            const char* v = value("a local date-time");
            if (!v) return std::nullopt;
            if (!engine::LocalDateTime::parseIso(v))
                return error = std::string("--clock: not a date-time YYYY-MM-DDTHH:MM:SS: ") + v,
                       std::nullopt;
            o.clock = v;
        } else if (a == "--screen") {
            const char* v = value("WIDTHxHEIGHT");
            if (!v) return std::nullopt;
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 100 || h < 100 || w > 8000 ||
                h > 8000)
                return error =
                           std::string("--screen: expected WIDTHxHEIGHT such as 720x1280: ") + v,
                       std::nullopt;
            o.screenW = w;
            o.screenH = h;
        } else if (a == "--assets") {
            const char* v = value("a folder");
            if (!v) return std::nullopt;
            o.assets.push_back(v);
        } else if (a == "--level") {
            const char* v = value("a level number");
            if (!v) return std::nullopt;
            if (!toInt(v, n) || n < 1 || n > 100000)
                return error = std::string("--level: expected a level number from 1: ") + v,
                       std::nullopt;
            o.level = static_cast<int>(n);
        } else if (a == "--video-seconds") {
            const char* v = value("seconds");
            if (!v) return std::nullopt;
            if (!toDouble(v, o.videoSeconds) || o.videoSeconds <= 0 || o.videoSeconds > 600)
                return error = "--video-seconds: expected seconds above 0", std::nullopt;
        } else if (a == "--seconds") {
            const char* v = value("seconds");
            if (!v) return std::nullopt;
            if (!toDouble(v, o.seconds) || o.seconds < 0)
                return error = "--seconds: expected seconds >= 0", std::nullopt;
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    return o;
}
