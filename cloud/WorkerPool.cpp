/*
 * Runs posted tasks on a fixed set of threads that share one queue under one mutex.
 */
#include "cloud/WorkerPool.h"

namespace cloud {

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { loop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::post(std::function<void()> task) {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        // A busy thread looks at the queue again before it sleeps, so only a waiting one needs a
        // notify.
        wake = waiting_ > 0;
    }
    if (wake) cv_.notify_one();
}

void WorkerPool::loop() {
    while (true) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            ++waiting_;
            cv_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
            --waiting_;
            // An empty queue here means stopping_ is set; while tasks remain, they still run.
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

}  // namespace cloud
