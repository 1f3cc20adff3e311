/*
 * Talks to a child process over two pipes, one for each direction. The constructor forks and
 * starts the program, sendLine() writes a line and blocks until a whole line comes back, and
 * finish() closes the pipes and collects the exit code. Commands and answers are paired by order
 * alone, so each command must produce exactly one line.
 */
#include "DriverProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/Files.h"

DriverProcess::DriverProcess(const std::vector<std::string>& args,
                             const std::vector<std::string>& unsetEnv) {
    signal(SIGPIPE, SIG_IGN);  // a child that dies shows as a failed send, not a dead test
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0) return;
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        // If the child kept this write end, its own standard input would not reach end of file
        // when the parent closes its side.
        close(toChild[1]);
        close(fromChild[0]);
        for (const auto& v : unsetEnv) unsetenv(v.c_str());
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _Exit skips the exit handlers and buffered output copied
        // from the test process; finish() then reports 127.
        std::_Exit(127);
    }
    close(toChild[0]);
    // With the parent's copy closed, read() can report end of file once the child is gone.
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    // After a failed fork this only closes the pipe ends, since there is no child to wait for.
    if (pid_ < 0) finish();
}

DriverProcess::~DriverProcess() {
    // Killed first so that the wait in finish() cannot hang on a child that keeps running. The
    // check matters too: kill() with -1 addresses every process it may signal.
    if (pid_ > 0) kill(pid_, SIGKILL);
    finish();
}

nlohmann::json DriverProcess::sendLine(const std::string& text) {
    if (in_ < 0) return nullptr;
    std::string line = text + "\n";
    if (write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return nullptr;
    for (;;) {
        auto nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string answer = buffer_.substr(0, nl);
            // Bytes after the newline stay for the next call, as one read may bring more than one
            // line or only part of one.
            buffer_.erase(0, nl + 1);
            return nlohmann::json::parse(answer, nullptr, false);
        }
        char chunk[4096];
        ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0) return nullptr;
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

int DriverProcess::finish() {
    // Closed before waiting, so a child that reads until end of input can leave its loop and exit.
    if (in_ >= 0) close(in_);
    in_ = -1;
    int code = -1;
    if (pid_ > 0) {
        int status = 0;
        // A child ended by a signal has no exit code and leaves -1.
        if (waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) code = WEXITSTATUS(status);
        pid_ = -1;
    }
    if (out_ >= 0) close(out_);
    out_ = -1;
    return code;
}

std::string makeTempDir(const std::string& tag) {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base ? base : "/tmp") + "/tripeaks-" + tag + "-XXXXXX";
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

nlohmann::json savedRecord(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string body;
    if (engine::RecordEnvelope::unwrap(raw, body) != engine::RecordEnvelope::Kind::Checked)
        return nullptr;
    return nlohmann::json::parse(body, nullptr, false);
}
