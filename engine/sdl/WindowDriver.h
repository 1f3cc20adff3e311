#pragma once
#include <iosfwd>
#include <string>

namespace engine {

class SdlBackend;

// The automation driver in the real window: commands come one per line from
// a file descriptor while the window stays responsive; every frame of an
// advance is drawn and presented, and other commands that may change the
// picture (a tap, a drag, typing) show their result at once. Closing the
// window ends the run like "quit".
class WindowDriver {
  public:
    explicit WindowDriver(SdlBackend& backend) : backend_(backend) {}
    // Reads commands until "quit", the end of input or the window closing;
    // returns the exit code.
    int run(int inFd, std::ostream& out);

  private:
    // The next whole line, waiting for it while the window's events are
    // handled; false at the end of input or when the window closed.
    bool nextLine(int inFd, std::string& line);
    void showNow();

    SdlBackend& backend_;
    std::string buffer_;
    bool inputEnded_ = false;
};

}  // namespace engine
