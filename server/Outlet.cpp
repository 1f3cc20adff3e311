/*
 * Batches messages for one network thread. The add() that finds no drain pending posts one, and
 * drain() takes the whole list and clears the flag in one locked step, so a later add() posts
 * again.
 */
#include "server/Outlet.h"

#include <boost/asio/post.hpp>

#include "server/Shared.h"

namespace server {

void Outlet::add(std::shared_ptr<ConnectionBase> c, Message m) {
    bool post;
    {
        std::lock_guard lock(mutex_);
        items_.emplace_back(std::move(c), std::move(m));
        post = !posted_;
        posted_ = true;
    }
    if (post) boost::asio::post(ioc_, [this] { drain(); });
}

void Outlet::drain() {
    {
        std::lock_guard lock(mutex_);
        draining_.swap(items_);
        posted_ = false;
    }
    // Delivered without the lock, so add() is not held up meanwhile.
    for (auto& [c, m] : draining_) c->deliver(m);
    draining_.clear();  // keeps its capacity for the next burst
}

}  // namespace server
