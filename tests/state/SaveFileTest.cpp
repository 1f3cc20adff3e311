/*
 * Exercises SaveFile on plain text, without records or JSON. write replaces the file and keeps the
 * previous contents as .bak; read takes a check that decides whether the text is acceptable, and
 * turns to the backup when the file is missing or rejected. Rejected files are renamed, not
 * deleted.
 */
#include "StateFixture.h"

namespace {

using engine::SaveFile;

class SaveFileTest : public StateFixture {
  protected:
    // rfind with position 0 can match only at the start, so this is a prefix test.
    static bool startsWithOk(const std::string& t) { return t.rfind("ok", 0) == 0; }
    std::optional<std::string> load() { return SaveFile::read(file("f"), startsWithOk); }
};

// After three writes the file holds "ok 3" and the backup "ok 2"; "ok 1" is gone. The final
// listing also proves that no temporary file is left behind.
TEST_F(SaveFileTest, WriteReplacesFileAndKeepsPreviousAsBackup) {
    ASSERT_TRUE(SaveFile::write(file("f"), "ok 1"));
    EXPECT_FALSE(SaveFile::exists(file("f.bak")));
    ASSERT_TRUE(SaveFile::write(file("f"), "ok 2"));
    ASSERT_TRUE(SaveFile::write(file("f"), "ok 3"));
    EXPECT_EQ(readRaw("f"), "ok 3");
    EXPECT_EQ(readRaw("f.bak"), "ok 2");
    EXPECT_EQ(load(), "ok 3");
    EXPECT_EQ(filesStartingWith("f"), (std::vector<std::string>{"f", "f.bak"}));
}

TEST_F(SaveFileTest, MissingFileReadsAsNothingSilently) {
    EXPECT_EQ(load(), std::nullopt);
    EXPECT_TRUE(engine::Log::all().empty());
    EXPECT_EQ(SaveFile::readPlain(file("f")), std::nullopt);
    EXPECT_FALSE(SaveFile::exists(file("f")));
}

TEST_F(SaveFileTest, RejectedFileFallsBackToBackup) {
    writeRaw("f", "bad");
    writeRaw("f.bak", "ok old");
    EXPECT_EQ(load(), "ok old");
    // Reading from the backup does not put the main file back; it stays missing until the next
    // write.
    EXPECT_FALSE(SaveFile::exists(file("f")));
    EXPECT_EQ(filesStartingWith("f.corrupt-").size(), 1u);
}

TEST_F(SaveFileTest, MissingFileWithBackupReadsBackup) {
    writeRaw("f.bak", "ok old");
    EXPECT_EQ(load(), "ok old");
}

// The fixed clock gives all three moves the same timestamp, so the names need something more to
// stay distinct.
TEST_F(SaveFileTest, RepeatedCorruptionInOneSecondKeepsEveryDamagedFile) {
    engine::Clock::set({2030, 1, 1, 0, 0, 0});
    for (const char* bad : {"bad 1", "bad 2", "bad 3"}) {
        writeRaw("f", bad);
        EXPECT_EQ(load(), std::nullopt);
    }
    auto aside = filesStartingWith("f.corrupt-");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& n : aside) contents.push_back(readRaw(n));
    // Sorted because the order of the listed names need not match the order of the writes.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"bad 1", "bad 2", "bad 3"}));
}

TEST_F(SaveFileTest, FailedWriteLeavesOldFileAndReportsFalse) {
    ASSERT_TRUE(SaveFile::write(file("f"), "ok 1"));
    // A folder in the way of the temporary file makes the write fail.
    std::filesystem::create_directory(file("f.tmp"));
    // A plain remove deletes an empty folder but not one with contents, so the obstacle cannot be
    // cleared that way.
    std::filesystem::create_directory(file("f.tmp/x"));
    EXPECT_FALSE(SaveFile::write(file("f"), "ok 2"));
    EXPECT_EQ(readRaw("f"), "ok 1");
    EXPECT_FALSE(engine::Log::all().empty());
}

TEST_F(SaveFileTest, DataFolderIsCreatedAndJoinsNames) {
    const std::string nested = dir + "/a/b";
    engine::DataFolder::set(nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(engine::DataFolder::path(), nested);
    EXPECT_EQ(engine::DataFolder::file("x.json"), nested + "/x.json");
}

}  // namespace
