/*
 * Brings the game up and takes it down again. run() calls setup(), which puts the process-wide
 * settings in place and names the first scene, then either plays here with HeadlessAudio and no
 * renderer or hands over to runWithSdl(), which calls back into runHeadless() and teardown().
 * setup() has to come before the first scene is activated, because the data folder, search path,
 * behaviours and callbacks it sets are shared static state.
 */
#include "app/App.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/Behaviours.h"
#include "app/DriverSetup.h"
#include "app/Options.h"
#include "app/WindowRun.h"
#include "club/ClubManager.h"
#include "engine/Clock.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessAudio.h"
#include "platform/CloudSdk.h"
#include "platform/SDKApiToolClass.h"
#include "services/CloudConnection.h"
#include "services/VideoNetwork.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"

namespace {
bool isDir(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

std::string App::defaultDataDir() {
    // Where SDL_GetPrefPath puts it on Linux, without needing SDL up here.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/tripeaks";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/tripeaks";
    return "./tripeaks-data";
}

std::string App::builtinAssetDir() {
    // Next to the installed binary first, then the build tree.
    char buf[4096];
    // readlink() writes no terminating NUL, so the returned length bounds the string. For
    // /opt/game/tripeaks the folder tried is /opt/game/assets; a failed call or a missing folder
    // falls through to the compiled-in path.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        std::string exe(buf, static_cast<size_t>(n));
        std::string dir = exe.substr(0, exe.rfind('/')) + "/assets";
        if (isDir(dir)) return dir;
    }
    return TRIPEAKS_ASSET_DIR;
}

std::string App::setup(const Options& o) {
    engine::DataFolder::set(o.dataDir.empty() ? defaultDataDir() : o.dataDir);
    std::vector<std::string> dirs(o.assets.begin(), o.assets.end());
    // The built-in folder goes last, so that the --assets folders take precedence over it.
    dirs.push_back(builtinAssetDir());
    engine::Resources::setSearchPath(dirs);
    engine::Registry::addEngineTypes();
    registerBehaviours();
    // Tests whether a seed was given, not its value: --seed 0 is a fixed seed too.
    if (o.seed)
        engine::Random::seed(*o.seed);
    else
        engine::Random::seed(
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Options::parse() has already refused a clock that parseIso() cannot read. An Options filled
    // in any other way must keep that rule, or this dereferences an empty optional.
    if (!o.clock.empty()) engine::Clock::set(*engine::LocalDateTime::parseIso(o.clock));
    engine::Engine::instance().setScreen(o.screenW, o.screenH);
    VideoNetwork::setVideoSeconds(o.videoSeconds);
    CloudConnection::configure(o.cloud);
    CloudSdk::onUserId = [](const std::string& uid) { ClubManager::SetUserId(uid); };
    // A restored backup waits for the main scene.
    engine::Engine::instance().scenes().onSceneLoaded = [](const std::string& name) {
        CloudSdk::sceneShown(name);
    };
    if (o.level > 0) {
        // Straight into a level: start the services the start screen would have.
        CloudSdk::initCloud();
        if (!ConstValue::hasInitSdk) {
            ConstValue::hasInitSdk = true;
            SDKApiToolClass::getInstance()->initAdSDK();
        }
        GameData& gd = DataManager::GetGameData();
        if (gd.curlevel != o.level) {
            gd.curlevel = o.level;
            DataManager::SetGameData();
        }
        return "GameScene";
    }
    return "StartScene";
}

void App::teardown() {
    auto& e = engine::Engine::instance();
    e.scenes().clear();
    e.setRenderer(nullptr);
    e.setAudio(nullptr);
    // The embedded database commits what it was given (the backup at quit).
    CloudConnection::reset();
}

int App::runHeadless(const Options& o, engine::Renderer* renderer) {
    registerDriverCommands(renderer);
    auto& e = engine::Engine::instance();
    // No window whose first frame the player waits for.
    e.firstFrameShown();
    // The driver's return value becomes the exit code; without --drive the game advances by
    // o.seconds and ends with 0.
    if (o.drive) return engine::Driver::instance().run(std::cin, std::cout);
    e.advance(o.seconds);
    return 0;
}

int App::run(const Options& o) {
    std::string first = setup(o);
    auto& e = engine::Engine::instance();
    if (o.headless && !o.offscreen) {
        // Static, so the object outlives the pointer that the engine holds until teardown() clears
        // it.
        static engine::HeadlessAudio audio;
        e.setAudio(&audio);
        if (!e.scenes().activateNow(first)) {
            std::fprintf(stderr, "tripeaks: could not load the scene %s\n", first.c_str());
            return 1;
        }
        int rc = runHeadless(o, nullptr);
        teardown();
        return rc;
    }
    return runWithSdl(o, first);
}
