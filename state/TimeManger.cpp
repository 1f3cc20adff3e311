#include "state/TimeManger.h"

#include "engine/Files.h"

namespace {

std::optional<TimeInfo> parse(const std::string& text) {
    return TimeInfo::fromJson(nlohmann::json::parse(text, nullptr, false));
}

}  // namespace

std::string TimeManger::path() {
    return engine::DataFolder::file("time_info_data.fun");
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
    engine::SaveFile::write(
        path(), data.toJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

TimeInfo TimeManger::LoadData() {
    auto text =
        engine::SaveFile::read(path(), [](const std::string& t) { return parse(t).has_value(); });
    if (text) return *parse(*text);
    return TimeInfo{};
}

void TimeManger::reset() {
    m_timeInfo.reset();
}
