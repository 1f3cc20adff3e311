// The level map as it is built: the section for the current level, the tip,
// the reward icons of the levels ahead, hard levels, what a damaged data file
// leaves, the culling of a long section and the glide back after a drag.
#include <filesystem>

#include "MainSceneFixture.h"
#include "engine/ScrollView.h"

namespace {

class LevelMapTest : public MainSceneTest {
  protected:
    LevelScroll& map(int curlevel, int mapIndex = 0) {
        data().curlevel = curlevel;
        timers().mapIndex = mapIndex;
        MainScene& m = enter();
        EXPECT_NE(m.levelScroll, nullptr);
        return *m.levelScroll;
    }
    static engine::Node* button(LevelScroll& map, int level) {
        for (auto* b : map.btnLists)
            if (b->name() == "lv" + std::to_string(level)) return b;
        return nullptr;
    }
};

struct Section {
    const char* name;
    int curlevel, mapIndex;
    int section, first, last;
};

void PrintTo(const Section& s, std::ostream* os) {
    *os << s.name;
}

class SectionChoiceTest : public LevelMapTest, public ::testing::WithParamInterface<Section> {};

TEST_P(SectionChoiceTest, TheLowestAllowedSectionHoldingTheCurrentLevelIsShown) {
    const Section& c = GetParam();
    LevelScroll& m = map(c.curlevel, c.mapIndex);
    nlohmann::json st = state()["map"];
    EXPECT_EQ(st["section"], c.section);
    EXPECT_EQ(st["firstLevel"], c.first);
    EXPECT_EQ(st["lastLevel"], c.last);
    EXPECT_EQ(st["tipLevel"], c.curlevel);
    EXPECT_EQ(m.btnLists.size(), static_cast<size_t>(c.last - c.first + 1));
    EXPECT_EQ(state()["startButton"]["level"], c.curlevel);
    EXPECT_FALSE(ConstValue::isChamption);
    // The current level's button is on the strip.
    engine::Node* b = button(m, c.curlevel);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(b->find("lvTip"), m.lvTip);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SectionChoiceTest,
    ::testing::Values(Section{"level20", 20, 0, 0, 1, 20}, Section{"level21", 21, 0, 1, 20, 50},
                      Section{"level120ChestsNeverCollected", 120, 0, 4, 110, 140},
                      Section{"level20AfterItsChest", 20, 1, 1, 20, 50},
                      Section{"sharedFile", 1100, 15, 15, 1000, 1200},
                      Section{"lastSection", 1300, 16, 16, 1200, 1300}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelMapTest, RewardIconsShowOnTheLevelsAheadOnly) {
    // The fixture's section 0: 2 undo, 3 life, 4 five cards (hard), 6 an
    // unknown kind, 8 coins, 9 wild, 20 the chest.
    LevelScroll& m = map(4);
    auto icon = [&](int level) { return button(m, level)->find("jiangli"); };
    EXPECT_EQ(icon(2), nullptr) << "a level behind shows no icon";
    EXPECT_EQ(icon(3), nullptr);
    EXPECT_EQ(icon(4), nullptr) << "nor the current one";
    EXPECT_EQ(icon(6), nullptr) << "an unknown kind has no icon";
    ASSERT_NE(icon(8), nullptr);
    EXPECT_EQ(icon(8)->get<engine::Image>()->picture(), "ui/map_reward_1");
    EXPECT_FLOAT_EQ(icon(8)->position.y, 20);
    EXPECT_FLOAT_EQ(icon(8)->scale.x, 0.5f);
    ASSERT_NE(icon(9), nullptr);
    EXPECT_EQ(icon(9)->get<engine::Image>()->picture(), "ui/map_reward_4");
    EXPECT_FLOAT_EQ(icon(9)->position.y, 30);
    ASSERT_NE(icon(20), nullptr);
    EXPECT_EQ(icon(20)->get<engine::Image>()->picture(), "ui/map_chest");
    EXPECT_FLOAT_EQ(icon(20)->scale.x, 1.f);
    // Every reward level, behind or ahead, has the reward background.
    for (int level : {2, 3, 4, 6, 8, 20})
        EXPECT_EQ(button(m, level)->get<engine::Image>()->picture(), "ui/level_btn_reward")
            << level;
    EXPECT_EQ(button(m, 5)->get<engine::Image>()->picture(), "ui/level_btn");
    EXPECT_EQ(state()["startButton"]["picture"], "ui/start_btn_hard") << "level 4 is hard";
}

TEST_F(LevelMapTest, AnUnreadableOrShortFileShowsItsLevelsWithoutRewards) {
    LevelScroll& a = map(90);  // section 3: the fixture's file is not a level-map file
    EXPECT_TRUE(logged("data/lv_da_81_110 is unreadable"));
    EXPECT_EQ(a.btnLists.size(), 31u);
    for (auto* b : a.btnLists) EXPECT_EQ(b->find("jiangli"), nullptr);
    EXPECT_EQ(state()["map"]["tipLevel"], 90);

    TearDown();
    SetUp();
    LevelScroll& b = map(52);  // section 2: three levels of thirty-one
    EXPECT_TRUE(logged("data/lv_da_51_80 holds 3 levels of 31"));
    EXPECT_EQ(b.btnLists.size(), 31u);
    EXPECT_NE(button(b, 52)->find("lvTip"), nullptr);
    EXPECT_EQ(button(b, 52)->find("jiangli"), nullptr);
    for (int level = 53; level <= 80; ++level)
        EXPECT_EQ(button(b, level)->find("jiangli"), nullptr);
    b.getReward(20);  // past the file's end: nothing, no crash
}

TEST_F(LevelMapTest, AMissingFileShowsItsLevelsWithoutRewards) {
    // An asset folder with the scenes and templates but no level-map files.
    const std::filesystem::path assets = std::filesystem::path(dir_) / "assets";
    std::filesystem::create_directories(assets / "data");
    for (const char* d : {"Scenes", "Prefabs"})
        std::filesystem::create_directory_symlink(std::filesystem::path(TRIPEAKS_ASSET_DIR) / d,
                                                  assets / d);
    useAssets({assets.string()});
    LevelScroll& m = map(30);
    EXPECT_TRUE(logged("data/lv_da_21_50 is missing"));
    EXPECT_EQ(m.btnLists.size(), 31u);
    EXPECT_EQ(state()["map"]["tipLevel"], 30);
}

TEST_F(LevelMapTest, OnlyTheButtonsOverTheStripOfALongSectionAreDrawn) {
    LevelScroll& m = map(700);  // section 13: 201 levels
    ASSERT_EQ(m.btnLists.size(), 201u);
    const int shown = m.shownButtons();
    EXPECT_GE(shown, 9) << "the strip is 720 wide, buttons 77 apart";
    EXPECT_LE(shown, 13);
    EXPECT_TRUE(button(m, 700)->activeSelf());
    EXPECT_FALSE(button(m, 600)->activeSelf());
    // Scrolled to the far end, the shown set follows.
    m.scroll->setNormalizedPosition(1);
    frames(1);
    EXPECT_TRUE(button(m, 800)->activeSelf());
    EXPECT_FALSE(button(m, 700)->activeSelf());
    EXPECT_LE(m.shownButtons(), 13);
}

TEST_F(LevelMapTest, FiveSecondsAfterADragTheMapGlidesBackForOnePointTwoSeconds) {
    LevelScroll& m = map(30);
    advance(1);
    const float home = m.scroll->normalizedPosition();
    ASSERT_FALSE(m.wantsFrames()) << "a built map rests";
    // Drag the map to the right, away from the current level.
    engine::Node* strip = at(ui("LevelScroll"));
    auto& in = engine::Engine::instance().input();
    const engine::Vec3 c = strip->worldPosition();
    in.pointerDown({c.x + 360, c.y});
    for (int i = 1; i <= 8; ++i) in.pointerMove({c.x + 360 + 40.f * i, c.y});
    in.pointerUp({c.x + 680, c.y});
    in.processNow();
    frames(1);
    const float dragged = m.scroll->normalizedPosition();
    ASSERT_LT(dragged, home - 0.05f);
    EXPECT_GT(m.lvTip->rotation.z, 0.f) << "the tip leans while its level is far off";
    advance(4.9);
    EXPECT_FLOAT_EQ(m.scroll->normalizedPosition(), dragged);
    EXPECT_FALSE(m.wantsFrames()) << "the wait needs no frames";
    advance(0.2);
    EXPECT_TRUE(m.wantsFrames()) << "gliding back";
    advance(1.2);
    EXPECT_FALSE(m.wantsFrames()) << "the glide lasts 1.2 s";
    EXPECT_NEAR(m.scroll->normalizedPosition(), home, 0.01);
}

TEST_F(LevelMapTest, PastTheLastSectionItIsChampionMode) {
    data().championLevel = 57;
    LevelScroll& m = map(1300, 17);
    EXPECT_TRUE(ConstValue::isChamption);
    EXPECT_TRUE(m.btnLists.empty());
    EXPECT_EQ(m.lvTip, nullptr);
    nlohmann::json st = state();
    EXPECT_TRUE(st["map"]["champion"].get<bool>());
    EXPECT_EQ(st["startButton"]["level"], 57);
    EXPECT_EQ(st["startButton"]["picture"], "ui/start_btn_champ");
    EXPECT_EQ(ConstValue::main->lvText->fontSize, 44);
    EXPECT_FLOAT_EQ(ConstValue::main->lvText->node()->position.x, 97);
    // The number's line stays clear of the "Level" label above it.
    engine::Node* label = ConstValue::main->lvText->node()->parent()->find("lvLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_LE(ConstValue::main->lvText->node()->position.y + 44 / 2.f,
              label->position.y - label->size.y / 2);
    EXPECT_FALSE(m.wantsFrames());
}

TEST_F(LevelMapTest, ALevelPastEverySectionBeginsChampionMode) {
    // A skipped last chest leaves the map's section behind the level.
    LevelScroll& m = map(1301, 16);
    EXPECT_TRUE(ConstValue::isChamption);
    EXPECT_TRUE(m.btnLists.empty());
    EXPECT_EQ(savedTimeInfo().mapIndex, ConstValue::MaxMapIndex + 1);
}

}  // namespace
