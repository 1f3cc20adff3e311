#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Where the analytics, attribution and statistics adapters send their events
// in this build: kept in order for the driver's "events" command and tests.
class EventSink {
  public:
    struct Event {
        std::string service;  // "cloud", "stats", "attribution"
        std::string name;
        nlohmann::json params;
    };
    static void record(const std::string& service, const std::string& name,
                       nlohmann::json params = nlohmann::json::object());
    // Events since the last drain.
    static std::vector<Event> drain();
    static const std::vector<Event>& all();
    static nlohmann::json toJson(const Event& e);
    static void reset();
};
