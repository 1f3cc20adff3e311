#include "server/Connection.h"

namespace server {

void startPlainConnection(Shared& s, net::ip::tcp::socket socket) {
    std::make_shared<Connection<PlainWs>>(s, std::move(socket))->run();
}

}  // namespace server
