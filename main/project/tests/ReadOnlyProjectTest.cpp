#include "main/project/ReadOnlyProject.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "main/testsupport/ProjectFixture.h"
#include "main/testsupport/ScopedEnv.h"

namespace fs = std::filesystem;
using vantry::testing::ScopedEnv;
using vantry::testing::TempDir;

TEST(ReadOnlyProject, TheFileItsMarkOrItsFolderMakeItReadOnly) {
    TempDir dir;
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        fs::perms file;
        fs::perms folder;
        bool readOnly;
    };
    const auto rw = fs::perms::owner_read | fs::perms::owner_write;
    const auto r = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto folder = fs::perms::owner_all;
    const auto closedFolder = fs::perms::owner_read | fs::perms::owner_exec;
    const Case cases[] = {
        {"writable", rw, folder, false},
        // The installed examples: 0444 or 0644 of another owner; the mark holds for root too.
        {"marked read-only", r, folder, true},
        // SQLite's journal and the compaction's copy go beside the file; root writes anyway.
        {"folder without write rights", rw, closedFolder, !root},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sub = dir / c.name;
        fs::create_directories(sub);
        std::ofstream(sub / "桥.vty") << "x";
        fs::permissions(sub / "桥.vty", c.file);
        fs::permissions(sub, c.folder);
        EXPECT_EQ(vantry::ProjectIsReadOnly(sub / "桥.vty"), c.readOnly);
        fs::permissions(sub, fs::perms::owner_all);
    }
    EXPECT_FALSE(vantry::ProjectIsReadOnly(dir / "missing.vty"));
}

TEST(ReadOnlyProject, TheCopyIsProposedUnderAFreeNameInTheDocumentsOrTheHomeFolder) {
    TempDir dir;
    const auto home = dir / "home";
    fs::create_directories(home / ".config");
    ScopedEnv homeVariable("HOME", home.string());
    ScopedEnv config("XDG_CONFIG_HOME", (home / ".config").string());
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n";
    // No documents folder yet: the home folder.
    EXPECT_EQ(vantry::ProposedCopyFolder(), home);
    fs::create_directories(home / "文档");
    EXPECT_EQ(vantry::ProposedCopyFolder(), home / "文档");

    const fs::path example = "/usr/share/larkspan/examples/tgirder30.vty";
    EXPECT_EQ(vantry::ProposedCopyPath(example, home), home / "tgirder30.vty");
    std::ofstream(home / "tgirder30.vty") << "an earlier copy";
    EXPECT_EQ(vantry::ProposedCopyPath(example, home), home / "tgirder30 (2).vty");
    std::ofstream(home / "tgirder30 (2).vty") << "another";
    EXPECT_EQ(vantry::ProposedCopyPath(example, home), home / "tgirder30 (3).vty");
}
