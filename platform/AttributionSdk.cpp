/*
 * Logs the service's start and records named events in EventSink under "attribution".
 */
#include "platform/AttributionSdk.h"

#include "engine/Log.h"
#include "services/EventSink.h"

void AttributionSdk::initAttribution() {
    engine::Log::write("attribution service started");
}

void AttributionSdk::trackEvent(const std::string& name) {
    EventSink::record("attribution", name, nlohmann::json::object());
}
