/*
 * Counts overlapping reasons to block input and keeps one catcher node active while the count is
 * above zero. The copies of a hold share a ticket, and the ticket refers weakly to the blocker's
 * state. Ending it lowers the count and refreshes the node, or does nothing once the blocker is
 * gone.
 */
#include "engine/InputBlocker.h"

#include "engine/Node.h"

namespace engine {

struct InputBlocker::State {
    Weak<Node> catcher;
    int count = 0;

    void show() const {
        if (Node* n = catcher.get()) n->setActive(count > 0);
    }
};

struct InputBlocker::Hold::Ticket {
    std::weak_ptr<State> state;
    bool released = false;

    ~Ticket() { end(); }
    void end() {
        if (released) return;
        // Set before the count changes, so an explicit release() followed by the destructor lowers
        // it only once.
        released = true;
        if (auto s = state.lock()) {
            --s->count;
            s->show();
        }
    }
};

void InputBlocker::Hold::release() const {
    if (ticket_) ticket_->end();
}

bool InputBlocker::Hold::held() const {
    return ticket_ && !ticket_->released && !ticket_->state.expired();
}

InputBlocker::InputBlocker() : state_(std::make_shared<State>()) {}

// Holds still carried by tweens or calls outlive the blocker as no-ops.
InputBlocker::~InputBlocker() = default;

void InputBlocker::attach(Node* catcher) {
    state_->catcher = catcher ? catcher->weak() : Weak<Node>();
    state_->show();
}

Node* InputBlocker::catcher() const {
    return state_->catcher.get();
}

InputBlocker::Hold InputBlocker::hold() {
    Hold h;
    h.ticket_ = std::make_shared<Hold::Ticket>();
    h.ticket_->state = state_;
    ++state_->count;
    state_->show();
    return h;
}

bool InputBlocker::blocked() const {
    return state_->count > 0;
}

int InputBlocker::holds() const {
    return state_->count;
}

}  // namespace engine
