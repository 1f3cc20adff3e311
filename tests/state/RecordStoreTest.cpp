/*
 * Follows the two records from memory to disk and back. DataManager holds the progress record and
 * TimeManger the timer record; the getters load on first use and hand out a reference, and the
 * setters write the file. resetProcess drops what is held, so the next getter has to read the disk
 * again. A fresh progress record is written without being asked, after the first frame if there
 * was no file, while a fresh timer record waits for SetTimeInfo. Damaged files are moved aside,
 * and the backup is tried before starting fresh.
 */
#include <nlohmann/json.hpp>

#include "StateFixture.h"
#include "engine/Engine.h"
#include "state/StorageUtil.h"

namespace {

using nlohmann::json;

class RecordStoreTest : public StateFixture {};

TEST_F(RecordStoreTest, FirstStartGivesInitialRecordsAndWritesOnlyProgress) {
    GameData& g = DataManager::GetGameData();
    EXPECT_EQ(g.curlevel, 1);
    EXPECT_EQ(g.coin, 0);
    EXPECT_EQ(g.life, 0);
    EXPECT_EQ(g.championLevel, 1);
    EXPECT_EQ(g.name, "Guest");
    EXPECT_EQ(g, GameData{});
    // Compares the whole log, so any further message on a normal first start would fail here.
    EXPECT_EQ(engine::Log::all(), std::vector<std::string>{"no Exists  " + dir});
    // Written once the first frame is shown, not before it.
    auto& e = engine::Engine::instance();
    EXPECT_FALSE(exists("game_data.fun"));
    EXPECT_FALSE(e.isIdle()) << "the loop must not rest on a pending first save";
    // Two steps are needed: the first draws the frame, and the pending save runs in the second,
    // once that frame counts as shown.
    e.step(engine::Engine::kStep);
    EXPECT_FALSE(exists("game_data.fun")) << "the first frame is drawn, not yet shown";
    e.step(engine::Engine::kStep);
    EXPECT_EQ(savedJson("game_data.fun"), GameData{}.toJson());
    // The first write had no earlier file to turn into a backup.
    EXPECT_FALSE(exists("game_data.fun.bak"));

    TimeInfo& t = TimeManger::GetTimeInfo();
    EXPECT_EQ(t.winCount, -1);
    EXPECT_EQ(t.winStreakTime, -1);
    EXPECT_TRUE(t.firstVideo);
    EXPECT_EQ(t.clubId, "");
    EXPECT_EQ(t.pasterReward, (std::array<bool, 5>{false, false, false, false, false}));
    EXPECT_EQ(t.pasterStartDate.toIso(), "0001-01-01T00:00:00");
    EXPECT_FALSE(exists("time_info_data.fun"));

    TimeManger::SetTimeInfo();
    EXPECT_EQ(savedJson("time_info_data.fun"), TimeInfo{}.toJson());
}

// The getter leaves a first save pending, and the two explicit saves come before it is due. If it
// still wrote the fresh record, coin would end as 0, and if it wrote a copy taken early, as 40;
// the file must hold 55.
TEST_F(RecordStoreTest, ChangeSavedBeforeTheFirstFrameIsShownIsNotOverwritten) {
    auto& e = engine::Engine::instance();
    DataManager::GetGameData().coin = 40;
    DataManager::SetGameData();
    e.step(engine::Engine::kStep);
    DataManager::GetGameData().coin = 55;  // during the first frame
    DataManager::SetGameData();
    e.step(engine::Engine::kStep);
    e.step(engine::Engine::kStep);
    EXPECT_EQ(savedJson("game_data.fun")["coin"], 55);
    resetProcess();
    EXPECT_EQ(DataManager::GetGameData().coin, 55);
}

// The record was created while the first folder was set, and its save is still pending when the
// folder changes. The save must then be dropped, since writing it to the new folder could replace
// progress that belongs there.
TEST_F(RecordStoreTest, FreshRecordOfOneFolderIsNeverWrittenIntoAnother) {
    DataManager::GetGameData();
    const std::string other = file("other");
    std::filesystem::create_directory(other);
    engine::DataFolder::set(other);
    engine::Engine::instance().firstFrameShown();
    EXPECT_FALSE(std::filesystem::exists(other + "/game_data.fun"));
    EXPECT_FALSE(exists("game_data.fun"));
    // The data folder is shared static state, so it is pointed back at the test's own folder.
    engine::DataFolder::set(dir);
}

// With the first frame already shown there is nothing to wait for, so the getter itself writes the
// fresh record before it returns.
TEST_F(RecordStoreTest, FreshRecordAfterTheFirstFrameIsSavedAtOnce) {
    engine::Engine::instance().firstFrameShown();
    EXPECT_EQ(DataManager::GetGameData(), GameData{});
    EXPECT_EQ(savedJson("game_data.fun"), GameData{}.toJson());
}

TEST_F(RecordStoreTest, GettersShareOneInstanceAndUnsavedChangesDieWithTheProcess) {
    GameData& a = DataManager::GetGameData();
    GameData& b = DataManager::GetGameData();
    EXPECT_EQ(&a, &b);
    a.coin = 250;
    EXPECT_EQ(b.coin, 250);

    TimeInfo& t1 = TimeManger::GetTimeInfo();
    EXPECT_EQ(&t1, &TimeManger::GetTimeInfo());
    t1.mapIndex = 4;
    TimeManger::SetTimeInfo();

    // Changes the held object without a setter call, so nothing reaches the disk. After the reset
    // coin is 0 again, while mapIndex, saved above, is still 4.
    a.coin = 999;  // never saved
    resetProcess();
    EXPECT_EQ(DataManager::GetGameData().coin, 0);
    EXPECT_EQ(TimeManger::GetTimeInfo().mapIndex, 4);
}

// The setter must copy into the object already held rather than swap in a new one, because callers
// keep references from earlier getter calls.
TEST_F(RecordStoreTest, SetWithRecordFromElsewhereReplacesHeldRecordAndFile) {
    GameData& held = DataManager::GetGameData();
    GameData restored;
    restored.curlevel = 77;
    restored.coin = 12345;
    restored.name = "Cloud";
    DataManager::SetGameData(restored);

    EXPECT_EQ(DataManager::GetGameData(), restored);
    EXPECT_EQ(held, restored) << "earlier references see the replacement";
    EXPECT_EQ(savedJson("game_data.fun"), restored.toJson());

    TimeInfo info;
    info.clubId = "club-9";
    info.harvestTime = 63850000000;
    TimeManger::SetTimeInfo(info);
    EXPECT_EQ(TimeManger::GetTimeInfo(), info);
    EXPECT_EQ(savedJson("time_info_data.fun"), info.toJson());

    resetProcess();
    EXPECT_EQ(DataManager::GetGameData(), restored);
    EXPECT_EQ(TimeManger::GetTimeInfo(), info);
}

TEST_F(RecordStoreTest, EveryFieldSurvivesSaveAndLoad) {
    GameData g;
    // Numbers count up from 101, so two mixed-up integer fields would show. The count runs on into
    // TimeInfo and must stay at or below 366, or loading would refuse taskDay; with 19 and 22
    // fields it cannot pass 141.
    int n = 100;
    GameData::forEachField(g, [&](const char*, auto& v) {
        using T = std::decay_t<decltype(v)>;
        // Flipping a flag guarantees that it differs from its initial value, whichever that is.
        // The name holds a non-ASCII letter and quotes to exercise encoding and escaping.
        if constexpr (std::is_same_v<T, bool>)
            v = !v;
        else if constexpr (std::is_same_v<T, std::string>)
            v = "Zoë \"the\" player";
        else
            v = ++n;
    });
    TimeInfo t;
    TimeInfo::forEachField(t, [&](const char*, auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>)
            v = !v;
        else if constexpr (std::is_same_v<T, std::string>)
            v = "-NxYz_club";
        else if constexpr (std::is_same_v<T, int64_t>)
            v = 63'800'000'000LL + ++n;
        else if constexpr (std::is_same_v<T, std::array<bool, 5>>)
            v = {true, false, true, true, false};
        else if constexpr (std::is_same_v<T, engine::LocalDateTime>)
            v = {2024, 2, 29, 23, 59, 58};
        else
            v = ++n;
    });
    // Guards the test itself: if forEachField changed nothing, a load that returned fresh records
    // would pass the checks below.
    ASSERT_NE(g, GameData{});
    ASSERT_NE(t, TimeInfo{});
    DataManager::SetGameData(g);
    TimeManger::SetTimeInfo(t);

