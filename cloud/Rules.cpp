/*
 * Decides which reads and writes a user may make under users and Clubs, refusing what no rule
 * names. A set of writes is judged as one: StateView gives the stored value at a path before the
 * writes and the value after them all, and WriteCheck compares the two. That lets writes depend on
 * each other, such as a raised lives count and its new help mark, which are each refused without
 * the other. The first denial ends the check and carries the rule, the path and a reason.
 */
#include "cloud/Rules.h"

#include <set>

#include "cloud/JsonTree.h"
#include "cloud/Path.h"
#include "cloud/TextLimits.h"

namespace cloud {

std::string Denial::message() const {
    return "permission denied by rule \"" + rule + "\" at " + (path.empty() ? "/" : path) + ": " +
           reason;
}

// Reads a path once and keeps it, so checks of the same path see the same value.
const Json& StateView::before(const std::string& p) {
    auto it = cache_.find(p);
    if (it == cache_.end()) it = cache_.emplace(p, read_(p)).first;
    return it->second;
}

Json StateView::after(const std::string& p) {
    Json v = before(p);
    // Applied in order, later writes over earlier ones. A write at or above p replaces all of v,
    // so null at "Clubs/x" makes "Clubs/x/infos" null; one below p changes only that part, so a
    // new requestLifeNum leaves the rest of its chat entry as stored.
    for (const Write& w : writes_) {
        if (path::isAncestorOrSelf(w.path, p))
            v = tree::at(w.value, path::relative(w.path, p));
        else if (path::isAncestorOrSelf(p, w.path))
            tree::setAt(v, path::relative(p, w.path), w.value);
    }
    return v;
}

namespace {

using Segs = std::vector<std::string_view>;

std::optional<Denial> deny(std::string rule, std::string_view where, std::string reason) {
    return Denial{std::move(rule), std::string(where), std::move(reason)};
}

int countOf(const Json& chat) {
    // find on a null or other non-object gives end(), so a missing entry counts as 0.
    auto it = chat.find("requestLifeNum");
    return it != chat.end() && it->is_number_integer() ? it->get<int>() : 0;
}

std::string textOf(const Json& rec, const char* field) {
    auto it = rec.find(field);
    return it != rec.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A text field a player typed: missing, or within its limit.
bool textFits(const Json& rec, const char* field, size_t limit) {
    auto it = rec.find(field);
    if (it == rec.end()) return true;
    return it->is_string() && TextLimits::fits(it->get<std::string>(), limit);
}

// Everything but the count stays as it was.
bool sameButCount(Json a, Json b) {
    if (!a.is_object() || !b.is_object()) return false;
    a.erase("requestLifeNum");
    b.erase("requestLifeNum");
    return a == b;
}

// Checks one set of writes for one user. It holds references to auth and the state, so both must
// outlive it, and it is made anew for each set because checkedChats_ belongs to that set.
class WriteCheck {
  public:
    WriteCheck(const Auth& auth, StateView& s) : auth_(auth), s_(s) {}

    std::optional<Denial> check(const Write& w) {
        Segs seg = path::split(w.path);
        if (seg.empty()) return deny("default-deny", w.path, "the root cannot be written");
        if (seg[0] == "users") {
            // A path of just "users" is refused too, as it would replace other users' nodes.
            if (seg.size() < 2 || seg[1] != auth_.uid)
                return deny("users-owner", w.path, "a user's node is written only by that user");
            return std::nullopt;
        }
        if (seg[0] == "Clubs" && seg.size() >= 2) return checkClub(w, seg);
        return deny("default-deny", w.path, "no rule allows writing here");
    }

  private:
    std::string club(const Segs& seg) const { return "Clubs/" + std::string(seg[1]); }
    std::string memberPath(const Segs& seg) const { return club(seg) + "/members/" + auth_.uid; }
    bool memberBefore(const Segs& seg) { return !s_.before(memberPath(seg)).is_null(); }
    bool memberAfter(const Segs& seg) { return !s_.after(memberPath(seg)).is_null(); }

    std::optional<Denial> checkClub(const Write& w, const Segs& seg) {
        if (seg.size() == 2) {
            // Only a removal may cover a whole club; otherwise one write could pass by the rules
            // for its parts.
            if (!w.value.is_null())
                return deny("default-deny", w.path, "a club is written part by part");
            const Json& members = s_.before(club(seg) + "/members");
            // Members as stored before the writes count, so dropping the others in the same update
            // does not help.
            if (members.is_object())
                for (auto it = members.begin(); it != members.end(); ++it)
                    if (it.key() != auth_.uid)
                        return deny("club-remove-last-member", w.path,
                                    "a club is removed only by its last member");
            return std::nullopt;
        }
        std::string_view part = seg[2];
        if (part == "infos") {
            // Membership after the writes counts, so creating a club and joining it can be one
            // update, while a member who leaves in this update may not change the infos.
            if (!memberAfter(seg))
                return deny("infos-members-only", w.path,
                            "a club's infos are written only by its members");
            // The resulting infos are checked, not w.value, since a write may touch a single field
            // such as motto. Removing them altogether passes.
            const Json infos = s_.after(club(seg) + "/infos");
            if (!infos.is_null() && (!infos.is_object() || textOf(infos, "clubName").empty() ||
                                     !textFits(infos, "clubName", TextLimits::kClubName) ||
                                     !textFits(infos, "motto", TextLimits::kMotto)))
                return deny("club-text", w.path,
                            "a club needs a name of 1 to " + std::to_string(TextLimits::kClubName) +
                                " characters and a motto of at most " +
                                std::to_string(TextLimits::kMotto) +
                                ", without control characters");
            return std::nullopt;
        }
        if (part == "members") {
            // The whole members list has 3 segments and is refused here.
            if (seg.size() < 4 || seg[3] != auth_.uid)
                return deny("member-own-record", w.path,
                            "a member record is written only by its own member");
            const Json rec = s_.after(memberPath(seg));
            if (!rec.is_null() && !textFits(rec, "userName", TextLimits::kUserName))
                return deny("name-text", w.path,
                            "a player name has at most " + std::to_string(TextLimits::kUserName) +
                                " characters, without control characters");
            return std::nullopt;
        }
        // The fourth segment names an entry, so these lists cannot be written or removed as a
        // whole on their own.
        if (part == "chats" && seg.size() >= 4) return checkChat(seg);
        if (part == "helpers" && seg.size() >= 4) return checkHelper(w, seg);
        if (part == "claims" && seg.size() == 4) return checkClaim(w, seg);
        return deny("default-deny", w.path, "no rule allows writing here");
    }

    std::optional<Denial> checkChat(const Segs& seg) {
        const std::string rec = club(seg) + "/chats/" + std::string(seg[3]);
        // An update may hold several writes inside one entry. after() already includes them all,
        // so the first check covers the rest.
        if (!checkedChats_.insert(rec).second) return std::nullopt;
        const Json before = s_.before(rec);
        const Json after = s_.after(rec);
        if (before.is_null() && after.is_null()) return std::nullopt;
        if (after.is_null()) {
            // Members tidy the chat; a leaver may take back its own requests.
            if (memberBefore(seg) || memberAfter(seg) || textOf(before, "userId") == auth_.uid)
                return std::nullopt;
            return deny("chat-members-only", rec, "chat entries are removed only by members");
        }
        // Membership on either side will do, so an entry may go with joining or with leaving in
        // the same update.
        if (!memberBefore(seg) && !memberAfter(seg))
            return deny("chat-members-only", rec, "chat entries are written only by members");
        if (before.is_null()) {
            if (!after.is_object() || textOf(after, "userId") != auth_.uid)
                return deny("chat-about-self", rec, "a member writes chat entries about itself");
            if (countOf(after) != 0)
                return deny("chat-new-count-zero", rec, "a new entry starts with no lives given");
            if (!textFits(after, "userName", TextLimits::kUserName))
                return deny("name-text", rec,
                            "a player name has at most " + std::to_string(TextLimits::kUserName) +
                                " characters, without control characters");
            return std::nullopt;
        }
        // A change of an entry is a help with a life.
        if (textOf(before, "chatType") != "request" || !sameButCount(before, after))
            return deny("chat-immutable", rec, "only a request's lives count may change");
        if (textOf(before, "userId") == auth_.uid)
            return deny("help-not-asker", rec, "the asker cannot help its own request");
        // From 1 the only count allowed next is 2. Reaching kMaxRequestLives still passes the test
        // below; one more does not.
        if (countOf(after) != countOf(before) + 1)
            return deny("help-raise-by-one", rec, "one help raises the count by exactly one");
        if (countOf(after) > Rules::kMaxRequestLives)
            return deny("help-max-3", rec, "a request is full at 3 lives");
        const std::string marker = club(seg) + "/helpers/" + std::string(seg[3]) + "/" + auth_.uid;
        // The mark must be new and set in this same update, while checkHelper asks for the raise
        // in turn. When user u raises chat c from 1 to 2, "helpers/c/u" goes from nothing to true;
        // a second raise by u finds the mark there and is refused.
        if (!s_.before(marker).is_null() || s_.after(marker) != Json(true))
            return deny("help-once", rec, "a member helps a request at most once");
        return std::nullopt;
    }

    // The asker of a request, who may take back what goes with it after leaving.
    bool askerOf(const Segs& seg) {
        // Uses the stored entry, so the asker is still known when the same update removes it, and
        // an update cannot name its own asker.
        const Json& chat = s_.before(club(seg) + "/chats/" + std::string(seg[3]));
        return textOf(chat, "userId") == auth_.uid;
    }

    // "claims/<chatId>" = true: the asker took the lives of its full request,
    // once for ever.
    std::optional<Denial> checkClaim(const Write& w, const Segs& seg) {
        const std::string rec = club(seg) + "/claims/" + std::string(seg[3]);
        if (w.value.is_null()) {
            if (memberBefore(seg) || memberAfter(seg) || askerOf(seg)) return std::nullopt;
            return deny("chat-members-only", w.path, "claims are removed only by members");
        }
        if (w.value != Json(true) || !askerOf(seg))
            return deny("claim-asker", w.path, "only the asker claims its request");
        if (!s_.before(rec).is_null())
            return deny("claim-once", w.path, "a request's lives are claimed once");
        // The stored count decides, so the last raise and the claim cannot share an update.
        if (countOf(s_.before(club(seg) + "/chats/" + std::string(seg[3]))) <
            Rules::kMaxRequestLives)
            return deny("claim-full", w.path, "a request is claimed once it is full");
        return std::nullopt;
    }

    // "helpers/<chatId>/<uid>" = true marks that uid's help of that request.
    std::optional<Denial> checkHelper(const Write& w, const Segs& seg) {
        // Comes before the length test, so the marks of a request can be removed together with one
        // write at 4 segments.
        if (w.value.is_null()) {
            if (memberBefore(seg) || memberAfter(seg) || askerOf(seg)) return std::nullopt;
            return deny("chat-members-only", w.path, "help marks are removed only by members");
        }
        if (seg.size() != 5 || seg[4] != auth_.uid || w.value != Json(true))
            return deny("help-once", w.path, "a member marks only its own help");
        const std::string rec = club(seg) + "/chats/" + std::string(seg[3]);
        const Json& before = s_.before(rec);
        // Without a stored entry there is no request to raise. after() covers the whole update, so
        // the mark and the raise may come in either order.
        if (before.is_null() || countOf(s_.after(rec)) != countOf(before) + 1)
            return deny("help-once", w.path, "a help mark goes with the raise of its request");
        return std::nullopt;
    }

    const Auth& auth_;
    StateView& s_;
    std::set<std::string> checkedChats_;
};

}  // namespace

std::optional<Denial> Rules::checkRead(const Auth& auth, std::string_view p) {
    if (!auth.signedIn()) return deny("signed-in", p, "sign in first");
    Segs seg = path::split(p);
    if (seg.empty()) return deny("default-deny", p, "the root cannot be read");
    if (seg[0] == "users") {
        if (seg.size() < 2 || seg[1] != auth.uid)
            return deny("users-owner", p, "a user's node is read only by that user");
        return std::nullopt;
    }
    if (seg[0] == "Clubs") return std::nullopt;
    return deny("default-deny", p, "no rule allows reading here");
}

// Lists paths that checking these writes is likely to consult: the written path itself, and inside
// a club the writer's member record and the chat entry that a help or claim goes with. Entries may
// repeat, as when a raise and its mark both add the same chat, and `out` is added to, not cleared.
void Rules::likelyReads(const Auth& auth, const std::vector<Write>& writes,
                        std::vector<std::string>& out) {
    for (const Write& w : writes) {
        out.push_back(w.path);
        Segs seg = path::split(w.path);
        if (seg.size() < 3 || seg[0] != "Clubs") continue;
        const std::string club = "Clubs/" + std::string(seg[1]);
        if (auth.signedIn()) out.push_back(club + "/members/" + auth.uid);
        if (seg.size() >= 4 && (seg[2] == "chats" || seg[2] == "helpers" || seg[2] == "claims"))
            out.push_back(club + "/chats/" + std::string(seg[3]));
    }
}

std::optional<Denial> Rules::checkWrite(const Auth& auth, const std::vector<Write>& writes,
                                        StateView& state) {
    if (!auth.signedIn())
        return deny("signed-in", writes.empty() ? "" : writes[0].path, "sign in first");
    // One WriteCheck for all the writes, so a chat entry is checked once across them. An empty
    // list passes for a signed-in user.
    WriteCheck check(auth, state);
    for (const Write& w : writes)
        if (auto d = check.check(w)) return d;
    return std::nullopt;
}

}  // namespace cloud
