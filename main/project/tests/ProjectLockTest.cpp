#include "main/project/ProjectLock.h"

#include <gtest/gtest.h>
#include <fstream>

#include "main/testsupport/ChildProcess.h"
#include "main/testsupport/ProjectFixture.h"

namespace fs = std::filesystem;
using vantry::LockProject;
using vantry::ProjectLockFile;
using vantry::testing::ChildProcess;
using vantry::testing::TempDir;

namespace {
// A project file and a symbolic link to it.
struct Project {
    Project() {
        std::ofstream(dir / "桥 1.vty") << "project";
        fs::create_symlink(file, link);
    }
    TempDir dir;
    fs::path file = dir / "桥 1.vty";
    fs::path link = dir / "link.vty";
};
}  // namespace

TEST(ProjectLock, AnotherProgramsLockRefusesUntilThatProgramIsKilled) {
    Project p;
    ChildProcess other({"lock", p.file.string()});
    ASSERT_EQ(other.firstLine(), "locked");
    EXPECT_EQ(LockProject(p.file), nullptr);
    EXPECT_EQ(LockProject(p.link), nullptr);

    // kill -9 leaves the lock file behind; it blocks nobody.
    other.Kill();
    EXPECT_TRUE(fs::exists(ProjectLockFile(p.file)));
    auto mine = LockProject(p.link);
    ASSERT_NE(mine, nullptr);
    ChildProcess second({"lock", p.file.string()});
    EXPECT_EQ(second.firstLine(), "busy");

    mine.reset();
    EXPECT_FALSE(fs::exists(ProjectLockFile(p.file)));
    EXPECT_EQ(ProjectLockFile(p.link), ProjectLockFile(p.file));
}

TEST(ProjectLock, HoldersInOneProgramShareTheLockUntilTheLastLetsGo) {
    Project p;
    auto a = LockProject(p.file);
    auto b = LockProject(p.link);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    a.reset();
    EXPECT_EQ(ChildProcess({"lock", p.file.string()}).firstLine(), "busy");
    b.reset();
    EXPECT_EQ(ChildProcess({"lock", p.file.string()}).firstLine(), "locked");
}
