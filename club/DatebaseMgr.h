#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// The chat entries this player has helped or claimed, kept in
// "save_chat_ids.fun" so that nothing is given or claimed twice from this
// device, across restarts. Rewritten whole after every change, never pruned.
class DatebaseMgr {
  public:
    static constexpr const char* kFileName = "save_chat_ids.fun";

    struct ChatIds {
        std::vector<std::string> ids;
        nlohmann::json toJson() const;
        static std::optional<ChatIds> fromJson(const nlohmann::json& j);
    };

    static inline std::optional<std::vector<std::string>> saveChatIds;

    // Loads the list once per process (an unreadable file falls back to its
    // backup, else it is moved aside and the list starts empty).
    static void InitData();
    static void SaveData();
    static bool HasHelp(const std::string& chatId);
    // Adds the id and saves the file.
    static void Remember(const std::string& chatId);

    static void reset() { saveChatIds.reset(); }
};
