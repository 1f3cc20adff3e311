#pragma once

#include "game/rules/CardFace.h"

namespace rules {

// The one pick rule of the game: may the board card `card` be played on the
// current card `current`? The game scene and the level tools both call this.
bool checkPickCard(const CardFace& current, const CardFace& card);

// A two-rank card (401..406) accepts these ranks: the neighbours of the two
// ranks it stands for. False for other kinds.
bool plusMatches(int plusKind, int rank);

}  // namespace rules
