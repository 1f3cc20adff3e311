#pragma once
#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "features/Paster.h"

// The album as saved in "paster_data.fun": five pages of twelve stickers,
// page 1 first, with their rarity levels and copy counts.
class PasterGrid {
  public:
    static constexpr int kPages = 5;
    static constexpr int kPerPage = 12;
    static constexpr int kStickers = kPages * kPerPage;

    std::array<std::array<Paster, kPerPage>, kPages> pasters{};

    // A new album: every sticker with its page's rarity level, none owned.
    static PasterGrid fresh();
    // The rarity level a new album gives the sticker at (kind, id).
    static int startLevel(int kind, int id);

    Paster& at(int kind, int id) { return pasters[kind - 1][id]; }
    const Paster& at(int kind, int id) const { return pasters[kind - 1][id]; }
    Paster& byNumber(int n) { return pasters[n / kPerPage][n % kPerPage]; }
    const Paster& byNumber(int n) const { return pasters[n / kPerPage][n % kPerPage]; }

    // Stickers of page `kind` with at least one copy.
    int owned(int kind) const;
    // Distinct stickers owned, 0..60.
    int total() const;
    // Copies beyond the first of each sticker, on one page or (0) on all.
    int spares(int kind = 0) const;

    nlohmann::json toJson() const;
    // nullopt for anything but a whole album: five pages of twelve, each
    // sticker in its place with a level of 1..5 and a count of 0 or more.
    static std::optional<PasterGrid> fromJson(const nlohmann::json& j);

    bool operator==(const PasterGrid&) const = default;
};
