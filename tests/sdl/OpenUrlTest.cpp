// The desktop's way to a store page: SDL starts the system's opener
// (xdg-open) itself, with the address as its one argument. No shell ever sees
// the address, so the characters an address may hold ($ ( ) ; &) stay text.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/UrlOpener.h"
#include "engine/sdl/SdlBackend.h"

namespace {

namespace fs = std::filesystem;

class OpenUrlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/open_url_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // A stand-in opener that writes down how it was called.
        const std::string opener = dir_ + "/xdg-open";
        std::ofstream(opener) << "#!/bin/sh\n"
                                 "printf '%s\\n' \"$#\" \"$@\" > \"$OPEN_URL_RECORD.part\"\n"
                                 "mv \"$OPEN_URL_RECORD.part\" \"$OPEN_URL_RECORD\"\n";
        fs::permissions(opener, fs::perms::owner_all);
        const char* path = getenv("PATH");
        oldPath_ = path ? path : "";
        setenv("PATH", (dir_ + ":" + oldPath_).c_str(), 1);
        setenv("OPEN_URL_RECORD", record().c_str(), 1);
        engine::UrlOpener::reset();
        engine::UrlOpener::setSystemOpener(&engine::SdlBackend::openUrl);
    }
    void TearDown() override {
        engine::UrlOpener::reset();
        setenv("PATH", oldPath_.c_str(), 1);
        unsetenv("OPEN_URL_RECORD");
        fs::remove_all(dir_);
    }
    std::string record() const { return dir_ + "/called"; }
    // The opener runs on its own; its record appears when it is done.
    std::string waitForRecord() const {
        for (int i = 0; i < 3000 && !fs::exists(record()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record());
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string dir_;
    std::string oldPath_;
};

TEST_F(OpenUrlTest, TheAddressReachesTheSystemOpenerAsOneUntouchedArgument) {
    // In a shell, $IFS would be a space and the $( ) would run.
    const std::string safe =
        "https://play.google.com/store/apps/details?id=com.tripeaks&x=$(touch$IFS" + dir_ +
        "/pwned);y=1";
    ASSERT_TRUE(engine::UrlOpener::isSafe(safe));
    ASSERT_TRUE(engine::UrlOpener::open(safe));
    EXPECT_EQ(waitForRecord(), "1\n" + safe + "\n");
    EXPECT_FALSE(fs::exists(dir_ + "/pwned")) << "a shell ran the address";
}

}  // namespace
