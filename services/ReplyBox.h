#pragma once
#include <atomic>
#include <memory>
#include <utility>

// How a cloud reply reaches a screen: the screen owns the box (through a
// shared_ptr) and its per-frame tick takes the value up; the reply handler,
// on a worker thread, holds the box weakly and fills it, so a reply for a
// screen that is gone is dropped. The flag is set after the value (release)
// and read before it (acquire): nothing else is locked.
template <class T>
class ReplyBox {
  public:
    void set(T value) {
        value_ = std::move(value);
        ready_.store(true, std::memory_order_release);
    }
    // True once, when a value came; it moves into `out`.
    bool take(T& out) {
        if (!ready_.load(std::memory_order_acquire)) return false;
        out = std::move(value_);
        ready_.store(false, std::memory_order_relaxed);
        return true;
    }

    // A handler for CloudTask::ContinueWith that parses with `parse` into the box.
    template <class Parse>
    static auto handler(const std::shared_ptr<ReplyBox>& box, Parse parse) {
        return [w = std::weak_ptr<ReplyBox>(box), parse](const auto& task) {
            if (auto b = w.lock()) b->set(parse(task));
        };
    }

  private:
    T value_{};
    std::atomic<bool> ready_{false};
};
