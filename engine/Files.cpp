#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const char* const kDefaultFolder = ".";

std::string& folder() {
    static std::string f = kDefaultFolder;
    return f;
}

std::function<void(const char*)>& stepHook() {
    static std::function<void(const char*)> h;
    return h;
}

void step(const char* name) {
    if (stepHook()) stepHook()(name);
}

std::string lastError() {
    return std::strerror(errno);
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool syncDirOf(const std::string& path) {
    std::string dir = fs::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Writes a synced copy of `from` at `to` (for folders without hard links).
bool copySynced(const std::string& from, const std::string& to) {
    auto text = SaveFile::readPlain(from);
    if (!text) return false;
    int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text->data(), text->size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(to.c_str());
    return ok;
}

// Puts the current file's contents at path.bak without ever leaving path.bak
// half-written: a link (or synced copy) at a temporary name is renamed over it.
bool keepBackup(const std::string& path) {
    const std::string bak = path + ".bak";
    const std::string bakTmp = bak + ".tmp";
    ::unlink(bakTmp.c_str());
    if (::link(path.c_str(), bakTmp.c_str()) != 0 && !copySynced(path, bakTmp)) return false;
    step("rename-bak");
    if (::rename(bakTmp.c_str(), bak.c_str()) != 0) {
        ::unlink(bakTmp.c_str());
        return false;
    }
    return true;
}

// Moves an unreadable file out of the way, keeping it for inspection.
void moveAside(const std::string& path) {
    if (!SaveFile::exists(path)) return;
    const std::string base = path + ".corrupt-" + std::to_string(Clock::timestamp());
    std::string target = base;
    for (int i = 1; SaveFile::exists(target); ++i) target = base + "-" + std::to_string(i);
    if (::rename(path.c_str(), target.c_str()) == 0) {
        Log::write("save file unreadable, moved aside: " + path + " -> " + target);
    } else {
        Log::write("save file unreadable and could not be moved: " + path + ": " + lastError());
    }
}

bool readValid(const std::string& path, const std::function<bool(const std::string&)>& valid,
               std::optional<std::string>& out) {
    out = SaveFile::readPlain(path);
    return out && valid(*out);
}

}  // namespace

const std::string& DataFolder::path() {
    return folder();
}

void DataFolder::set(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::write("cannot create data folder " + dir + ": " + ec.message());
    folder() = dir;
}

std::string DataFolder::file(const std::string& name) {
    return path() + "/" + name;
}

void DataFolder::reset() {
    folder() = kDefaultFolder;
}

bool SaveFile::write(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    auto fail = [&](const char* what, int fd) {
        Log::write("save failed (" + std::string(what) + ") " + path + ": " + lastError());
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };

    step("open");
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open", -1);

    // Written in two halves so that a test can stop the process with the
    // temporary file half full.
    const size_t half = text.size() / 2;
    step("write");
    if (!writeAll(fd, text.data(), half)) return fail("write", fd);
    step("write-half");
    if (!writeAll(fd, text.data() + half, text.size() - half)) return fail("write", fd);

    step("sync");
    if (::fsync(fd) != 0) return fail("sync", fd);
    step("close");
    if (::close(fd) != 0) return fail("close", -1);

    step("backup");
    if (exists(path) && !keepBackup(path)) return fail("backup", -1);

    step("rename");
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename", -1);

    step("sync-dir");
    if (!syncDirOf(path)) Log::write("save: cannot sync folder of " + path + ": " + lastError());
    step("done");
    return true;
}

std::optional<std::string> SaveFile::read(const std::string& path,
                                          const std::function<bool(const std::string&)>& valid) {
    const std::string bak = path + ".bak";
    const bool mainExists = exists(path);
    const bool bakExists = exists(bak);
    if (!mainExists && !bakExists) return std::nullopt;

    std::optional<std::string> text;
    if (mainExists && readValid(path, valid, text)) return text;
    if (bakExists && readValid(bak, valid, text)) {
        Log::write("save file " + path + (mainExists ? " unreadable" : " missing") +
                   ", using its backup");
        // A damaged file must not become the next backup: the next write would
        // otherwise replace the good .bak with it.
        moveAside(path);
        return text;
    }
    moveAside(path);
    moveAside(bak);
    return std::nullopt;
}

bool SaveFile::exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<std::string> SaveFile::readPlain(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

void SaveFile::setStepHook(std::function<void(const char* step)> hook) {
    stepHook() = std::move(hook);
}

}  // namespace engine
