#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The tripeaks binary run as the automation driver: one JSON command per
// line on its standard input, one answer per line from its standard output.
class DriverProcess {
  public:
    // `unsetEnv`: variables the child runs without (e.g. DISPLAY).
    explicit DriverProcess(const std::vector<std::string>& args,
                           const std::vector<std::string>& unsetEnv = {});
    ~DriverProcess();
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    bool running() const { return pid_ > 0; }
    int pid() const { return pid_; }
    // Sends a command and waits for its answer; a null json when the process
    // has gone.
    nlohmann::json send(const nlohmann::json& cmd) { return sendLine(cmd.dump()); }
    // The same for a raw line, which need not be JSON at all.
    nlohmann::json sendLine(const std::string& line);
    // Closes its input and waits; the exit code, or -1.
    int finish();

  private:
    int pid_ = -1;
    int in_ = -1;   // its standard input
    int out_ = -1;  // its standard output
    std::string buffer_;
};

// The record in a save file the game wrote (its checksum line verified); a
// null json when the file is missing or does not verify.
nlohmann::json savedRecord(const std::string& path);

// A fresh empty folder under the system's temporary folder.
std::string makeTempDir(const std::string& tag);
