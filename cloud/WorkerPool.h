#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cloud {

// A few threads running queued tasks in order of arrival.
class WorkerPool {
  public:
    explicit WorkerPool(int threads);
    ~WorkerPool();  // runs what is queued, then joins
    void post(std::function<void()> task);

  private:
    void loop();
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    int waiting_ = 0;  // threads asleep for want of a task
    std::vector<std::thread> threads_;
};

}  // namespace cloud
