#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cloud/Client.h"

// Waits for one asynchronous answer (10 s at most).
inline cloud::Result await(const std::function<void(cloud::Done)>& call) {
    auto p = std::make_shared<std::promise<cloud::Result>>();
    auto f = p->get_future();
    call([p](cloud::Result r) { p->set_value(std::move(r)); });
    if (f.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        return cloud::Result::fail("timeout", "no answer within 10 s");
    return f.get();
}

// Collects a listener's events.
class Recorder {
  public:
    struct Ev {
        cloud::ChildEventKind kind;
        std::string key;
        cloud::Json value;
    };
    cloud::Client::Listener listener() {
        return [this](cloud::ChildEventKind k, const std::string& key, const cloud::Json& v) {
            std::lock_guard lock(m_);
            evs_.push_back({k, key, v});
            cv_.notify_all();
        };
    }
    // Waits until `n` events have come (5 s at most) and returns them all.
    std::vector<Ev> waitFor(size_t n) {
        std::unique_lock lock(m_);
        cv_.wait_for(lock, std::chrono::seconds(5), [&] { return evs_.size() >= n; });
        return evs_;
    }
    std::vector<Ev> now() {
        std::lock_guard lock(m_);
        return evs_;
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<Ev> evs_;
};

// Where the suite's clients connect: an embedded database, or a server on
// SQLite or PostgreSQL. Each test gets a fresh, empty database.
class CloudBackend {
  public:
    virtual ~CloudBackend() = default;
    virtual std::unique_ptr<cloud::Client> connect() = 0;
    // The reason when this backend cannot run here (the test is skipped).
    virtual std::string unavailable() { return {}; }
};

using BackendFactory = std::function<std::unique_ptr<CloudBackend>()>;

std::unique_ptr<CloudBackend> makeEmbeddedBackend();
std::unique_ptr<CloudBackend> makeServerBackend(const std::string& store);  // "sqlite" | "postgres"

// A client signed in as a new account of that name.
std::unique_ptr<cloud::Client> signedInClient(CloudBackend& b, const std::string& name,
                                              std::string* uid = nullptr);
