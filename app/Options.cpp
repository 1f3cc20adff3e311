/*
 * Turns the command line into an Options value or an error text. parse() walks the arguments once
 * from left to right, fetches values through a small lambda and checks numbers with strict
 * readers, stopping at the first bad argument. The environment is consulted only after the loop,
 * and the cloud address is checked last, whichever way it came. A repeated option overwrites its
 * earlier value, except --assets, which collects them.
 */
#include "app/Options.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cloud/net/WsClient.h"
#include "engine/Clock.h"

namespace {

// A whole number in plain decimal: digits only, no sign, blank or fraction.
bool toWhole(const char* s, unsigned long long lo, unsigned long long hi, unsigned long long& out) {
    const char* end = s + std::strlen(s);
    if (s == end || *s < '0' || *s > '9') return false;
    // from_chars stops at the first character that is no digit and reports overflow in ec, so 12x
    // fails on ptr and a number too big for the type fails on ec. A number merely outside [lo, hi]
    // is refused as well, but has by then been written to out.
    auto [ptr, ec] = std::from_chars(s, end, out);
    return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

// Seconds: a finite decimal number within [lo, hi]; "inf", "nan" and 1e300
// are refused before anything converts them to frames.
bool toSeconds(const char* s, double lo, double hi, double& out) {
    // strtod would skip leading blanks, so they are refused here.
    if (!*s || std::isspace(static_cast<unsigned char>(*s))) return false;
    char* end = nullptr;
    // strtod sets errno on overflow but does not clear it, so an old value would look like a
    // failure.
    errno = 0;
    const double v = std::strtod(s, &end);
    // Text left after the number, as in 5s, leaves end short of the terminator. A NaN would pass
    // both range comparisons, so isfinite() has to catch it.
    if (errno != 0 || !end || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Splits at the first x: 720x1280 gives 720 and 1280, while 720x1280x2 fails because its right
// part is no whole number. w and h change only when both parts are good.
bool toScreen(const char* s, int& w, int& h) {
    const char* x = std::strchr(s, 'x');
    if (!x) return false;
    unsigned long long a = 0, b = 0;
    const std::string left(s, x);
    if (!toWhole(left.c_str(), 100, 8000, a) || !toWhole(x + 1, 100, 8000, b)) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

const char* Options::usage() {
    return "usage: tripeaks [--drive] [--headless | --offscreen] [--data-dir DIR]\n"
           "                [--seed N] [--clock YYYY-MM-DDTHH:MM:SS] [--screen WxH]\n"
           "                [--assets DIR]... [--level N] [--video-seconds S] [--seconds S]\n"
           "                [--cloud ws://HOST:PORT]\n";
}

std::optional<Options> Options::parse(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i on to the option's value, so the loop does not read it as an option itself. With
        // no argument left it fills error, for example "--seed needs a number", and returns null.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        unsigned long long n = 0;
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
            // The comma operator stores the message first and then yields nullopt as the result.
            if (!toWhole(v, 0, ULLONG_MAX, n))
                return error = std::string("--seed: expected a whole number >= 0: ") + v,
                       std::nullopt;
            o.seed = n;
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
            if (!toScreen(v, o.screenW, o.screenH))
                return error = std::string(
                                   "--screen: expected WIDTHxHEIGHT, each 100 to 8000, "
                                   "such as 720x1280: ") +
                               v,
                       std::nullopt;
        } else if (a == "--assets") {
            const char* v = value("a folder");
            if (!v) return std::nullopt;
            o.assets.push_back(v);
        } else if (a == "--level") {
            const char* v = value("a level number");
            if (!v) return std::nullopt;
            if (!toWhole(v, 1, 100000, n))
                return error =
                           std::string("--level: expected a level number from 1 to 100000: ") + v,
                       std::nullopt;
            o.level = static_cast<int>(n);
        } else if (a == "--video-seconds") {
            const char* v = value("seconds");
            if (!v) return std::nullopt;
            // The range in toSeconds() includes its ends, so 0 needs its own test.
            if (!toSeconds(v, 0, 600, o.videoSeconds) || o.videoSeconds <= 0)
                return error = std::string(
                                   "--video-seconds: expected seconds above 0, at most "
                                   "600: ") +
                               v,
                       std::nullopt;
        } else if (a == "--cloud") {
            const char* v = value("a server address");
            if (!v) return std::nullopt;
            o.cloud = v;
        } else if (a == "--seconds") {
            const char* v = value("seconds");
            if (!v) return std::nullopt;
            if (!toSeconds(v, 0, 86400, o.seconds))
                return error = std::string("--seconds: expected seconds from 0 to 86400: ") + v,
                       std::nullopt;
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    // The flag wins over the environment variable; an empty variable counts as unset.
    if (o.cloud.empty())
        if (const char* env = std::getenv("TRIPEAKS_CLOUD"); env && *env) o.cloud = env;
    if (!o.cloud.empty() && !cloud::WsClient::validUrl(o.cloud)) {
        error =
            "--cloud (or TRIPEAKS_CLOUD): expected ws://HOST:PORT or wss://HOST:PORT: " + o.cloud;
        return std::nullopt;
    }
    return o;
}
