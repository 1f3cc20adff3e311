#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "cloud/Store.h"
#include "cloud/Types.h"

namespace cloud {

// The sign-in service: our stand-in for the social network (accounts of a
// name and a password, which hands out one-use access tokens) and the cloud
// sign-in that turns such a token into a uid and a session. Passwords are kept
// as salted scrypt hashes; access tokens and sessions as SHA-256 digests, so
// the store never holds a usable secret. Calls block (the hash is slow on
// purpose): run them off any thread that must stay responsive.
class Identity {
  public:
    struct Options {
        uint64_t scryptN = 1 << 14, scryptR = 8, scryptP = 1;
        int maxFailures = 5;        // wrong passwords in a row before the lock
        int64_t lockSeconds = 900;  // how long the lock lasts
        int64_t accessTtl = 600;
        int64_t sessionTtl = 180LL * 24 * 3600;
    };
    Identity(Store& store, Options o);
    explicit Identity(Store& store) : Identity(store, Options{}) {}

    // value {"name"}
    Result registerAccount(const std::string& name, const std::string& password);
    // value {"accessToken"}
    Result login(const std::string& name, const std::string& password);
    // value {"uid", "session"}: the session is a random 256-bit token.
    Result signInWithToken(const std::string& accessToken);
    // value {"uid"}
    Result resume(const std::string& session);
    Result signOut(const std::string& session);

    // Unix seconds; tests move it.
    void setClock(std::function<int64_t()> now) { now_ = std::move(now); }

    static bool validName(const std::string& name, std::string& why);

  private:
    std::string hashPassword(const std::string& password, const std::string& saltHex) const;
    bool verify(const std::string& password, const std::string& stored) const;

    Store& store_;
    Options o_;
    std::function<int64_t()> now_;
};

}  // namespace cloud
