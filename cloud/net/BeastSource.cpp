// Asio's and Beast's own code, compiled once for every target that speaks
// WebSocket (they are built with *_SEPARATE_COMPILATION).
#include <boost/asio/impl/src.hpp>
#include <boost/asio/ssl/impl/src.hpp>
#include <boost/beast/src.hpp>
