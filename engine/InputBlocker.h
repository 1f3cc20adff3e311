#pragma once
#include <memory>

#include "engine/Weak.h"

namespace engine {

class Node;

// The full-screen node that catches every tap while a sequence must not be
// interrupted (a level's or the main scene's `panel`). It is counted: each
// sequence takes a hold of its own and ends it, so two sequences that overlap
// cannot unblock each other. The node is active while any hold lasts.
//
//     auto hold = blocker.hold();
//     seq->onComplete([this, hold] {
//         hold.release();
//         ...
//     });
//
// A hold can be copied into tweens and delayed calls; the copies share it. It
// ends at the first release() of any copy, or when its last copy is gone, so
// a sequence killed before its end still gives the input back.
class InputBlocker {
  public:
    class Hold {
      public:
        Hold() = default;
        // Ends the hold; later calls do nothing.
        void release() const;
        bool held() const;

      private:
        friend class InputBlocker;
        struct Ticket;
        std::shared_ptr<Ticket> ticket_;
    };

    InputBlocker();
    ~InputBlocker();
    InputBlocker(const InputBlocker&) = delete;
    InputBlocker& operator=(const InputBlocker&) = delete;

    // The node shown while held; it is set to the blocker's state at once.
    void attach(Node* catcher);
    Node* catcher() const;
    [[nodiscard]] Hold hold();
    bool blocked() const;
    int holds() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace engine
