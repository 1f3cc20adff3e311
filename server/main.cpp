// tripeaks-cloud: the game's cloud database as a WebSocket server.
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "cloud/Database.h"
#include "server/Server.h"
#include "server/StoreUrl.h"

namespace {

const char* const kUsage =
    "usage: tripeaks-cloud --listen HOST:PORT --db URL [options]\n"
    "  --listen HOST:PORT    address to serve (port 0: any free port)\n"
    "  --db URL              sqlite:PATH or postgresql://...\n"
    "  --threads N           network threads (default: one per core)\n"
    "  --max-message BYTES   largest request taken (default 262144)\n"
    "  --idle-timeout S      seconds before a silent connection goes (default 60)\n"
    "  --tls-cert FILE       PEM certificate chain: serve wss:// only\n"
    "  --tls-key FILE        PEM private key of that certificate\n"
    "  --password-cost N     scrypt cost as a power of two (default 14)\n";

// Accepts a decimal number only if nothing follows it and it lies in min..max: 80x stops at the x
// and is refused. On failure out keeps its old value. errno is cleared first because strtol sets
// it on overflow but does not reset it on success.
bool parseNumber(const char* s, long min, long max, long& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    if (errno || !end || *end || v < min || v > max) return false;
    out = v;
    return true;
}

// Lets one process hold the many connections a server is for.
void raiseFileLimit() {
    rlimit r{};
    // Raising the soft limit up to the hard one needs no privilege. If it fails, the server goes
    // on with the limit it had.
    if (getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
        r.rlim_cur = r.rlim_max;
        setrlimit(RLIMIT_NOFILE, &r);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ServerOptions o;
    std::string db;
    bool listenGiven = false;
    cloud::Database::Options dbo;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the current option and moves i past it, so the loop does not
        // read it as an option. In the conditions below it stands after &&, so it runs only once
        // the name has matched.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "tripeaks-cloud: " << a << " needs a value\n" << kUsage;
                std::exit(2);
            }
            return argv[++i];
        };
        long n = 0;
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--listen") {
            std::string hp = value();
            // The last colon splits host from port, so an IPv6 address keeps its own: [::1]:8080
            // gives [::1] and 8080, and the brackets are then dropped.
            auto colon = hp.rfind(':');
            if (colon == std::string::npos || !parseNumber(hp.c_str() + colon + 1, 0, 65535, n)) {
                std::cerr << "tripeaks-cloud: --listen takes HOST:PORT\n";
                return 2;
            }
            o.host = hp.substr(0, colon);
            if (o.host.size() > 2 && o.host.front() == '[')
                o.host = o.host.substr(1, o.host.size() - 2);
            o.port = static_cast<unsigned short>(n);
            listenGiven = true;
        } else if (a == "--db") {
            db = value();
        } else if (a == "--threads" && parseNumber(value(), 1, 256, n)) {
            o.threads = static_cast<int>(n);
        } else if (a == "--max-message" && parseNumber(value(), 1024, 64 << 20, n)) {
            o.maxMessage = static_cast<size_t>(n);
        } else if (a == "--idle-timeout" && parseNumber(value(), 1, 86400, n)) {
            o.idleSeconds = static_cast<int>(n);
        } else if (a == "--tls-cert") {
            o.tlsCert = value();
        } else if (a == "--tls-key") {
            o.tlsKey = value();
        } else if (a == "--password-cost" && parseNumber(value(), 10, 20, n)) {
            // The option is the exponent: 14 gives 16384, and the limits 10 and 20 give 1024 and
            // 1048576.
            dbo.identity.scryptN = uint64_t{1} << n;
        } else {
            // Also reached when a numeric option's value is refused: its condition turns false and
            // no later branch has the same name.
            std::cerr << "tripeaks-cloud: bad option or value: " << a << "\n" << kUsage;
            return 2;
        }
    }
    if (!listenGiven || db.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    if (o.tlsCert.empty() != o.tlsKey.empty()) {
        std::cerr << "tripeaks-cloud: --tls-cert and --tls-key go together\n";
        return 2;
    }
    // Checked before anything is opened, so a wrong kind of URL exits with 2 like other usage
    // errors; failures while starting exit with 1.
    if (storeKind(db).empty()) {
        std::cerr << "tripeaks-cloud: --db takes sqlite:PATH or postgresql://...\n";
        return 2;
    }

    // Signals are taken by this thread alone, with sigwait.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    // Must come before the server starts its threads, which inherit this mask. A thread with these
    // signals unblocked could receive one, and the default action would end the process without
    // the orderly shutdown.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // Writing to a socket the peer has closed then returns an error instead of killing the
    // process.
    signal(SIGPIPE, SIG_IGN);
    raiseFileLimit();

    try {
        // Declared before the server, so on any way out of this block the server is destroyed, and
        // thereby shut down, first.
        auto database = std::make_shared<cloud::Database>(openStore(db), dbo);
        Server server(o, database);
        unsigned short port = server.start();
        // Prints the port start() returned, since --listen may have asked for port 0. std::endl
        // flushes, so a program waiting for this line through a pipe sees it at once.
        std::cout << "tripeaks-cloud listening on " << o.host << ":" << port << " ("
                  << storeKind(db) << (o.tlsCert.empty() ? "" : ", tls") << ")" << std::endl;
        int sig = 0;
        // A signal that arrived during startup has stayed pending because it is blocked, and is
        // taken here at once.
        sigwait(&set, &sig);
        std::cerr << "tripeaks-cloud: " << (sig == SIGTERM ? "SIGTERM" : "SIGINT")
                  << ", finishing the writes taken" << std::endl;
        server.shutdown();
        std::cerr << "tripeaks-cloud: stopped" << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tripeaks-cloud: " << e.what() << std::endl;
        return 1;
    }
}
