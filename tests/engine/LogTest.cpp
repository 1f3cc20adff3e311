/*
 * Checks that the engine's log loses no lines when several threads write at once: 4 threads of
 * 2000 lines have to give 8000.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace {

// The cloud's answers arrive on worker threads, and their handlers log.
TEST(Log, LinesWrittenFromManyThreadsAreAllKept) {
    engine::Log::reset();
    engine::Log::setEcho(false);
    constexpr int kThreads = 4;
    constexpr int kLines = 2000;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                engine::Log::write("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    // All writers have to be finished before the lines are counted.
    for (auto& w : writers) w.join();
    engine::Log::setEcho(true);
    EXPECT_EQ(engine::Log::all().size(), static_cast<size_t>(kThreads * kLines));
    EXPECT_TRUE(engine::Log::contains("thread 3 line 1999"));
    // Still the full number, as reading through all() takes nothing out of the log.
    EXPECT_EQ(engine::Log::drain().size(), static_cast<size_t>(kThreads * kLines));
    engine::Log::reset();
}

}  // namespace
