/*
 * Registers accounts, checks passwords and issues the tokens that stand for a signed-in user. A
 * login yields an access token, signInWithToken turns that into a session, and resume maps the
 * session back to its uid until signOut deletes it. The store receives only hashes of tokens and
 * passwords; the token text goes to the caller alone. Exceptions raised by the store or the
 * hashing inside these calls come back as an "unavailable" result.
 */
#include "cloud/Identity.h"

#include <chrono>

#include "cloud/Crypto.h"

namespace cloud {
namespace {

int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Shared by the unknown name and the wrong password, so the text does not tell the two apart.
const char* const kWrongLogin = "wrong name or password";

// Keeps empty parts: "a$" gives "a" and an empty string, and an empty input gives one empty part.
// The caller can therefore rely on the exact count.
std::vector<std::string> splitDollar(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t d = s.find('$', start);
        parts.push_back(s.substr(start, d == std::string::npos ? std::string::npos : d - start));
        if (d == std::string::npos) return parts;
        start = d + 1;
    }
}

// Matches the form of issued tokens, so other input is turned away before any hashing or store
// access. Upper case is refused too; it would hash to a different value anyway.
bool isToken(const std::string& t) {
    if (t.size() != 64) return false;
    for (char c : t)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

// The clock is a member counting Unix seconds, so the lifetimes and the lock time added to it are
// in seconds as well.
Identity::Identity(Store& store, Options o) : store_(store), o_(o), now_(unixNow) {}

bool Identity::validName(const std::string& name, std::string& why) {
    if (name.size() < 2 || name.size() > 32) {
        why = "a name has 2 to 32 characters";
        return false;
    }
    if (name.front() == ' ' || name.back() == ' ') {
        why = "a name does not start or end with a space";
        return false;
    }
    // The bytes are read as unsigned because where char is signed, bytes from 0x80 up would be
    // negative and be refused as control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) {
            why = "a name holds no control characters";
            return false;
        }
    return true;
}

// Gives six parts joined by "$": scheme, three cost numbers, salt and hash. The salt must hold no
// "$", or verify would count too many parts.
std::string Identity::hashPassword(const std::string& password, const std::string& salt) const {
    return "scrypt$" + std::to_string(o_.scryptN) + "$" + std::to_string(o_.scryptR) + "$" +
           std::to_string(o_.scryptP) + "$" + salt + "$" +
           crypto::scryptHex(password, salt, o_.scryptN, o_.scryptR, o_.scryptP);
}

bool Identity::verify(const std::string& password, const std::string& stored) const {
    auto parts = splitDollar(stored);
    if (parts.size() != 6 || parts[0] != "scrypt") return false;
    try {
        // The cost numbers come from the stored string, not from the options, so accounts hashed
        // under earlier settings still verify after the options change. A number that does not
        // parse makes the check fail instead of throwing.
        std::string got = crypto::scryptHex(password, parts[4], std::stoull(parts[1]),
                                            std::stoull(parts[2]), std::stoull(parts[3]));
        return crypto::sameSecret(got, parts[5]);
    } catch (const std::exception&) {
        return false;
    }
}

Result Identity::registerAccount(const std::string& name, const std::string& password) {
    std::string why;
    if (!validName(name, why)) return Result::fail("invalid", why);
    if (password.size() < 6 || password.size() > 128)
        return Result::fail("invalid", "a password has 6 to 128 characters");
    try {
        Account a;
        a.name = name;
        a.uid = crypto::randomHex(16);
        a.passwordHash = hashPassword(password, crypto::randomHex(16));
        // The store decides whether the name is free as part of creating the account, so there is
        // no separate lookup that a parallel registration could slip past.
        if (!store_.createAccount(a)) return Result::fail("name_taken", "that name is taken");
        return Result{std::nullopt, Json{{"name", name}}};
    } catch (const std::exception& e) {
        return Result::fail("unavailable", e.what());
    }
}

Result Identity::login(const std::string& name, const std::string& password) {
    try {
        const int64_t now = now_();
        auto acc = store_.findAccount(name);
        if (!acc) {
            // Same work as a real check, so timing tells nothing about names.
            verify(password, hashPassword("", std::string(32, '0')));
            return Result::fail("wrong_login", kWrongLogin);
        }
        // The lock is tested before the password, so even the right password is refused until it
        // ends.
        if (acc->lockedUntil > now) {
            // Rounds up to whole minutes: 60 seconds left gives 119 / 60 = 1, and 61 seconds gives
            // 120 / 60 = 2. The result is at least 1 because the lock is still running.
            int64_t minutes = (acc->lockedUntil - now + 59) / 60;
            return Result::fail("too_many_attempts",
                                "too many failed sign-in attempts; try again in " +
                                    std::to_string(minutes) + " minute" +
                                    (minutes == 1 ? "" : "s"));
        }
        if (!verify(password, acc->passwordHash)) {
            int failed = acc->failedAttempts + 1;
            // Reaching the limit sets the lock and puts the count back to zero, so after the lock
            // ends the account has its full number of attempts again. Below the limit only the
            // count grows.
            if (failed >= o_.maxFailures)
                store_.setFailures(name, 0, now + o_.lockSeconds);
            else
                store_.setFailures(name, failed, 0);
            return Result::fail("wrong_login", kWrongLogin);
        }
        // Skips the store write on the usual login, where there is nothing to clear.
        if (acc->failedAttempts != 0 || acc->lockedUntil != 0) store_.setFailures(name, 0, 0);
        std::string token = crypto::randomHex(32);
        store_.putToken("access", crypto::sha256Hex(token), acc->uid, now + o_.accessTtl);
        return Result{std::nullopt, Json{{"accessToken", token}}};
    } catch (const std::exception& e) {
        return Result::fail("unavailable", e.what());
    }
}

Result Identity::signInWithToken(const std::string& accessToken) {
    if (!isToken(accessToken)) return Result::fail("bad_token", "the access token is not valid");
    try {
        const int64_t now = now_();
        // The token is looked up by its hash, as it was stored, and under its own kind. Sessions
        // are kept under another kind, so the two are looked up separately.
        auto uid = store_.useToken("access", crypto::sha256Hex(accessToken), now);
        if (!uid) return Result::fail("bad_token", "the access token is not valid or has expired");
        std::string session = crypto::randomHex(32);
        store_.putToken("session", crypto::sha256Hex(session), *uid, now + o_.sessionTtl);
        return Result{std::nullopt, Json{{"uid", *uid}, {"session", session}}};
    } catch (const std::exception& e) {
        return Result::fail("unavailable", e.what());
    }
}

Result Identity::resume(const std::string& session) {
    if (!isToken(session)) return Result::fail("bad_session", "the session is not valid");
    try {
        auto uid = store_.useToken("session", crypto::sha256Hex(session), now_());
        if (!uid) return Result::fail("bad_session", "the session is not valid or has expired");
        return Result{std::nullopt, Json{{"uid", *uid}}};
    } catch (const std::exception& e) {
        return Result::fail("unavailable", e.what());
    }
}

Result Identity::signOut(const std::string& session) {
    // Text of the wrong form cannot be an issued session, so there is nothing to delete and
    // signing out counts as done.
    if (!isToken(session)) return Result{};
    try {
        store_.deleteToken("session", crypto::sha256Hex(session));
        return Result{};
    } catch (const std::exception& e) {
        return Result::fail("unavailable", e.what());
    }
}

}  // namespace cloud
