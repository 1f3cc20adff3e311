/*
 * Makes the club's screens known to the engine's registry and adds the club section to the
 * driver's state report, so that one call at startup sets up both.
 */
#include "club/ClubBehaviours.h"

#include "club/ChatAsk.h"
#include "club/ChatTab.h"
#include "club/ClubDriver.h"
#include "club/ClubInfoLayer.h"
#include "club/ClubItem.h"
#include "club/CreateTab.h"
#include "club/IconSelect.h"
#include "club/JoinTab.h"
#include "club/MyClubTab.h"
#include "club/NameSeting.h"
#include "club/TeamPage.h"
#include "club/UserItem.h"
#include "engine/Registry.h"

void registerClubBehaviours() {
    engine::Registry::add<TeamPage, JoinTab, ClubItem, CreateTab, IconSelect, ClubInfoLayer,
                          ChatTab, ChatAsk, MyClubTab, UserItem, NameSeting>();
    ClubDriver::registerCommands();
}
