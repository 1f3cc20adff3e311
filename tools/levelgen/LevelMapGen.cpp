#include "tools/levelgen/LevelMapGen.h"

#include "game/rules/MapSections.h"
#include "tools/levelgen/Difficulty.h"
#include "tools/levelgen/Rng.h"

namespace levelgen {

namespace {

int rewardKind(Rng& rng) {
    // Coins most often, then lives, then the three boosters.
    const double r = rng.unit();
    if (r < 0.36) return 1;
    if (r < 0.56) return 5;
    if (r < 0.71) return 2;
    if (r < 0.86) return 3;
    return 4;
}

}  // namespace

std::map<std::string, rules::LvDataList> LevelMapGen::build() {
    std::map<std::string, rules::LvDataList> files;
    const auto& sections = rules::MapSections::all();
    for (int s = 0; s < rules::MapSections::kCount; ++s) {
        const auto& sec = sections[s];
        // Sections sharing a file take it from the first of them.
        if (files.count(sec.file)) continue;
        Rng rng(Rng::at(0x3a9f11e5ULL, 1, static_cast<uint64_t>(s)));
        rules::LvDataList list;
        const int count = sec.levelCount();
        for (int i = 0; i < count; ++i) {
            rules::LvData d;
            d.lv = sec.first + i;
            d.difficulty = Difficulty::isHard(d.lv) ? 1 : 0;
            list.list.push_back(d);
        }
        // The first entry is the previous section's chest level, already paid.
        for (int i = rng.range(3, 6); i < count - 2; i += rng.range(3, 6)) {
            const int kind = rewardKind(rng);
            list.list[i].rewardType = kind;
            list.list[i].num = kind == 1 ? kCoinReward : 1;
        }
        list.list[count - 1].rewardType = kChest;
        list.list[count - 1].num = 1;
        files[sec.file] = std::move(list);
    }
    return files;
}

}  // namespace levelgen
