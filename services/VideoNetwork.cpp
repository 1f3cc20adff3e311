/*
 * Plays the part of an ad network as a small state machine over one replaceable VideoState. init()
 * schedules a load, the load makes a video available, showRewardedVideo() uses it up and opens the
 * overlay, and the overlay's closing schedules the next load. Overlay moments and availability
 * changes reach the handlers through post(), so no handler runs inside the call that caused its
 * event. reset() swaps in a new state, and whatever was tied to the old one's life is dropped.
 */
#include "services/VideoNetwork.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "services/VideoOverlay.h"

#ifndef TRIPEAKS_VIDEO_APP_KEY
#error "TRIPEAKS_VIDEO_APP_KEY comes from services/CMakeLists.txt"
#endif

using engine::Engine;
using engine::Log;

namespace {

struct VideoState {
    // Owns the network's pending events and load: a reset drops them.
    std::shared_ptr<char> life = std::make_shared<char>(0);
    VideoNetwork::Mode mode = VideoNetwork::Mode::Complete;
    double seconds = 5.0;
    bool started = false;
    bool hasRewardedUnit = false;
    std::string appKey;
    VideoNetwork::Handlers handlers;
    bool loaded = false;
    // What the handlers were last told; a report is sent only when the current answer differs.
    bool reportedAvailable = false;
    engine::Weak<VideoOverlay> overlay;
};

// Held by pointer so that reset() can replace the whole state; a reference from vs() must not be
// kept across that, and deferred code calls vs() again.
std::unique_ptr<VideoState>& holder() {
    static auto s = std::make_unique<VideoState>();
    return s;
}
VideoState& vs() {
    return *holder();
}

const VideoNetwork::Placement& defaultPlacement() {
    static const VideoNetwork::Placement p{VideoNetwork::kDefaultPlacement, "Reward", 1};
    return p;
}

void later(const char* name, double delay, std::function<void()> fn) {
    auto& e = Engine::instance();
    auto& s = vs();
    e.scheduler().add(s.life, s.life.get(), name, e.time() + delay, 0, std::move(fn));
}

// Every event goes through the engine's frame: posted now, delivered by the
// scheduler in this frame (when posted from inside one) or the next.
template <class Fn, class... Args>
void post(Fn VideoNetwork::Handlers::*handler, Args... args) {
    // The arguments are copied in, the handler is not: whichever one is set at delivery gets the
    // event.
    later("videoEvent", 0, [handler, args...] {
        auto fn = vs().handlers.*handler;  // a handler may replace the handlers
        if (fn) fn(args...);
    });
}

void reportAvailability() {
    auto& s = vs();
    const bool now = VideoNetwork::isRewardedVideoAvailable();
    // A load finishing in Unavailable mode changes nothing and is not told; switching to Complete
    // later then reports true.
    if (now == s.reportedAvailable) return;
    s.reportedAvailable = now;
    post(&VideoNetwork::Handlers::availabilityChanged, now);
}

void scheduleLoad() {
    later("videoLoad", VideoNetwork::kLoadSeconds, [] {
        vs().loaded = true;
        reportAvailability();
    });
}

void onMoment(VideoOverlay::Moment m) {
    using H = VideoNetwork::Handlers;
    switch (m) {
        case VideoOverlay::Moment::Started:
            post(&H::opened);
            post(&H::started);
            break;
        case VideoOverlay::Moment::Clicked:
            post(&H::clicked, defaultPlacement());
            break;
        case VideoOverlay::Moment::Ended:
            // Only a video watched to its end earns the reward.
            post(&H::ended);
            post(&H::rewarded, defaultPlacement());
            break;
        case VideoOverlay::Moment::Closed:
            post(&H::closed);
            vs().overlay = {};
            // loaded stays false until this load is done, so a close at 30.0 s makes a video
            // available again at about 31.0 s, if the mode allows.
            scheduleLoad();
            break;
    }
}

// The unsigned char matters: isxdigit() is undefined for negative char values.
bool validKey(const std::string& key) {
    return key.size() == 8 &&
           std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isxdigit(c); });
}

}  // namespace

std::string VideoNetwork::buildAppKey() {
    return TRIPEAKS_VIDEO_APP_KEY;
}

std::string VideoNetwork::maskKey(const std::string& key) {
    // Rounds down, so an odd length hides the larger part: 8 characters show 4, 5 show 2.
    const size_t shown = key.size() / 2;
    return key.substr(0, shown) + std::string(key.size() - shown, '*');
}

