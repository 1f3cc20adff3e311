#pragma once
// Other players on their own clients of the game's embedded database, for
// the club screens' tests: each signs up, signs in and writes as a member
// would through its own client.
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "cloud/LocalClient.h"
#include "services/CloudConnection.h"

namespace CloudMembers {

inline cloud::Result await(const std::function<void(cloud::Done)>& call) {
    auto p = std::make_shared<std::promise<cloud::Result>>();
    auto f = p->get_future();
    call([p](cloud::Result r) { p->set_value(std::move(r)); });
    f.wait_for(std::chrono::seconds(20));
    return f.get();
}

struct Member {
    std::unique_ptr<cloud::Client> client;
    std::string uid, name;

    cloud::Result write(const std::string& base, const cloud::Json& values) {
        return await([&](cloud::Done d) { client->update(base, values, std::nullopt, d); });
    }
};

inline Member signUp(const std::string& name) {
    Member m;
    m.name = name;
    m.client = std::make_unique<cloud::LocalClient>(CloudConnection::embeddedDatabase());
    await([&](cloud::Done d) { m.client->registerAccount(name, "secret-1", d); });
    auto t = await([&](cloud::Done d) { m.client->login(name, "secret-1", d); });
    auto in = await([&](cloud::Done d) { m.client->signIn(t.value["accessToken"], d); });
    m.uid = in.value.value("uid", "");
    return m;
}

// Through the game's own client (the signed-in player).
inline cloud::Result gameWrite(const std::string& base, const cloud::Json& values) {
    return await(
        [&](cloud::Done d) { CloudConnection::client()->update(base, values, std::nullopt, d); });
}
inline cloud::Json gameRead(const std::string& path) {
    return await([&](cloud::Done d) { CloudConnection::client()->get(path, d); }).value;
}

}  // namespace CloudMembers
