/*
 * Holds the level generator, its checker and the shipped asset files to one another. The
 * regeneration tests build layouts and level-map files in memory and compare their JSON with the
 * files on disk, so changing the output of one side alone makes them fail. The damage tests start
 * from data the checker passes, break it in one way and look for the expected words among the
 * faults. The last test does the same through the command-line program on a scratch copy of the
 * assets, judging it by exit code and output.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/rules/CardKinds.h"
#include "tools/levelgen/Checker.h"
#include "tools/levelgen/Generator.h"
#include "tools/levelgen/LevelFiles.h"
#include "tools/levelgen/LevelMapGen.h"
#include "tools/levelgen/LevelPlan.h"

namespace fs = std::filesystem;
using levelgen::Checker;
using levelgen::LevelFiles;

namespace {

const std::string kAssets = LevelFiles::defaultAssetsDir();

// Planned once, on the first call, and shared by later calls. Index i holds the plan of level i +
// 1.
const std::vector<levelgen::LevelPlan>& plans() {
    static const auto all = levelgen::Planner::planAll();
    return all;
}

TEST(Levelgen, RegeneratesASampleOfTheShippedLayoutsByteForByte) {
    const auto keep = LevelFiles::handTuned();
    for (int level : {1, 2, 5, 10, 15, 30, 50, 70, 90, 131, 200, 777, 1300}) {
        if (keep.count(level)) continue;
        // A few levels of run-up settle which design the level before took.
        const size_t last = static_cast<size_t>(level - 1);
        // Both ends of the range are made: level 10 gives last 9 and first 3, so levels 4 to 10
        // are generated and the last of them is compared. Up to level 7 the run starts at index 0,
        // and the test on last keeps the unsigned subtraction from wrapping.
        const size_t first = last >= 6 ? last - 6 : 0;
        const auto made = levelgen::Generator::generateRange(plans(), first, last, 2);
        const auto text = LevelFiles::read(Checker::layoutPath(kAssets, level));
        ASSERT_TRUE(text) << level;
        EXPECT_EQ(made.back().map.toJsonText(), *text) << "Maps/map" << level << ".json";
    }
}

TEST(Levelgen, RegeneratesTheLevelMapFilesByteForByte) {
    const auto files = levelgen::LevelMapGen::build();
    EXPECT_EQ(files.size(), 16u);
    for (const auto& [name, data] : files) {
        const auto text = LevelFiles::read(Checker::levelMapPath(kAssets, name));
        ASSERT_TRUE(text) << name;
        EXPECT_EQ(data.toJsonText(), *text) << name;
    }
}

// One damaged layout at a time: the check names the fault.
TEST(Levelgen, CheckNamesTheFaultOfADamagedLayout) {
    struct Case {
        int level;
        std::function<void(rules::MapData&)> damage;
        const char* fault;
    };
    // The level matters as much as the damage: a wild card on level 40 is a fault because that
    // kind has not had its lesson by then.
    const Case cases[] = {
        {77, [](rules::MapData& m) { m.gameCardList[3].key = 4; }, "key 4"},
        {77, [](rules::MapData& m) { m.gameCardList.back().position.x = 340; }, "off the board"},
        {77,
         [](rules::MapData& m) {
             // Only the first covered card loses an entry; the return stops the loop there.
             for (auto& c : m.gameCardList)
                 if (!c.preCardList.empty()) {
                     c.preCardList.pop_back();
                     return;
                 }
         },
         "missing from its preCardList"},
        {77, [](rules::MapData& m) { m.gameCardList[0].preCardList.push_back(0); }, "later card"},
        {40, [](rules::MapData& m) { m.gameCardList[2].specialType = rules::Wild; },
         "before its lesson"},
        {32,
         [](rules::MapData& m) {
             // No early return here: every hammer becomes a normal card, so the level is left with
             // none.
             for (auto& c : m.gameCardList)
                 if (c.specialType == rules::Hammer) c.specialType = rules::Normal;
         },
         "hammers"},
        {60, [](rules::MapData& m) { m.drawCardList.push_back("3#77"); }, "has no card"},
        {1, [](rules::MapData& m) { m.drawCardList.pop_back(); }, "not preset"},
        {10, [](rules::MapData& m) { m.drawCardList.clear(); }, "tutorial"},
        {77, [](rules::MapData& m) { m.gameCardList.clear(); }, "the board holds no cards"},
        {77,
         [](rules::MapData& m) {
             // Cards 1 and 2 cover each other, so each waits for the other to leave.
             m.gameCardList[1].preCardList = {2};
             m.gameCardList[2].preCardList = {1};
         },
         "can never be uncovered"},
    };
    for (const auto& c : cases) {
        auto map = LevelFiles::readLayout(kAssets, c.level);
        ASSERT_TRUE(map);
        // The layout has to pass before it is damaged, otherwise a fault already in the file could
        // be taken for the new one. It is read afresh for each case, so damage does not add up.
        ASSERT_TRUE(Checker::checkLayout(c.level, *map).empty()) << c.level;
        c.damage(*map);
        const auto faults = Checker::checkLayout(c.level, *map);
        // One change may raise several faults, so the expected words are looked for in all of them
        // joined.
        std::string all;
        for (const auto& f : faults) all += f + "\n";
        EXPECT_NE(all.find(c.fault), std::string::npos) << c.fault << " in:\n" << all;
    }
}

// The level-map files as generated, one damaged at a time: every field is
// checked for its range and the entry count for the section's size.
TEST(Levelgen, CheckNamesTheFaultOfADamagedLevelMap) {
    struct Case {
        const char* file;
        std::function<void(rules::LvDataList&)> damage;
        const char* fault;
    };
    const Case cases[] = {
        {"lv_da_1_20", [](rules::LvDataList& d) { d.list[3].lv = -1; }, "lv -1 is no level"},
        {"lv_da_1_20", [](rules::LvDataList& d) { d.list[3].lv = 2147483647; },
         "lv 2147483647 is no level"},
        {"lv_da_1_20", [](rules::LvDataList& d) { d.list[3].lv = 9; },
         "entry 3 (level 4): lv 9 is another level"},
        {"lv_da_1_20", [](rules::LvDataList& d) { d.list.resize(100000, d.list.back()); },
         "holds 100000 entries; section 0 has 20 levels"},
        {"lv_da_1_20", [](rules::LvDataList& d) { d.list.pop_back(); }, "holds 19 entries"},
        {"lv_da_21_50", [](rules::LvDataList& d) { d.list[5].num = -5; }, "num -5 out of range"},
        {"lv_da_21_50",
         [](rules::LvDataList& d) {
             // The expected fault is a num without a reward, so the entry to change must be one
             // whose rewardType is 0.
             for (auto& e : d.list)
                 if (e.rewardType == 0) {
                     e.num = 200;
                     return;
                 }
         },
         "num 200 without a reward"},
        {"lv_da_21_50", [](rules::LvDataList& d) { d.list[5].difficulty = 2147483647; },
         "difficulty 2147483647"},
    };
    const auto built = levelgen::LevelMapGen::build();
    for (const auto& c : cases) {
        // Each case gets its own copy of the generated lists, free of earlier damage. The optional
        // is filled for each file here, which is why the damage step can dereference it.
        std::vector<std::pair<std::string, std::optional<rules::LvDataList>>> files;
        for (const auto& [name, data] : built) files.push_back({name, data});
        ASSERT_TRUE(Checker::checkLevelMaps(files).empty());
        for (auto& [name, data] : files)
            if (name == c.file) c.damage(*data);
        std::string all;
        for (const auto& f : Checker::checkLevelMaps(files))
            all += f.file + ": " + f.message + "\n";
        EXPECT_NE(all.find(c.fault), std::string::npos) << c.fault << " in:\n" << all;
    }
}

// Runs the checker program on dir and returns its exit code, or -1 when the pipe cannot be opened
// or the program did not exit normally. Standard error is joined to standard output, so output
// receives both. Text is appended, so a caller that reuses a string clears it first.
int runCheck(const std::string& dir, std::string& output) {
    const std::string cmd =
        std::string(LEVELGEN_BINARY) + " --check --no-solver --threads 2 --dir " + dir + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 512> buf;
    while (fgets(buf.data(), buf.size(), p)) output += buf.data();
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Levelgen, CheckCommandFailsNamingTheDamagedFile) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("levelgen_check_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(kAssets + "/Maps", dir / "Maps", fs::copy_options::recursive);
    fs::copy(kAssets + "/data", dir / "data", fs::copy_options::recursive);
    std::string out;
    // The untouched copy must pass first; only then can the later failure be put down to the two
    // edits.
    EXPECT_EQ(runCheck(dir.string(), out), 0) << out;

    // A covering entry dropped from one layout.
    auto map = LevelFiles::readLayout(dir.string(), 123);
    ASSERT_TRUE(map);
    for (auto& c : map->gameCardList)
        if (!c.preCardList.empty()) {
            c.preCardList.clear();
            break;
        }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the checker reads it.
    std::ofstream(dir / "Maps/map123.json") << map->toJsonText();
    // And the chest taken from a level-map file.
    auto text = *LevelFiles::read((dir / "data/lv_da_51_80.json").string());
    const auto at = text.rfind("\"rewardType\":10");
    ASSERT_NE(at, std::string::npos);
    // 15 is the length of "rewardType":10 with its quotes, so the whole pair is replaced and the
    // comma or brace after it stays.
    text.replace(at, 15, "\"rewardType\":0");
    std::ofstream(dir / "data/lv_da_51_80.json") << text;

    out.clear();
    // 1 is the program's own verdict; -1 from runCheck would mean that it gave none.
    EXPECT_EQ(runCheck(dir.string(), out), 1);
    EXPECT_NE(out.find("Maps/map123.json"), std::string::npos) << out;
    EXPECT_NE(out.find("data/lv_da_51_80.json"), std::string::npos) << out;
    // The neighbouring layout was left alone, so its name in the output would mean a fault
    // reported against the wrong file.
    EXPECT_EQ(out.find("map124.json"), std::string::npos) << out;
    fs::remove_all(dir);
}

}  // namespace
