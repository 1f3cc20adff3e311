/*
 * Turns message text into checked Request values, and results and events back into JSON text.
 * parseRequest goes from the general to the particular: depth-limited parsing, then the id, the
 * op, the op's field names, and last the types of the values. Later stages rely on the earlier
 * ones, and the first failure ends the request with a bad_request error.
 */
#include "cloud/Protocol.h"

#include <map>
#include <set>
#include <stdexcept>

namespace cloud::protocol {
namespace {

// Thrown out of the parser callback to stop parsing at once.
struct TooDeep : std::runtime_error {
    TooDeep() : std::runtime_error("too deep") {}
};

// Fields each op takes, the required ones first.
struct OpFields {
    std::set<std::string> required;
    std::set<std::string> optional;
};

// "id" and "op" are not listed, as parseRequest accepts them for each op.
const std::map<std::string, OpFields>& ops() {
    static const std::map<std::string, OpFields> table = {
        {"get", {{"path"}, {}}},
        {"query", {{"path", "orderBy"}, {"startAt", "equalTo", "limit"}}},
        {"update", {{"path", "values"}, {"if"}}},
        {"set", {{"path", "value"}, {}}},
        {"remove", {{"path"}, {}}},
        {"listen", {{"path"}, {}}},
        {"unlisten", {{"path"}, {}}},
        {"register", {{"name", "password"}, {}}},
        {"login", {{"name", "password"}, {}}},
        {"signIn", {{"token"}, {}}},
        {"resume", {{"session"}, {}}},
        {"signOut", {{}, {}}},
    };
    return table;
}

bool fail(Error& error, std::string message) {
    error = Error{"bad_request", std::move(message)};
    return false;
}

bool text(const Json& msg, const char* field, std::string& out, Error& error) {
    // at() throws when the field is missing, so callers first make sure it is there.
    const Json& v = msg.at(field);
    if (!v.is_string()) return fail(error, std::string("field '") + field + "' must be a string");
    out = v.get<std::string>();
    return true;
}

}  // namespace

std::optional<Json> parseJson(std::string_view text, std::string& error) {
    try {
        Json j = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
            if (depth > kMaxJsonDepth) throw TooDeep();
            return true;
        });
        return j;
    } catch (const TooDeep&) {
        // Caught ahead of std::exception, its base, or the depth message would be lost.
        error = "message nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    } catch (const std::exception&) {
        error = "message is not valid JSON";
    }
    return std::nullopt;
}

bool parseRequest(std::string_view raw, Request& out, Error& error) {
    // Resets the id to -1 too, so a failure before the id is read leaves no old one behind.
    out = Request{};
    std::string why;
    auto parsed = parseJson(raw, why);
    if (!parsed) return fail(error, why);
    const Json& msg = *parsed;
    if (!msg.is_object()) return fail(error, "a request is a JSON object");
    auto id = msg.find("id");
    // Up to 2^53 a double holds each whole number exactly. An unsigned value too big for int64_t
    // converts to a negative one and is refused.
    if (id == msg.end() || !id->is_number_integer() || id->get<int64_t>() < 0 ||
        id->get<int64_t>() > (int64_t{1} << 53))
        return fail(error, "a request needs an \"id\": a whole number from 0");
    // Set before the remaining checks, so their errors can be answered under this id.
    out.id = id->get<int64_t>();
    auto op = msg.find("op");
    if (op == msg.end() || !op->is_string()) return fail(error, "a request needs an \"op\" text");
    out.op = op->get<std::string>();
    auto shape = ops().find(out.op);
    if (shape == ops().end()) return fail(error, "unknown op '" + out.op.substr(0, 40) + "'");
    for (auto it = msg.begin(); it != msg.end(); ++it) {
        const std::string& k = it.key();
        if (k != "id" && k != "op" && !shape->second.required.count(k) &&
            !shape->second.optional.count(k))
            return fail(error, "unknown field '" + k.substr(0, 40) + "' for op '" + out.op + "'");
    }
    // After this loop the required fields exist, which the msg[...] reads below need: on a const
    // Json, looking up a missing key that way is undefined behaviour.
    for (const std::string& k : shape->second.required)
        if (!msg.contains(k))
            return fail(error, "missing field '" + k + "' for op '" + out.op + "'");

    if (msg.contains("path") && !text(msg, "path", out.path, error)) return false;
    if (out.op == "query") {
        if (!text(msg, "orderBy", out.orderBy, error)) return false;
        if (msg.contains("startAt")) out.startAt = msg["startAt"];
        if (msg.contains("equalTo")) out.equalTo = msg["equalTo"];
        if (msg.contains("limit")) {
            const Json& l = msg["limit"];
            // out.limit stays 0 when the field is absent, a value a client cannot send itself.
            if (!l.is_number_integer() || l.get<int64_t>() < 1 || l.get<int64_t>() > 1000)
                return fail(error, "field 'limit' must be a whole number from 1 to 1000");
            out.limit = l.get<size_t>();
        }
    } else if (out.op == "update") {
        out.values = msg["values"];
        if (!out.values.is_object()) return fail(error, "field 'values' must be an object");
        if (msg.contains("if")) {
            const Json& c = msg["if"];
            // Size 2 together with both names rules out extra keys.
            if (!c.is_object() || c.size() != 2 || !c.contains("path") || !c.contains("equals") ||
                !c["path"].is_string())
                return fail(error, "field 'if' must be {\"path\": text, \"equals\": value}");
            out.condition = Condition{c["path"].get<std::string>(), c["equals"]};
        }
    } else if (out.op == "set") {
        // set and remove become an update with one entry at the empty relative path, the node
        // itself; for remove its value is null.
        out.values = Json::object({{"", msg["value"]}});
    } else if (out.op == "remove") {
        out.values = Json::object({{"", nullptr}});
    } else if (out.op == "register" || out.op == "login") {
        if (!text(msg, "name", out.name, error) || !text(msg, "password", out.password, error))
            return false;
    } else if (out.op == "signIn") {
        if (!text(msg, "token", out.token, error)) return false;
    } else if (out.op == "resume") {
        if (!text(msg, "session", out.token, error)) return false;
    }
    return true;
}

std::string reply(int64_t id, const Result& r) {
    Json j{{"id", id}, {"ok", r.ok()}};
    if (r.error) {
        j["code"] = r.error->code;
        j["error"] = r.error->message;
    }
    // A null value is left out, so a success without one is just {"id":1,"ok":true}.
    if (!r.value.is_null()) j["value"] = r.value;
    // With the default handler dump throws on invalid UTF-8; `replace` puts U+FFFD in its place.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string eventMessage(const ChildEvent& ev) {
    Json j{{"ev", kindName(ev.kind)}, {"path", ev.path}, {"key", ev.key}, {"value", ev.value}};
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace cloud::protocol

namespace cloud {
const std::shared_ptr<const std::string>& ChildEvent::wire() const {
    // Built on the first call; copies of the pointer then share one string.
    if (!wire_) wire_ = std::make_shared<const std::string>(protocol::eventMessage(*this));
    return wire_;
}
}  // namespace cloud
