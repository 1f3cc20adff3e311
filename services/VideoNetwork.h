#pragma once
#include <string>

// The rewarded-video network this build talks to. How it answers the next
// requests is set by the driver's "video" command.
class VideoNetwork {
public:
    enum class Mode { Complete, Close, Unavailable };
    static void setMode(Mode m);
    static Mode mode();
    static bool parseMode(const std::string& text, Mode& out);
    static const char* modeName(Mode m);
    static void setVideoSeconds(double s);
    static double videoSeconds();
    static void reset();
};
