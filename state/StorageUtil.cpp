#include "state/StorageUtil.h"

#include "engine/Files.h"
#include "engine/Log.h"

namespace {

std::optional<GameData> parse(const std::string& text) {
    return GameData::fromJson(nlohmann::json::parse(text, nullptr, false));
}

}  // namespace

std::string StorageUtil::path() {
    return engine::DataFolder::file("game_data.fun");
}

void StorageUtil::SaveData(const GameData& data) {
    engine::SaveFile::write(
        path(), data.toJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

GameData StorageUtil::LoadData() {
    const std::string p = path();
    const bool existed = engine::SaveFile::exists(p) || engine::SaveFile::exists(p + ".bak");
    auto text =
        engine::SaveFile::read(p, [](const std::string& t) { return parse(t).has_value(); });
    if (text) return *parse(*text);
    if (!existed) engine::Log::write("no Exists  " + engine::DataFolder::path());
    GameData fresh;
    SaveData(fresh);
    return fresh;
}
