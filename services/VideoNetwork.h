#pragma once
#include <functional>
#include <string>
#include <vector>

// The rewarded-video network this build talks to, a stand-in that behaves
// like an outside ad network: it starts with an app key and its ad units,
// loads a video by itself (ready kLoadSeconds after the start and after each
// show), plays it full screen (VideoOverlay) and sends its events on the main
// thread from the engine's frame, never from inside a call into it.
//
// Events of one show, in order: opened, started, ended, rewarded, closed.
// A video closed before its end sends opened, started, closed. Showing turns
// availability off; the next load turns it on again.
//
// How it answers the next requests is set by the driver's "video" command:
// complete (watched to the end), close (the viewer closes it halfway) or
// unavailable (no video ready).
class VideoNetwork {
  public:
    enum class Mode { Complete, Close, Unavailable };

    struct Placement {
        std::string name;
        std::string rewardName;
        int rewardAmount = 0;
    };
    struct Error {
        int code = 0;
        std::string description;
    };
    // The rewarded-video events; an unset handler skips its event.
    struct Handlers {
        std::function<void()> opened;
        std::function<void(const Placement&)> clicked;
        std::function<void()> closed;
        std::function<void(bool available)> availabilityChanged;
        std::function<void(const Placement&)> rewarded;
        std::function<void(const Error&)> showFailed;
        std::function<void()> started;
        std::function<void()> ended;
    };

    static constexpr double kLoadSeconds = 1.0;
    static constexpr const char* kRewardedVideoUnit = "rewardedvideo";
    static constexpr const char* kDefaultPlacement = "DefaultRewardedVideo";
    // Show failures.
    static constexpr int kErrorNotReady = 509;
    static constexpr int kErrorShowing = 510;

    // The app key this build was configured with (TRIPEAKS_VIDEO_APP_KEY).
    static std::string buildAppKey();

    // Refuses a key that is not 8 hexadecimal digits. A second start is
    // ignored, as outside networks do. Without the "rewardedvideo" unit the
    // network runs but never loads a rewarded video.
    static bool init(const std::string& appKey, const std::vector<std::string>& adUnits);
    static bool started();
    static void setHandlers(Handlers h);
    // A diagnostic that only writes to the debug log.
    static void validateIntegration();

    static bool isRewardedVideoAvailable();
    // Shows the ready video with the default placement, or reports a show
    // failure (in the next frame) when none is ready.
    static void showRewardedVideo();
    static bool showing();

    // What the driver sets.
    static void setMode(Mode m);
    static Mode mode();
    static bool parseMode(const std::string& text, Mode& out);
    static const char* modeName(Mode m);
    // Video length; anything not above 0 falls back to 5 s.
    static void setVideoSeconds(double s);
    static double videoSeconds();

    // A key as the logs may show it: the first half, the rest masked.
    static std::string maskKey(const std::string& key);

    // Back to a process that never started the network (tests).
    static void reset();
};
