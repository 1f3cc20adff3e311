/*
 * Makes a new sticker album, counts what is owned in it, and turns it into JSON and back. The
 * position in the grid is the sticker's identity: pages count from 1, places from 0, and
 * fromJson() refuses data whose stored kind and id disagree with where it stands. Reading is all
 * or nothing, so a caller gets a whole valid album or nullopt.
 */
#include "features/PasterGrid.h"

#include "state/JsonField.h"

namespace {

// Rarity levels of a new album, by page and place.
constexpr int kLevels[PasterGrid::kPages][PasterGrid::kPerPage] = {
    {1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 4}, {1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4},
    {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5}, {1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5},
    {1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5},
};

}  // namespace

// Neither argument is checked: kind must be 1..5 and id 0..11. Page 3, place 11 reads
// kLevels[2][11], level 5.
int PasterGrid::startLevel(int kind, int id) {
    return kLevels[kind - 1][id];
}

PasterGrid PasterGrid::fresh() {
    PasterGrid g;
    for (int k = 1; k <= kPages; ++k)
        for (int id = 0; id < kPerPage; ++id) g.at(k, id) = {k, id, startLevel(k, id), 0};
    return g;
}

int PasterGrid::owned(int kind) const {
    int n = 0;
    for (const Paster& p : pasters[kind - 1]) n += p.num > 0 ? 1 : 0;
    return n;
}

int PasterGrid::total() const {
    int n = 0;
    for (int k = 1; k <= kPages; ++k) n += owned(k);
    return n;
}

// Counts of 3, 1 and 0 give 2 + 0 + 0 = 2 spares.
int PasterGrid::spares(int kind) const {
    int n = 0;
    for (int k = 1; k <= kPages; ++k) {
        if (kind != 0 && k != kind) continue;
        for (const Paster& p : pasters[k - 1]) n += p.num > 1 ? p.num - 1 : 0;
    }
    return n;
}

nlohmann::json PasterGrid::toJson() const {
    nlohmann::json pages = nlohmann::json::array();
    for (const auto& page : pasters) {
        nlohmann::json row = nlohmann::json::array();
        for (const Paster& p : page)
            row.push_back({{"kind", p.kind}, {"id", p.id}, {"level", p.level}, {"num", p.num}});
        pages.push_back(std::move(row));
    }
    return {{"pasters", std::move(pages)}};
}

std::optional<PasterGrid> PasterGrid::fromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    auto pages = j.find("pasters");
    if (pages == j.end() || !pages->is_array() || pages->size() != kPages) return std::nullopt;
    PasterGrid g;
    for (int k = 1; k <= kPages; ++k) {
        const nlohmann::json& row = (*pages)[k - 1];
        // The size is checked before row[id] below, because operator[] on a const json array does
        // no bounds check.
        if (!row.is_array() || row.size() != kPerPage) return std::nullopt;
        for (int id = 0; id < kPerPage; ++id) {
            const nlohmann::json& e = row[id];
            // Each start value is one the range check below refuses, so a field left unread could
            // not pass for good data.
            Paster p{0, -1, 0, -1};
            // Every field must be there: a sticker without its level or count
            // is damage, not an older file.
            for (const char* key : {"kind", "id", "level", "num"})
                if (!e.is_object() || !e.contains(key)) return std::nullopt;
            if (!JsonField::read(e, "kind", p.kind) || !JsonField::read(e, "id", p.id) ||
                !JsonField::read(e, "level", p.level) || !JsonField::read(e, "num", p.num))
                return std::nullopt;
            // The level bound matters beyond this class: PasterManager uses level - 1 as an index
            // into its five pools.
            if (p.kind != k || p.id != id || p.level < 1 || p.level > 5 || p.num < 0)
                return std::nullopt;
            g.at(k, id) = p;
        }
    }
    return g;
}
