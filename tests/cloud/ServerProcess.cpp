/*
 * Runs the server as a child process with its output on pipes, and makes and drops PostgreSQL
 * databases for tests. The constructor reads standard output until the line with the port arrives;
 * pid_ stays above 0 only if that worked. errors() gathers standard error as it goes, and stop()
 * reaps the child and collects the rest.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <pqxx/pqxx>
#include <regex>
#include <thread>

extern char** environ;

ServerProcess::ServerProcess(const std::string& binary, const std::vector<std::string>& args,
                             unsigned short port) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return;
    std::vector<std::string> all = {binary, "--listen", "127.0.0.1:" + std::to_string(port)};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of `all`, which must not change until the spawn.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_adddup2(&fa, err[1], 2);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addclose(&fa, err[0]);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, binary.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // With the parent's write ends closed, read() reports end of file once the child is gone.
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
    // Lets errors() return when the pipe is empty instead of blocking.
    fcntl(err_, F_SETFL, O_NONBLOCK);
    if (rc != 0) return;
    pid_ = pid;
    // Its first line names the port.
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out_, POLLIN, 0};
        // Wakes every 100 ms to look at the deadline again.
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[256];
        ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<size_t>(n));
    }
    std::smatch m;
    static const std::regex re(R"(listening on [^ ]+:([0-9]+))");
    if (std::regex_search(line, m, re)) {
        port_ = static_cast<unsigned short>(std::stoi(m[1]));
    } else {
        errors();
        stop(SIGKILL);
    }
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) stop();
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
}

std::string ServerProcess::errors() {
    char buf[4096];
    ssize_t n;
    while (err_ >= 0 && (n = read(err_, buf, sizeof buf)) > 0)
        errText_.append(buf, static_cast<size_t>(n));
    return errText_;
}

int ServerProcess::stop(int sig) {
    if (pid_ <= 0) return -1;
    kill(pid_, sig);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Forgets the pid, so a later stop() cannot signal an unrelated process that was given the
    // same number.
    pid_ = -1;
    errors();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string testPostgresUrl() {
    const char* u = std::getenv("TRIPEAKS_TEST_PG");
    return u ? u : "";
}

namespace {
std::string withDatabase(const std::string& url, const std::string& db) {
    auto slash = url.find('/', url.find("://") + 3);
    return url.substr(0, slash) + "/" + db;
}
}  // namespace

std::string createTestDatabase(std::string& name) {
    static std::atomic<int> n{0};
    name = "tp_" + std::to_string(getpid()) + "_" + std::to_string(n++);
    pqxx::connection c(testPostgresUrl());
    // PostgreSQL refuses to create or drop a database inside a transaction block.
    pqxx::nontransaction t(c);
    t.exec("DROP DATABASE IF EXISTS " + name);
    t.exec("CREATE DATABASE " + name);
    return withDatabase(testPostgresUrl(), name);
}

void dropTestDatabase(const std::string& name) {
    // Destructors call this, so a failed cleanup must not throw.
    try {
        pqxx::connection c(testPostgresUrl());
        pqxx::nontransaction t(c);
        // FORCE ends sessions still open on the database, which would otherwise block the drop.
        t.exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    } catch (const std::exception&) {
    }
}
