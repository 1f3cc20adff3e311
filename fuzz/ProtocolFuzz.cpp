// tripeaks-cloud's request reader and what follows it on the server: a
// message either parses into a request or is refused with a reason; an
// update built from it holds only valid, normalized, non-overlapping paths;
// the access rules judge it against a small tree without throwing; every
// answer is JSON that reads back.
#include <cstdint>
#include <string>

#include "cloud/Database.h"
#include "cloud/JsonTree.h"
#include "cloud/Path.h"
#include "cloud/Protocol.h"
#include "cloud/Rules.h"
#include "fuzz/FuzzCheck.h"

namespace {

const cloud::Json& tree() {
    static const cloud::Json t = cloud::Json::parse(R"({
      "Clubs": {"c1": {
        "infos": {"clubId": "c1", "clubName": "Club", "scores": 40},
        "members": {"u1": {"userId": "u1"}, "u2": {"userId": "u2"}},
        "chats": {"k1": {"chatId": "k1", "userId": "u1", "userName": "a",
                          "chatType": "request", "requestLifeNum": 1}},
        "helpers": {"k1": {"u2": true}}}},
      "users": {"u1": {"gameData": {"curlevel": 3}}}})");
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    cloud::protocol::Request req;
    cloud::Error err;
    const bool ok = cloud::protocol::parseRequest(text, req, err);
    FUZZ_CHECK(ok || !err.message.empty(), "a refusal says why");
    const std::string answer =
        cloud::protocol::reply(req.id, ok ? cloud::Result{} : cloud::Result{err, nullptr});
    std::string why;
    FUZZ_CHECK(cloud::protocol::parseJson(answer, why).has_value(), "an answer is JSON: " + answer);
    if (!ok || (req.op != "update" && req.op != "set" && req.op != "remove")) return 0;

    cloud::Update u;
    if (cloud::Database::makeUpdate(req.path, req.values, req.condition, 1000, u)) return 0;
    for (size_t i = 0; i < u.writes.size(); ++i) {
        const cloud::Write& w = u.writes[i];
        std::string norm, e;
        FUZZ_CHECK(cloud::path::normalize(w.path, norm, e) && norm == w.path,
                   "a valid path: " + w.path);
        cloud::Json v = w.value;
        FUZZ_CHECK(cloud::tree::normalize(v, e) && v == w.value, "a normalized value at " + w.path);
        for (size_t j = 0; j < u.writes.size(); ++j)
            FUZZ_CHECK(i == j || !cloud::path::isAncestorOrSelf(w.path, u.writes[j].path),
                       "no overlap: " + w.path + " and " + u.writes[j].path);
    }
    // The rules on a tree in memory, as the writer would run them.
    for (const char* uid : {"", "u1", "u2", "u3"}) {
        cloud::StateView state([](std::string_view p) { return cloud::tree::at(tree(), p); },
                               u.writes);
        auto d = cloud::Rules::checkWrite(cloud::Auth{uid}, u.writes, state);
        if (d) FUZZ_CHECK(!d->rule.empty() && !d->message().empty(), "a denial names its rule");
        if (!*uid) FUZZ_CHECK(d.has_value(), "nobody signed in writes nothing");
    }
    return 0;
}