bool VideoNetwork::init(const std::string& appKey, const std::vector<std::string>& adUnits) {
    auto& s = vs();
    if (s.started) {
        Log::write("video network: already started");
        return true;
    }
    // Nothing is stored before this check, so init() can be tried again after a refusal.
    if (!validKey(appKey)) {
        Log::write("video network: refused the app key " + maskKey(appKey) +
                   " (it must be 8 hexadecimal digits)");
        return false;
    }
    s.started = true;
    s.appKey = appKey;
    s.hasRewardedUnit =
        std::find(adUnits.begin(), adUnits.end(), kRewardedVideoUnit) != adUnits.end();
    std::string units;
    for (auto& u : adUnits) units += (units.empty() ? "" : ", ") + u;
    Log::write("video network: started with app key " + maskKey(appKey) +
               ", ad units: " + (units.empty() ? "none" : units));
    // Without the unit, loaded never becomes true and a show fails with kErrorNotReady.
    if (s.hasRewardedUnit) scheduleLoad();
    return true;
}

bool VideoNetwork::started() {
    return vs().started;
}

void VideoNetwork::setHandlers(Handlers h) {
    vs().handlers = std::move(h);
}

void VideoNetwork::validateIntegration() {
    auto& s = vs();
    if (!s.started) {
        Log::write("video network integration: not started");
        return;
    }
    const auto& h = s.handlers;
    // !! turns each handler into 0 or 1 for the sum; a new field in Handlers needs a term here and
    // a higher total below.
    const int subscribed = !!h.opened + !!h.clicked + !!h.closed + !!h.availabilityChanged +
                           !!h.rewarded + !!h.showFailed + !!h.started + !!h.ended;
    Log::write("video network integration: app key " + maskKey(s.appKey) + " ok, unit " +
               kRewardedVideoUnit + (s.hasRewardedUnit ? " ok" : " missing") +
               ", rewarded video events " + std::to_string(subscribed) + " of 8");
}

bool VideoNetwork::showing() {
    auto* v = vs().overlay.get();
    return v && !v->finished();
}

bool VideoNetwork::isRewardedVideoAvailable() {
    auto& s = vs();
    return s.started && s.hasRewardedUnit && s.loaded && s.mode != Mode::Unavailable && !showing();
}

void VideoNetwork::showRewardedVideo() {
    auto& s = vs();
    // Tested first because availability is also false during a video; the other order would report
    // kErrorNotReady instead of kErrorShowing.
    if (showing()) {
        post(&Handlers::showFailed, Error{kErrorShowing, "a video is already showing"});
        return;
    }
    if (!isRewardedVideoAvailable()) {
        post(&Handlers::showFailed, Error{kErrorNotReady, "no rewarded video is ready"});
        return;
    }
    s.loaded = false;
    // Halfway for Close, so a 5 s video closes at 2.5 s; fixed at opening, so setMode() does not
    // alter a video already playing.
    const double closeAfter = s.mode == Mode::Close ? s.seconds / 2 : -1;
    std::weak_ptr<char> life = s.life;
    auto* v = VideoOverlay::open(s.seconds, closeAfter, [life](VideoOverlay::Moment m) {
        if (!life.expired()) onMoment(m);  // an overlay left over from before a reset
    });
    s.overlay = v->weakAs<VideoOverlay>();
    reportAvailability();
}

void VideoNetwork::setMode(Mode m) {
    vs().mode = m;
    if (vs().started) reportAvailability();
}

VideoNetwork::Mode VideoNetwork::mode() {
    return vs().mode;
}

// Exact lower-case match; on false, `out` keeps its value.
bool VideoNetwork::parseMode(const std::string& text, Mode& out) {
    if (text == "complete")
        out = Mode::Complete;
    else if (text == "close")
        out = Mode::Close;
    else if (text == "unavailable")
        out = Mode::Unavailable;
    else
        return false;
    return true;
}

const char* VideoNetwork::modeName(Mode m) {
    switch (m) {
        case Mode::Complete:
            return "complete";
        case Mode::Close:
            return "close";
        case Mode::Unavailable:
            return "unavailable";
    }
    return "complete";
}

void VideoNetwork::setVideoSeconds(double s) {
    // The comparison also fails for NaN, which therefore gives 5.0 just like 0 or -3.
    vs().seconds = s > 0 ? s : 5.0;
}
double VideoNetwork::videoSeconds() {
    return vs().seconds;
}

void VideoNetwork::reset() {
    // Goes first, since the state about to be replaced holds the link to the overlay.
    if (auto* v = vs().overlay.get()) v->node()->destroy();
    holder() = std::make_unique<VideoState>();
}
