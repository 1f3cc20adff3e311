// The popups' longer messages as the game lays them out: no line is left
// holding a word or two while the others are full.
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "SdlFixture.h"

namespace {

struct PromptText {
    const char* name;
    const char* templateFile;  // under the game's assets
    const char* node;          // the label's path under the template's root
};
void PrintTo(const PromptText& c, std::ostream* os) {
    *os << c.name;
}

// The node at a path of child names under a template's root.
const nlohmann::json* findNode(const nlohmann::json& root, const std::string& path) {
    const nlohmann::json* n = &root;
    size_t from = 0;
    while (n && from <= path.size()) {
        const size_t to = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, to - from);
        const nlohmann::json* next = nullptr;
        if (n->contains("children") && (*n)["children"].is_array())
            for (const auto& c : (*n)["children"])
                if (c.is_object() && c.value("name", "") == name) next = &c;
        n = next;
        from = to + 1;
    }
    return n;
}

class PromptTextTest : public SdlTest, public ::testing::WithParamInterface<PromptText> {
  protected:
    // A 9:16 window larger than the design: labels are laid out in its pixels,
    // where a line that only just fits the design width may not.
    void SetUp() override { setUpScreen(810, 1440); }
    // Widths of the ink of each line, top to bottom (bands of lit rows).
    std::vector<int> lineWidths() const {
        std::vector<int> out;
        auto lit = [&](int x, int y) {
            SDL_Color c = pixelAt(x, y);
            return c.r + c.g + c.b > 300;
        };
        for (int y = 0; y < shot->h;) {
            int minX = shot->w, maxX = -1;
            for (int x = 0; x < shot->w; ++x)
                if (lit(x, y)) minX = std::min(minX, x), maxX = std::max(maxX, x);
            if (maxX < 0) {
                ++y;
                continue;
            }
            for (; y < shot->h; ++y) {
                bool any = false;
                for (int x = 0; x < shot->w; ++x)
                    if (lit(x, y)) any = true, minX = std::min(minX, x), maxX = std::max(maxX, x);
                if (!any) break;
            }
            out.push_back(maxX - minX);
        }
        return out;
    }
};

TEST_P(PromptTextTest, NoLineIsLeftWithAStrayWord) {
    const PromptText& c = GetParam();
    const std::string file = std::string(TRIPEAKS_FIXTURES) + "/../../assets/" + c.templateFile;
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    const nlohmann::json tmpl = nlohmann::json::parse(in);
    const nlohmann::json* n = findNode(tmpl, c.node);
    ASSERT_NE(n, nullptr) << c.node;
    const nlohmann::json* textPart = nullptr;
    if (n->contains("components"))
        for (const auto& comp : (*n)["components"])
            if (comp.value("type", "") == "Text") textPart = &comp;
    ASSERT_NE(textPart, nullptr);

    engine::Node* label = root->createChild("label");
    label->size = {(*n)["size"][0].get<float>(), (*n)["size"][1].get<float>()};
    auto* t = label->add<engine::Text>();
    t->text = textPart->value("text", "");
    t->fontSize = textPart->value("fontSize", 32);
    t->bold = textPart->value("bold", false);
    shoot();
    const std::vector<int> widths = lineWidths();
    ASSERT_FALSE(widths.empty());
    const int widest = *std::max_element(widths.begin(), widths.end());
    for (size_t i = 0; i < widths.size(); ++i)
        EXPECT_GT(widths[i] * 4, widest)
            << "line " << i << " of " << widths.size() << ": \"" << t->text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Popups, PromptTextTest,
    ::testing::Values(PromptText{"rating", "Prefabs/rate.json", "bg/Text"},
                      PromptText{"giveUp", "Prefabs/QuitLayer.json", "panel/Text"},
                      PromptText{"giveUpStreak", "Prefabs/quitStreak.json", "bg/Text"},
                      PromptText{"shop", "Prefabs/shop.json", "panel/Text"},
                      PromptText{"winStreak", "Prefabs/winstreak.json", "bg/info"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
