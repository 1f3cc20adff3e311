/*
 * Turns record bodies into checksummed files in the data folder and back. RecordFile::save wraps
 * the body with RecordEnvelope and runs the fileops steps in a fixed order; load runs loadOne on
 * the file and, if that fails, on its .bak, passing the bytes through unwrap and then the owner's
 * accept function. The folder is one process-wide string read at each call, so existing RecordFile
 * objects follow a change of folder. Loading, saving and removing each call SaveFiles::recover()
 * before touching a file.
 */
#include "engine/Files.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/FileOps.h"
#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const char* const kDefaultFolder = ".";
constexpr std::string_view kMagic = "tripeaks-record ";
constexpr std::string_view kVersion = "1 crc32=";
// 16 + 8 + 8 + 1 = 33 bytes. The length is fixed, so unwrap can find the digits and the body by
// offset.
constexpr size_t kHeaderSize = kMagic.size() + kVersion.size() + 8 + 1;  // 8 hex digits, '\n'

std::string& folder() {
    static std::string f = kDefaultFolder;
    return f;
}

// Builds the byte table of the usual reflected CRC-32. Each entry is its index after eight shift
// steps: 128 shifts down to 1 in seven, and the eighth gives 0xEDB88320.
constexpr std::array<uint32_t, 256> crcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

// Accepts exactly what "%08x" prints: eight digits, lower case only. Each digit shifts the value
// up by four bits, so "0000001f" becomes 1, then 1 << 4 | 15 = 31.
std::optional<uint32_t> hex8(std::string_view s) {
    if (s.size() != 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return std::nullopt;
        v = v << 4 | static_cast<uint32_t>(d);
    }
    return v;
}

// Drops one leading slash at most, since DataFolder::file() puts its own in front of the name.
std::string plainName(std::string_view name) {
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    return std::string(name);
}

// `present` tells a missing file from an unusable one: load() stays silent about the first and
// logs and moves aside the second. `body` counts only when `ok` is set, and `why` is the reason
// for the log.
struct Loaded {
    bool present = false;
    bool ok = false;
    std::string body;
    std::string why;
};

Loaded loadOne(const RecordFile::Accept& accept, const std::string& path) {
    auto r = fileops::readRegular(path, RecordFile::kMaxBytes);
    if (r.status == fileops::ReadStatus::Missing) return {};
    if (r.status != fileops::ReadStatus::Ok) return {true, false, {}, fileops::describe(r.status)};
    Loaded out{true, false, {}, {}};
    switch (RecordEnvelope::unwrap(r.bytes, out.body)) {
        case RecordEnvelope::Kind::Damaged:
            out.why = "its checksum does not match";
            return out;
        // Without a header the whole file is the body, and accept alone decides whether it is a
        // record.
        case RecordEnvelope::Kind::Unchecked:
            out.body = std::move(r.bytes);
            break;
        case RecordEnvelope::Kind::Checked:
            break;
    }
    // A matching checksum shows only that the bytes are as written, not that they are this kind of
    // record, so accept is asked as well.
    out.ok = accept(out.body);
    if (!out.ok) out.why = "it holds no record of its kind";
    return out;
}

}  // namespace

// ---- the data folder

const std::string& DataFolder::path() {
    return folder();
}

void DataFolder::set(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A folder that cannot be created is still adopted.
    if (ec) Log::write("cannot create data folder " + dir + ": " + ec.message());
    folder() = dir;
    SaveFiles::reset();
}

std::string DataFolder::file(const std::string& name) {
    return path() + "/" + name;
}

void DataFolder::reset() {
    folder() = kDefaultFolder;
}

// ---- the checked byte form

