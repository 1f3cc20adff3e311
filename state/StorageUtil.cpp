#include "state/StorageUtil.h"

#include <filesystem>

#include "engine/Log.h"

std::string StorageUtil::path() {
    return engine::DataFolder::file(kFileName);
}

void StorageUtil::SaveData(const GameData& data) {
    Save(kFileName, data);
}

GameData StorageUtil::LoadData() {
    const std::string p = path();
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(p)) ||
                         std::filesystem::exists(std::filesystem::symlink_status(p + ".bak"));
    if (auto loaded = Load<GameData>(kFileName)) return *loaded;
    if (!existed) engine::Log::write("no Exists  " + engine::DataFolder::path());
    GameData fresh;
    SaveData(fresh);
    return fresh;
}
