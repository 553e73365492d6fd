#include "platform/WorkDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "main/testsupport/ScopedEnv.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

namespace fs = std::filesystem;
using vantry::testing::ScopedEnv;

namespace {

class WorkDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("workdir-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        vantry::OverrideProgramDir({});
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

}  // namespace

// Instances running at once never share a directory; a directory whose instance ended is
// taken again (with the files it left, such as the last reports).
TEST_F(WorkDirTest, InstancesTakeTheFirstFreeDirectoryAndOnlyTheOwnerEntersIt) {
    const fs::path base = dir_ / "state" / "larkspan";
    auto first = vantry::InstanceWorkDir::Take(base);
    auto second = vantry::InstanceWorkDir::Take(base);
    EXPECT_EQ(first.path(), base / "1");
    EXPECT_EQ(second.path(), base / "2");
    EXPECT_EQ(fs::status(first.path()).permissions() & fs::perms::all, fs::perms::owner_all);
    std::ofstream(first.path() / "bridge配筋计算结果.txt") << "report";
    {
        auto third = vantry::InstanceWorkDir::Take(base);
        EXPECT_EQ(third.path(), base / "3");
    }
    std::optional<vantry::InstanceWorkDir> gone(std::move(first));
    gone.reset();
    auto again = vantry::InstanceWorkDir::Take(base);
    EXPECT_EQ(again.path(), base / "1");
    EXPECT_TRUE(fs::exists(again.path() / "bridge配筋计算结果.txt"));
}

TEST_F(WorkDirTest, ADirectoryThatCannotBeMadeIsNamedInTheMessage) {
    // A file where the state directory should be: no directory can be made below it.
    std::ofstream(dir_ / "state") << "not a directory";
    const fs::path base = dir_ / "state" / "larkspan";
    try {
        vantry::InstanceWorkDir::Take(base);
        FAIL() << "a working directory under a file was taken";
    } catch (const vantry::WorkDirError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("不能建立工作目录 " + base.string()), std::string::npos) << text;
    }
}

// What stands where an instance's directory goes decides where the decks and the engines'
// files land: only a real directory of this user is taken, and it is made private whatever
// its mode was. Anything else is refused, naming it, before a file is written there.
TEST_F(WorkDirTest, OnlyARealDirectoryOfThisUserIsTakenAndItBecomesPrivate) {
    const fs::path base = dir_ / "state" / "larkspan";
    const fs::path slot = base / "1";
    const fs::path elsewhere = dir_ / "elsewhere";
    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* refusal;  // nullptr: the slot is taken
    };
    const Case cases[] = {
        {"an open directory",
         [&] {
             fs::create_directories(slot);
             fs::permissions(slot, fs::perms::all);
         },
         nullptr},
        {"a file", [&] { std::ofstream(slot) << "x"; }, "不是目录"},
        {"a link to another directory",
         [&] {
             fs::create_directories(elsewhere);
             fs::create_directory_symlink(elsewhere, slot);
         },
         "不是目录"},
        {"a directory of another user",
         [&] {
             fs::create_directories(slot);
             ASSERT_EQ(::chown(slot.c_str(), 65534, 65534), 0);
         },
         "属于另一个用户"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "a directory of another user" && ::geteuid() != 0)
            continue;  // only root can give a directory away
        fs::remove_all(dir_ / "state");
        fs::remove_all(elsewhere);
        fs::create_directories(base);
        fs::permissions(base, fs::perms::all);
        c.plant();
        try {
            auto taken = vantry::InstanceWorkDir::Take(base);
            EXPECT_EQ(c.refusal, nullptr) << "taken: " << taken.path();
            EXPECT_EQ(taken.path(), slot);
            EXPECT_EQ(fs::status(slot).permissions() & fs::perms::all, fs::perms::owner_all);
        } catch (const vantry::WorkDirError& e) {
            ASSERT_NE(c.refusal, nullptr) << e.what();
            const std::string text = e.what();
            EXPECT_NE(text.find(slot.string()), std::string::npos) << text;
            EXPECT_NE(text.find(c.refusal), std::string::npos) << text;
        }
        // The base is private too: nobody else can put something in place of a slot later.
        EXPECT_EQ(fs::status(base).permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_FALSE(fs::exists(elsewhere / ".lock"));
    }
}

