// The data folder's game lock: one holder at a time, free again once let go, and a place where no
// lock can be made is an error, not "busy".
#include "engine/store/StoreLock.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(StoreLockTest, OneHolderAtATime) {
    storetest::ScratchDir dir;
    const auto file = eng::storeLockFileIn(dir.path() / "data");
    auto first = eng::StoreLock::tryTake(file);
    ASSERT_TRUE(first.lock) << first.error;
    auto second = eng::StoreLock::tryTake(file);
    EXPECT_FALSE(second.lock);
    EXPECT_TRUE(second.busy);
    first.lock.reset();
    auto third = eng::StoreLock::tryTake(file);
    EXPECT_TRUE(third.lock) << "let go with its holder";
}

TEST(StoreLockTest, NoPlaceForTheLockIsAnErrorNotBusy) {
    storetest::ScratchDir dir;
    storetest::writeFile(dir.path() / "blocker", "x");
    auto attempt = eng::StoreLock::tryTake(eng::storeLockFileIn(dir.path() / "blocker"));
    EXPECT_FALSE(attempt.lock);
    EXPECT_FALSE(attempt.busy);
    EXPECT_NE(attempt.error.find("blocker"), std::string::npos) << attempt.error;
}

}  // namespace
