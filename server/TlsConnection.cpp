/*
 * Creates the encrypted kind of connection on an accepted socket, using the server's TLS context,
 * and runs it.
 */
#include "server/Connection.h"

namespace server {

void startTlsConnection(Shared& s, Outlet& outlet, net::ip::tcp::socket socket, ssl::context& tls) {
    std::make_shared<Connection<TlsWs>>(s, outlet, std::move(socket), tls)->run();
}

}  // namespace server
