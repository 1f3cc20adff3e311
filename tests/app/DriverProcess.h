#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Runs the tripeaks binary with the driver and talks to it line by line.
class DriverProcess {
public:
    explicit DriverProcess(const std::vector<std::string>& args);
    ~DriverProcess();
    // Sends one line and reads one answer line (parsed); null JSON when the
    // process closed its output.
    nlohmann::json send(const std::string& line);
    nlohmann::json sendJson(const nlohmann::json& cmd) { return send(cmd.dump()); }
    // Closes stdin and waits; the exit status.
    int finish();

private:
    int pid_ = -1;
    int in_ = -1;   // our end of its stdin
    int out_ = -1;  // our end of its stdout
    std::string buffer_;
};

// A fresh empty folder under the system's temporary folder.
std::string makeTempDir(const std::string& tag);
