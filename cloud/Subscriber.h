#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cloud/Types.h"

namespace cloud {

// One change of one child of a listened node.
class ChildEvent {
  public:
    ChildEvent(ChildEventKind kind, const std::string& path, std::string key, Json value)
        : kind(kind), path(path), key(std::move(key)), value(std::move(value)) {}
    ChildEventKind kind;
    const std::string& path;  // the listened node
    std::string key;
    Json value;  // the child's new value (the old one when removed)

    // The event as the server sends it, made once for all its listeners.
    const std::shared_ptr<const std::string>& wire() const;

  private:
    mutable std::shared_ptr<const std::string> wire_;
};

// What a listener is told, always from the fan-out thread: first the
// children as they were when it joined, then each later change once, in
// commit order.
class Subscriber {
  public:
    virtual ~Subscriber() = default;
    virtual void onSnapshot(const Json& children) = 0;  // an object, or null when none
    virtual void onEvent(const ChildEvent& ev) = 0;
    virtual void onError(const Error& e) = 0;  // the subscription could not start
};

}  // namespace cloud
