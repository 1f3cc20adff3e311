/*
 * Feeds command lines from a file descriptor to the driver while the SDL window stays responsive,
 * writing one line of JSON per command. run() ties presentation to the driver's frames, adds the
 * "live" command and shows a first picture before taking input. nextLine() then waits in short
 * polls, handling window events and redraws between them, and showNow() follows a command unless
 * readsOnly() rules it out. Bytes read ahead stay in buffer_ between calls, so lines arriving
 * together are answered one at a time, in order.
 */
#include "engine/sdl/WindowDriver.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>

#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlBackend.h"

namespace engine {
namespace {

// Commands that only read (advance has shown its frames already): the
// picture stays as it is, and asking draws nothing the frame counts would see.
bool readsOnly(const nlohmann::json& answer, const std::string& line) {
    static const std::set<std::string> kQueries = {"advance", "tree",   "state",  "events",
                                                   "log",     "sounds", "frames", "screenshot",
                                                   "quit",    "live"};
    // An answer without a true "ok" counts as read-only, so a refused command causes no redraw.
    if (!answer.value("ok", false)) return true;
    // With exceptions off, a malformed line parses to a discarded value, which is not an object:
    // the result is then false and the picture is redrawn.
    auto cmd = nlohmann::json::parse(line, nullptr, false);
    return cmd.is_object() && cmd.contains("cmd") && cmd["cmd"].is_string() &&
           kQueries.count(cmd["cmd"].get<std::string>()) > 0;
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

void WindowDriver::showNow() {
    Engine& e = Engine::instance();
    if (e.renderer()) e.renderer()->render(e);
    backend_.present();
}

bool WindowDriver::nextLine(int inFd, std::string& line) {
    for (;;) {
        // Buffered lines go out before any polling: after reading "a\nb\nc" two calls return "a"
        // and "b" at once, while "c" waits for its newline or the end of input.
        if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
            line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return true;
        }
        if (inputEnded_) {
            // A last line without a newline is still handed over once; the next call finds the
            // buffer empty and returns false.
            if (buffer_.empty()) return false;
            line.swap(buffer_);
            buffer_.clear();
            return true;
        }
        if (!backend_.pumpWindowEvents()) return false;
        if (backend_.needsRedraw()) showNow();
        // Short waits keep the window answering its own events meanwhile.
        pollfd p{inFd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 20);
        // An interrupted poll is no failure: it falls through to the next check and the loop tries
        // again.
        if (ready < 0 && errno != EINTR) {
            inputEnded_ = true;
            continue;
        }
        if (ready <= 0) continue;
        char chunk[4096];
        const ssize_t n = ::read(inFd, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0)
            inputEnded_ = true;
        else
            buffer_.append(chunk, static_cast<size_t>(n));
    }
}

int WindowDriver::run(int inFd, std::ostream& out) {
    Driver& d = Driver::instance();
    Engine& e = Engine::instance();
    d.setFrameHook([this] {
        backend_.present();
        if (!backend_.pumpWindowEvents()) Engine::instance().requestQuit();
    });
    // The game as a player has it, for `seconds` of real time: the window's
    // own loop, not the driver's steps. What it cost tells how the screen
    // rests (the processor time of every thread, the frames presented).
    d.addCommand("live", [this](const nlohmann::json& cmd) {
        const double seconds = cmd.value("seconds", 1.0);
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(seconds >= 0 && seconds <= 600)) throw DriverError("seconds must be 0 to 600");
        Engine& eng = Engine::instance();
        const double cpu = processCpuSeconds(), game = eng.time();
        const uint64_t steps = eng.frame(), shown = backend_.framesPresented();
        const timespec t0 = [] {
            timespec t{};
            clock_gettime(CLOCK_MONOTONIC, &t);
            return t;
        }();
        backend_.run(seconds);
        timespec t1{};
        clock_gettime(CLOCK_MONOTONIC, &t1);
        const double wall = static_cast<double>(t1.tv_sec - t0.tv_sec) +
                            static_cast<double>(t1.tv_nsec - t0.tv_nsec) * 1e-9;
        return nlohmann::json{{"seconds", wall},
                              {"cpuSeconds", processCpuSeconds() - cpu},
                              {"gameSeconds", eng.time() - game},
                              {"steps", eng.frame() - steps},
                              {"presented", backend_.framesPresented() - shown}};
    });
    showNow();
    std::string line;
    while (!d.quitting() && !e.quitRequested() && nextLine(inFd, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        nlohmann::json answer = d.handleLine(line);
        // Invalid UTF-8 in an answer is replaced instead of making dump() throw, and the indent of
        // -1 keeps it on one line.
        out << answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        out.flush();
        if (!readsOnly(answer, line)) showNow();
    }
    // The hook captures this object, but the driver is a shared instance.
    d.setFrameHook(nullptr);
    return 0;
}

}  // namespace engine
