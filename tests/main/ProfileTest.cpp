/*
 * Drives the profile dialog of the main scene through taps and typed text, then checks the save,
 * the top bar and, for a club member, the shared club record. The dialog holds its own avatar
 * choice while open; OK writes it with the name, cancel drops both. The club test needs the member
 * record in the database before the scene is entered.
 */
#include "club/NameSeting.h"
#include "tests/main/ClubFixture.h"

using nlohmann::json;

class ProfileTest : public ClubPageTest {
  protected:
    NameSeting& openDialog() {
        tap("topBg/iconBtn");
        frames(1);
        auto* d = at("name_seting") ? at("name_seting")->get<NameSeting>() : nullptr;
        EXPECT_NE(d, nullptr);
        return *d;
    }
};

TEST_F(ProfileTest, ArrowsCycleTheThreeAvatarsAndOkSavesNameAndAvatar) {
    MainScene& m = enter();
    NameSeting& d = openDialog();
    EXPECT_EQ(d.icon, 0);
    tap("name_seting/bg/leftBtn");
    EXPECT_EQ(d.icon, 2);  // left from 0 goes to 2
    tap("name_seting/bg/rightBtn");
    EXPECT_EQ(d.icon, 0);  // right from 2 goes to 0
    // From 0 this press ends on avatar 1, which the save and the picture name must both show.
    tap("name_seting/bg/rightBtn");
    type("name_seting/bg/nameInput", "Mia");
    tap("name_seting/bg/okBtn");
    frames(1);
    EXPECT_EQ(savedGameData().name, "Mia");
    EXPECT_EQ(savedGameData().icon, 1);
    EXPECT_EQ(m.nameText->text, "Mia");
    EXPECT_EQ(m.iconImage->picture(), "teamPrfab/touxianp1");
}

TEST_F(ProfileTest, AnEmptyNameShowsGuestAndCancelKeepsEverything) {
    data().name = "Zed";
    data().icon = 2;
    MainScene& m = enter();
    openDialog();
    type("name_seting/bg/nameInput", "Other");
    // Name and avatar are both changed before cancelling, so either one leaking into the data
    // would show.
    tap("name_seting/bg/leftBtn");
    tap("name_seting/bg/cancelBtn");
    frames(1);
    EXPECT_EQ(data().name, "Zed");
    EXPECT_EQ(data().icon, 2);
    EXPECT_EQ(at("name_seting"), nullptr);

    openDialog();
    // Spaces and a line break alone count as empty, so Guest replaces the stored Zed in the save
    // too.
    type("name_seting/bg/nameInput", " \n ");
    tap("name_seting/bg/okBtn");
    frames(1);
    EXPECT_EQ(m.nameText->text, "Guest");
    EXPECT_EQ(savedGameData().name, "Guest");
}

TEST_F(ProfileTest, RenamingInAClubUpdatesTheMemberRecordOthersHear) {
    Member a = member("alice");
    Club c;
    c.clubName = "Aces";
    const std::string id = clubOf(a, c);
    User me{playerId, "Guest", 0, 20, 0, 0};
    Chat join{DatabaseReference("x").Push().Key(), playerId, "Guest", "join", 0};
    ASSERT_TRUE(CloudMembers::gameWrite("Clubs/" + id, {{"members/" + playerId, me.toJson()},
                                                        {"chats/" + join.chatId, join.toJson()}})
                    .ok());
    // The club id must be set before entering, and the rename waits until the club has loaded.
    timers().clubId = id;
    enter();
    ASSERT_TRUE(until([] { return ClubManager::curClub.has_value(); }));
    openDialog();
    // The control character after the name must not reach the club record.
    type("name_seting/bg/nameInput", "Mia\x07");
    tap("name_seting/bg/okBtn");
    ASSERT_TRUE(
        until([&] { return read("Clubs/" + id + "/members/" + playerId)["userName"] == "Mia"; }));
    EXPECT_EQ(read("Clubs/" + id + "/members/" + playerId)["leader"], 0);
}
