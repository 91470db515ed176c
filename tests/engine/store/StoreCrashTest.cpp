// A write that has returned survives the process being killed outright.
#include "engine/store/Store.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kWrites = 10000;
constexpr int kKillAfter = 3000;

// Runs in the forked child: every write is acknowledged on the pipe only after it returned.
[[noreturn]] void writeAndAcknowledge(const std::filesystem::path& file, int ackFd) {
    auto store = eng::Store::open(file, nullptr);
    if (!store) _exit(3);
    for (int i = 0; i < kWrites; ++i) {
        if (!store->setInt(storetest::numberedKey("w", i), i)) _exit(4);
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(5);
    }
    _exit(0);
}

TEST(StoreCrashTest, EveryAcknowledgedWriteSurvivesSigkill) {
    storetest::ScratchDir dir;
    const auto file = dir.path() / "store.db";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        writeAndAcknowledge(file, fds[1]);
    }
    close(fds[1]);

    int acknowledged = 0;
    bool killed = false;
    int index = 0;
    // Acks already in the pipe when the kill lands still count: those writes had returned.
    while (read(fds[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index)) {
        ASSERT_EQ(index, acknowledged) << "acknowledgements out of order";
        ++acknowledged;
        if (acknowledged == kKillAfter && !killed) {
            kill(child, SIGKILL);
            killed = true;
        }
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "child failed with status " << status;
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
    }
    ASSERT_GE(acknowledged, kKillAfter);

    auto store = eng::Store::open(file, [](std::string_view line) { ADD_FAILURE() << line; });
    ASSERT_NE(store, nullptr);
    int missing = 0;
    for (int i = 0; i < acknowledged; ++i) {
        if (store->getInt(storetest::numberedKey("w", i), -1) != i) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << acknowledged << " acknowledged writes";
}

}  // namespace
