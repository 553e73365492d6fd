// The engine processes on their own: small shell scripts started through the real launcher,
// polled, killed and waited for, without a project or a run of the driver.
#include "main/engineio/EngineProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "main/testsupport/ProjectFixture.h"

using namespace vantry;
using namespace vantry::engineio;
using vantry::testing::TempDir;
namespace fs = std::filesystem;

namespace {

fs::path WriteScript(const fs::path& file, const std::string& body) {
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    ::chmod(file.c_str(), 0755);
    return file;
}

// Polls until the process has ended, sleeping on its end descriptor in between.
EngineOutcome AwaitEnd(EngineProcess& process, FileChangeWatch& watch) {
    for (;;) {
        if (const auto outcome = process.poll())
            return *outcome;
        WaitForEngineOrFile(process, watch, std::chrono::milliseconds(20));
    }
}

// A process without descriptors: the waits can only end on the watched file or the timeout.
class SilentProcess : public EngineProcess {
  public:
    std::optional<EngineOutcome> poll() override { return std::nullopt; }
};

}  // namespace

// How a program ends reaches the driver as its engine code, a signal as signalled, also
// after it has written to its standard error.
TEST(EngineProcess, ATinyProgramEndsWithItsCode) {
    struct Case {
        const char* body;
        bool signalled;
        int code;
    } cases[] = {
        {"exit 232", false, kEngineSuccess},
        {"exit 235", false, kTendonsTooHigh},
        {"exit 0", false, 0},
        {"echo 'Forsel: reading' >&2; printf 'Forsel: no span\\r\\n\\r\\n' >&2; exit 2", false,
         kEngineRunError},
        {"echo 'Tendra: section 1' >&2; kill -9 $$", true, SIGKILL},
    };
    TempDir dir;
    FileChangeWatch watch(dir.path(), "process1.txt");
    SpawnLauncher launcher;
    for (const auto& c : cases) {
        auto process = launcher.start(WriteScript(dir / "engine", c.body), {});
        ASSERT_TRUE(process) << c.body;
        const EngineOutcome outcome = AwaitEnd(*process, watch);
        EXPECT_TRUE(outcome.started) << c.body;
        EXPECT_EQ(outcome.signalled, c.signalled) << c.body;
        EXPECT_EQ(outcome.code, c.code) << c.body;
        // Once ended, the outcome stays.
        const auto again = process->poll();
        ASSERT_TRUE(again) << c.body;
        EXPECT_EQ(again->code, c.code) << c.body;
    }
}

// A program killed from outside while it runs: the polls report it running until then, the
// waits wake on its end (a timeout of an hour would hold the test otherwise) and the poll
// after it reports the signal. It starts in the working directory it was given.
TEST(EngineProcess, AKilledProgramWakesTheWaitAndCountsAsSignalled) {
    TempDir dir;
    const fs::path work = dir / "work";
    fs::create_directory(work);
    SpawnLauncher launcher;
    auto process = launcher.start(
        WriteScript(dir / "engine", "echo $$ > pid.tmp && mv pid.tmp pid && exec sleep 60"), work);
    ASSERT_TRUE(process);
    // Without a descriptor for its end the wait below would sleep its hour.
    ASSERT_GE(process->endDescriptor(), 0);
    while (!fs::exists(work / "pid")) {
        ASSERT_FALSE(process->poll()) << "ended before it wrote its pid";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_t pid = 0;
    std::ifstream(work / "pid") >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(process->poll());

    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    FileChangeWatch watch(dir.path(), "process1.txt");
    // The standard error closes a moment before the end can be reaped: a wait may wake on
    // that first, and the next one on the end.
    std::optional<EngineOutcome> outcome;
    while (!(outcome = process->poll()))
        WaitForEngineOrFile(*process, watch, std::chrono::hours(1));
    EXPECT_TRUE(outcome->signalled);
    EXPECT_EQ(outcome->code, SIGKILL);
    EXPECT_FALSE(EngineSucceeded(*outcome));
}

// What cannot be started gives no process: the driver shows its box for these.
TEST(EngineProcess, AProgramThatCannotBeStartedGivesNoProcess) {
    TempDir dir;
    const fs::path script = WriteScript(dir / "engine", "exit 232");
    const fs::path plain = dir / "plain";
    std::ofstream(plain) << "not a program\n";
    SpawnLauncher launcher;
    EXPECT_FALSE(launcher.start(dir / "missing", {}));
    EXPECT_FALSE(launcher.start(plain, {}));
    EXPECT_FALSE(launcher.start(fs::path("engine"), dir.path()));  // not a full path
    EXPECT_FALSE(launcher.start(script, dir / "no such directory"));
    EXPECT_FALSE(launcher.start(dir.path(), {}));  // a directory
    // The same script starts when nothing is wrong.
    auto process = launcher.start(script, dir.path());
    ASSERT_TRUE(process);
    FileChangeWatch watch(dir.path(), "process1.txt");
    EXPECT_TRUE(EngineSucceeded(AwaitEnd(*process, watch)));
}

// The wait wakes on a change of the progress file, not of another file of the directory.
TEST(EngineProcess, TheWatchWakesOnTheProgressFileOnly) {
    TempDir dir;
    FileChangeWatch watch(dir.path(), "process2.txt");
    ASSERT_GE(watch.descriptor(), 0);
    std::ofstream(dir / "fort.18") << "scratch\n";
    std::ofstream(dir / "process1.txt") << "  other engine\n";
    EXPECT_FALSE(watch.drain());
    std::ofstream(dir / "process2.txt") << "  line\n";
    // The event is pending: a wait of an hour on an engine that never ends returns at once.
    SilentProcess engine;
    WaitForEngineOrFile(engine, watch, std::chrono::hours(1));
    EXPECT_FALSE(watch.drain());  // taken by the wait
}
