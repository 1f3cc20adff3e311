/*
 * Checks the building blocks of the cloud's data tree: textual paths, generated keys and edits of
 * a JSON tree. The path cases cover cleaning, refusal and ancestry; the key cases pass times in by
 * hand, so order and uniqueness do not depend on the real clock. The tree case follows one value
 * from null to filled and back to null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "cloud/JsonTree.h"
#include "cloud/Path.h"
#include "cloud/PushKey.h"

using cloud::Json;
namespace path = cloud::path;

TEST(CloudPath, NormalizesAndRefusesBadKeys) {
    struct Case {
        const char* in;
        const char* out;  // nullptr: refused
    };
    const Case cases[] = {
        {"", ""},
        {"/Clubs/", "Clubs"},
        {"Clubs/abc/chats", "Clubs/abc/chats"},
        {"Clubs//abc", nullptr},
        {"Clubs/a.b", nullptr},
        {"a/#", nullptr},
        {"a/$x", nullptr},
        {"a/[0]", nullptr},
        {"a/\x01", nullptr},
        {"users/some uid-_~", "users/some uid-_~"},
    };
    for (const Case& c : cases) {
        std::string out, err;
        bool ok = path::normalize(c.in, out, err);
        EXPECT_EQ(ok, c.out != nullptr) << c.in;
        if (ok && c.out) {
            EXPECT_EQ(out, c.out);
        }
        if (!ok) {
            EXPECT_FALSE(err.empty());
        }
    }
    // Every key here is valid and a trailing slash is accepted, as in "/Clubs/", so the 33 levels
    // alone cause the refusal.
    std::string deep, out, err;
    for (int i = 0; i < 33; ++i) deep += "a/";
    EXPECT_FALSE(path::normalize(deep, out, err));
}

TEST(CloudPath, AncestorsGoByWholeKeys) {
    EXPECT_TRUE(path::isAncestorOrSelf("", "a/b"));
    EXPECT_TRUE(path::isAncestorOrSelf("a", "a/b"));
    EXPECT_TRUE(path::isAncestorOrSelf("a/b", "a/b"));
    // "a/bc" begins with the text "a/b" but is a sibling key, so a plain prefix comparison would
    // wrongly pass.
    EXPECT_FALSE(path::isAncestorOrSelf("a/b", "a/bc"));
    EXPECT_FALSE(path::isAncestorOrSelf("a/b", "a"));
    EXPECT_EQ(path::childBelow("Clubs", "Clubs/x/infos/scores"), "x");
    EXPECT_EQ(path::relative("Clubs/x", "Clubs/x/infos"), "infos");
}

TEST(CloudPushKey, SortsInCreationOrderEvenWhenTheClockGoesBack) {
    cloud::PushKey gen;
    std::vector<std::string> keys;
    // Repeats (1000, 2000) test uniqueness within a millisecond; 999 and 500 after 1001 are a
    // clock stepping back, and their keys must still sort after the one for 1001.
    const uint64_t times[] = {1000, 1000, 1001, 999, 500, 2000, 2000};
    for (uint64_t t : times) keys.push_back(gen.generate(t));
    for (const auto& k : keys) {
        EXPECT_EQ(k.size(), 20u);
        EXPECT_TRUE(path::checkSegment(k).empty()) << k;
    }
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    // Later milliseconds sort after, whatever the random part.
    cloud::PushKey other;
    EXPECT_LT(gen.generate(2000), other.generate(2001));
}

TEST(CloudPushKey, GeneratorsInOneMillisecondStayApart) {
    std::set<std::string> seen;
    // 50 generators making 100 keys each at time 42 must give 5000 different keys; insert().second
    // is false on a repeat.
    for (int g = 0; g < 50; ++g) {
        cloud::PushKey gen;
        for (int i = 0; i < 100; ++i) EXPECT_TRUE(seen.insert(gen.generate(42)).second);
    }
}

TEST(CloudTree, SetAtMakesAndPrunes) {
    Json v;
    cloud::tree::setAt(v, "a/b", 1);
    cloud::tree::setAt(v, "a/c", "x");
    EXPECT_EQ(v, Json::parse(R"({"a":{"b":1,"c":"x"}})"));
    cloud::tree::setAt(v, "a/b/deeper", 2);  // a leaf on the way becomes a node
    EXPECT_EQ(cloud::tree::at(v, "a/b/deeper"), 2);
    // Removing b's whole subtree and then c leaves "a" empty, so it is pruned too and the root is
    // null again.
    cloud::tree::setAt(v, "a/b", nullptr);
    cloud::tree::setAt(v, "a/c", nullptr);
    EXPECT_TRUE(v.is_null());
    // y is null and z is empty, so both go, which empties x and removes it as well; the null
    // inside the array stays.
    Json n = Json::parse(R"({"x":{"y":null,"z":{}},"k":[1,{"a":null}]})");
    std::string err;
    ASSERT_TRUE(cloud::tree::normalize(n, err));
    EXPECT_EQ(n, Json::parse(R"({"k":[1,{"a":null}]})"));  // arrays are leaves
    Json bad = Json::parse(R"({"a.b":1})");
    EXPECT_FALSE(cloud::tree::normalize(bad, err));
}
