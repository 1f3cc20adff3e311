/*
 * Runs the login button and its sign-in dialog against the cloud layer, which answers in real
 * time. The fixture starts the cloud, puts SocialLoginMgr on a button and records the id passed to
 * CloudSdk::onUserId. A test opens the dialog with Login, fills it in and steps frames until the
 * answer has been taken. The last test uses PlatformTest directly, with a server address that does
 * not answer.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "PlatformFixture.h"
#include "engine/Button.h"
#include "engine/InputField.h"
#include "engine/MainThread.h"
#include "engine/Text.h"
#include "platform/SignInDialog.h"
#include "platform/SocialLoginMgr.h"
#include "services/CloudAuth.h"
#include "services/CloudConnection.h"
#include "services/SocialNetwork.h"

namespace {

class SocialLoginTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        CloudConnection::setPasswordCost(10);
        CloudSdk::onUserId = [this](const std::string& uid) { userId = uid; };
        CloudSdk::initCloud();
        button = canvas->createChild("loginBtn");
        button->add<engine::Image>();
        button->add<engine::Button>();
        button->createChild("Text")->add<engine::Text>();
        // Added last, when the image, the button and the label it works with already exist.
        mgr = button->add<SocialLoginMgr>();
        engine::Engine::instance().advance(0.1);
    }
    void TearDown() override {
        // The callback captures this fixture, so it is dropped before the teardown; a later call
        // would write to a destroyed userId.
        CloudSdk::onUserId = nullptr;
        PlatformTest::TearDown();
    }
    // Frames until `done` holds, the cloud answering in real time (5 s at most).
    template <class Pred>
    bool frames(Pred done) {
        // Both halves of a round are needed: the sleep gives the cloud real time to work, and
        // advance lets the game take the answer. The name hides PlatformTest::frames(int), so
        // tests in this class step fixed times through advance.
        for (int i = 0; i < 500 && !done(); ++i) {
            engine::Engine::instance().advance(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    SignInDialog* dialog() {
        // Looked up on every call, because a closed dialog leaves the tree and a kept pointer
        // would dangle. Null means that none is open, so fill needs an open dialog.
        engine::Node* n = root->find("signIn");
        return n ? n->get<SignInDialog>() : nullptr;
    }
    void fill(const std::string& name, const std::string& password) {
        dialog()->node()->find("panel/name")->get<engine::InputField>()->type(name);
        dialog()->node()->find("panel/password")->get<engine::InputField>()->type(password);
    }

    engine::Node* button = nullptr;
    SocialLoginMgr* mgr = nullptr;
    std::string userId;
};

TEST_F(SocialLoginTest, CreatingAnAccountSignsInAndKeepsAPrivateSession) {
    EXPECT_FALSE(mgr->showsLogout());
    // Login acts by state: signed out it opens the dialog, signed in it logs out, as the second
    // call below shows.
    mgr->Login();
    ASSERT_NE(dialog(), nullptr);
    fill("player", "secret-player");
    dialog()->CreateClick();
    ASSERT_TRUE(frames([&] { return !userId.empty(); }));
    EXPECT_TRUE(mgr->showsLogout());
    EXPECT_EQ(button->find("Text")->get<engine::Text>()->text, SocialLoginMgr::kLogoutText);
    struct stat st {};
    ASSERT_EQ(::stat(CloudAuth::sessionFile().c_str(), &st), 0);
    // The mask drops the file type bits of st_mode; 0600 is read and write for the owner and
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(engine::DataFolder::file("cloud.db").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the database made afresh";
    // Logging out signs out of the cloud and forgets the session.
    mgr->Login();
    EXPECT_FALSE(mgr->showsLogout());
    EXPECT_NE(::stat(CloudAuth::sessionFile().c_str(), &st), 0);
    EXPECT_TRUE(CloudAuth::DefaultInstance().CurrentUserId().empty());
}

// The embedded database holds the password hashes and sessions: its files
// are this user's only, also when an older build left them readable.
TEST_F(SocialLoginTest, TheEmbeddedDatabaseFilesArePrivate) {
    const std::string db = engine::DataFolder::file("cloud.db");
    // O_EXCL fails if the file exists, so the open also shows that starting the cloud has not yet
    // created the database. The login must then tighten a file that begins as 0644.
    int fd = ::open(db.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::fchmod(fd, 0644);  // whatever the umask
    ::close(fd);
    mgr->Login();
    fill("player", "secret-player");
    dialog()->CreateClick();
    ASSERT_TRUE(frames([&] { return !userId.empty(); }));
    // SQLite keeps a write-ahead log and a shared-memory file beside the database. The log can
    // hold the same rows, so its mode matters as much.
    for (const char* part : {"", "-wal", "-shm"}) {
        struct stat st {};
        ASSERT_EQ(::stat((db + part).c_str(), &st), 0) << part;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << part;
    }
}

TEST_F(SocialLoginTest, RefusalsShowUnderTheFieldsAndKeepTheDialog) {
    mgr->Login();
    dialog()->SignInClick();
    // Empty fields are refused within the click, with no frame stepped and no wait for the cloud.
    EXPECT_EQ(dialog()->message(), SignInDialog::kMissingFields);
    fill("nobody", "whatever-1");
    dialog()->SignInClick();
    // Until the answer is taken (on a frame) both buttons look off and take no taps.
    auto looks = [&](const char* name, bool on) {
        engine::Node* n = dialog()->node()->find(name);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->get<engine::Button>()->interactable, on) << name;
        EXPECT_EQ(n->color, on ? engine::Color{} : SignInDialog::kBusyTint) << name;
    };
    looks("panel/signInBtn", false);
    looks("panel/createBtn", false);
    ASSERT_TRUE(frames([&] { return dialog()->message() != SignInDialog::kWorking; }));
    EXPECT_EQ(dialog()->message(), "wrong name or password");
    looks("panel/signInBtn", true);
    looks("panel/createBtn", true);
    EXPECT_FALSE(mgr->showsLogout());
    EXPECT_TRUE(userId.empty());
}

TEST_F(SocialLoginTest, CancellingLogsAndLeavesTheButton) {
    mgr->Login();
    // Empties the log so that the drain below returns just what the closing wrote.
    engine::Log::drain();
    dialog()->CloseClick();
    engine::Engine::instance().advance(0.5);
    EXPECT_EQ(dialog(), nullptr);
    auto lines = engine::Log::drain();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "User cancelled login"), lines.end());
    EXPECT_FALSE(mgr->showsLogout());
}

}  // namespace

namespace {

// A cloud server that cannot be reached: the game says so once.
TEST_F(PlatformTest, AnUnreachableCloudServerShowsTheOfflineNotice) {
    CloudConnection::configure("ws://127.0.0.1:1");
    CloudSdk::initCloud();
    // Initialising succeeds without a connection; the failure shows up later as a toast, which the
    // loop polls for with real pauses of 10 ms, 300 times at most.
    ASSERT_TRUE(CloudSdk::cloudInitialized);
    engine::Node* toast = nullptr;
    for (int i = 0; i < 300 && !toast; ++i) {
        engine::Engine::instance().advance(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        toast = Utils::toastOnScreen();
    }
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->find("Text")->get<engine::Text>()->text, CloudSdk::kOfflineText);
}

}  // namespace
