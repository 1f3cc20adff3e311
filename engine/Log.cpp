/*
 * Keeps log lines in one process-wide list behind a mutex. write appends and may echo, drain hands
 * out what lies past a cursor without removing it, and once filters repeats through a set before
 * it calls write.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace engine {
namespace {
// Worker threads log too (the cloud's answers arrive on them).
struct LogState {
    std::mutex mutex;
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
    std::lock_guard lock(s.mutex);
    s.all.push_back(line);
    if (s.echo) std::fprintf(stderr, "[log] %s\n", line.c_str());
}

void Log::once(const std::string& line) {
    bool first = false;
    {
        // The lock ends with this block because write takes the same mutex, which is not
        // recursive; calling it with the lock held could deadlock.
        std::lock_guard lock(state().mutex);
        first = state().written.insert(line).second;
    }
    if (first) write(line);
}

std::vector<std::string> Log::drain() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // With five lines stored and drained at 3, this copies the last two and the cursor moves to 5.
    std::vector<std::string> out(s.all.begin() + static_cast<long>(s.drained), s.all.end());
    s.drained = s.all.size();
    return out;
}

const std::vector<std::string>& Log::all() {
    return state().all;
}

bool Log::contains(const std::string& fragment) {
    std::lock_guard lock(state().mutex);
    for (const auto& l : state().all)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::setEcho(bool echo) {
    std::lock_guard lock(state().mutex);
    state().echo = echo;
}

void Log::reset() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.all.clear();
    s.written.clear();
    s.drained = 0;
}

}  // namespace engine
