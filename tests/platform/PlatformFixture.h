#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessAudio.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/PlatformBehaviours.h"
#include "platform/Utils.h"
#include "services/EventSink.h"
#include "state/TimeManger.h"
#include "tests/support/ProcessReset.h"

// A clean process per test: fresh engine with a headless sound device, an
// empty data folder, a temporary asset overlay in front of the built-in assets
// and a scene "TestScene" holding a "Canvas".
class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = makeTemp("platform-data-XXXXXX");
        overlay = makeTemp("platform-assets-XXXXXX");
        ProcessReset::throughPlatform();
        engine::Engine::instance().setAudio(&audio);
        engine::Registry::addEngineTypes();
        registerPlatformBehaviours();
        // The source assets back the built ones, so that the tests do not
        // depend on the asset copy step having run.
        engine::Resources::setSearchPath(
            {overlay, TRIPEAKS_ASSET_DIR, std::string(TRIPEAKS_FIXTURES) + "/../../assets"});
        engine::DataFolder::set(dir);
        auto r = std::make_unique<engine::Node>("TestScene");
        r->size = {720, 1280};
        root = engine::Engine::instance().scenes().adopt(std::move(r), "TestScene");
        canvas = root->createChild("Canvas");
    }

    void TearDown() override {
        ProcessReset::throughPlatform();
        engine::DataFolder::reset();
        engine::Resources::setSearchPath({});
        std::filesystem::remove_all(dir);
        std::filesystem::remove_all(overlay);
    }

    static std::string makeTemp(const char* name) {
        std::string tmpl = (std::filesystem::temp_directory_path() / name).string();
        if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed";
        return tmpl;
    }

    // A completion action after float-timed steps (0.1f, 0.3f) may run one
    // frame past its exact time: the tween clock compares the double frame time
    // with float step times at 1e-9. Checks of such actions allow that frame.
    static constexpr int kFloatSlackFrames = 1;

    // n fixed frames of 1/60 s.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::instance().step(engine::Engine::kStep);
    }

    // A silent PCM WAV of `seconds` (8 kHz, 8-bit mono) at "Audios/<name>".
    void writeSound(const std::string& name, double seconds) const {
        writeFile("Audios/" + name + ".wav", wav(seconds));
    }

    void writeFile(const std::string& rel, const std::string& text) const {
        auto p = std::filesystem::path(overlay) / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    }

    std::string overlayFile(const std::string& rel) const { return overlay + "/" + rel; }

    static std::string wav(double seconds) {
        const uint32_t rate = 8000, data = static_cast<uint32_t>(seconds * rate + 0.5);
        std::string s;
        auto u32 = [&s](uint32_t v) {
            for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        };
        auto u16 = [&s](uint16_t v) {
            s.push_back(static_cast<char>(v & 0xff));
            s.push_back(static_cast<char>(v >> 8));
        };
        s += "RIFF";
        u32(36 + data);
        s += "WAVEfmt ";
        u32(16);
        u16(1);     // PCM
        u16(1);     // mono
        u32(rate);  // sample rate
        u32(rate);  // byte rate
        u16(1);     // block align
        u16(8);     // bits
        s += "data";
        u32(data);
        s.append(data, static_cast<char>(0x80));
        return s;
    }

    engine::HeadlessAudio audio;
    std::string dir, overlay;
    engine::Node* root = nullptr;
    engine::Node* canvas = nullptr;
};
