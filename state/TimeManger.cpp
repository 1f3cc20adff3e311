/*
 * Keeps the timer record in memory and moves it to and from its file through StorageUtil. Changes
 * made through the reference reach the file only when SetTimeInfo() is called.
 */
#include "state/TimeManger.h"

#include "state/StorageUtil.h"

std::string TimeManger::path() {
    return engine::DataFolder::file(kFileName);
}

TimeInfo& TimeManger::GetTimeInfo() {
    if (!m_timeInfo) m_timeInfo = LoadData();
    return *m_timeInfo;
}

void TimeManger::SetTimeInfo() {
    SaveData(GetTimeInfo());
}

void TimeManger::SetTimeInfo(const TimeInfo& info) {
    m_timeInfo = info;  // copies into the held instance, so references stay valid
    SaveData(*m_timeInfo);
}

void TimeManger::SaveData(const TimeInfo& data) {
    StorageUtil::Save(kFileName, data);
}

TimeInfo TimeManger::LoadData() {
    return StorageUtil::Load<TimeInfo>(kFileName).value_or(TimeInfo{});
}

// References from GetTimeInfo() dangle after this, and unsaved changes are lost; the next call
// loads again.
void TimeManger::reset() {
    m_timeInfo.reset();
}
