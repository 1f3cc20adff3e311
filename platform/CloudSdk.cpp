#include "platform/CloudSdk.h"

#include "engine/Log.h"
#include "platform/StatsSdk.h"
#include "services/EventSink.h"

void CloudSdk::initCloud() {
    if (cloudInitialized.exchange(true)) return;
    engine::Log::write("cloud services ready");
}

void CloudSdk::CloudEvent(const std::string& name) {
    if (!cloudInitialized) return;
    EventSink::record("cloud", name);
}

void CloudSdk::CloudEvent(const std::string& name, const std::string& paramName, int paramValue) {
    // Before the services are ready the statistics copy is lost as well.
    if (!cloudInitialized) return;
    EventSink::record("cloud", name, {{paramName, paramValue}});
    StatsSdk::Event(name, paramName, paramValue);
}

void CloudSdk::reset() {
    cloudInitialized = false;
}
