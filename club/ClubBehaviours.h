#pragma once

// Registers the club screens by name, and the driver's "club" state.
void registerClubBehaviours();
