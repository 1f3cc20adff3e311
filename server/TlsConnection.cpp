#include "server/Connection.h"

namespace server {

void startTlsConnection(Shared& s, net::ip::tcp::socket socket, ssl::context& tls) {
    std::make_shared<Connection<TlsWs>>(s, std::move(socket), tls)->run();
}

}  // namespace server
