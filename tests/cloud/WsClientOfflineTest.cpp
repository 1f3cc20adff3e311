// The game's client when the server is not there: a refused connection
// fails requests at once, a server that takes the connection and stays
// silent is waited for until the request's time is up.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "CloudTestSupport.h"
#include "cloud/net/WsClient.h"

namespace {

// A loopback port with a socket that listens and never answers (the kernel
// completes the TCP handshake from the backlog), or, closed, nobody at all.
class LoopbackPort {
  public:
    explicit LoopbackPort(bool listening) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
        if (listening) {
            ::listen(fd_, 16);
        } else {
            ::close(fd_);  // a port just freed: nothing listens there
            fd_ = -1;
        }
    }
    ~LoopbackPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_); }
    bool ok() const { return port_ != 0; }

  private:
    int fd_ = -1;
    unsigned short port_ = 0;
};

std::unique_ptr<cloud::WsClient> clientOf(const std::string& url, double requestSeconds) {
    cloud::WsClient::Options o;
    o.url = url;
    o.requestSeconds = requestSeconds;
    return std::make_unique<cloud::WsClient>(o);
}

TEST(WsClientOffline, ARefusedConnectionFailsRequestsAtOnce) {
    LoopbackPort nobody(false);
    ASSERT_TRUE(nobody.ok());
    // An hour of request time: only the refusal can answer within await's 10 s.
    auto c = clientOf(nobody.url(), 3600);
    for (int i = 0; i < 3; ++i) {  // the first try, and those right after it
        auto r = await([&](cloud::Done d) { c->login("player", "secret-player", d); });
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error->code, "unavailable");
        EXPECT_EQ(r.error->message, cloud::WsClient::kOffline);
    }
}

TEST(WsClientOffline, ASilentServerIsWaitedForUntilTheRequestTimeIsUp) {
    LoopbackPort silent(true);
    ASSERT_TRUE(silent.ok());
    auto c = clientOf(silent.url(), 0.5);
    auto r = await([&](cloud::Done d) { c->login("player", "secret-player", d); });
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->code, "unavailable");
    EXPECT_EQ(r.error->message, cloud::WsClient::kUnreached);
}

}  // namespace
