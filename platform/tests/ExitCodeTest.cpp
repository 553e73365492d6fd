/*
 * Checks that engine result codes survive a real process exit, and that only a normal exit with
 * the success code counts as success.
 */
#include "platform/ExitCode.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vantry;

TEST(ExitCode, EngineCodesSurviveTheEightBitExitStatus) {
    for (int code : {kEngineSuccess, kTooFewTendons, kTendonAreaShort, kTendonsTooHigh}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child ends through EndEngine, and the parent maps the 8-bit status back, so each
        // code must survive truncation to 0..255.
        if (pid == 0)
            EndEngine(code);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(EngineCodeFromExitStatus(WEXITSTATUS(status)), code);
    }
    EXPECT_EQ(EngineCodeFromExitStatus(0), 0);
    EXPECT_EQ(EngineCodeFromExitStatus(2), 2);
}

TEST(ExitCode, OnlyANormalSuccessExitIsSuccess) {
    // Each later case changes one field of this one and must fail, including codes 0 and 1001.
    EXPECT_TRUE(EngineSucceeded({true, false, 1000}));
    EXPECT_FALSE(EngineSucceeded({true, true, 1000}));
    EXPECT_FALSE(EngineSucceeded({false, false, 1000}));
    EXPECT_FALSE(EngineSucceeded({true, false, 0}));
    EXPECT_FALSE(EngineSucceeded({true, false, 1001}));
}
