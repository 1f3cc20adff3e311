#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/Types.h"

namespace cloud {

// A refused operation: which rule, where, and why in words.
struct Denial {
    std::string rule;
    std::string path;
    std::string reason;
    std::string message() const;
};

// The tree before and after one update, read lazily: `before` comes from the
// store, `after` is `before` with the update's writes laid over it.
class StateView {
  public:
    StateView(std::function<Json(std::string_view)> read, const std::vector<Write>& writes)
        : read_(std::move(read)), writes_(writes) {}
    const Json& before(const std::string& path);
    Json after(const std::string& path);

  private:
    std::function<Json(std::string_view)> read_;
    const std::vector<Write>& writes_;
    std::map<std::string, Json> cache_;
};

// The database's access rules, denying whatever they do not allow:
// signed-in users only; "users/<uid>" by that uid; a club's member record by
// its own member; chat entries made by members about themselves; a request's
// count raised by one per helping member (not the asker, once each, up to 3);
// a club's "infos" by its members; a club removed only by its last member.
class Rules {
  public:
    static std::optional<Denial> checkRead(const Auth& auth, std::string_view path);
    static std::optional<Denial> checkWrite(const Auth& auth, const std::vector<Write>& writes,
                                            StateView& state);
    // Nodes that checking these writes will most likely read: the writer
    // fetches a whole batch's at once. A hint only; checks read what they need.
    static void likelyReads(const Auth& auth, const std::vector<Write>& writes,
                            std::vector<std::string>& out);
    static constexpr int kMaxRequestLives = 3;
};

}  // namespace cloud
