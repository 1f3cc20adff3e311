/*
 * Keeps a saved list of helped chat ids. InitData loads it on first use and returns at once
 * afterwards, so SaveData, HasHelp and Remember call it before touching saveChatIds.
 */
#include "club/DatebaseMgr.h"

#include <algorithm>

#include "engine/Log.h"
#include "state/StorageUtil.h"

nlohmann::json DatebaseMgr::ChatIds::toJson() const {
    return nlohmann::json(ids);
}

std::optional<DatebaseMgr::ChatIds> DatebaseMgr::ChatIds::fromJson(const nlohmann::json& j) {
    if (!j.is_array()) return std::nullopt;
    ChatIds c;
    // One entry that is not a string rejects the whole list.
    for (const auto& v : j) {
        if (!v.is_string()) return std::nullopt;
        c.ids.push_back(v.get<std::string>());
    }
    return c;
}

void DatebaseMgr::InitData() {
    if (saveChatIds) return;
    // When nothing can be loaded the list is empty but set, so the load is not tried again.
    if (auto saved = StorageUtil::Load<ChatIds>(kFileName))
        saveChatIds = std::move(saved->ids);
    else
        saveChatIds.emplace();
}

void DatebaseMgr::SaveData() {
    InitData();
    if (!StorageUtil::Save(kFileName, ChatIds{*saveChatIds}))
        engine::Log::write("the helped chat ids could not be saved");
}

bool DatebaseMgr::HasHelp(const std::string& chatId) {
    InitData();
    return std::find(saveChatIds->begin(), saveChatIds->end(), chatId) != saveChatIds->end();
}

void DatebaseMgr::Remember(const std::string& chatId) {
    InitData();
    saveChatIds->push_back(chatId);
    SaveData();
}
