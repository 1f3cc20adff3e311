/*
 * Checks an address, records it and passes it to the installed opener. The opener and the record
 * are process-wide function statics, built on first use, and reset empties both.
 */
#include "engine/UrlOpener.h"

#include <cstring>

#include "engine/Log.h"

namespace engine {

namespace {

std::function<bool(const std::string&)>& systemOpener() {
    static std::function<bool(const std::string&)> f;
    return f;
}

std::vector<std::string>& openedList() {
    static std::vector<std::string> v;
    return v;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

bool UrlOpener::isSafe(const std::string& url) {
    if (url.size() > 2048) return false;
    size_t start = 0;
    if (startsWith(url, "https://"))
        start = 8;
    else if (startsWith(url, "market://"))
        start = 9;
    else
        return false;
    // A scheme with nothing after it is refused.
    if (url.size() == start) return false;
    static const char* kAllowed =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#[]@!$&()*+,;=%";
    // strchr also finds the terminating NUL of the list, so a NUL inside the address needs its own
    // test.
    for (size_t i = start; i < url.size(); ++i)
        if (!std::strchr(kAllowed, url[i]) || url[i] == '\0') return false;
    return true;
}

bool UrlOpener::open(const std::string& url) {
    if (!isSafe(url)) {
        Log::write("refused to open an address that is not a plain https or market one");
        return false;
    }
    // Recorded before the opener runs, so an address it fails to open is still listed.
    openedList().push_back(url);
    Log::write("open " + url);
    // Without an opener, recording alone counts as success.
    if (!systemOpener()) return true;
    if (systemOpener()(url)) return true;
    Log::write("the system could not open " + url);
    return false;
}

void UrlOpener::setSystemOpener(std::function<bool(const std::string&)> opener) {
    systemOpener() = std::move(opener);
}

const std::vector<std::string>& UrlOpener::opened() {
    return openedList();
}

void UrlOpener::reset() {
    systemOpener() = nullptr;
    openedList().clear();
}

}  // namespace engine
