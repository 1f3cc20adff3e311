/*
 * Maps a reward kind to its counter in the player's record and adds the amount there, leaving the
 * saving to the caller.
 */
#include "features/RewardCredit.h"

#include <limits>

#include "state/Credit.h"
#include "state/DataManager.h"

namespace {

int32_t* fieldOf(GameData& gd, int kind) {
    switch (kind) {
        case RewardKind::Coin:
            return &gd.coin;
        case RewardKind::Life:
            return &gd.life;
        case RewardKind::Wild:
            return &gd.tool_wild;
        case RewardKind::Undo:
            return &gd.tool_back;
        case RewardKind::Add5:
            return &gd.tool_add5;
        default:
            return nullptr;
    }
}

}  // namespace

bool RewardCredit::credit(GameData& gd, const RewardEntry& e, int lastKind) {
    // With lastKind = Life, a Wild entry (2 > 1) is refused before any field is looked up, so the
    // record stays untouched.
    if (e.kind < RewardKind::Coin || e.kind > lastKind) return false;
    int32_t* field = fieldOf(gd, e.kind);
    if (!field) return false;
    Credit::add(*field, e.amount);
    return true;
}
