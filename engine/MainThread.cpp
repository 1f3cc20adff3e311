/*
 * Passes functions from other threads to the one that calls drain. The queue and the wake hook
 * share one mutex, and both the queued functions and the hook run after it is released.
 */
#include "engine/MainThread.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {
std::mutex& mu() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& queue() {
    static std::vector<std::function<void()>> q;
    return q;
}
std::function<void()>& wakeHook() {
    static std::function<void()> w;
    return w;
}
}  // namespace

void MainThread::post(std::function<void()> fn) {
    std::function<void()> wake;
    {
        std::lock_guard lock(mu());
        queue().push_back(std::move(fn));
        // Copied under the lock and called outside it, so the hook may itself use this class.
        wake = wakeHook();
    }
    if (wake) wake();
}

void MainThread::drain() {
    std::vector<std::function<void()>> run;
    {
        std::lock_guard lock(mu());
        // Work posted by a running function lands in the emptied queue and waits for the next
        // drain.
        run.swap(queue());
    }
    for (auto& fn : run) fn();
}

bool MainThread::pending() {
    std::lock_guard lock(mu());
    return !queue().empty();
}

void MainThread::setWakeHook(std::function<void()> wake) {
    std::lock_guard lock(mu());
    wakeHook() = std::move(wake);
}

void MainThread::reset() {
    std::lock_guard lock(mu());
    queue().clear();
    wakeHook() = nullptr;
}

}  // namespace engine
