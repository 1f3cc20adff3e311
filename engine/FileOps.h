#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The system calls behind engine/Files.h, each refusing links and anything
// that is not a regular file. Internal to the engine's save code.
namespace engine::fileops {

enum class ReadStatus { Ok, Missing, NotRegular, TooBig, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;
};

// Reads a regular file of at most `cap` bytes without following a link or
// waiting on a pipe.
ReadResult readRegular(const std::string& path, size_t cap);
const char* describe(ReadStatus status);

// Whether anything (a dangling link too) is at `path`.
bool exists(const std::string& path);

// Creates `path` afresh (never through a link, never an existing file) with
// `bytes`, synced. A leftover regular file there is removed first; anything
// else is moved aside. On failure nothing is left at `path`.
bool writeNew(const std::string& path, std::string_view bytes);

// Renames `from` over `to`. Something at `to` that is not a regular file is
// moved aside first.
bool replace(const std::string& from, const std::string& to);

// Renames whatever is at `path` to path + "." + suffix + "-<timestamp>" (a
// free name). Returns that name, or nullopt when it could not be moved.
std::optional<std::string> moveAside(const std::string& path, const char* suffix);

// Keeps the file at `path` as path.bak, when its bytes `loads`; the old .bak
// stays otherwise. Never leaves a half-written .bak.
bool keepBackup(const std::string& path, const std::function<bool(std::string_view)>& loads);

bool remove(const std::string& path);
void syncFolderOf(const std::string& path);

// The step hook of SaveFiles: false makes the caller fail the step.
bool step(const char* name);
void setHook(std::function<bool(const char*)> hook);
std::string lastError();

}  // namespace engine::fileops
