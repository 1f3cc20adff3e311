#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Save files that survive a crash at any moment, damage on disk and whatever
// else lies in the data folder. The game's records go through
// state/StorageUtil, which adds the JSON form; see the example there.
//
// A save writes name.tmp (created exclusively, never through a link), syncs
// it, keeps the old file as name.bak when the old file loads, and renames the
// tmp over name. Every file starts with a line naming the checksum of the rest
// ("tripeaks-record 1 crc32=89abcdef"); files written before that line existed
// still load. A load reads regular files only, up to kMaxBytes; a file that is
// damaged, foreign or no regular file falls back to name.bak and is moved
// aside as name.corrupt-<timestamp>. Anything else in the way of a save (a
// folder named name.bak, say) is moved aside as name.aside-<timestamp>.
//
// SaveBatch replaces several files as one commit: a small journal naming the
// new files is written first and replayed at the next start if the process
// died half way, so a crash keeps either every new file or none.

namespace engine {

// The app's private data folder (SDL_GetPrefPath in the game, --data-dir or a
// test's temporary folder otherwise).
class DataFolder {
  public:
    static const std::string& path();
    static void set(const std::string& dir);           // created if missing
    static std::string file(const std::string& name);  // path() + "/" + name
    static void reset();
};

// The checked byte form of a record: one header line with the checksum of the
// body, then the body.
class RecordEnvelope {
  public:
    enum class Kind {
        Checked,    // header present and the body matches it
        Unchecked,  // no header: a file from before checksums; the body is all of it
        Damaged,    // header present but torn, unknown or not matching the body
    };
    static std::string wrap(std::string_view body);
    static Kind unwrap(std::string_view bytes, std::string& body);
    static uint32_t crc32(std::string_view bytes);
};

// One save file in the data folder, holding one record whole.
class RecordFile {
  public:
    // Whether a body is the record this file holds (it parses, fields in range).
    using Accept = std::function<bool(const std::string& body)>;
    // A record is a few kilobytes; anything past this is not one of ours.
    static constexpr size_t kMaxBytes = size_t{4} << 20;

    // `name` is a plain file name ("game_data.fun"; a leading '/' is dropped).
    RecordFile(std::string_view name, Accept accept);

    // The body of the saved record, else of its backup. nullopt when neither
    // exists (silently) or neither loads (logged; the damaged files are moved
    // aside).
    std::optional<std::string> load() const;
    // False (and logged) when the save could not be completed; the file then
    // still holds the previous record.
    bool save(std::string_view body) const;
    // Deletes the record with its backup. Until the record itself is gone it
    // still loads whole (the backup goes first); afterwards it loads as
    // absent. False (and logged) when a file could not be removed.
    bool remove() const;

    const std::string& name() const { return name_; }
    std::string path() const { return DataFolder::file(name_); }
    // Whether these bytes, as read from disk, load as this record.
    bool loads(std::string_view bytes) const;

  private:
    std::string name_;
    Accept accept_;
};

// Several record files replaced as one commit:
//     SaveBatch().add(progressFile, a).add(timerFile, b).commit();
class SaveBatch {
  public:
    SaveBatch& add(const RecordFile& file, std::string body);
    // False (and logged) when nothing was changed, or when the commit was
    // decided but a file could not be put in place (retried at the next start).
    bool commit();

  private:
    std::vector<std::pair<RecordFile, std::string>> files_;
};

class SaveFiles {
  public:
    // The journal file of SaveBatch in the data folder.
    static constexpr const char* kJournal = "saves.journal";
    // Finishes a commit that a crash interrupted. Every RecordFile and
    // SaveBatch call does this first, once per data folder.
    static void recover();
    // Fault injection for tests: called at each step of a save with the step's
    // name; returning false makes that step fail as the system would, and a
    // test may _exit() the process from it.
    static void setStepHook(std::function<bool(const char* step)> hook);
    // As a new process would: the journal is looked at again at the next
    // load or save (a new data folder does this too).
    static void reset();
};

}  // namespace engine
