#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "StateFixture.h"
#include "state/StorageUtil.h"

namespace {

using engine::SaveFiles;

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

// The timer record that goes with win k (k 0 is the fresh record).
TimeInfo timerNo(int k) {
    TimeInfo t;
    if (k == 0) return t;
    t.winCount = k;
    t.clubId = std::string(static_cast<size_t>(k * 37 % 3000), 'c');
    return t;
}

void commitWin(int k) {
    StorageUtil::Batch()
        .add(StorageUtil::kFileName, recordNo(k))
        .add(TimeManger::kFileName, timerNo(k))
        .commit();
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

    // The steps of a save over an existing file, in order.
    static std::vector<std::string> saveSteps() {
        std::vector<std::string> steps;
        StorageUtil::SaveData(recordNo(1));
        SaveFiles::setStepHook([&](const char* s) {
            steps.emplace_back(s);
            return true;
        });
        StorageUtil::SaveData(recordNo(2));
        SaveFiles::setStepHook(nullptr);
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
    const std::string root = dir;
    engine::DataFolder::set(root + "/probe");
    const auto steps = saveSteps();
    const auto renameAt = std::find(steps.begin(), steps.end(), "rename") - steps.begin();
    ASSERT_LT(renameAt, static_cast<long>(steps.size()));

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
                SaveFiles::setStepHook([dieAt](const char* s) {
                    if (std::strcmp(s, dieAt) == 0) _exit(0);
                    return true;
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

// A win changes the progress and the timer record in one commit; the child
// dies at each step of it in turn. Whatever it hit, the next start finds both
// records of the same win: the old pair until the journal is in place, the
// new pair from then on.
TEST_F(SaveCrashTest, CommitOfTwoRecordsKilledAtEveryStepKeepsThemTogether) {
    const std::string root = dir;
    for (int prior = 0; prior <= 2; ++prior) {
        auto prepare = [&](const std::string& folder) {
            dir = folder;
            engine::DataFolder::set(dir);
            for (int k = 1; k <= prior; ++k) commitWin(k);
        };
        std::vector<std::string> steps;
        prepare(root + "/probe-" + std::to_string(prior));
        SaveFiles::setStepHook([&](const char* s) {
            steps.emplace_back(s);
            return true;
        });
        commitWin(prior + 1);
        SaveFiles::setStepHook(nullptr);
        const auto decided = std::find(steps.begin(), steps.end(), "journal") - steps.begin();
        ASSERT_LT(decided, static_cast<long>(steps.size()));

        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("prior wins " + std::to_string(prior) + ", dies at step " +
                         std::to_string(i) + " " + steps[i]);
            prepare(root + "/" + std::to_string(prior) + "-" + std::to_string(i));
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                size_t n = 0;
                SaveFiles::setStepHook([&n, i](const char*) {
                    if (n++ == i) _exit(0);
                    return true;
                });
                commitWin(prior + 1);
                _exit(1);
            }
            ASSERT_EQ(exitStatus(pid), 0) << "the commit never reached the step";

            resetProcess();  // the next start
            const GameData& g = DataManager::GetGameData();
            const TimeInfo& t = TimeManger::GetTimeInfo();
            const int won = g.coin;
            EXPECT_EQ(won, static_cast<long>(i) > decided ? prior + 1 : prior);
            EXPECT_EQ(g, recordNo(won));
            EXPECT_EQ(t, timerNo(won)) << "the timer record is of another win";
            EXPECT_FALSE(exists(engine::SaveFiles::kJournal));
            EXPECT_TRUE(filesStartingWith("game_data.fun.corrupt").empty());
            EXPECT_TRUE(filesStartingWith("time_info_data.fun.corrupt").empty());
            if (HasFailure()) break;
        }
    }
    dir = root;
}

// A journal that names anything outside the data folder is no commit of ours.
TEST_F(SaveCrashTest, JournalNamingAFileOutsideTheFolderIsIgnored) {
    const std::string victim = dir + "-victim";
    std::ofstream(victim) << "keep me";
    const std::string body = R"({"files":[{"name":"../)" +
                             std::filesystem::path(victim).filename().string() +
                             R"(","crc32":"00000000"}]})";
    writeRaw(engine::SaveFiles::kJournal, engine::RecordEnvelope::wrap(body));
    EXPECT_EQ(DataManager::GetGameData(), GameData{});
    std::ifstream in(victim);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "keep me");
    EXPECT_FALSE(exists(engine::SaveFiles::kJournal));
    EXPECT_TRUE(engine::Log::contains("save journal unreadable"));
    std::filesystem::remove(victim);
}

}  // namespace
