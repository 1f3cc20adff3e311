#pragma once
#include <functional>

#include "engine/Behaviour.h"

namespace engine {
class Node;
class Text;
class Image;
}  // namespace engine

// The full-screen player of the video network, under Engine::overlay() so
// that it outlives scene changes: backdrop, input-catching panel, the "video"
// card, a countdown of whole seconds left, a progress bar and the close
// button "videoClose". It reports what happens to its listener and removes
// itself once closed.
class VideoOverlay : public engine::Behaviour {
  public:
    enum class Moment { Started, Clicked, Ended, Closed };
    using Listener = std::function<void(Moment)>;

    static constexpr const char* kNodeName = "VideoOverlay";

    // Plays a video of `seconds`, timed from this call. With closeAfter >= 0
    // the viewer closes it at that point (before its end).
    static VideoOverlay* open(double seconds, double closeAfter, Listener listener);

    COMPONENT_TYPE(VideoOverlay);
    void update(float dt) override;

    // The close button: the video closes in this frame's update (or the
    // next frame's, when tapped between frames).
    void requestClose() { closeRequested_ = true; }
    int secondsLeft() const { return left_; }
    bool finished() const { return finished_; }

  private:
    void build();
    void refresh(double elapsed);
    void finish(bool reachedEnd);
    void notify(Moment m);

    double seconds_ = 5;
    double closeAfter_ = -1;
    double openedAt_ = 0;
    Listener listener_;
    bool startedSent_ = false;
    bool closeRequested_ = false;
    bool finished_ = false;
    int left_ = 0;
    engine::Text* countdown_ = nullptr;
    engine::Image* progress_ = nullptr;
};
