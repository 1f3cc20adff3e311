// SaveBatch: several record files replaced as one commit.
//
// 1. Every new file is written whole and synced at name.tmp.
// 2. The journal names them with their checksums; once it is renamed into
//    place (and the folder synced) the commit is decided.
// 3. Each name.tmp is renamed over name (the old file kept as name.bak), then
//    the journal is removed.
// A crash before 2 leaves only stale .tmp files: every old file stands. A
// crash after 2 is finished at the next start by replaying step 3, which is
// safe to repeat: a file already in place is recognised by its checksum.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/FileOps.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace engine {
namespace {

using nlohmann::json;

struct Entry {
    std::string name;
    uint32_t crc = 0;
};

std::string& recoveredIn() {
    static std::string folder;
    return folder;
}
bool& recovered() {
    static bool done = false;
    return done;
}

std::string journalPath() {
    return DataFolder::file(SaveFiles::kJournal);
}

std::string hex(uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

// A journal names files of the data folder only.
bool isPlainName(const std::string& n) {
    return !n.empty() && n.size() < 256 && n != "." && n != ".." &&
           n.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
           n != SaveFiles::kJournal;
}

std::optional<std::vector<Entry>> parseJournal(const std::string& bytes) {
    std::string body;
    if (RecordEnvelope::unwrap(bytes, body) != RecordEnvelope::Kind::Checked) return std::nullopt;
    const json j = json::parse(body, nullptr, false);
    if (!j.is_object() || !j.contains("files") || !j["files"].is_array()) return std::nullopt;
    std::vector<Entry> out;
    for (const auto& f : j["files"]) {
        if (!f.is_object() || !f.contains("name") || !f["name"].is_string() ||
            !f.contains("crc32") || !f["crc32"].is_string())
            return std::nullopt;
        Entry e{f["name"].get<std::string>(), 0};
        const std::string crc = f["crc32"].get<std::string>();
        if (!isPlainName(e.name) || crc.size() != 8) return std::nullopt;
        char* end = nullptr;
        e.crc = static_cast<uint32_t>(std::strtoul(crc.c_str(), &end, 16));
        if (end != crc.c_str() + 8 || hex(e.crc) != crc) return std::nullopt;
        out.push_back(std::move(e));
    }
    return out;
}

std::string journalText(const std::vector<Entry>& entries) {
    json files = json::array();
    for (const auto& e : entries) files.push_back({{"name", e.name}, {"crc32", hex(e.crc)}});
    return RecordEnvelope::wrap(json{{"files", files}}.dump());
}

uint32_t crcOf(const fileops::ReadResult& r) {
    return RecordEnvelope::crc32(r.bytes);
}

// Step 3; `loads` tells whether the old file may become the backup.
bool replay(const std::vector<Entry>& entries,
            const std::function<std::function<bool(std::string_view)>(const std::string&)>& loads) {
    bool ok = true;
    for (const auto& e : entries) {
        const std::string path = DataFolder::file(e.name);
        const std::string tmp = path + ".tmp";
        const auto next = fileops::readRegular(tmp, RecordFile::kMaxBytes);
        if (next.status == fileops::ReadStatus::Ok && crcOf(next) == e.crc) {
            fileops::keepBackup(path, loads(e.name));
            if (!fileops::step("rename") || !fileops::replace(tmp, path)) {
                Log::write("save failed (rename) " + path + ": " + fileops::lastError());
                ok = false;
            }
            continue;
        }
        const auto now = fileops::readRegular(path, RecordFile::kMaxBytes);
        if (now.status == fileops::ReadStatus::Ok && crcOf(now) == e.crc) continue;
        Log::write("save journal: the new " + e.name + " is gone; it keeps its last record");
        ok = false;
    }
    const std::string jp = journalPath();
    fileops::syncFolderOf(jp);
    // Not synced: should the removal be lost, the next start replays a commit
    // whose files are all in place already, which changes nothing.
    if (!fileops::step("journal-remove") || !fileops::remove(jp)) {
        Log::write("save journal cannot be removed: " + jp + ": " + fileops::lastError());
        ok = false;
    }
    fileops::step("done");
    return ok;
}

bool checkedOnly(std::string_view bytes) {
    std::string body;
    return RecordEnvelope::unwrap(bytes, body) == RecordEnvelope::Kind::Checked;
}

}  // namespace

SaveBatch& SaveBatch::add(const RecordFile& file, std::string body) {
    files_.emplace_back(file, std::move(body));
    return *this;
}

bool SaveBatch::commit() {
    SaveFiles::recover();
    std::vector<Entry> entries;
    std::vector<std::string> written;
    const std::string jp = journalPath();
    auto abort = [&](const std::string& what) {
        Log::write("save failed (" + what + "): " + fileops::lastError() +
                   "; every file keeps its last record");
        for (const auto& t : written) fileops::remove(t);
        return false;
    };
    for (const auto& [file, body] : files_) {
        const std::string bytes = RecordEnvelope::wrap(body);
        const std::string tmp = file.path() + ".tmp";
        if (bytes.size() > RecordFile::kMaxBytes) return abort(file.name() + " too large");
        if (!fileops::writeNew(tmp, bytes)) return abort("write " + file.name());
        written.push_back(tmp);
        entries.push_back({file.name(), RecordEnvelope::crc32(bytes)});
    }
    if (entries.empty()) return true;
    if (!fileops::writeNew(jp + ".tmp", journalText(entries))) return abort("journal");
    written.push_back(jp + ".tmp");
    if (!fileops::step("journal") || !fileops::replace(jp + ".tmp", jp)) return abort("journal");
    fileops::syncFolderOf(jp);
    // Decided: from here on the new files win, now or at the next start.
    return replay(entries, [this](const std::string& name) {
        for (const auto& entry : files_) {
            const RecordFile& file = entry.first;
            if (file.name() == name)
                return std::function<bool(std::string_view)>(
                    [&file](std::string_view b) { return file.loads(b); });
        }
        return std::function<bool(std::string_view)>(checkedOnly);
    });
}

void SaveFiles::recover() {
    if (recovered() && recoveredIn() == DataFolder::path()) return;
    recovered() = true;
    recoveredIn() = DataFolder::path();
    const std::string jp = journalPath();
    const auto r = fileops::readRegular(jp, RecordFile::kMaxBytes);
    if (r.status == fileops::ReadStatus::Missing) return;
    const auto entries = r.status == fileops::ReadStatus::Ok ? parseJournal(r.bytes) : std::nullopt;
    if (!entries) {
        // Written whole before it counts, so a damaged journal is no commit.
        Log::write("save journal unreadable; no interrupted save is finished");
        fileops::moveAside(jp, "corrupt");
        return;
    }
    Log::write("finishing a save interrupted by a crash: " + std::to_string(entries->size()) +
               " files");
    // At start nobody has said what the files hold: only checked files
    // become backups.
    replay(*entries,
           [](const std::string&) { return std::function<bool(std::string_view)>(checkedOnly); });
}

void SaveFiles::reset() {
    recovered() = false;
    recoveredIn().clear();
}

}  // namespace engine
