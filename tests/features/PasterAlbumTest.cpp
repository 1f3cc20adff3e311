/*
 * Checks the sticker album from its plain data up to its saved file. The grid tests work on values
 * alone: five pages of twelve stickers, their counts, and a JSON form that must match exactly to
 * be read. The store tests go through the static PasterManager, which loads the album on first use
 * and keeps pools of stickers by level for the draws. Because that state is static, a restart is
 * imitated by resetting the features and then setting the data folder again before the album is
 * touched.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/Random.h"
#include "tests/features/AlbumFixture.h"

namespace {

namespace fs = std::filesystem;

TEST(PasterGrid, NewAlbumHasEveryStickerInPlaceWithItsPagesLevels) {
    const PasterGrid g = PasterGrid::fresh();
    std::array<int, 5> perLevel{};
    for (int k = 1; k <= 5; ++k)
        for (int id = 0; id < 12; ++id) {
            const Paster& p = g.at(k, id);
            EXPECT_EQ(p.kind, k);
            EXPECT_EQ(p.id, id);
            EXPECT_EQ(p.num, 0);
            // Numbers run through the whole album from 0 to 59: page 3, place 4 is 2 * 12 + 4 =
            // 28.
            EXPECT_EQ(p.number(), (k - 1) * 12 + id);
            ++perLevel[static_cast<size_t>(p.level - 1)];
        }
    // The five counts add up to 60, so no sticker is left out of the levels.
    EXPECT_EQ(perLevel, (std::array<int, 5>{17, 14, 12, 10, 7}));
    EXPECT_EQ(g.at(1, 11).level, 4);
    EXPECT_EQ(g.at(3, 11).level, 5);
    EXPECT_EQ(g.at(5, 0).level, 1);
}

TEST(PasterGrid, OwnedTotalAndSpares) {
    PasterGrid g = PasterGrid::fresh();
    g.at(2, 0).num = 3;  // two spares
    g.at(2, 5).num = 1;
    g.at(4, 11).num = 2;
    // Owned and total count different stickers, not copies: page 2 has two of them although it
    // holds four copies. Spares are the copies beyond the first, so 3, 1 and 2 copies give 2 + 0 +
    // 1 = 3.
    EXPECT_EQ(g.owned(2), 2);
    EXPECT_EQ(g.owned(1), 0);
    EXPECT_EQ(g.total(), 3);
    EXPECT_EQ(g.spares(), 3);
    EXPECT_EQ(g.spares(2), 2);
}

TEST(PasterGrid, ReadsBackWhatItWritesAndRefusesAnythingElse) {
    PasterGrid g = PasterGrid::fresh();
    g.at(3, 7).num = 5;
    g.at(5, 2).level = 4;  // an album's levels come from its file
    auto back = PasterGrid::fromJson(g.toJson());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, g);

    // Starts from a new JSON copy on each call, so one damage never hides behind another. The
    // result is true when the damaged record was accepted.
    auto broken = [&](auto&& change) {
        nlohmann::json j = g.toJson();
        change(j);
        return PasterGrid::fromJson(j).has_value();
    };
    EXPECT_FALSE(broken([](auto& j) { j = nlohmann::json::array(); }));
    // The shape is fixed: four pages, or a page of eleven stickers, is refused rather than filled
    // up.
    EXPECT_FALSE(broken([](auto& j) { j["pasters"].erase(4); }));
    EXPECT_FALSE(broken([](auto& j) { j["pasters"][1].erase(0); }));
    EXPECT_FALSE(broken([](auto& j) { j["pasters"][0][3]["num"] = -1; }));
    EXPECT_FALSE(broken([](auto& j) { j["pasters"][0][3]["level"] = 6; }));
    // Kind and id repeat what the position already says, and the two must agree: place 3 may not
    // claim id 4.
    EXPECT_FALSE(broken([](auto& j) { j["pasters"][0][3]["id"] = 4; }));
    EXPECT_FALSE(broken([](auto& j) { j["pasters"][2][0]["kind"] = 2; }));
    EXPECT_FALSE(broken([](auto& j) { j["pasters"][0][3].erase("num"); }));
    EXPECT_FALSE(broken([](auto& j) { j["pasters"][0][3]["num"] = "7"; }));
}

// A level's upper bound is exclusive, which the pairs around each bound show: with pack 0 a draw
// of 68.9 is still level 1, and 69 is level 2.
TEST(PasterDraw, StickerLevelByPackLevelAndDraw) {
    struct Case {
        int pack;
        double r;
        int level;
    } cases[] = {
        {0, 0, 1},
        {0, 68.9, 1},
        {0, 69, 2},
        {0, 93.99, 2},
        {0, 94, 3},
        {0, 99, 4},
        {1, 55, 2},
        {1, 95, 4},
        {2, 99, 5},
        {3, 74.5, 3},
        {3, 95, 5},
        {4, 9.99, 1},
        {4, 10, 2},
        {4, 85, 5},
        {4, 99.9, 5},
        // A draw of exactly 100 is below no threshold: the commonest level.
        {0, 100, 1},
        {4, 100, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasterManager::levelOfDraw(c.pack, c.r), c.level) << c.pack << " " << c.r;
}

class PasterStoreTest : public AlbumTest {};

TEST_F(PasterStoreTest, NoPackOutsideLevelsZeroToFour) {
    EXPECT_EQ(PasterManager::GetPasterByPackageLv(5), nullptr);
    EXPECT_EQ(PasterManager::GetPasterByPackageLv(-1), nullptr);
    EXPECT_NE(PasterManager::GetPasterByPackageLv(4), nullptr);
}

TEST_F(PasterStoreTest, DrawsFollowTheChanceTable) {
    // Pack level 2 gives 34 / 30 / 25 / 10 / 1 percent of levels 1..5.
    engine::Random::seed(7);
    std::array<int, 5> seen{};
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        Paster* p = PasterManager::GetPasterByPackageLv(2);
        ASSERT_NE(p, nullptr);
        ++seen[static_cast<size_t>(p->level - 1)];
    }
    const double expected[] = {34, 30, 25, 10, 1};
    // With 20000 draws the standard error of the 34 percent share is about 0.33 points, so a
    // margin of 1.2 allows for chance but still catches a wrong table.
    for (size_t l = 0; l < 5; ++l)
        EXPECT_NEAR(100.0 * seen[l] / n, expected[l], 1.2) << "level " << l + 1;
    EXPECT_EQ(PasterManager::album().total(), 0) << "drawing adds no copies";
}

TEST_F(PasterStoreTest, FirstUseMakesAndSavesANewAlbum) {
    const std::string file = engine::DataFolder::file(PasterManager::kFileName);
    // Checked first, so the file found later can only come from the load.
    ASSERT_FALSE(fs::exists(file));
    PasterManager::LoadPasterList();
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(savedAlbum(), PasterGrid::fresh());
    // Pools are indexed by level minus one, and their sizes match the 17 and 7 stickers of levels
    // 1 and 5 in a fresh grid.
    EXPECT_EQ(PasterManager::pasterPool[0].size(), 17u);
    EXPECT_EQ(PasterManager::pasterPool[4].size(), 7u);
}

TEST_F(PasterStoreTest, ANewProcessReadsTheSavedCounts) {
    own(3, 4, 2);
    ProcessReset::throughFeatures();
    engine::DataFolder::set(dir_);
    // Confirms that the reset dropped the album from memory; otherwise the count below could be
    // read without touching the file.
    EXPECT_FALSE(PasterManager::loaded());
    EXPECT_EQ(PasterManager::album().at(3, 4).num, 2);
}

TEST_F(PasterStoreTest, ADamagedAlbumFallsBackToItsBackup) {
    own(1, 0, 1);
    own(1, 1, 4);  // the second save keeps the first as the backup
    const std::string file = engine::DataFolder::file(PasterManager::kFileName);
    {
        // Overwrites the main file with a record that breaks off inside its JSON. The inner block
        // closes the stream, so the damage is on disk before the album is loaded again.
        std::ofstream out(file, std::ios::trunc);
        out << "tripeaks-record 1 crc32=00000000\n{\"pasters\": [";
    }
    ProcessReset::throughFeatures();
    engine::DataFolder::set(dir_);
    engine::Log::drain();
    const PasterGrid& album = PasterManager::album();
    EXPECT_EQ(album.at(1, 0).num, 1) << "the backup's collection, not a fresh album";
    // The backup is one save behind: it holds the first sticker but not the four copies added by
    // the second save.
    EXPECT_EQ(album.at(1, 1).num, 0);
}

TEST_F(PasterStoreTest, AnAlbumThatCannotBeReadAtAllIsMovedAsideAndLogged) {
    const std::string file = engine::DataFolder::file(PasterManager::kFileName);
    {
        std::ofstream out(file);
        out << "not an album";
    }
    // Empties the log so that the lines read further down were written by this load.
    engine::Log::drain();
    EXPECT_EQ(PasterManager::album(), PasterGrid::fresh());
    bool movedAside = false;
    // Compares only the start of each name, since rfind with position 0 can match nowhere else;
    // whatever follows the dash is left open.
    for (const auto& e : fs::directory_iterator(dir_))
        movedAside |= e.path().filename().string().rfind("paster_data.fun.corrupt-", 0) == 0;
    EXPECT_TRUE(movedAside);
    bool logged = false;
    for (const auto& line : engine::Log::drain())
        logged |= line.find("paster_data.fun") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(savedAlbum(), PasterGrid::fresh()) << "the fresh album is saved";
}

}  // namespace
