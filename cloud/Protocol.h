#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/Subscriber.h"
#include "cloud/Types.h"

namespace cloud::protocol {

// The JSON messages between the game and tripeaks-cloud, one per WebSocket
// text frame. Requests carry an "id" that their answer repeats:
//   {"id":1,"op":"get","path":"Clubs/x"}
//   {"id":2,"op":"query","path":"Clubs","orderBy":"infos/scores","startAt":10,"limit":10}
//   {"id":3,"op":"update","path":"Clubs/x","values":{"infos":{...},"members/u":null},
//    "if":{"path":"chats/c/requestLifeNum","equals":1}}
//   {"id":4,"op":"listen","path":"Clubs/x/chats"}   {"id":5,"op":"unlisten","path":"..."}
//   {"id":6,"op":"register"|"login","name":"...","password":"..."}
//   {"id":7,"op":"signIn","token":"..."}  {"id":8,"op":"resume","session":"..."}
//   {"id":9,"op":"signOut"}
// Answers: {"id":1,"ok":true,"value":...} or {"id":1,"ok":false,"code":"...","error":"..."}.
// Listener events: {"ev":"child_added","path":"...","key":"...","value":...}.
// Unknown ops and fields, wrong types and missing fields are errors.

constexpr int kMaxJsonDepth = 40;

struct Request {
    int64_t id = -1;  // -1 when the message had none usable
    std::string op;
    std::string path;
    std::string orderBy;
    std::optional<Json> startAt, equalTo;
    size_t limit = 0;
    Json values;  // update: relative path -> value
    std::optional<Condition> condition;
    std::string name, password, token;
};

// Parses JSON text with a nesting limit; nullopt and a reason otherwise.
std::optional<Json> parseJson(std::string_view text, std::string& error);

// False and `error` when the message is not a valid request; `out.id` is
// set whenever the message had a usable id, so the error can be answered.
bool parseRequest(std::string_view text, Request& out, Error& error);

std::string reply(int64_t id, const Result& r);
std::string eventMessage(const ChildEvent& ev);

}  // namespace cloud::protocol
