/*
 * Carries out the file system work under a record save: capped reads, freshly created synced
 * files, renames, moving strays aside and keeping a backup. A save calls writeNew on a temporary
 * name, then keepBackup, replace and syncFolderOf; keepBackup itself builds on readRegular,
 * writeNew and replace. Causes of failure travel in errno to lastError(), so readRegular and
 * writeNew restore errno after their cleanup. Named steps pass through step(), where a single
 * process-wide hook can make them fail.
 */
#include "engine/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace engine::fileops {
namespace {

// Built on first use, so setHook works even before main. An empty function means that no step is
// refused.
std::function<bool(const char*)>& hook() {
    static std::function<bool(const char*)> h;
    return h;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped: of 100 bytes,
// a first write of 60 leaves 40 at data + 60. A signal that arrives before anything is written
// gives EINTR, and the same bytes are tried again.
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

// O_EXCL fails with EEXIST when the name is taken, even by a link; writeNew relies on that errno
// to decide on its retry. Mode 0600 keeps the file to its owner.
int createExclusive(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// A regular file left by a save that died is removed; a link, folder or pipe
// someone put there is kept for inspection.
bool clearLeftover(const std::string& path) {
    struct stat st {};
    // A free name counts as cleared. After another lstat error it is unknown what is there, so the
    // caller must not go on.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (S_ISREG(st.st_mode)) return ::unlink(path.c_str()) == 0;
    return moveAside(path, "aside").has_value();
}

}  // namespace

// True means go on. A refusal sets EIO, so the callers' error paths and lastError() see it as a
// failed system call.
bool step(const char* name) {
    if (!hook() || hook()(name)) return true;
    errno = EIO;
    return false;
}

std::string lastError() {
    return std::strerror(errno);
}

ReadResult readRegular(const std::string& path, size_t cap) {
    // O_NONBLOCK: opening a pipe must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {ReadStatus::Missing, {}};
        // With O_NOFOLLOW, a link at the end of the path makes open fail with ELOOP.
        return {errno == ELOOP ? ReadStatus::NotRegular : ReadStatus::Failed, {}};
    }
    ReadResult out{ReadStatus::Ok, {}};
    struct stat st {};
    // The checks use the open descriptor, so they describe the very file that is read, even if the
    // name is given to another one meanwhile.
    if (::fstat(fd, &st) != 0) {
        out.status = ReadStatus::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        out.status = ReadStatus::NotRegular;
    } else if (static_cast<unsigned long long>(st.st_size) > cap) {
        out.status = ReadStatus::TooBig;
    } else {
        // The size is read again as it comes: the file may grow meanwhile.
        out.bytes.reserve(static_cast<size_t>(st.st_size));
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                out.status = ReadStatus::Failed;
                break;
            }
            if (n == 0) break;
            // Tested before appending, so the buffer stays within the cap: with a cap of 100, 90
            // bytes held and 20 more read give TooBig. A file of exactly cap bytes is accepted.
            if (out.bytes.size() + static_cast<size_t>(n) > cap) {
                out.status = ReadStatus::TooBig;
                break;
            }
            out.bytes.append(buf, static_cast<size_t>(n));
        }
    }
    // close may overwrite the errno that belongs to a failed read.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    // Bytes gathered before a failure are dropped; only Ok carries content.
    if (out.status != ReadStatus::Ok) out.bytes.clear();
    return out;
}

const char* describe(ReadStatus status) {
    switch (status) {
        case ReadStatus::Ok:
            return "read";
        case ReadStatus::Missing:
            return "missing";
        case ReadStatus::NotRegular:
            return "not a regular file";
        case ReadStatus::TooBig:
            return "larger than any record";
        case ReadStatus::Failed:
            break;
    }
    return "cannot be read";
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool writeNew(const std::string& path, std::string_view bytes) {
    if (!step("open")) return false;
    int fd = createExclusive(path);
    if (fd < 0 && errno == EEXIST && clearLeftover(path)) fd = createExclusive(path);
    if (fd < 0) return false;
    // `open` is false only after close itself has failed: the descriptor must not be closed twice,
    // as its number may already belong to another file.
    auto fail = [&](bool open) {
        const int saved = errno;
        if (open) ::close(fd);
        ::unlink(path.c_str());
        errno = saved;
        return false;
    };
    // Written in two halves so that a test can stop the process with the
    // file half full.
    const size_t half = bytes.size() / 2;
    if (!step("write") || !writeAll(fd, bytes.data(), half)) return fail(true);
    if (!step("write-half") || !writeAll(fd, bytes.data() + half, bytes.size() - half))
        return fail(true);
    // The data must reach the disk before the caller renames the file, or a crash could leave the
    // final name on incomplete content.
    if (!step("sync") || ::fsync(fd) != 0) return fail(true);
    if (!step("close")) return fail(true);
    if (::close(fd) != 0) return fail(false);
    return true;
}

bool replace(const std::string& from, const std::string& to) {
    struct stat st {};
    // rename cannot put a file over a folder and would silently replace a link, so both are moved
    // away first.
    if (::lstat(to.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !moveAside(to, "aside"))
        return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::optional<std::string> moveAside(const std::string& path, const char* suffix) {
    const std::string base = path + "." + suffix + "-" + std::to_string(Clock::timestamp());
    std::string target = base;
    // Tries base, base-1, base-2 and so on, so two moves with the same timestamp do not overwrite
    // each other.
    for (int i = 1; exists(target); ++i) target = base + "-" + std::to_string(i);
    if (step("move-aside") && ::rename(path.c_str(), target.c_str()) == 0) {
        Log::write("save file moved aside: " + path + " -> " + target);
        return target;
    }
    if (errno == EIO) errno = EPERM;  // what an immutable file answers
    Log::write("save file could not be moved aside: " + path + ": " + lastError());
    return std::nullopt;
}

// A file that is already gone counts as removed, so a removal can be repeated.
bool remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// A rename changes the folder's entries, and syncing the folder makes that change last through a
// power loss. A failure is only logged, because the file is already in place.
void syncFolderOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent path, which stands for the current folder.
    if (dir.empty()) dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && step("sync-dir") && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok) Log::write("save: cannot sync the folder of " + path + ": " + lastError());
}

bool keepBackup(const std::string& path, const std::function<bool(std::string_view)>& loads) {
    // With no old file there is nothing to keep, which is a success.
    if (!exists(path)) return true;
    if (!step("backup")) return false;
    const ReadResult old = readRegular(path, RecordFile::kMaxBytes);
    if (old.status != ReadStatus::Ok || !loads(old.bytes)) {
        // Only bytes that load become the backup: a damaged file that could
        // not be moved aside must not replace a good .bak.
        Log::write("save: " + path + " does not load; the backup keeps the older record");
        return false;
    }
    const std::string bak = path + ".bak";
    const std::string bakTmp = bak + ".tmp";
    // link refuses an existing name, so a leftover must go first. The link shares the old file's
    // data; when the save later renames its new file over `path`, only that name changes and the
    // backup keeps the old bytes.
    if (!clearLeftover(bakTmp)) return false;
    // A link costs no copy; folders without links get a synced copy.
    if (::link(path.c_str(), bakTmp.c_str()) != 0 && !writeNew(bakTmp, old.bytes)) return false;
    if (!step("rename-bak") || !replace(bakTmp, bak)) {
        Log::write("save: cannot keep the backup " + bak + ": " + lastError());
        ::unlink(bakTmp.c_str());
        return false;
    }
    return true;
}

void setHook(std::function<bool(const char*)> h) {
    hook() = std::move(h);
}

}  // namespace engine::fileops
