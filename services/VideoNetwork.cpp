#include "services/VideoNetwork.h"

namespace {
struct VideoState {
    VideoNetwork::Mode mode = VideoNetwork::Mode::Complete;
    double seconds = 5.0;
};
VideoState& vs() {
    static VideoState s;
    return s;
}
}  // namespace

void VideoNetwork::setMode(Mode m) { vs().mode = m; }
VideoNetwork::Mode VideoNetwork::mode() { return vs().mode; }

bool VideoNetwork::parseMode(const std::string& text, Mode& out) {
    if (text == "complete") out = Mode::Complete;
    else if (text == "close") out = Mode::Close;
    else if (text == "unavailable") out = Mode::Unavailable;
    else return false;
    return true;
}

const char* VideoNetwork::modeName(Mode m) {
    switch (m) {
        case Mode::Complete: return "complete";
        case Mode::Close: return "close";
        case Mode::Unavailable: return "unavailable";
    }
    return "complete";
}

void VideoNetwork::setVideoSeconds(double s) { vs().seconds = s > 0 ? s : 5.0; }
double VideoNetwork::videoSeconds() { return vs().seconds; }
void VideoNetwork::reset() { vs() = VideoState{}; }