    resetProcess();
    EXPECT_EQ(DataManager::GetGameData(), g);
    EXPECT_EQ(TimeManger::GetTimeInfo(), t);
    EXPECT_EQ(savedJson("time_info_data.fun")["pasterStartDate"], "2024-02-29T23:59:58");
}

// Absent fields keep their initial values and the unknown laterField is ignored. These files are
// bare JSON without a checksum, and they must still load rather than be moved aside as damaged.
TEST_F(RecordStoreTest, OlderFileMissingFieldsKeepsTheirInitialValues) {
    writeRaw("game_data.fun", R"({"coin": 55, "name": "Ann", "laterField": [1]})");
    writeRaw("time_info_data.fun", R"({"winCount": 4})");

    GameData expected;
    expected.coin = 55;
    expected.name = "Ann";
    EXPECT_EQ(DataManager::GetGameData(), expected);
    TimeInfo expectedTime;
    expectedTime.winCount = 4;
    EXPECT_EQ(TimeManger::GetTimeInfo(), expectedTime);
    EXPECT_TRUE(filesStartingWith("game_data.fun.corrupt").empty());
}

// The label becomes part of the test name. The text is a std::string because one case is computed,
// not a literal.
struct BadFile {
    const char* what;
    std::string text;
};

// Takes WithParamInterface, not TestWithParam, because StateFixture already brings in the test
// base class.
class UnreadableProgressFile : public StateFixture,
                               public ::testing::WithParamInterface<BadFile> {};

