#include "engine/Log.h"

#include <cstdio>
#include <set>

namespace engine {
namespace {
struct LogState {
    std::vector<std::string> all;
    std::set<std::string> written;  // the lines of once()
    size_t drained = 0;
    bool echo = true;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void Log::write(const std::string& line) {
    auto& s = state();
    s.all.push_back(line);
    if (s.echo) std::fprintf(stderr, "[log] %s\n", line.c_str());
}

void Log::once(const std::string& line) {
    if (state().written.insert(line).second) write(line);
}

std::vector<std::string> Log::drain() {
    auto& s = state();
    std::vector<std::string> out(s.all.begin() + static_cast<long>(s.drained), s.all.end());
    s.drained = s.all.size();
    return out;
}

const std::vector<std::string>& Log::all() {
    return state().all;
}

bool Log::contains(const std::string& fragment) {
    for (const auto& l : state().all)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::setEcho(bool echo) {
    state().echo = echo;
}

void Log::reset() {
    auto& s = state();
    s.all.clear();
    s.written.clear();
    s.drained = 0;
}

}  // namespace engine
