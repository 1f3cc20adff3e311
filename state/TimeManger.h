#pragma once
#include <optional>
#include <string>

#include "state/TimeInfo.h"

// Holds the one timer record of the process and does its file work
// ("time_info_data.fun" in the data folder). A fresh record is not written
// until the first SetTimeInfo().
class TimeManger {
  public:
    // The shared record, loaded on first use; the reference stays valid
    // (SetTimeInfo(info) copies into it) until reset().
    static TimeInfo& GetTimeInfo();
    static void SetTimeInfo();
    static void SetTimeInfo(const TimeInfo& info);

    static constexpr const char* kFileName = "time_info_data.fun";
    static void SaveData(const TimeInfo& data);
    // Always returns a record: the saved one, else a fresh one.
    static TimeInfo LoadData();
    static std::string path();

    // Forgets the held record, as a new process would (tests).
    static void reset();

  private:
    static inline std::optional<TimeInfo> m_timeInfo;
};