uint32_t RecordEnvelope::crc32(std::string_view bytes) {
    static constexpr auto table = crcTable();
    // Starting from all ones and inverting at the end makes the checksum of an empty body 0.
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string RecordEnvelope::wrap(std::string_view body) {
    // Eight digits and the terminator. Zero padding keeps the header at its fixed length for small
    // checksums.
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", crc32(body));
    std::string out;
    out.reserve(kHeaderSize + body.size());
    out.append(kMagic).append(kVersion).append(crc).append("\n").append(body);
    return out;
}

RecordEnvelope::Kind RecordEnvelope::unwrap(std::string_view bytes, std::string& body) {
    // Cleared before `bytes` is read, so `bytes` must not be a view of `body`. It stays empty
    // unless the result is Checked.
    body.clear();
    if (bytes.substr(0, kMagic.size()) != kMagic) return Kind::Unchecked;
    // Once the magic matches, any other mismatch means Damaged, never Unchecked. The size test
    // comes first because the index and the substr calls below need a full header.
    if (bytes.size() < kHeaderSize || bytes.substr(kMagic.size(), kVersion.size()) != kVersion ||
        bytes[kHeaderSize - 1] != '\n')
        return Kind::Damaged;
    const auto crc = hex8(bytes.substr(kMagic.size() + kVersion.size(), 8));
    const std::string_view rest = bytes.substr(kHeaderSize);
    if (!crc || *crc != crc32(rest)) return Kind::Damaged;
    body.assign(rest);
    return Kind::Checked;
}

// ---- one record file

RecordFile::RecordFile(std::string_view name, Accept accept)
    : name_(plainName(name)), accept_(std::move(accept)) {}

// Gives the verdict of loadOne for bytes already in memory; save() hands it to keepBackup to judge
// the old file.
bool RecordFile::loads(std::string_view bytes) const {
    std::string body;
    switch (RecordEnvelope::unwrap(bytes, body)) {
        case RecordEnvelope::Kind::Checked:
            return accept_(body);
        case RecordEnvelope::Kind::Unchecked:
            return accept_(std::string(bytes));
        case RecordEnvelope::Kind::Damaged:
            break;
    }
    return false;
}

std::optional<std::string> RecordFile::load() const {
    SaveFiles::recover();
    const std::string p = path();
    const std::string bak = p + ".bak";
    Loaded main = loadOne(accept_, p);
    // A good main file is returned without looking at the backup.
    if (main.ok) return std::move(main.body);
    Loaded backup = loadOne(accept_, bak);
    // Neither file exists, as on a first start, so nothing is logged.
    if (!main.present && !backup.present) return std::nullopt;
    if (main.present) Log::write("save file " + p + " does not load: " + main.why);
    if (backup.ok) {
        Log::write("save file " + p + (main.present ? "" : " missing") + ": using its backup");
        // Should the move fail, the next save still keeps the .bak: only bytes
        // that load become a backup.
        if (main.present) fileops::moveAside(p, "corrupt");
        // The backup is not copied back to the main name; loads keep coming from the .bak until
        // the next save.
        return std::move(backup.body);
    }
    if (backup.present) Log::write("save file " + bak + " does not load: " + backup.why);
    if (main.present) fileops::moveAside(p, "corrupt");
    if (backup.present) fileops::moveAside(bak, "corrupt");
    return std::nullopt;
}

bool RecordFile::save(std::string_view body) const {
    SaveFiles::recover();
    const std::string p = path();
    const std::string tmp = p + ".tmp";
    const std::string bytes = RecordEnvelope::wrap(body);
    auto fail = [&](const char* what) {
        // Logged before the tmp file is removed, since that call may change errno.
        Log::write("save failed (" + std::string(what) + ") " + p + ": " + fileops::lastError());
        fileops::remove(tmp);
        return false;
    };
    // The limit covers the header too, so the largest body is 4194304 - 33 = 4194271 bytes.
    // Refusing here leaves the disk untouched and avoids a file that load would reject as too big.
    if (bytes.size() > kMaxBytes) {
        Log::write("save refused: " + p + " would hold " + std::to_string(bytes.size()) +
                   " bytes, more than a record may");
        return false;
    }
    if (!fileops::writeNew(tmp, bytes)) return fail("write");
    // Must come before the rename, while `p` still holds the old record. The result is ignored: a
    // backup that cannot be kept does not stop the save.
    fileops::keepBackup(p, [this](std::string_view b) { return loads(b); });
    // The new record takes over at this rename; a failure up to here leaves the old one under its
    // name.
    if (!fileops::step("rename") || !fileops::replace(tmp, p)) return fail("rename");
    fileops::syncFolderOf(p);
    // The record is already in place, so the answer of the hook no longer matters.
    fileops::step("done");
    return true;
}

bool RecordFile::remove() const {
    SaveFiles::recover();
    const std::string p = path();
    // The main file goes last: if a .bak outlived it, load() would bring the deleted record back.
    // The empty suffix stands for the main file and gets the step name "remove".
    for (const char* part : {".tmp", ".bak", ""}) {
        const std::string f = p + part;
        if (!fileops::step(*part ? "remove-old" : "remove") || !fileops::remove(f)) {
            Log::write("remove failed " + f + ": " + fileops::lastError());
            return false;
        }
    }
    fileops::syncFolderOf(p);
    return true;
}

// ---- faults and restarts

void SaveFiles::setStepHook(std::function<bool(const char* step)> hook) {
    fileops::setHook(std::move(hook));
}

}  // namespace engine
