#pragma once
#include <boost/asio/io_context.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace server {

class ConnectionBase;
using Message = std::shared_ptr<const std::string>;

// What the fan-out thread sends to the connections of one network thread.
// It adds messages one by one; the network thread takes each burst in one
// handler, so an event heard by a thousand connections wakes every thread
// once instead of queueing a thousand handlers. A connection's messages
// keep the order they were added in.
class Outlet {
  public:
    explicit Outlet(boost::asio::io_context& ioc) : ioc_(ioc) {}
    Outlet(const Outlet&) = delete;
    Outlet& operator=(const Outlet&) = delete;

    // Any thread. `c` must run on this outlet's io_context.
    void add(std::shared_ptr<ConnectionBase> c, Message m);

  private:
    void drain();

    boost::asio::io_context& ioc_;
    std::mutex mutex_;
    std::vector<std::pair<std::shared_ptr<ConnectionBase>, Message>> items_, draining_;
    bool posted_ = false;
};

}  // namespace server
