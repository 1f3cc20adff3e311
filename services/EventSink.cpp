/*
 * Keeps recorded events in one unlocked, process-wide list, with a mark of how many have been
 * drained.
 */
#include "services/EventSink.h"

namespace {
struct SinkState {
    std::vector<EventSink::Event> all;
    size_t drained = 0;
};
SinkState& sink() {
    static SinkState s;
    return s;
}
}  // namespace

void EventSink::record(const std::string& service, const std::string& name, nlohmann::json params) {
    sink().all.push_back({service, name, std::move(params)});
}

std::vector<EventSink::Event> EventSink::drain() {
    auto& s = sink();
    // With 5 events and 3 drained, the last 2 are copied out and the mark moves to 5; all() still
    // shows 5.
    std::vector<Event> out(s.all.begin() + static_cast<long>(s.drained), s.all.end());
    s.drained = s.all.size();
    return out;
}

const std::vector<EventSink::Event>& EventSink::all() {
    return sink().all;
}

nlohmann::json EventSink::toJson(const Event& e) {
    return {{"service", e.service}, {"name", e.name}, {"params", e.params}};
}

void EventSink::reset() {
    // Replaces list and mark together, since drain() needs the mark within the list.
    sink() = SinkState{};
}
