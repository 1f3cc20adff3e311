// Frames a window presents, counted from outside through the X server
// (DAMAGE extension). One present can reach the server as more than one
// update (SDL's framebuffer goes up in pieces), so changes less than 6 ms
// apart count as one frame; frames at 60 a second are 16.7 ms apart. For a
// resting screen: how many frames it draws a second.
//
//   frame_watch WINDOW_ID SECONDS
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: frame_watch WINDOW_ID SECONDS\n");
        return 2;
    }
    const Window w = std::strtoul(argv[1], nullptr, 0);
    const double seconds = std::atof(argv[2]);
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "frame_watch: no X display (set DISPLAY, e.g. under Xvfb)\n");
        return 1;
    }
    int event = 0, error = 0;
    if (!XDamageQueryExtension(dpy, &event, &error)) {
        std::fprintf(stderr, "frame_watch: the X server has no DAMAGE extension\n");
        return 1;
    }
    const Damage d = XDamageCreate(dpy, w, XDamageReportNonEmpty);
    XSync(dpy, False);
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    long frames = 0;
    auto lastChange = Clock::now() - std::chrono::seconds(1);
    while (Clock::now() < end) {
        if (!XPending(dpy)) {
            pollfd p{ConnectionNumber(dpy), POLLIN, 0};
            poll(&p, 1, 5);
            continue;
        }
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type == event + XDamageNotify) {
            const auto at = Clock::now();
            if (at - lastChange > std::chrono::milliseconds(6)) ++frames;
            lastChange = at;
            // Re-armed: the next change reports again.
            XDamageSubtract(dpy, d, None, None);
        }
    }
    XDamageDestroy(dpy, d);
    XCloseDisplay(dpy);
    std::printf("%ld\n", frames);
    return 0;
}
