#pragma once
#include <string>

#include "cloud/Json.h"

// The club records as the cloud database keeps them: JSON objects keyed by
// these field names, in this order; fields missing from a node read as 0 or
// the empty text.
struct Club {
    std::string clubId;
    std::string clubName;
    int emblem = 0;
    std::string motto;
    int minLvl = 0;
    int type = 0;  // 0 open, 1 closed
    int region = 0;
    int scores = 0;
    int helps = 0;
    int members = 0;

    cloud::Json toJson() const;
    std::string ToJson() const;  // the text, fields in order
    static Club fromJson(const cloud::Json& j);
};

struct User {
    std::string userId;
    std::string userName;
    int icon = 0;
    int level = 0;
    int help = 0;
    int leader = 0;

    cloud::Json toJson() const;
    std::string ToJson() const;
    static User fromJson(const cloud::Json& j);
};

struct Chat {
    std::string chatId;
    std::string userId;
    std::string userName;
    std::string chatType;  // "join", "leave", "request"
    int requestLifeNum = 0;

    cloud::Json toJson() const;
    std::string ToJson() const;
    static Chat fromJson(const cloud::Json& j);
};
