#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Files.h"
#include "state/GameData.h"

// Every save file of the game goes through here (the file work itself, with
// checksums, backups and crash safety, is engine/Files.h). A record type R
// needs two members:
//     nlohmann::json toJson() const;
//     static std::optional<R> fromJson(const nlohmann::json&);  // nullopt: not an R
// where fromJson also refuses fields out of range, so damage falls back to
// the backup. A new save file then takes one call each way:
//     std::optional<TaskData> t = StorageUtil::Load<TaskData>("/task_data.fun");
//     StorageUtil::Save("/task_data.fun", tasks);
// Load gives nullopt when there is no file yet, or when neither it nor its
// backup loads (logged, the damaged files moved aside): start a fresh record.
// Records that must change together go in one commit, so that a crash keeps
// all of them or none:
//     StorageUtil::Batch()
//         .add(StorageUtil::kFileName, gameData)
//         .add(TimeManger::kFileName, timeInfo)
//         .commit();
class StorageUtil {
  public:
    template <class R>
    static std::optional<R> Load(std::string_view file) {
        auto body = fileFor<R>(file).load();
        if (!body) return std::nullopt;
        return parse<R>(*body);
    }

    template <class R>
    static bool Save(std::string_view file, const R& record) {
        return fileFor<R>(file).save(textOf(record));
    }

    class Batch {
      public:
        template <class R>
        Batch& add(std::string_view file, const R& record) {
            batch_.add(fileFor<R>(file), textOf(record));
            return *this;
        }
        bool commit() { return batch_.commit(); }

      private:
        engine::SaveBatch batch_;
    };

    // ---- the progress record, "game_data.fun"
    static constexpr const char* kFileName = "game_data.fun";
    static void SaveData(const GameData& data);
    // Always returns a record: the saved one, else (first start, or a file
    // that could not be read and was moved aside) a fresh one. A damaged
    // record is replaced at once; a new player's is first saved after the
    // first frame (Engine::afterFirstFrame), or by any save before then.
    static GameData LoadData();
    static std::string path();

  private:
    template <class R>
    static std::string textOf(const R& record) {
        return record.toJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    }

    template <class R>
    static std::optional<R> parse(const std::string& body) {
        return R::fromJson(nlohmann::json::parse(body, nullptr, false));
    }

    template <class R>
    static engine::RecordFile fileFor(std::string_view file) {
        return engine::RecordFile(
            file, [](const std::string& body) { return parse<R>(body).has_value(); });
    }
};
