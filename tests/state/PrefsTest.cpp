/*
 * Checks that settings survive a restart through their file, and that an unusable file is set
 * aside.
 */
#include "StateFixture.h"

namespace {

using engine::Prefs;

class PrefsTest : public StateFixture {};

TEST_F(PrefsTest, ValuesPersistAcrossReset) {
    EXPECT_FALSE(Prefs::hasKey("music"));
    EXPECT_EQ(Prefs::getInt("music", 7), 7);
    Prefs::setInt("music", 0);
    Prefs::setInt("sound", -3);
    Prefs::setInt("music", 1);

    // Drops the values held in memory, so the reads below come from prefs.json.
    Prefs::reset();
    EXPECT_TRUE(Prefs::hasKey("music"));
    EXPECT_EQ(Prefs::getInt("music", 7), 1);
    EXPECT_EQ(Prefs::getInt("sound"), -3);
    EXPECT_EQ(Prefs::getInt("other"), 0);
    EXPECT_TRUE(exists("prefs.json"));
}

TEST_F(PrefsTest, DamagedFileGivesDefaultsAndIsReplaced) {
    // Valid JSON, but text where a number belongs; that counts as damage too.
    writeRaw("prefs.json", R"({"music": "on"})");
    EXPECT_EQ(Prefs::getInt("music", 5), 5);
    EXPECT_EQ(filesStartingWith("prefs.json.corrupt-").size(), 1u);
    Prefs::setInt("music", 2);
    Prefs::reset();
    EXPECT_EQ(Prefs::getInt("music", 5), 2);
}

}  // namespace
