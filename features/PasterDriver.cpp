/*
 * Builds the JSON picture of the sticker album that the driver adds to its state under "album".
 * The grid comes from PasterManager::peek(), so looking at the state neither loads the album for
 * the process nor creates its file. The pack on screen is not kept anywhere for this: it is
 * searched for in the scene tree on every call.
 */
#include "features/PasterDriver.h"

#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "features/PasterManager.h"
#include "features/PasterReward.h"
#include "features/PasterSeason.h"
#include "state/TimeManger.h"

using nlohmann::json;

namespace {

const PasterReward* openPack(const engine::Node& n) {
    // A pack whose node is about to be destroyed is passed over, so a closing pack is not reported
    // as the one on screen.
    if (auto* p = n.get<PasterReward>(); p && !n.destroyPending()) return p;
    for (const auto& c : n.children())
        if (auto* p = openPack(*c)) return p;
    return nullptr;
}

}  // namespace

json PasterDriver::albumState() {
    const PasterGrid album = PasterManager::peek();
    const TimeInfo& ti = TimeManger::GetTimeInfo();
    json counts = json::array();
    json levels = json::array();
    for (const auto& page : album.pasters) {
        json c = json::array(), l = json::array();
        for (const Paster& p : page) {
            c.push_back(p.num);
            l.push_back(p.level);
        }
        counts.push_back(std::move(c));
        levels.push_back(std::move(l));
    }
    const int day = PasterSeason::dayNow();
    json out = {
        {"seasonDay", day < 0 ? json(nullptr) : json(day)},
        {"seasonStart", ti.pasterStartDate.toIso()},
        {"locked", ti.lockPaster},
        {"counts", std::move(counts)},
        {"levels", std::move(levels)},
        {"total", album.total()},
        {"spares", album.spares()},
        {"pageChests", ti.pasterReward},
        {"bigReward", ti.bigReward},
        {"recoveryStar", ti.recoveryStar},
        {"new", PasterManager::pasterNew},
        {"pack", nullptr},
    };
    // With no scene or no live pack, "pack" keeps the null set above, so the key is there either
    // way.
    if (engine::Node* scene = engine::Engine::instance().scene())
        if (const PasterReward* pack = openPack(*scene))
            out["pack"] = {{"level", pack->packageId},
                           {"stickers", pack->drawn},
                           {"new", pack->drawnNew},
                           {"collected", pack->isTouch}};
    return out;
}

void PasterDriver::registerCommands() {
    engine::Driver::instance().addStateSection([](json& st) { st["album"] = albumState(); });
}
