#pragma once
#include <string>
#include <vector>

// tripeaks-cloud run as a child process on a free loopback port.
class ServerProcess {
  public:
    // Starts `binary` with `args` plus "--listen 127.0.0.1:PORT" and waits for
    // its "listening" line (port 0 picks a free one). running() is false when it did not start.
    ServerProcess(const std::string& binary, const std::vector<std::string>& args,
                  unsigned short port = 0);
    ~ServerProcess();  // SIGTERM, then SIGKILL after 10 s
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool running() const { return pid_ > 0; }
    unsigned short port() const { return port_; }
    int pid() const { return pid_; }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_); }
    // What it wrote to its standard error so far.
    std::string errors();
    // Sends SIGTERM (or `sig`) and waits; the exit status, or -1 when it died by a signal.
    int stop(int sig = 15);

  private:
    int pid_ = -1;
    int out_ = -1, err_ = -1;
    unsigned short port_ = 0;
    std::string errText_;
};

// The PostgreSQL cluster the tests may use: $TRIPEAKS_TEST_PG, a URL such as
// postgresql://USER@127.0.0.1:PORT/postgres. Empty when none is set.
std::string testPostgresUrl();
// A new empty database on that cluster, and its URL; dropped by dropDatabase.
std::string createTestDatabase(std::string& name);
void dropTestDatabase(const std::string& name);
