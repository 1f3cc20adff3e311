/*
 * Holds the one sticker album of the process and draws pack stickers from it. album() loads the
 * grid on first use and sorts the sticker numbers into pools by rarity; a draw picks a rarity from
 * the pack's row of chances, then a sticker from that pool. Adding a copy changes only memory, so
 * whoever adds it must save.
 */
#include "features/PasterManager.h"

#include <algorithm>
#include <limits>

#include "engine/Random.h"
#include "state/StorageUtil.h"

void PasterManager::LoadPasterList() {
    if (loaded_) return;
    pasters = LoadData();
    // Reads pasters directly: loaded_ is not set yet, so going through album() would lead back
    // into this function.
    InitPool();
    loaded_ = true;
}

PasterGrid PasterManager::LoadData() {
    if (auto saved = StorageUtil::Load<PasterGrid>(kFileName)) return *saved;
    PasterGrid fresh = PasterGrid::fresh();
    SaveData(fresh);
    return fresh;
}

void PasterManager::InitPool() {
    for (auto& pool : pasterPool) pool.clear();
    for (const auto& page : pasters.pasters)
        for (const Paster& p : page) pasterPool[p.level - 1].push_back(p.number());
}

bool PasterManager::SavePasterList() {
    return SaveData(pasters);
}

bool PasterManager::SaveData(const PasterGrid& grid) {
    return StorageUtil::Save(kFileName, grid);
}

// At pack level 0 a draw of 95 is not below 69 or 94 but is below 99, so it gives level 3. Equal
// neighbouring thresholds shut a level out: 100, 100 in that row means it never gives level 5.
int PasterManager::levelOfDraw(int packageLv, double r) {
    for (int level = 1; level <= 5; ++level)
        if (r < chances[packageLv][level - 1]) return level;
    return 1;  // r = 100 exactly
}

Paster* PasterManager::GetPasterByPackageLv(int packageLv) {
    if (packageLv < 0 || packageLv >= kPackLevels) return nullptr;
    // Called for its loading, since the pools are empty until then.
    album();
    const double r = engine::Random::range(0.0f, 100.0f);
    int level = levelOfDraw(packageLv, r);
    // An album read from a file may leave a level without stickers: take
    // the nearest commoner level that has some.
    while (level > 1 && pasterPool[level - 1].empty()) --level;
    const std::vector<int>& pool = pasterPool[level - 1];
    if (pool.empty()) return nullptr;
    const int pick = engine::Random::range(0, static_cast<int>(pool.size()));
    // Points into the held album, so a copy added through it counts there directly.
    return &pasters.byNumber(pool[static_cast<size_t>(pick)]);
}

void PasterManager::ClearPasterList() {
    album();
    // Only the counts change. The levels stay, so the pools built from them remain right.
    for (auto& page : pasters.pasters)
        for (Paster& p : page) p.num = 0;
    SavePasterList();
}

PasterGrid& PasterManager::album() {
    LoadPasterList();
    return pasters;
}

PasterGrid PasterManager::peek() {
    if (loaded_) return pasters;
    if (auto saved = StorageUtil::Load<PasterGrid>(kFileName)) return *saved;
    return PasterGrid::fresh();
}

bool PasterManager::addCopy(Paster& p) {
    const bool first = p.num <= 0;
    // At the limit the count stays put, as one more would overflow the signed integer.
    if (p.num < std::numeric_limits<int32_t>::max()) p.num = std::max(p.num, 0) + 1;
    return first;
}

bool PasterManager::isNew(int number) {
    return std::find(pasterNew.begin(), pasterNew.end(), number) != pasterNew.end();
}

bool PasterManager::pageHasNew(int kind) {
    for (int id = 0; id < PasterGrid::kPerPage; ++id)
        if (isNew((kind - 1) * PasterGrid::kPerPage + id)) return true;
    return false;
}

bool PasterManager::takeNew(int number) {
    auto it = std::find(pasterNew.begin(), pasterNew.end(), number);
    if (it == pasterNew.end()) return false;
    pasterNew.erase(it);
    return true;
}

// The saved file is left alone, so the next album() call reads it again.
void PasterManager::reset() {
    pasters = PasterGrid::fresh();
    pasterNew.clear();
    for (auto& pool : pasterPool) pool.clear();
    loaded_ = false;
}
