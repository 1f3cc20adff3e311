/*
 * Exercises saving, loading and removing one record file under damage, failed steps and odd things
 * in its place. Saves go through a temporary file and keep the previous good record as f.bak;
 * loads fall back to that backup when f is missing or refused. Tests plant files directly, then
 * call load() or save(), and look at both the result and what is left in the folder. A step hook
 * that returns false for a named step makes that step fail, which plays out a full disk or a
 * crash.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "StateFixture.h"

namespace {

using engine::RecordEnvelope;
using engine::RecordFile;
using engine::SaveFiles;

class RecordFileTest : public StateFixture {
  protected:
    // The record's own test of a body, applied besides the checksum: a body counts as loadable
    // when it begins with "ok".
    static bool startsWithOk(const std::string& t) { return t.rfind("ok", 0) == 0; }
    RecordFile f{"f", startsWithOk};
    std::optional<std::string> load() { return f.load(); }
    // A file as an older game wrote it: the body alone.
    void writeUnchecked(const std::string& name, const std::string& body) { writeRaw(name, body); }
    void writeChecked(const std::string& name, const std::string& body) {
        writeRaw(name, RecordEnvelope::wrap(body));
    }
    // Makes a folder beside the data folder, not in it, for files a save must not touch. It is
    // remembered so that TearDown can delete it.
    std::string outside() {
        const std::string o = dir + "-outside";
        std::filesystem::create_directories(o);
        outsideDirs.push_back(o);
        return o;
    }
    void TearDown() override {
        for (const auto& o : outsideDirs) std::filesystem::remove_all(o);
        StateFixture::TearDown();
    }
    // The marker makes a deleted file show up as a plain mismatch in a comparison.
    static std::string readPath(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return "<missing>";
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> outsideDirs;
};

TEST_F(RecordFileTest, SaveReplacesFileAndKeepsPreviousAsBackup) {
    ASSERT_TRUE(f.save("ok 1"));
    // The first save has no earlier record to keep.
    EXPECT_FALSE(exists("f.bak"));
    ASSERT_TRUE(f.save("ok 2"));
    ASSERT_TRUE(f.save("ok 3"));
    EXPECT_EQ(savedBody("f"), "ok 3");
    EXPECT_EQ(savedBody("f.bak"), "ok 2");
    EXPECT_EQ(load(), "ok 3");
    // Nothing else may remain, in particular no temporary file.
    EXPECT_EQ(filesStartingWith("f"), (std::vector<std::string>{"f", "f.bak"}));
    EXPECT_EQ(readRaw("f").rfind("tripeaks-record 1 crc32=", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(file("f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the player's data is private";
}

TEST_F(RecordFileTest, RemoveTakesTheBackupFirstThenTheRecord) {
    ASSERT_TRUE(f.save("ok 1"));
    ASSERT_TRUE(f.save("ok 2"));
    writeRaw("f.tmp", "ok half");
    // Stopped before the record itself goes: it still loads whole, as it was.
    SaveFiles::setStepHook([](const char* s) { return std::string(s) != "remove"; });
    EXPECT_FALSE(f.remove());
    SaveFiles::setStepHook(nullptr);
    EXPECT_EQ(filesStartingWith("f"), (std::vector<std::string>{"f"}));
    EXPECT_EQ(load(), "ok 2");
    ASSERT_TRUE(f.remove());
    EXPECT_TRUE(filesStartingWith("f").empty());
    EXPECT_EQ(load(), std::nullopt);
    EXPECT_TRUE(f.remove()) << "nothing to remove is no failure";
}

TEST_F(RecordFileTest, MissingFileReadsAsNothingSilently) {
    EXPECT_EQ(load(), std::nullopt);
    EXPECT_TRUE(engine::Log::all().empty());
    EXPECT_FALSE(exists("f"));
}

TEST_F(RecordFileTest, FileWithoutChecksumLineStillLoads) {
    writeUnchecked("f", "ok old");
    EXPECT_EQ(load(), "ok old");
    ASSERT_TRUE(f.save("ok new"));
    // Read raw because the backup is the old file as it was, without a checksum line.
    EXPECT_EQ(readRaw("f.bak"), "ok old") << "an old file that loads becomes the backup";
}

TEST_F(RecordFileTest, EveryDamagedByteIsCaught) {
    const std::string good = RecordEnvelope::wrap(R"(ok {"coin": 12345, "name": "Ann"})");
    ASSERT_TRUE(f.loads(good));
    for (size_t i = 0; i < good.size(); ++i) {
        // The lowest bit, the bit that swaps the case of a letter, and the highest bit; the bytes
        // of the checksum line are damaged too, not only the body.
        for (unsigned char bit : {0x01, 0x20, 0x80}) {
            std::string bad = good;
            bad[i] = static_cast<char>(bad[i] ^ bit);
            EXPECT_FALSE(f.loads(bad)) << "byte " << i << " ^ " << int(bit);
        }
    }
    EXPECT_FALSE(f.loads(good.substr(0, good.size() - 1))) << "torn";
    EXPECT_FALSE(f.loads(good + " ")) << "grown";
}

TEST_F(RecordFileTest, RejectedFileFallsBackToBackupAndIsMovedAside) {
    // The checksum is right here, so it is the body test that refuses the file.
    writeChecked("f", "bad");
    writeChecked("f.bak", "ok old");
    EXPECT_EQ(load(), "ok old");
    EXPECT_FALSE(exists("f"));
    EXPECT_EQ(filesStartingWith("f.corrupt-").size(), 1u);
    EXPECT_TRUE(engine::Log::contains("using its backup"));
}

TEST_F(RecordFileTest, MissingFileWithBackupReadsBackup) {
    writeChecked("f.bak", "ok old");
    EXPECT_EQ(load(), "ok old");
}

TEST_F(RecordFileTest, RepeatedDamageInOneSecondKeepsEveryDamagedFile) {
    // With the clock standing still, a name built from the time alone would be the same for all
    // three files.
    engine::Clock::set({2030, 1, 1, 0, 0, 0});
    for (const char* bad : {"bad 1", "bad 2", "bad 3"}) {
        writeRaw("f", bad);
        EXPECT_EQ(load(), std::nullopt);
    }
    auto aside = filesStartingWith("f.corrupt-");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& n : aside) contents.push_back(readRaw(n));
    // Sorted because the order of the names need not follow the order of the damage.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"bad 1", "bad 2", "bad 3"}));
}

// An immutable damaged file (EPERM) or one under a bind mount (EBUSY) can be
// neither moved aside nor replaced; the good backup must outlive every save.
TEST_F(RecordFileTest, DamagedFileThatCannotBeMovedNeverBecomesTheBackup) {
    ASSERT_TRUE(f.save("ok 1"));
    ASSERT_TRUE(f.save("ok 2"));
    // Now f.bak holds "ok 1" and f is unreadable, so a save that copied f to the backup would lose
    // the last good record.
    writeRaw("f", "damaged");
    SaveFiles::setStepHook(
        [](const char* s) { return std::string(s) != "move-aside" && std::string(s) != "rename"; });
    for (int start = 0; start < 3; ++start) {
        // Forgets what this process knew about the files, as a new start would, so each round has
        // to judge f again.
        SaveFiles::reset();
        EXPECT_EQ(load(), "ok 1");
        EXPECT_FALSE(f.save("ok 3"));
        EXPECT_EQ(savedBody("f.bak"), "ok 1");
    }
    EXPECT_EQ(readRaw("f"), "damaged");
    EXPECT_TRUE(engine::Log::contains("does not load; the backup keeps the older record"));
}

TEST_F(RecordFileTest, LinkAtTheTemporaryNameIsNeverWrittenThrough) {
    const std::string target = outside() + "/victim";
    std::ofstream(target) << "keep me";
    // Opening the temporary name for writing would follow the link and overwrite the target.
    ASSERT_EQ(::symlink(target.c_str(), file("f.tmp").c_str()), 0);
    ASSERT_TRUE(f.save("ok 1"));
    EXPECT_EQ(readPath(target), "keep me") << "outside the data folder";
    EXPECT_EQ(savedBody("f"), "ok 1");
    ASSERT_EQ(filesStartingWith("f.tmp.aside-").size(), 1u) << "kept for inspection";
    EXPECT_TRUE(std::filesystem::is_symlink(file(filesStartingWith("f.tmp.aside-")[0])));
}

TEST_F(RecordFileTest, LinkInPlaceOfTheSaveFileIsNeitherReadNorFollowed) {
    const std::string target = outside() + "/elsewhere";
    // The content is a valid record, so only the link itself can be the reason for refusing it.
    std::ofstream(target) << RecordEnvelope::wrap("ok foreign");
    ASSERT_EQ(::symlink(target.c_str(), file("f").c_str()), 0);
    writeChecked("f.bak", "ok mine");
    EXPECT_EQ(load(), "ok mine");
    ASSERT_TRUE(f.save("ok next"));
    EXPECT_EQ(savedBody("f"), "ok next");
    EXPECT_FALSE(std::filesystem::is_symlink(file("f")));
    EXPECT_EQ(readPath(target), RecordEnvelope::wrap("ok foreign"));
}

TEST_F(RecordFileTest, PipeOrEndlessDeviceInPlaceOfTheFileIsRefusedAtOnce) {
    // Opening a pipe for reading normally blocks until a writer appears, and here none does.
    ASSERT_EQ(::mkfifo(file("f").c_str(), 0600), 0);
    writeChecked("f.bak", "ok old");
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(load(), "ok old") << "a pipe with no writer must not hang the start";
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_EQ(filesStartingWith("f.corrupt-").size(), 1u);

    resetProcess();
    // This device never ends, so reading it to the end would not return.
    ASSERT_EQ(::symlink("/dev/zero", file("f").c_str()), 0);
    EXPECT_EQ(load(), "ok old");
    EXPECT_TRUE(engine::Log::contains("not a regular file"));
}

TEST_F(RecordFileTest, FileLargerThanAnyRecordIsRefused) {
    // Two bytes over the limit, and beginning with "ok" so that size alone decides. Saving such a
    // body is refused as well, as it could not be loaded again.
    writeRaw("f", "ok" + std::string(RecordFile::kMaxBytes, ' '));
    writeChecked("f.bak", "ok old");
    EXPECT_EQ(load(), "ok old");
    EXPECT_TRUE(engine::Log::contains("larger than any record"));
    EXPECT_FALSE(f.save("ok" + std::string(RecordFile::kMaxBytes, ' ')));
    EXPECT_EQ(savedBody("f.bak"), "ok old");
}

TEST_F(RecordFileTest, FoldersInTheWayAreMovedAsideAndTheSaveGoesThrough) {
    ASSERT_TRUE(f.save("ok 1"));
    for (const char* name : {"f.bak", "f.tmp", "f.bak.tmp"}) {
        // The inner folder makes each one non-empty, so it cannot simply be removed or replaced by
        // a rename.
        std::filesystem::create_directories(file(name) + "/inner");
    }
    ASSERT_TRUE(f.save("ok 2"));
    EXPECT_EQ(savedBody("f"), "ok 2");
    EXPECT_EQ(savedBody("f.bak"), "ok 1");
    for (const char* name : {"f.bak", "f.tmp", "f.bak.tmp"}) {
        SCOPED_TRACE(name);
        auto aside = filesStartingWith(std::string(name) + ".aside-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(std::filesystem::is_directory(file(aside[0]) + "/inner"));
    }

    resetProcess();
    std::filesystem::remove(file("f"));
    std::filesystem::create_directories(file("f") + "/inner");
    // The save of "ok 2" had put "ok 1" into the backup, which is now the only readable record.
    EXPECT_EQ(load(), "ok 1") << "a folder is no save file";
    ASSERT_TRUE(f.save("ok 3"));
    EXPECT_EQ(savedBody("f"), "ok 3");
}

TEST_F(RecordFileTest, FailedWriteLeavesOldFileAndReportsFalse) {
    ASSERT_TRUE(f.save("ok 1"));
    // Each round stops the save at a later step; until the rename succeeds the old record must
    // stay in place and the temporary file must be cleared.
    for (const char* failing : {"open", "write-half", "sync", "rename"}) {
        SCOPED_TRACE(failing);
        SaveFiles::setStepHook([failing](const char* s) { return std::string(s) != failing; });
        EXPECT_FALSE(f.save("ok 2"));
        EXPECT_EQ(savedBody("f"), "ok 1");
        EXPECT_FALSE(exists("f.tmp"));
    }
    EXPECT_TRUE(engine::Log::contains("save failed"));
}

TEST_F(RecordFileTest, LeadingSlashOfASaveFileNameIsDropped) {
    RecordFile slashed("/f", startsWithOk);
    EXPECT_EQ(slashed.path(), file("f"));
    ASSERT_TRUE(slashed.save("ok"));
    // Read through the record named without the slash, which proves both use one file.
    EXPECT_EQ(load(), "ok");
}

TEST_F(RecordFileTest, DataFolderIsCreatedAndJoinsNames) {
    // Neither level exists yet, so set() has to create the parent as well.
    const std::string nested = dir + "/a/b";
    engine::DataFolder::set(nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(engine::DataFolder::path(), nested);
    EXPECT_EQ(engine::DataFolder::file("x.json"), nested + "/x.json");
}

}  // namespace
