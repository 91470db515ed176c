// The tests' main. Each test's standard output, where the game writes its log lines, is held back
// and printed only when the test fails, just before its "[  FAILED  ]" line: a passing suite
// stays readable, a failing test still shows everything the game said.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <streambuf>

namespace {

class HeldOutput : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo& /*info*/) override {
        held_.str("");
        held_.clear();
        previous_ = std::cout.rdbuf(held_.rdbuf());
    }

    // Runs before the printer's own end line (gtest calls the end events in reverse order).
    void OnTestEnd(const testing::TestInfo& info) override {
        std::cout.rdbuf(previous_);
        previous_ = nullptr;
        const std::string text = held_.str();
        if (!info.result()->Failed() || text.empty()) return;
        std::cout << "---- output of " << info.test_suite_name() << "." << info.name() << " ----\n"
                  << text << (text.back() == '\n' ? "" : "\n") << "---- end of output ----\n"
                  << std::flush;
    }

private:
    std::ostringstream held_;
    std::streambuf* previous_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The listener is owned by gtest from here.
    testing::UnitTest::GetInstance()->listeners().Append(new HeldOutput);
    return RUN_ALL_TESTS();
}
