// Local date-times ("YYYY-MM-DDTHH:MM:SS", the saved form of pasterStartDate
// and the driver's clock): a parsed time writes back as text that parses to
// the same time, and its timestamp gives the time back.
#include <cstdint>
#include <string>

#include "engine/Clock.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto t = engine::LocalDateTime::parseIso(text);
    if (!t) return 0;
    const std::string iso = t->toIso();
    FUZZ_CHECK(engine::LocalDateTime::parseIso(iso) == t, "written time reads back: " + iso);
    FUZZ_CHECK(engine::LocalDateTime::fromTimestamp(t->toTimestamp()) == *t,
               "the timestamp gives the time back: " + iso);
    const int day = t->dayOfYear();
    FUZZ_CHECK(day >= 1 && day <= 366, "a day of the year: " + iso);
    return 0;
}
