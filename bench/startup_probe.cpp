// Start-up time as a player sees it: from exec to the window mapped and
// drawn, watched from outside through the X server (DAMAGE extension), so
// dynamic loading, SDL's set-up and the server showing the frame all count.
// Runs a yardstick program and the game in turn and prints their medians;
// more game commands (two builds, say) join the same alternating series.
//
//   startup_probe [--runs N] [--verbose] BARE_PROGRAM -- GAME_PROGRAM [ARGS...]
//                 [-- GAME_PROGRAM [ARGS...]]...
//
// In a game's arguments "{profile}" becomes one folder kept for the whole
// series, one per game command (a returning player: an untimed first run of
// each program sets it up and warms the file cache), "{fresh}" a new empty
// folder for each run (a first start). Each window is closed with SIGTERM
// once drawn.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Series {
    std::string name;
    std::vector<std::string> args;
    std::string profile;
    std::vector<double> ms;
};

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const size_t lo = static_cast<size_t>(at);
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Milliseconds from exec to the first drawing in a mapped top-level window;
// negative when nothing was drawn within the time allowed.
double measure(Display* dpy, int damageEvent, std::vector<std::string> args) {
    Window root = DefaultRootWindow(dpy);
    XSync(dpy, True);  // drop what earlier runs left
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);  // the child must not inherit what is buffered
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // Its output would only mix with ours.
        if (!freopen("/dev/null", "w", stdout)) _exit(127);
        if (!freopen("/dev/null", "w", stderr)) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    std::vector<Window> mapped;
    std::vector<Damage> damages;
    double result = -1;
    const auto deadline = start + std::chrono::seconds(10);
    while (result < 0 && Clock::now() < deadline) {
        if (!XPending(dpy)) {
            pollfd p{ConnectionNumber(dpy), POLLIN, 0};
            poll(&p, 1, 5);
            if (waitpid(pid, nullptr, WNOHANG) == pid) return -1;  // it died
            continue;
        }
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type == CreateNotify && ev.xcreatewindow.parent == root) {
            damages.push_back(XDamageCreate(dpy, ev.xcreatewindow.window, XDamageReportNonEmpty));
        } else if (ev.type == MapNotify && ev.xmap.event == root) {
            mapped.push_back(ev.xmap.window);
        } else if (ev.type == damageEvent + XDamageNotify) {
            auto* d = reinterpret_cast<XDamageNotifyEvent*>(&ev);
            if (std::find(mapped.begin(), mapped.end(), d->drawable) != mapped.end())
                result = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
    }
    for (Damage d : damages) XDamageDestroy(dpy, d);
    stop(pid);
    return result;
}

void report(const Series& s) {
    std::printf("%-7s median %6.1f ms  p90 %6.1f ms  min %6.1f ms  max %6.1f ms  (%zu runs)\n",
                s.name.c_str(), quantile(s.ms, 0.5), quantile(s.ms, 0.9),
                s.ms.empty() ? 0 : *std::min_element(s.ms.begin(), s.ms.end()),
                s.ms.empty() ? 0 : *std::max_element(s.ms.begin(), s.ms.end()), s.ms.size());
}

int usage() {
    std::fprintf(stderr,
                 "usage: startup_probe [--runs N] [--verbose] BARE_PROGRAM -- GAME_PROGRAM "
                 "[ARGS...] [-- GAME_PROGRAM [ARGS...]]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 20;
    bool verbose = false;
    std::vector<Series> series(1);
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--verbose") == 0)
            verbose = true;
        else
            return usage();
    }
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            series.emplace_back();
        else
            series.back().args.push_back(argv[i]);
    }
    if (series.size() < 2 || runs <= 0) return usage();
    for (size_t k = 0; k < series.size(); ++k) {
        if (series[k].args.empty()) return usage();
        series[k].name = k == 0 ? "bare" : series.size() == 2 ? "game" : "game" + std::to_string(k);
    }

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "startup_probe: no X display (set DISPLAY, e.g. under Xvfb)\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "startup_probe: the X server has no DAMAGE extension\n");
        return 1;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    // Windows come and go under our feet (SDL makes short-lived ones too).
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });

    int failures = 0;
    std::vector<std::string> made;
    auto tempDir = [&made] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "probe-XXXXXX");
        made.push_back(mkdtemp(tmpl.data()));
        return made.back();
    };
    for (Series& s : series) s.profile = tempDir();
    for (int run = -1; run < runs; ++run) {
        // In turn, so that all see the same machine load.
        for (Series& s : series) {
            std::vector<std::string> args = s.args;
            for (auto& a : args) {
                if (a == "{profile}") a = s.profile;
                if (a == "{fresh}") a = tempDir();
            }
            double ms = measure(dpy, damageEvent, args);
            if (run < 0) continue;  // the untimed first run
            if (verbose) std::printf("%s run %d: %.1f ms\n", s.name.c_str(), run + 1, ms);
            if (ms < 0)
                ++failures;
            else
                s.ms.push_back(ms);
            usleep(100000);
        }
    }
    for (auto& d : made) std::filesystem::remove_all(d);
    XCloseDisplay(dpy);

    for (const Series& s : series) report(s);
    const double mb = quantile(series[0].ms, 0.5);
    for (size_t k = 1; k < series.size(); ++k) {
        const Series& g = series[k];
        const double mg = quantile(g.ms, 0.5);
        const auto over = std::count_if(g.ms.begin(), g.ms.end(), [](double v) { return v > 100; });
        std::printf("%s / bare: %.2fx (medians)   %s runs over 100 ms: %ld of %zu\n",
                    g.name.c_str(), mb > 0 ? mg / mb : 0, g.name.c_str(), static_cast<long>(over),
                    g.ms.size());
    }
    if (failures) std::printf("%d runs drew nothing within 10 s\n", failures);
    return failures ? 1 : 0;
}
