#pragma once
#include <deque>

#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {

class Node;
class Button;

// Pointer input in canvas units (origin at the screen centre, y up). A press
// and release without much movement is a tap for the topmost active
// interactable button under it; a press that moves drags the scroll view
// (or drag handler) under the press.
class Input {
  public:
    void pointerDown(Vec2 p);
    void pointerMove(Vec2 p);
    void pointerUp(Vec2 p);
    // Queued events are handled at the start of the next frame.
    void process();
    // Handles the queue now (the driver's taps run between frames).
    void processNow() { process(); }

    // The topmost node under p that catches input (a button, a scroll view, a
    // drag handler or an input blocker), or null.
    Node* hitTest(Vec2 p) const;
    // The scroll view or drag handler a press at p would drag, or null.
    Node* dragTargetAt(Vec2 p) const;
    // Events wait or a press is held.
    bool busy() const { return !queue_.empty() || down_; }
    static constexpr float kDragThreshold = 12.f;

  private:
    enum class Kind { Down, Move, Up };
    struct Event {
        Kind kind;
        Vec2 p;
    };
    void handle(const Event& e);
    std::deque<Event> queue_;
    Weak<Node> pressed_;
    Weak<Node> dragTarget_;
    Weak<Node> focused_;  // the input field that takes typed text
    Vec2 pressAt_, lastAt_;
    bool down_ = false;
    bool dragging_ = false;
};

// A behaviour that takes drags (the pager, the map) implements this.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(Vec2 /*p*/) {}
    virtual void onDrag(Vec2 /*delta*/, Vec2 /*p*/) {}
    virtual void onEndDrag(Vec2 /*p*/) {}
    // True when onDrag moves the node's scroll view itself (a list that hands
    // sideways drags to the pager around it); otherwise the view follows the
    // finger on its own and onDrag is not called.
    virtual bool takesDrag() const { return false; }
};

}  // namespace engine
