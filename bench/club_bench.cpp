// The club screens with a full club: the chat tab holding 200 entries (joins,
// leaves and requests) scrolled a little every frame, and the member tab
// with 30 members. One software-drawn frame at 720 x 1280 of each against the
// raw SDL baseline of the same pictures (RawBlitBaseline.h). Only the rows that show
// are drawn, so the frame costs what a short list costs.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "RawBlitBaseline.h"
#include "ScratchDir.h"
#include "club/ChatTab.h"
#include "club/ClubBehaviours.h"
#include "club/ClubManager.h"
#include "club/MyClubTab.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/ScrollView.h"
#include "engine/Templates.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/sdl/SdlBackend.h"
#include "features/FeatureBehaviours.h"
#include "platform/PlatformBehaviours.h"

using namespace engine;

namespace {

// Measures drawing a long, scrolling club list, once through the engine's software renderer and
// once as plain SDL blits of the same scene. clubScene fills the static ClubManager and builds the
// page with one tab, list finds that tab's scroll view, and scrollOn moves it before each frame.
// Both benchmarks take the same argument and scroll in the same way, so their times can be set
// side by side. ClubManager and Engine are shared by the process and are reset after each run.
const std::string kNames[] = {"Mia", "Noah", "Ava Grace Montgomery", "Liam", "Zoe", "Oskar"};

// A scene with the clubs page's chat tab (arg 0) or member tab (arg 1) of a
// club of 30, the chat holding 200 entries.
Node* clubScene(bool members) {
    Engine::reset();
    Log::setEcho(false);
    // Static, so the runs in one process share a single scratch folder and only the first call
    // makes it.
    static std::string dir;
    if (dir.empty()) dir = scratchDir("club-bench");
    DataFolder::set(dir);
    Resources::setSearchPath({TRIPEAKS_ASSET_DIR});
    Registry::addEngineTypes();
    registerPlatformBehaviours();
    registerFeatureBehaviours();
    registerClubBehaviours();
    ClubManager::curUser.userId = "u0";
    Club club;
    club.clubId = "c1";
    club.clubName = "The Wonderful Card Wizards";
    club.emblem = 3;
    ClubManager::curClub = club;
    ClubManager::userList.emplace();
    // Names repeat every six members and only member 0 has the last flag set. The fourth value is
    // 10 + (i * 7) % 90: member 12 gets 94, and member 13 wraps round to 11.
    for (int i = 0; i < 30; ++i)
        ClubManager::userList->push_back(
            User{"u" + std::to_string(i), kNames[i % 6], i % 3, 10 + i * 7 % 90, i % 11, i == 0});

    auto root = std::make_unique<Node>("ClubScene");
    root->size = {720, 1280};
    Node* scene = Engine::instance().scenes().adopt(std::move(root), "ClubScene");
    Node* page = Templates::instantiate(std::string("teamPrfab/TeamPage"), scene);
    Engine::instance().step(Engine::kStep);
    Node* tabs = page->find("tabs");
    // The tabs that came with the page are switched off, so the one added below is the only active
    // one.
    for (auto& c : tabs->children()) c->setActive(false);
    page->find("lock")->setActive(false);
    page->find("loading_login")->setActive(false);
    if (members) {
        Node* t = Templates::instantiate(std::string("teamPrfab/MyClubTab"), tabs);
        auto* tab = t->get<MyClubTab>();
        for (const User& u : *ClubManager::userList) tab->CreateItem(u);
    } else {
        Node* t = Templates::instantiate(std::string("teamPrfab/ChatTab"), tabs);
        auto* tab = t->get<ChatTab>();
        for (int i = 0; i < 200; ++i) {
            const User& u = (*ClubManager::userList)[static_cast<size_t>(i % 30)];
            // Each four entries are two joins, a leave and a request, so 200 entries hold 100
            // joins, 50 leaves and 50 requests.
            const char* kind = i % 4 == 3 ? "request" : i % 4 == 2 ? "leave" : "join";
            // Ids run from k1000 to k1199, all of one length, so their order as text is also their
            // order in number. The last value is 3 for a request and 0 for the others.
            tab->CreateChatItem(Chat{"k" + std::to_string(1000 + i), u.userId, u.userName, kind,
                                     i % 4 == 3 ? i % 4 : 0});
        }
    }
    page->find("loadingLayer")->setActive(false);
    Engine::instance().step(Engine::kStep);
    return scene;
}

// clubScene builds only one of the two tabs, so the first path that is found is the list being
// measured. Returns null when neither is there.
ScrollView* list(Node* scene) {
    for (const char* p : {"TeamPage/tabs/ChatTab/scrollRect", "TeamPage/tabs/MyClubTab/scrollRect"})
        if (Node* n = scene->find(p)) return n->get<ScrollView>();
    return nullptr;
}

// Up and down the list, 9 design pixels a frame.
void scrollOn(ScrollView* view, int frame) {
    // Frames 0 to 119 drag by -9 and frames 120 to 239 by +9, so a leg covers 120 * 9 = 1080
    // pixels before turning back.
    const int leg = 120;
    view->dragBy({0, (frame / leg) % 2 == 0 ? -9.f : 9.f});
}

void BM_ClubListFrame(benchmark::State& state) {
    Engine::instance().setScreen(720, 1280);
    SdlOptions opt;
    opt.offscreen = true;
    SdlBackend backend(opt);
    if (!backend.init()) {
        state.SkipWithError(backend.error().c_str());
        return;
    }
    Node* scene = clubScene(state.range(0) != 0);
    ScrollView* view = list(scene);
    Engine& e = Engine::instance();
    // With the still layer off the whole picture is drawn each time, as the raw baseline does.
    backend.renderer().setStillLayer(false);
    int frame = 0;
    for (auto _ : state) {
        scrollOn(view, frame++);
        // No engine step runs in the loop: the time is that of the drag and the drawing.
        backend.renderer().render(e);
    }
    int shown = 0;
    // Adds one for each row that is active after the last drag, to set against the full row count.
    for (auto& row : view->content()->children()) shown += row->activeSelf();
    state.counters["rows"] = static_cast<double>(view->content()->childCount());
    state.counters["shown"] = shown;
    ClubManager::reset();
    Engine::reset();
}
BENCHMARK(BM_ClubListFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ClubListRawSdlBlits(benchmark::State& state) {
    Engine::instance().setScreen(720, 1280);
    HeadlessAudio audio;
    Engine::instance().setAudio(&audio);
    Node* scene = clubScene(state.range(0) != 0);
    ScrollView* view = list(scene);
    SDL_Surface* surf =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, DecodedPicture::kOpaqueFormat);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    {
        // The block ends the picture cache while the renderer its pictures were collected for
        // still exists.
        std::map<std::string, rawblit::BaselinePicture> cache;
        std::vector<rawblit::Blit> blits;
        int frame = 0;
        for (auto _ : state) {
            // Scrolling and gathering the blits are left out of the time, so only the drawing
            // itself counts.
            state.PauseTiming();
            scrollOn(view, frame++);
            blits.clear();
            rawblit::collect(*scene, r, cache, blits);
            state.ResumeTiming();
            rawblit::draw(r, blits);
        }
        state.counters["pictures"] = static_cast<double>(blits.size());
        rawblit::release(cache);
    }
    // The software renderer draws into surf's pixels, so it is destroyed before the surface is
    // freed.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
    ClubManager::reset();
    Engine::reset();
    // The engine holds a pointer to the local audio object, so it must be cleared before this
    // function returns.
    Engine::instance().setAudio(nullptr);
}
BENCHMARK(BM_ClubListRawSdlBlits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
