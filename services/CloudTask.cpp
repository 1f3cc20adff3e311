/*
 * Carries one answer from the thread that completes the task to its handlers and pollers. Handlers
 * added before completion run inside complete(), later ones on a single shared worker thread;
 * mutex_ makes each handler take exactly one of the two routes.
 */
#include "services/CloudTask.h"

#include <chrono>
#include <thread>

#include "cloud/WorkerPool.h"

namespace {
cloud::WorkerPool& late() {
    static cloud::WorkerPool pool(1);
    return pool;
}
}  // namespace

void CloudTask::ContinueWith(std::function<void(const CloudTask&)> then) {
    {
        std::lock_guard lock(mutex_);
        if (!IsCompleted()) {
            then_.push_back(std::move(then));
            return;
        }
    }
    // Done already: the handler still runs on a worker thread.
    late().post([self = shared_from_this(), then = std::move(then)] { then(*self); });
}

void CloudTask::complete(const cloud::Result& r, DataSnapshot snapshot) {
    std::vector<std::function<void(const CloudTask&)>> run;
    {
        std::lock_guard lock(mutex_);
        if (r.error) {
            code_ = r.error->code;
            // IsFaulted() tests the message, so an error without one borrows its code.
            error_ = r.error->message.empty() ? r.error->code : r.error->message;
        }
        result_ = std::move(snapshot);
        done_.store(true, std::memory_order_release);
        run.swap(then_);
    }
    // Called with the lock released, so a handler may call ContinueWith() on this same task;
    // wait() can return before these have finished.
    for (auto& fn : run) fn(*this);
}

bool CloudTask::wait(double seconds) const {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!IsCompleted() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return IsCompleted();
}
