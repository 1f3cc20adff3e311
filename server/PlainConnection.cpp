/*
 * Creates the unencrypted kind of connection on an accepted socket and runs it.
 */
#include "server/Connection.h"

namespace server {

void startPlainConnection(Shared& s, Outlet& outlet, net::ip::tcp::socket socket) {
    std::make_shared<Connection<PlainWs>>(s, outlet, std::move(socket))->run();
}

}  // namespace server