TEST_P(UnreadableProgressFile, IsMovedAsideAndFreshRecordIsSaved) {
    // With the clock fixed, the name of the moved file can be worked out before the load happens.
    engine::Clock::set({2024, 5, 6, 7, 8, 9});
    const std::string aside = "game_data.fun.corrupt-" + std::to_string(engine::Clock::timestamp());
    writeRaw("game_data.fun", GetParam().text);

    EXPECT_EQ(DataManager::GetGameData(), GameData{});
    EXPECT_EQ(filesStartingWith("game_data.fun.corrupt"), std::vector<std::string>{aside});
    EXPECT_EQ(readRaw(aside), GetParam().text) << "the damaged bytes are kept";
    // Unlike a first start with no file, the fresh record is on disk right after the getter, with
    // no frame shown.
    EXPECT_EQ(savedJson("game_data.fun"), GameData{}.toJson());
    EXPECT_TRUE(engine::Log::contains("moved aside"));
}

// One bad field condemns the whole file: "negative level" also carries a valid coin of 10, which
// is not kept. The truncated case is the first 40 bytes of a real record.
INSTANTIATE_TEST_SUITE_P(
    Contents, UnreadableProgressFile,
    ::testing::Values(BadFile{"garbage", "\x01\x02not json at all{{"}, BadFile{"empty", ""},
                      BadFile{"array", "[1, 2, 3]"}, BadFile{"number", "42"},
                      BadFile{"timer record", R"({"harvestTime": 5, "winCount": 2})"},
                      BadFile{"empty object", "{}"},
                      BadFile{"wrong type", R"({"curlevel": 3, "coin": "lots"})"},
                      BadFile{"negative level", R"({"curlevel": -3, "coin": 10})"},
                      BadFile{"negative booster", R"({"curlevel": 3, "tool_wild": -1})"},
                      BadFile{"level zero", R"({"curlevel": 0})"},
                      BadFile{"truncated", GameData{}.toJson().dump(2).substr(0, 40)}),
    [](const auto& info) {
        // GoogleTest allows no spaces in parameter names, and the names must be unique.
        std::string n = info.param.what;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST_F(RecordStoreTest, UnreadableTimerFileIsMovedAsideAndFreshRecordNotWritten) {
    for (const char* bad : {R"({"winCount": true})", R"({"winCount": -2})", R"({"taskDay": 367})",
                            R"({"harvestTime": -9223372036854775807})"}) {
        SCOPED_TRACE(bad);
        // Drops the record held from the previous round; otherwise the getter would return it
        // without reading the new file.
        resetProcess();
        writeRaw("time_info_data.fun", bad);
        EXPECT_EQ(TimeManger::GetTimeInfo(), TimeInfo{});
        EXPECT_FALSE(exists("time_info_data.fun"));
    }
    // One file per round: a later one must not replace an earlier one, even if both were moved
    // within the same second.
    EXPECT_EQ(filesStartingWith("time_info_data.fun.corrupt-").size(), 4u);
}

TEST_F(RecordStoreTest, DamagedFileFallsBackToBackupAndBackupSurvivesNextSave) {
    GameData older;
    older.coin = 1;
    GameData newer;
    newer.coin = 2;
    // After the two saves the file holds coin 2 and the backup coin 1. Cutting the file short
    // leaves the backup as the last good record.
    StorageUtil::SaveData(older);
    StorageUtil::SaveData(newer);
    writeRaw("game_data.fun", R"({"coin": 2, "na)");

    EXPECT_EQ(DataManager::GetGameData(), older);
    EXPECT_EQ(filesStartingWith("game_data.fun.corrupt-").size(), 1u);

    // The damaged file must not have become the backup of the next save.
    DataManager::GetGameData().coin = 3;
    DataManager::SetGameData();
    EXPECT_EQ(savedJson("game_data.fun.bak"), older.toJson());
    // Damages the main file again. Had the first damaged file become the backup, this load would
    // end with a fresh record instead of coin 1.
    writeRaw("game_data.fun", "");
    resetProcess();
    EXPECT_EQ(DataManager::GetGameData(), older);
}

// One damaged byte in a key would silently reset that field; the checksum
// catches it and the backup stands in.
TEST_F(RecordStoreTest, OneDamagedByteInAKeyFallsBackToTheBackup) {
    GameData older;
    older.coin = 100;
    GameData newer;
    newer.coin = 12345;
    StorageUtil::SaveData(older);
    StorageUtil::SaveData(newer);
    std::string raw = readRaw("game_data.fun");
    const auto at = raw.find("\"coin\"");
    ASSERT_NE(at, std::string::npos);
    // Skips the opening quote, so "coin" becomes "xoin". The text is still valid JSON, and without
    // the checksum it would load with coin at its initial 0.
    raw[at + 1] = 'x';
    writeRaw("game_data.fun", raw);

    EXPECT_EQ(DataManager::GetGameData(), older);
    EXPECT_TRUE(engine::Log::contains("checksum does not match"));
    DataManager::GetGameData().coin = 101;
    DataManager::SetGameData();
    EXPECT_EQ(savedJson("game_data.fun.bak"), older.toJson()) << "the damaged file is no backup";
    EXPECT_EQ(readRaw(filesStartingWith("game_data.fun.corrupt-").at(0)), raw);
}

// The backup "[]" parses as JSON but is no record, so it is rejected and moved aside just like the
// garbage in the main file.
TEST_F(RecordStoreTest, BothFileAndBackupDamagedStartsFresh) {
    writeRaw("game_data.fun", "garbage");
    writeRaw("game_data.fun.bak", "[]");
    EXPECT_EQ(DataManager::GetGameData(), GameData{});
    EXPECT_EQ(filesStartingWith("game_data.fun.corrupt-").size(), 1u);
    EXPECT_EQ(filesStartingWith("game_data.fun.bak.corrupt-").size(), 1u);
    EXPECT_EQ(savedJson("game_data.fun"), GameData{}.toJson());
}

}  // namespace