// A base (or the state directory it is reached through) that another user owns is refused.
TEST_F(WorkDirTest, ABaseOfAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a directory away";
    const fs::path base = dir_ / "state" / "larkspan";
    fs::create_directories(base);
    ASSERT_EQ(::chown(base.c_str(), 65534, 65534), 0);
    try {
        vantry::InstanceWorkDir::Take(base);
        FAIL() << "a base of another user was taken";
    } catch (const vantry::WorkDirError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(base.string() + " 属于另一个用户"), std::string::npos) << text;
    }
    EXPECT_FALSE(fs::exists(base / "1"));
}

TEST_F(WorkDirTest, UserBaseFollowsXdgStateHomeWhenItIsAnAbsolutePath) {
    const std::string home = (dir_ / "home").string();
    ScopedEnv homeVar("HOME", home.c_str());
    struct Case {
        const char* state;
        fs::path expected;
    };
    const Case cases[] = {
        {nullptr, dir_ / "home" / ".local" / "state" / "larkspan"},
        {"", dir_ / "home" / ".local" / "state" / "larkspan"},
        {"relative/state", dir_ / "home" / ".local" / "state" / "larkspan"},
        {"/var/tmp/st", fs::path("/var/tmp/st/larkspan")},
    };
    for (const Case& c : cases) {
        ScopedEnv state("XDG_STATE_HOME", c.state);
        EXPECT_EQ(vantry::UserWorkBase(), c.expected) << (c.state ? c.state : "(unset)");
    }
    // Without an absolute HOME the user database names the home: never a directory relative
    // to wherever the program was started.
    for (const char* badHome : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        ScopedEnv homeAgain("HOME", badHome);
        ScopedEnv state("XDG_STATE_HOME", nullptr);
        const fs::path base = vantry::UserWorkBase();
        EXPECT_TRUE(base.is_absolute()) << base;
        EXPECT_EQ(base.filename(), "larkspan");
    }
}

// The build tree computes in its program directory as always; an installed copy in a
// directory of this instance, which the engines find through the environment, Girdova.ini
// included.
TEST_F(WorkDirTest, OnlyAnInstalledProgramDirectoryGetsAWorkingDirectoryOfItsOwn) {
    ScopedEnv work(vantry::kWorkDirVariable, nullptr);
    ScopedEnv config("VANTRY_CONFIG_DIR", (dir_ / "config").c_str());
    ScopedEnv state("XDG_STATE_HOME", (dir_ / "state").c_str());
    const fs::path build = dir_ / "build" / "bin";
    fs::create_directories(build);
    vantry::OverrideProgramDir(build);

    EXPECT_FALSE(vantry::IsInstalledProgramDir(build));
    EXPECT_FALSE(vantry::SetUpWorkDir(build).has_value());
    EXPECT_EQ(std::getenv(vantry::kWorkDirVariable), nullptr);
    EXPECT_EQ(vantry::WorkDir(), build);
    EXPECT_EQ(vantry::EngineSettingsFile(), dir_ / "config" / "Girdova.ini");

    const fs::path installed = dir_ / "usr" / "lib" / "larkspan";
    fs::create_directories(installed);
    std::ofstream(installed / vantry::kInstalledMark) << "";
    vantry::OverrideProgramDir(installed);
    EXPECT_TRUE(vantry::IsInstalledProgramDir(installed));
    const auto own = vantry::SetUpWorkDir(installed);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->path(), dir_ / "state" / "larkspan" / "1");
    ASSERT_NE(std::getenv(vantry::kWorkDirVariable), nullptr);
    EXPECT_EQ(fs::path(std::getenv(vantry::kWorkDirVariable)), own->path());
    EXPECT_EQ(vantry::WorkDir(), own->path());
    EXPECT_EQ(vantry::EngineSettingsFile(), own->path() / "Girdova.ini");
}
