/*
 * Checks how scenes, templates and pictures are found in asset folders and brought into the
 * engine. Each test gets a temporary folder with two scenes and one prefab, set as the search
 * path. Scene changes are requested first and carried out when a frame is stepped, unless
 * activateNow() is used.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "EngineFixture.h"
#include "engine/Behaviour.h"
#include "engine/Templates.h"
#include "engine/Text.h"

using namespace engine;

namespace {
// Builds the smallest useful asset folder. The two scenes have differently named children, so a
// lookup by name tells which of them is loaded.
std::string tempAssets() {
    char tmpl[] = "/tmp/tripeaks-scene-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    ::mkdir((dir + "/Scenes").c_str(), 0755);
    ::mkdir((dir + "/Prefabs").c_str(), 0755);
    std::ofstream(dir + "/Scenes/Alpha.json") << R"({"name":"Alpha","children":[{"name":"a"}]})";
    std::ofstream(dir + "/Scenes/Beta.json") << R"({"name":"Beta","children":[{"name":"b"}]})";
    std::ofstream(dir + "/Prefabs/label.json")
        << R"({"name":"label","size":[100,40],"components":[{"type":"Text","text":"base","fontSize":20}],
              "children":[{"name":"inner","pos":[1,2]}]})";
    return dir;
}
}  // namespace

class SceneTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = tempAssets();
        // Comes after the engine's own setup, which resets the process state before this test's
        // search path is set.
        Resources::setSearchPath({dir});
    }
    std::string dir;
};

TEST_F(SceneTest, LoadIsAppliedBetweenFramesAndReplacesTheWholeScene) {
    auto& sm = Engine::instance().scenes();
    ASSERT_TRUE(sm.activateNow("Alpha"));
    // A weak pointer doesn't keep the node alive, so its expiry shows that the old scene was
    // really destroyed.
    Weak<Node> a = sm.current()->find("a")->weak();
    sm.loadScene("Beta");
    EXPECT_EQ(sm.currentName(), "Alpha");  // not before the frame ends
    frames(1);
    EXPECT_EQ(sm.currentName(), "Beta");
    EXPECT_EQ(sm.previousName(), "Alpha");
    EXPECT_TRUE(a.expired());
    EXPECT_NE(sm.current()->find("b"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
    auto& sm = Engine::instance().scenes();
    ASSERT_TRUE(sm.activateNow("Alpha"));
    auto op = sm.loadSceneAsync("Beta");
    op->allowSceneActivation = false;
    // 120 frames are two seconds, yet progress stays at 0.9 and the old scene remains current for
    // as long as activation is held back.
    frames(120);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(sm.currentName(), "Alpha");
    op->allowSceneActivation = true;
    frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(sm.currentName(), "Beta");
}

TEST_F(SceneTest, MissingSceneKeepsTheCurrentOneAndLogs) {
    auto& sm = Engine::instance().scenes();
    ASSERT_TRUE(sm.activateNow("Alpha"));
    sm.loadScene("Nowhere");
    frames(1);
    EXPECT_EQ(sm.currentName(), "Alpha");
    EXPECT_TRUE(Log::contains("scene not found: Nowhere"));
}

TEST_F(SceneTest, NestedTemplateIsOverriddenByTheEntry) {
    // The entry is laid over the template. Text and position come from the entry, while the size
    // and font size it doesn't mention stay as they were. Children are matched by name, so "inner"
    // is changed in place and "extra" is added, which makes two and not three.
    nlohmann::json desc = {
        {"template", "Prefabs/label"},
        {"name", "title"},
        {"pos", {0, 300}},
        {"components", {{{"type", "Text"}, {"text", "Level 12"}}}},
        {"children", {{{"name", "inner"}, {"pos", {5, 6}}}, {{"name", "extra"}}}}};
    Node* n = Templates::instantiate(desc, root);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->name(), "title");
    EXPECT_FLOAT_EQ(n->position.y, 300);
    EXPECT_FLOAT_EQ(n->size.x, 100);  // kept from the template
    ASSERT_NE(n->get<Text>(), nullptr);
    EXPECT_EQ(n->get<Text>()->text, "Level 12");
    EXPECT_EQ(n->get<Text>()->fontSize, 20);
    EXPECT_EQ(n->childCount(), 2u);
    EXPECT_FLOAT_EQ(n->find("inner")->position.x, 5);
    EXPECT_EQ(Templates::instantiate(std::string("Prefabs/none"), root), nullptr);
    EXPECT_TRUE(Log::contains("missing template resource: Prefabs/none"));
}

TEST_F(SceneTest, ResourcePathsCannotLeaveTheAssetFolders) {
    // The file really exists beside the asset folder, so the refusal below can't be put down to a
    // missing file.
    std::ofstream(dir + "/../tripeaks-outside.json") << "{}";
    EXPECT_FALSE(Resources::text("../tripeaks-outside"));
    EXPECT_FALSE(Resources::text("/etc/passwd"));
    EXPECT_TRUE(Resources::text("Scenes/Alpha"));
}

TEST_F(SceneTest, OverlayFolderWinsOverTheBuiltInOne) {
    char tmpl[] = "/tmp/tripeaks-overlay-XXXXXX";
    std::string over = mkdtemp(tmpl);
    ::mkdir((over + "/Scenes").c_str(), 0755);
    std::ofstream(over + "/Scenes/Alpha.json")
        << R"({"name":"Alpha","children":[{"name":"mine"}]})";
    Resources::addOverlay(over);
    auto& sm = Engine::instance().scenes();
    ASSERT_TRUE(sm.activateNow("Alpha"));
    EXPECT_NE(sm.current()->find("mine"), nullptr);
    // The overlay has no Beta, so the lookup goes on to the folder behind it.
    EXPECT_TRUE(sm.activateNow("Beta"));  // still found in the built-in folder
}

namespace {
void writeBytes(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}
// A header is all Resources reads: the size.
std::string qoiHead(int w, int h) {
    // The magic, then width and height with the highest byte first, so 30 becomes 00 00 00 1E. The
    // last two bytes are the channel count, 4, and the colour space. Their length is given because
    // the string would otherwise end at the zero byte.
    std::string b = "qoif";
    for (int v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>(v >> shift));
    return b + std::string("\x04\x00", 2);
}
std::string pngHead(int w, int h) {
    // Eight signature bytes, the header chunk's length of 13 and its name make 16 bytes, after
    // which a PNG keeps its width and height. The explicit length keeps the zero bytes in the
    // string.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (int v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>(v >> shift));
    return b;
}
}  // namespace

// With both files present the QOI is chosen unless the PNG is newer, and a QOI alone is enough.
// The sizes in pair c differ, so the width of 6 shows that the PNG was read.
TEST_F(SceneTest, APictureIsLoadedFromItsQoiUnlessAPngBesideItIsNewer) {
    ::mkdir((dir + "/ui").c_str(), 0755);
    writeBytes(dir + "/ui/a.png", pngHead(10, 20));
    writeBytes(dir + "/ui/a.qoi", qoiHead(10, 20));  // written after: the built pair
    writeBytes(dir + "/ui/b.qoi", qoiHead(30, 40));
    writeBytes(dir + "/ui/c.qoi", qoiHead(5, 5));
    writeBytes(dir + "/ui/c.png", pngHead(6, 7));  // put in its place later
    // Sets the QOI's times far back. The two files are written within moments of each other, and
    // their order shouldn't hang on the resolution of the file system's clock.
    timespec older[2] = {{1000, 0}, {1000, 0}};
    ::utimensat(AT_FDCWD, (dir + "/ui/c.qoi").c_str(), older, 0);
    auto a = Resources::picture("ui/a"), b = Resources::picture("ui/b"),
         c = Resources::picture("ui/c");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->file, dir + "/ui/a.qoi");
    EXPECT_EQ(b->file, dir + "/ui/b.qoi");
    EXPECT_EQ(b->width, 30);
    EXPECT_EQ(b->height, 40);
    EXPECT_EQ(c->file, dir + "/ui/c.png");
    EXPECT_EQ(c->width, 6);
}
