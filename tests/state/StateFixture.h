#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"
#include "tests/support/ProcessReset.h"

// Each test gets its own empty data folder and a process state as fresh as a
// new start of the game.
class StateFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "state-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        resetProcess();
        engine::DataFolder::set(dir);
    }

    void TearDown() override {
        resetProcess();
        engine::DataFolder::reset();
        std::filesystem::remove_all(dir);
    }

    // Also stands for a new start of the game on the same data folder.
    static void resetProcess() { ProcessReset::throughState(); }

    std::string file(const std::string& name) const { return dir + "/" + name; }

    void writeRaw(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary | std::ios::trunc) << text;
    }

    std::string readRaw(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        if (!in) return "<missing>";
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The record text in a save file, its checksum line verified.
    std::string savedBody(const std::string& name) const {
        std::string body;
        const std::string raw = readRaw(name);
        if (engine::RecordEnvelope::unwrap(raw, body) != engine::RecordEnvelope::Kind::Checked)
            return "<unchecked> " + raw;
        return body;
    }

    nlohmann::json savedJson(const std::string& name) const {
        return nlohmann::json::parse(savedBody(name), nullptr, false);
    }

    bool exists(const std::string& name) const {
        return std::filesystem::exists(std::filesystem::symlink_status(file(name)));
    }

    // Names in the data folder that start with `prefix`, sorted.
    std::vector<std::string> filesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            std::string n = e.path().filename().string();
            if (n.rfind(prefix, 0) == 0) out.push_back(n);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string dir;
};
