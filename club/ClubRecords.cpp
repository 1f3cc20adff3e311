/*
 * Converts the club, user and chat records to and from JSON. Writing goes through text: ToJson
 * fills an ordered object and dumps it, and toJson parses that text into the tree the database
 * calls take. Reading does not reject a record: a node that is not an object gives a default one,
 * and intOf and textOf replace a missing or wrongly typed field by 0 or the empty text.
 */
#include "club/ClubRecords.h"

namespace {
using Ordered = nlohmann::ordered_json;

// Whole numbers are read directly; a fraction loses its digits after the point, so 7.9 gives 7 and
// -7.9 gives -7.
int intOf(const cloud::Json& j, const char* k) {
    auto it = j.find(k);
    if (it == j.end() || !it->is_number()) return 0;
    return it->is_number_integer() ? it->get<int>() : static_cast<int>(it->get<double>());
}
std::string textOf(const cloud::Json& j, const char* k) {
    auto it = j.find(k);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

cloud::Json Club::toJson() const {
    return cloud::Json::parse(ToJson());
}
std::string Club::ToJson() const {
    // ordered_json keeps the order of these assignments, where plain nlohmann::json would sort the
    // keys by name. The texts must be valid UTF-8, as dump throws on other bytes.
    Ordered j;
    j["clubId"] = clubId;
    j["clubName"] = clubName;
    j["emblem"] = emblem;
    j["motto"] = motto;
    j["minLvl"] = minLvl;
    j["type"] = type;
    j["region"] = region;
    j["scores"] = scores;
    j["helps"] = helps;
    j["members"] = members;
    return j.dump();
}
Club Club::fromJson(const cloud::Json& j) {
    Club c;
    if (!j.is_object()) return c;
    c.clubId = textOf(j, "clubId");
    c.clubName = textOf(j, "clubName");
    c.emblem = intOf(j, "emblem");
    c.motto = textOf(j, "motto");
    c.minLvl = intOf(j, "minLvl");
    c.type = intOf(j, "type");
    c.region = intOf(j, "region");
    c.scores = intOf(j, "scores");
    c.helps = intOf(j, "helps");
    c.members = intOf(j, "members");
    return c;
}

cloud::Json User::toJson() const {
    return cloud::Json::parse(ToJson());
}
std::string User::ToJson() const {
    Ordered j;
    j["userId"] = userId;
    j["userName"] = userName;
    j["icon"] = icon;
    j["level"] = level;
    j["help"] = help;
    j["leader"] = leader;
    return j.dump();
}
User User::fromJson(const cloud::Json& j) {
    User u;
    if (!j.is_object()) return u;
    u.userId = textOf(j, "userId");
    u.userName = textOf(j, "userName");
    u.icon = intOf(j, "icon");
    u.level = intOf(j, "level");
    u.help = intOf(j, "help");
    u.leader = intOf(j, "leader");
    return u;
}

cloud::Json Chat::toJson() const {
    return cloud::Json::parse(ToJson());
}
std::string Chat::ToJson() const {
    Ordered j;
    j["chatId"] = chatId;
    j["userId"] = userId;
    j["userName"] = userName;
    j["chatType"] = chatType;
    j["requestLifeNum"] = requestLifeNum;
    return j.dump();
}
Chat Chat::fromJson(const cloud::Json& j) {
    Chat c;
    if (!j.is_object()) return c;
    c.chatId = textOf(j, "chatId");
    c.userId = textOf(j, "userId");
    c.userName = textOf(j, "userName");
    c.chatType = textOf(j, "chatType");
    c.requestLifeNum = intOf(j, "requestLifeNum");
    return c;
}
