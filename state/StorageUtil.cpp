#include "state/StorageUtil.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/Log.h"

std::string StorageUtil::path() {
    return engine::DataFolder::file(kFileName);
}

void StorageUtil::SaveData(const GameData& data) {
    Save(kFileName, data);
}

namespace {
bool onDisk(const std::string& p) {
    return std::filesystem::exists(std::filesystem::symlink_status(p)) ||
           std::filesystem::exists(std::filesystem::symlink_status(p + ".bak"));
}
}  // namespace

GameData StorageUtil::LoadData() {
    const bool existed = onDisk(path());
    if (auto loaded = Load<GameData>(kFileName)) return *loaded;
    GameData fresh;
    if (existed) {
        // In place of a damaged record, at once.
        SaveData(fresh);
        return fresh;
    }
    engine::Log::write("no Exists  " + engine::DataFolder::path());
    // A new player's record holds nothing to lose yet, and a synced write can
    // take long on a busy disk: its first save waits for the first frame. A
    // save made before then (any change) writes the record itself.
    engine::Engine::instance().afterFirstFrame([folder = engine::DataFolder::path()] {
        if (engine::DataFolder::path() == folder && !onDisk(path())) SaveData(GameData{});
    });
    return fresh;
}
