// Save files: the checked byte form and the two records inside it. Whatever
// loads as a record saves as bytes that load back to the same record.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Files.h"
#include "fuzz/FuzzCheck.h"
#include "state/GameData.h"
#include "state/TimeInfo.h"

namespace {

using engine::RecordEnvelope;

// Puts save bytes through the checked envelope and through the GameData and TimeInfo records it
// can hold. The entry point unwraps the input, checks the envelope both ways, then has roundTrip
// load, save and reload the body as each record type. textOf replaces invalid UTF-8, on which dump
// would throw by default.
std::string textOf(const nlohmann::json& j) {
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class R>
void roundTrip(const std::string& body) {
    // With exceptions off, malformed JSON becomes a discarded value, and fromJson has to cope with
    // that too.
    const auto r = R::fromJson(nlohmann::json::parse(body, nullptr, false));
    if (!r) return;
    const std::string saved = RecordEnvelope::wrap(textOf(r->toJson()));
    std::string back;
    FUZZ_CHECK(RecordEnvelope::unwrap(saved, back) == RecordEnvelope::Kind::Checked,
               "a saved record passes its checksum");
    const auto again = R::fromJson(nlohmann::json::parse(back, nullptr, false));
    FUZZ_CHECK(again && *again == *r, "a saved record loads back unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string body;
    const auto kind = RecordEnvelope::unwrap(bytes, body);
    if (kind == RecordEnvelope::Kind::Checked)
        FUZZ_CHECK(RecordEnvelope::wrap(body) == bytes, "a checked file is its body wrapped");
    std::string whole;
    // Here the raw input is the body, so bytes that already form a wrapped file must survive a
    // second wrapping.
    FUZZ_CHECK(RecordEnvelope::unwrap(RecordEnvelope::wrap(bytes), whole) ==
                       RecordEnvelope::Kind::Checked &&
                   whole == bytes,
               "any body wraps and unwraps unchanged");
    // Unchecked input is the record itself; a checked file gives its unwrapped body.
    const std::string record = kind == RecordEnvelope::Kind::Unchecked ? bytes : body;
    if (kind == RecordEnvelope::Kind::Damaged) return 0;
    roundTrip<GameData>(record);
    roundTrip<TimeInfo>(record);
    return 0;
}
