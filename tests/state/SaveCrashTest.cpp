#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "StateFixture.h"
#include "state/StorageUtil.h"

namespace {

using engine::SaveFile;

// Record number k: its size and contents change with k, so a torn or mixed
// file cannot pass for a real record. Record 0 is the fresh record.
GameData recordNo(int k) {
    GameData d;
    if (k == 0) return d;
    d.coin = k;
    d.curlevel = k + 1;
    d.name = std::string(static_cast<size_t>(k * 97 % 8192), static_cast<char>('a' + k % 26));
    return d;
}

class SaveCrashTest : public StateFixture {
  protected:
    // The loaded record must be one the game saved, never a fresh record
    // standing in for a lost one, and nothing may have been moved aside.
    int loadRecordNumber() {
        DataManager::reset();
        const GameData& g = DataManager::GetGameData();
        EXPECT_EQ(g, recordNo(g.coin)) << "loaded a record nobody saved";
        EXPECT_TRUE(filesStartingWith("game_data.fun.corrupt").empty());
        EXPECT_TRUE(filesStartingWith("game_data.fun.bak.corrupt").empty());
        return g.coin;
    }

    static std::vector<std::string> saveSteps(const std::string& path) {
        std::vector<std::string> steps;
        SaveFile::write(path, "x");
        SaveFile::setStepHook([&](const char* s) { steps.emplace_back(s); });
        SaveFile::write(path, "y");
        SaveFile::setStepHook(nullptr);
        return steps;
    }

    static int exitStatus(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
};

// The child dies at one step of its save; the file then holds the old record
// up to the rename and the new one from then on.
TEST_F(SaveCrashTest, DeathAtEachStepKeepsOldOrNewRecord) {
    const auto steps = saveSteps(file("probe"));
    const auto renameAt = std::find(steps.begin(), steps.end(), "rename") - steps.begin();
    ASSERT_LT(renameAt, static_cast<long>(steps.size()));

    const std::string root = dir;
    for (int priorSaves = 0; priorSaves <= 2; ++priorSaves) {
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("prior saves " + std::to_string(priorSaves) + ", dies at " + steps[i]);
            dir = root + "/" + std::to_string(priorSaves) + "-" + steps[i];
            engine::DataFolder::set(dir);
            for (int k = 1; k <= priorSaves; ++k) StorageUtil::SaveData(recordNo(k));

            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                const char* dieAt = steps[i].c_str();
                SaveFile::setStepHook([dieAt](const char* s) {
                    if (std::strcmp(s, dieAt) == 0) _exit(0);
                });
                StorageUtil::SaveData(recordNo(priorSaves + 1));
                _exit(1);
            }
            const int status = exitStatus(pid);
            ASSERT_TRUE(status == 0 || status == 1) << status;
            // A first save has no old file to back up, so skips those steps.
            if (priorSaves > 0) {
                EXPECT_EQ(status, 0) << "the save never reached the step";
            }

            const bool saved = status == 1 || static_cast<long>(i) > renameAt;
            EXPECT_EQ(loadRecordNumber(), saved ? priorSaves + 1 : priorSaves);
        }
    }
    dir = root;
}

// A child saves ever newer records until it is killed at a random moment.
TEST_F(SaveCrashTest, KilledAtRandomMomentsNeverLosesTheFile) {
    StorageUtil::SaveData(recordNo(1));
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 4000);

    int last = 1;
    for (int round = 0; round < 150; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int k = last + 1; k < last + 100000; ++k) StorageUtil::SaveData(recordNo(k));
            _exit(0);
        }
        usleep(static_cast<useconds_t>(delayUs(rng)));
        kill(pid, SIGKILL);
        exitStatus(pid);

        const int now = loadRecordNumber();
        ASSERT_GE(now, last) << "round " << round << " went back in time";
        last = now;
        if (HasFailure()) break;
    }
    EXPECT_GT(last, 1) << "the child never completed a save";
}

}  // namespace
