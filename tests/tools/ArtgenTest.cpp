// Runs the built artgen into scratch folders and checks what the game relies on:
// every picture at its path and size, and the same bytes on every run.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifndef TRIPEAKS_ARTGEN
#error "TRIPEAKS_ARTGEN (the artgen binary) is set by tools/artgen/CMakeLists.txt"
#endif

namespace fs = std::filesystem;

namespace {

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Width and height from a QOI header; {0, 0} when the file is no QOI.
Size qoiSize(const fs::path& p) {
    const std::string b = readFile(p);
    if (b.size() < 14 || b.compare(0, 4, "qoif") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        return static_cast<int>(
            (static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
            (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
            (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
            static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])));
    };
    return {be32(4), be32(8)};
}

// Width and height from a PNG's IHDR chunk; {0, 0} when the file is no PNG.
Size pngSize(const fs::path& p) {
    const std::string b = readFile(p);
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR"))
        return {};
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(b[at]) << 24) |
               (static_cast<unsigned char>(b[at + 1]) << 16) |
               (static_cast<unsigned char>(b[at + 2]) << 8) | static_cast<unsigned char>(b[at + 3]);
    };
    return {static_cast<int>(be32(16)), static_cast<int>(be32(20))};
}

fs::path scratch(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("artgen_test_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    return dir;
}

int runArtgen(const fs::path& out) {
    const std::string cmd = std::string("\"") + TRIPEAKS_ARTGEN + "\" \"" + out.string() + "\"";
    return std::system(cmd.c_str());
}

std::map<std::string, std::string> filesUnder(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = readFile(e.path());
    }
    return files;
}

// The picture checks read what the build's own artgen run wrote into the
// asset folder (the pictures the game ships); the two tests about a run
// itself make a fresh one in a scratch folder. One artgen run per test
// process is the cost of these tests, so only those two pay it.
class ArtgenTest : public ::testing::Test {
  protected:
    static fs::path pic(const std::string& path) { return built() / (path + ".png"); }
    static fs::path qoi(const std::string& path) { return built() / (path + ".qoi"); }
    static fs::path built() { return TRIPEAKS_ASSET_DIR; }
};

// A run of artgen into a scratch folder, removed afterwards.
struct FreshRun {
    fs::path out = scratch("fresh");
    int status = runArtgen(out);
    ~FreshRun() { fs::remove_all(out); }
};

TEST_F(ArtgenTest, WritesEveryCardFaceAtCardSize) {
    for (const char* prefix :
         {"card/fang_", "card/mei_", "card/ai_", "card/hei_", "card/red_", "card/black_"}) {
        for (int rank = 1; rank <= 13; ++rank) {
            const std::string path = prefix + std::to_string(rank);
            EXPECT_EQ(pngSize(pic(path)), (Size{92, 126})) << path;
        }
    }
}

// Rows of the first solid band of ink in a picture's region: the height of
// the first glyph met from the top.
int firstInkBand(const fs::path& png, int x0, int x1, int y0, int y1) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return 0;
    }
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    auto inked = [&](int y) {
        for (int x = x0; x < x1; ++x) {
            const uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            const int a = px >> 24, r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
            // Far from the paper's off-white: suit ink, red or black.
            if (a > 200 && (r < 150 || g < 120 || b < 120)) return true;
        }
        return false;
    };
    int y = y0;
    while (y < y1 && !inked(y)) ++y;
    const int top = y;
    while (y < y1 && inked(y)) ++y;
    cairo_surface_destroy(s);
    return y - top;
}

TEST_F(ArtgenTest, EveryFaceShowsItsRankLargeAcrossTheTop) {
    // In play only rank and colour matter, and cards lie over each other's
    // lower part: the rank alone is over a quarter of the card high.
    for (const char* prefix : {"card/fang_", "card/mei_", "card/ai_", "card/hei_"})
        for (int rank = 1; rank <= 13; ++rank) {
            const std::string path = prefix + std::to_string(rank);
            // Inside the border, left of the suit, above the stamp.
            EXPECT_GE(firstInkBand(pic(path), 6, 56, 5, 63), 0.27 * 126) << path;
        }
}

TEST_F(ArtgenTest, WritesTheNamedPicturesAtTheirSizes) {
    const std::vector<std::pair<std::string, Size>> cases = {
        {"card/pai_bg", {92, 126}},
        {"card/wild", {92, 126}},
        {"card/gongneng_pai1", {92, 126}},
        {"card/gongneng_pai2", {92, 126}},
        {"card/add2", {92, 126}},
        {"card/gongneng_coincard", {92, 126}},
        {"card/gongneng_hammer", {92, 126}},
        {"card/gongneng_ice1", {92, 126}},
        {"card/gongneng_ice2", {92, 126}},
        {"card/sha_hongxia", {40, 30}},
        // Two-rank cards are drawn small: the board scales them by 1.287 x 1.324.
        {"card/plus_1", {71, 95}},
        {"card/plus_6", {71, 95}},
        {"bg/game_bg_0", {720, 1280}},
        {"bg/game_bg_5", {720, 1280}},
        {"bg/start_bg", {720, 1280}},
        {"ui/white", {4, 4}},
        {"Particals/glow1", {128, 128}},
        {"Prefabs/chuizi", {150, 150}},
    };
    for (const auto& [path, size] : cases) EXPECT_EQ(pngSize(pic(path)), size) << path;
}

TEST_F(ArtgenTest, ListNamesExactlyThePicturesWritten) {
    const FreshRun run;
    ASSERT_EQ(run.status, 0);
    const std::string cmd = std::string("\"") + TRIPEAKS_ARTGEN + "\" --list";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string listing;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) listing += buf;
    ASSERT_EQ(pclose(p), 0);
    std::istringstream lines(listing);
    std::string line;
    size_t listed = 0;
    while (std::getline(lines, line)) {
        // "path WxH"; a path may hold a space ("Particals/particles 1").
        const size_t cut = line.rfind(' ');
        ASSERT_NE(cut, std::string::npos) << line;
        Size size;
        ASSERT_EQ(std::sscanf(line.c_str() + cut + 1, "%dx%d", &size.width, &size.height), 2);
        const std::string path = line.substr(0, cut);
        EXPECT_EQ(pngSize(run.out / (path + ".png")), size) << line;
        EXPECT_EQ(qoiSize(run.out / (path + ".qoi")), size) << line;
        ++listed;
    }
    EXPECT_GT(listed, 0u);
    EXPECT_EQ(2 * listed, filesUnder(run.out).size()) << "a PNG and a QOI of each";
}

// The build's run and a fresh one write the same bytes.
TEST_F(ArtgenTest, SecondRunWritesTheSameBytes) {
    const FreshRun run;
    ASSERT_EQ(run.status, 0);
    const auto fresh = filesUnder(run.out);
    ASSERT_FALSE(fresh.empty());
    for (const auto& [name, bytes] : fresh) {
        const fs::path earlier = built() / name;
        ASSERT_TRUE(fs::is_regular_file(earlier)) << name << " is missing from the build's run";
        EXPECT_TRUE(readFile(earlier) == bytes) << name << " differs between runs";
    }
}

}  // namespace
