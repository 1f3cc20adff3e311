/*
 * Starts the game binary as a child with its stdin and stdout on two pipes, then trades one line
 * out for one line back. The constructor forks and keeps our ends of the pipes, send() writes a
 * command and reads until a whole line is buffered, and finish() reaps the child. The destructor
 * kills a child that finish() has not reaped yet.
 */
#include "DriverProcess.h"

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

DriverProcess::DriverProcess(const std::vector<std::string>& args) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        close(toChild[1]);
        close(fromChild[0]);
        std::vector<char*> argv;
        std::string bin = TRIPEAKS_BINARY;
        argv.push_back(bin.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        // Skips the exit handlers and stdio buffers copied from the parent when exec fails.
        _exit(127);
    }
    close(toChild[0]);
    // While we held this write end too, read() could not report end of file after the child is
    // gone.
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
}

DriverProcess::~DriverProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        finish();
    }
}

nlohmann::json DriverProcess::send(const std::string& line) {
    std::string l = line + "\n";
    if (write(in_, l.data(), l.size()) != static_cast<ssize_t>(l.size())) return nullptr;
    for (;;) {
        // A read may bring half a line or several; what follows the newline stays for the next
        // call.
        auto nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string answer = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return nlohmann::json::parse(answer, nullptr, false);
        }
        char buf[65536];
        ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) return nullptr;
        buffer_.append(buf, static_cast<size_t>(n));
    }
}

int DriverProcess::finish() {
    if (pid_ <= 0) return -1;
    if (in_ >= 0) close(in_);
    in_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    // Makes a second finish(), and the destructor after it, do nothing.
    pid_ = -1;
    if (out_ >= 0) close(out_);
    out_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string makeTempDir(const std::string& tag) {
    std::string tmpl = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                       "/tripeaks-" + tag + "-XXXXXX";
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}
