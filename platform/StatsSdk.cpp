/*
 * Turns game progress into named events for EventSink under the "stats" sink and builds the store
 * address. The three level calls share levelEvent(), which picks the event name by level range.
 */
#include "platform/StatsSdk.h"

#include "engine/Log.h"
#include "engine/UrlOpener.h"
#include "services/EventSink.h"

void StatsSdk::Init() {
    engine::Log::write(std::string("stats service started: ") + kChannel);
}

// The status becomes the parameter's name and the level its value: FinishLevel(57) records
// "level_1_1000" with {"success": "57"}.
void StatsSdk::levelEvent(int level, const char* status) {
    // Level 1000 opens the second bucket: the first ends at 999.
    if (level <= 999)
        Event("level_1_1000", status, level);
    else if (level <= 1999)
        Event("level_1001_2000", status, level);
}

void StatsSdk::StartLevel(int level) {
    levelEvent(level, "start");
}
void StatsSdk::FinishLevel(int level) {
    levelEvent(level, "success");
}
void StatsSdk::FailLevel(int level) {
    levelEvent(level, "fail");
}

void StatsSdk::Event(const std::string& eventName) {
    EventSink::record("stats", eventName);
}

void StatsSdk::Event(const std::string& eventName, const std::string& paramName, int paramValues) {
    EventSink::record("stats", eventName, {{paramName, std::to_string(paramValues)}});
}

std::string StatsSdk::marketUrl() {
    return std::string("market://details?id=") + kPackageId;
}

std::string StatsSdk::storeUrl() {
#ifdef __ANDROID__
    // The market: scheme needs a store app to answer it, so other platforms get the https page
    // instead.
    return marketUrl();
#else
    return std::string("https://play.google.com/store/apps/details?id=") + kPackageId;
#endif
}

void StatsSdk::openAPPinMarket() {
    engine::UrlOpener::open(storeUrl());
}
