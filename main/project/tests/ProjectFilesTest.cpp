#include "main/project/ProjectFiles.h"
#include "main/testsupport/TestFiles.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "main/project/ProjectCompaction.h"
#include "main/project/ProjectDb.h"
#include "main/testsupport/BaseNameCases.h"
#include "main/testsupport/ChildProcess.h"
#include "main/testsupport/ImmutableFolder.h"
#include "main/testsupport/ProjectFixture.h"

namespace fs = std::filesystem;
using namespace vantry;
using vantry::testing::TempDir;

namespace {
using vantry::testing::ReadBytes;
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}
}  // namespace

TEST(ProjectFiles, CommandLinePathIsTheRestOfTheLineWithoutSurroundingQuotes) {
    const struct {
        QStringList arguments;
        QString path;
    } cases[] = {
        {{"Girdova"}, ""},
        {{"Girdova", "/p/a.vty"}, "/p/a.vty"},
        {{"Girdova", "\"/p/a b.vty\""}, "/p/a b.vty"},
        {{"Girdova", "/p/a", "b.vty"}, "/p/a b.vty"},
        {{"Girdova", "\"/p/a", "b.vty\""}, "/p/a b.vty"},
        {{"Girdova", "/p/\"a\".vty"}, "/p/\"a\".vty"},  // quotes inside stay
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectPathFromCommandLine(c.arguments), c.path)
            << c.arguments.join('|').toStdString();
}

TEST(ProjectFiles, RelativeProjectPathsAreTakenFromTheCurrentDirectory) {
    const QString cwd = FromPath(fs::current_path());
    const struct {
        const char* typed;
        QString absolute;
    } cases[] = {
        {"Girdova relp/r.vty", cwd + "/Girdova relp/r.vty"},
        {"./r.vty", cwd + "/r.vty"},
        {"a/./b/r.vty", cwd + "/a/b/r.vty"},
        // ".." stays: through a symbolic link it need not lead where the text suggests.
        {"../up/r.vty", cwd + "/../up/r.vty"},
        {"/abs/桥 1/r.vty", QStringLiteral("/abs/桥 1/r.vty")},
        {"", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbsoluteProjectPath(QString::fromUtf8(c.typed)), c.absolute) << c.typed;
}

// The engines' ProjectBaseName is checked against the same table: they name their reports by
// it, and the report pages look for them under this name.
TEST(ProjectFiles, BaseNameDropsTheDirectoryTrailingBlanksAndFourCharacters) {
    for (const auto& c : vantry::testing::kBaseNameCases)
        EXPECT_EQ(ProjectBaseName(QString::fromUtf8(c.path)), QString::fromUtf8(c.base)) << c.path;
}

TEST(ProjectFiles, ANameTypedWithoutExtensionGetsTheDefaultOne) {
    EXPECT_EQ(WithDefaultExtension("/d/bridge", "vty"), "/d/bridge.vty");
    EXPECT_EQ(WithDefaultExtension("/d.x/bridge", "vty"), "/d.x/bridge.vty");
    EXPECT_EQ(WithDefaultExtension("/d/bridge.vty", "vty"), "/d/bridge.vty");
    EXPECT_EQ(WithDefaultExtension("/d/bridge.old", "vty"), "/d/bridge.old");
    EXPECT_EQ(WithDefaultExtension("", "vty"), "");
}

TEST(ProjectFiles, SaveAsOntoTheOpenFileUnderAnyOfItsNamesIsRefused) {
    TempDir dir;
    const auto open = dir / "a.vty";
    WriteBytes(open, "project");
    WriteBytes(dir / "other.vty", "other");
    fs::create_directories(dir / "sub");
    fs::create_symlink(open, dir / "link.vty");
    fs::create_hard_link(open, dir / "hard.vty");

    for (const fs::path& same :
         {open, dir / "sub" / ".." / "a.vty", dir / "link.vty", dir / "hard.vty"})
        EXPECT_THROW(CheckSaveAsTarget(open, same), ProjectFileError) << same;
    for (const fs::path& other : {dir / "other.vty", dir / "new.vty"})
        EXPECT_NO_THROW(CheckSaveAsTarget(open, other)) << other;
    EXPECT_EQ(ReadBytes(open), "project");
}

TEST(ProjectFiles, CopyIsByteForByteAndReplacesALongerTarget) {
    TempDir dir;
    std::string bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.push_back(static_cast<char>(i * 7 % 256));
    WriteBytes(dir / "src.vty", bytes);
    WriteBytes(dir / "old.vty", bytes + bytes);

    CopyProjectFile(dir / "src.vty", dir / "new.vty");
    CopyProjectFile(dir / "src.vty", dir / "old.vty");
    EXPECT_EQ(ReadBytes(dir / "new.vty"), bytes);
    EXPECT_EQ(ReadBytes(dir / "old.vty"), bytes);

    WriteBytes(dir / "empty.vty", "");
    CopyProjectFile(dir / "empty.vty", dir / "copy-of-empty.vty");
    EXPECT_EQ(ReadBytes(dir / "copy-of-empty.vty"), "");
}

TEST(ProjectFiles, CopyFailuresNameTheFilesAndLeaveTheTargetAlone) {
    TempDir dir;
    WriteBytes(dir / "target.vty", "keep");
    try {
        CopyProjectFile(dir / "missing.vty", dir / "target.vty");
        FAIL() << "copied a missing file";
    } catch (const ProjectFileError& e) {
        EXPECT_TRUE(e.message().contains("missing.vty"));
    }
    EXPECT_EQ(ReadBytes(dir / "target.vty"), "keep");
    WriteBytes(dir / "src.vty", "x");
    // A folder that does not exist: said in the user's words, not the system's.
    try {
        CopyProjectFile(dir / "src.vty", dir / "no-such-dir" / "t.vty");
        FAIL() << "copied into a missing folder";
    } catch (const ProjectFileError& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(": 文件或文件夹不存在")))
            << e.message().toStdString();
    }
}

// Every cause of a failed copy in Chinese: those a user meets by name, any other with its
// number; no text of the system's own.
TEST(ProjectFiles, FileErrorsAreSaidInTheUsersWords) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {EACCES, "没有权限，该文件夹或文件不允许写入或读取"},
        {EPERM, "没有权限，该文件夹或文件不允许写入或读取"},
        {ENOENT, "文件或文件夹不存在"},
        {ENOTDIR, "路径中有一级不是文件夹"},
        {ENOSPC, "磁盘空间不足"},
        {EROFS, "该磁盘只能读，不能写入"},
        {EDOM, "系统错误（错误号 33）"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileErrorText(std::error_code(c.code, std::generic_category())),
                  QString::fromUtf8(c.text))
            << c.code;
    // The system's own category, as the file functions report it.
    EXPECT_EQ(FileErrorText(std::error_code(EPERM, std::system_category())),
              QString::fromUtf8("没有权限，该文件夹或文件不允许写入或读取"));
}

TEST(ProjectFiles, CopyKeepsTheTargetsPermissionsAndReplacesTheFileALinkNames) {
    TempDir dir;
    WriteBytes(dir / "src.vty", "new");
    WriteBytes(dir / "target.vty", "old");
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(dir / "target.vty", mode);
    fs::create_symlink(dir / "target.vty", dir / "link.vty");
    // A copy stopped earlier left its temporary file; the next one writes over it.
    WriteBytes(SaveTempFile(dir / "target.vty"), "half a copy");

    CopyProjectFile(dir / "src.vty", dir / "link.vty");
    EXPECT_TRUE(fs::is_symlink(dir / "link.vty"));
    EXPECT_EQ(ReadBytes(dir / "target.vty"), "new");
    EXPECT_EQ(fs::status(dir / "target.vty").permissions() & fs::perms::all, mode);
    EXPECT_FALSE(fs::exists(SaveTempFile(dir / "target.vty")));
}

// A second program copies a project over a target again and again and is killed at a random
// moment: whenever it dies, the source is untouched and the target is either what it was
// before or a whole copy, never a mixture or a torn file.
TEST(ProjectFiles, ACopyKilledAtAnyMomentLeavesSourceAndTargetWhole) {
    TempDir dir;
    std::string source(6 << 20, '\0');
    std::uint32_t x = 15;
    for (char& c : source) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    const std::string old(1 << 20, 'o');
    const auto src = dir / "工程 源.vty";
    const auto target = dir / "目标.vty";
    WriteBytes(src, source);
    std::mt19937 rng(15);
    for (int run = 0; run < 16; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Even runs overwrite an existing project, odd runs make a new file.
        const bool existed = run % 2 == 0;
        if (existed)
            WriteBytes(target, old);
        else
            fs::remove(target);
        {
            vantry::testing::ChildProcess child({"copy", src.string(), target.string()});
            ASSERT_EQ(child.firstLine(), "copying");
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 30000));
            child.Kill();
        }
        EXPECT_TRUE(ReadBytes(src) == source);
        if (!fs::exists(target)) {
            EXPECT_FALSE(existed);
            continue;
        }
        const auto now = ReadBytes(target);
        EXPECT_TRUE(now == source || (existed && now == old)) << now.size() << " bytes";
    }
}

TEST(ProjectFiles, ExitRemovesTheDeckAndExchangeFilesOnly) {
    TempDir dir;
    for (const char* name : {"input.dat", "DR", "ZL1.out", "ZL.out", "input1.dat", "process1.txt"})
        WriteBytes(dir / name, "x");
    DeleteExitScratchFiles(dir.path());
    for (const char* gone : {"input.dat", "DR", "ZL1.out", "ZL.out"})
        EXPECT_FALSE(fs::exists(dir / gone)) << gone;
    EXPECT_TRUE(fs::exists(dir / "input1.dat"));
    EXPECT_TRUE(fs::exists(dir / "process1.txt"));
    EXPECT_NO_THROW(DeleteExitScratchFiles(dir.path()));  // none left: no error

    DeleteProgressFiles(dir.path());
    EXPECT_FALSE(fs::exists(dir / "process1.txt"));
    EXPECT_TRUE(fs::exists(dir / "input1.dat"));
}

// SQLite opens a database path of at most 504 bytes (512 less "-journal"); the project path
// leaves room beside it for the compaction's scratch file with a seven-digit process number.
TEST(ProjectFiles, TheLongestProjectPathIsSqlitesLessTheScratchFilesPart) {
    TempDir dir;
    const QString conn = QStringLiteral("longest");
    for (const std::size_t length : {kLongestDatabasePath, kLongestDatabasePath + 1}) {
        const fs::path file = vantry::testing::PathOfLength(dir.path(), length);
        ASSERT_EQ(file.native().size(), length);
        fs::copy_file(vantry::testing::TemplateDatabase(), file);
        bool opened = true;
        try {
            OpenProjectDatabase(QString::fromStdString(file.string()), conn);
        } catch (const DatabaseError&) {
            opened = false;
        }
        CloseProjectDatabase(conn);
        EXPECT_EQ(opened, length <= kLongestDatabasePath) << length;
    }
    const auto scratch = [&](std::size_t length) {
        return CompactionScratchFile(vantry::testing::PathOfLength(dir / "s", length), 9999999)
            .native()
            .size();
    };
    EXPECT_EQ(scratch(kLongestProjectPath), kLongestDatabasePath);
    EXPECT_GT(scratch(kLongestProjectPath + 1), kLongestDatabasePath);
}

// A path is measured as SQLite takes it, as given and with its links resolved, and refused
// by its length and the limit; the file need not exist.
TEST(ProjectFiles, APathTooLongIsRefusedByItsLengthAndTheLimit) {
    TempDir dir;
    const fs::path fits = vantry::testing::PathOfLength(dir / "a", kLongestProjectPath);
    const fs::path over = vantry::testing::PathOfLength(dir / "b", kLongestProjectPath + 1);
    // A short name through a link for a long folder, and a long name that ".." makes short
    // (SQLite walks it step by step).
    fs::create_symlink(over.parent_path(), dir / "l");
    const fs::path linked = dir / "l" / over.filename();
    const fs::path detour = fits.parent_path() / ".." / std::string(100, 'e') / ".." /
                            fits.parent_path().filename() / fits.filename();
    const struct {
        fs::path path;
        std::size_t length;  // 0: fits
        fs::path named;      // what the refusal names besides the path
    } cases[] = {
        {fits, 0, {}},
        {dir / "a" / "short.vty", 0, {}},
        {over, kLongestProjectPath + 1, {}},
        {linked, kLongestProjectPath + 1, over},
        {detour, detour.native().size(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        const auto refusal = TooLongProjectPath(c.path);
        ASSERT_EQ(refusal.has_value(), c.length != 0);
        if (!refusal)
            continue;
        EXPECT_TRUE(refusal->contains(FromPath(c.path)));
        EXPECT_TRUE(refusal->contains(FromPath(c.named)));
        EXPECT_TRUE(refusal->contains(QStringLiteral("长 %1 字节").arg(c.length)));
        EXPECT_TRUE(refusal->contains(QStringLiteral("最长 %1 字节").arg(kLongestProjectPath)));
    }
}

TEST(ProjectFiles, AReadOnlyTargetIsRefusedByNameAndKeepsItsBytes) {
    TempDir dir;
    WriteBytes(dir / "ro.vty", "keep");
    fs::permissions(dir / "ro.vty", fs::perms::owner_read | fs::perms::group_read);
    try {
        CheckWritableTarget(dir / "ro.vty");
        ADD_FAILURE() << "a read-only target taken";
    } catch (const ProjectFileError& e) {
        EXPECT_TRUE(e.message().contains(FromPath(dir / "ro.vty")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("只读")));
    }
    EXPECT_EQ(ReadBytes(dir / "ro.vty"), "keep");
    WriteBytes(dir / "rw.vty", "x");
    EXPECT_NO_THROW(CheckWritableTarget(dir / "rw.vty"));
    EXPECT_NO_THROW(CheckWritableTarget(dir / "new.vty"));
}

// A new project that cannot be made names itself and its folder, not the program's template,
// or the template when that is what cannot be read.
TEST(ProjectFiles, ANewProjectThatCannotBeMadeNamesItselfAndItsFolder) {
    TempDir dir;
    const fs::path mob = dir / "Girdova.mob";
    fs::copy_file(vantry::testing::TemplateDatabase(), mob);
    CreateProjectFromTemplate(mob, dir / "桥.vty");
    EXPECT_EQ(ReadBytes(dir / "桥.vty"), ReadBytes(mob));

    const auto refusal = [&](const fs::path& source, const fs::path& target) {
        try {
            CreateProjectFromTemplate(source, target);
        } catch (const ProjectFileError& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(refusal(mob, dir / "missing" / "桥.vty"),
              QStringLiteral("无法在文件夹 %1 中新建项目 桥.vty: 文件或文件夹不存在")
                  .arg(FromPath(dir / "missing")));
    EXPECT_EQ(refusal(dir / "none.mob", dir / "二.vty"),
              QStringLiteral("无法读取核心数据库 %1: 文件或文件夹不存在")
                  .arg(FromPath(dir / "none.mob")));
    EXPECT_FALSE(fs::exists(dir / "二.vty"));
    // A folder that takes no new file (for root too, when the mark can be set).
    fs::create_directories(dir / "closed");
    vantry::testing::ImmutableFolder closed(dir / "closed");
    if (closed.held()) {
        EXPECT_EQ(refusal(mob, dir / "closed" / "桥.vty"),
                  QStringLiteral("无法在文件夹 %1 中新建项目 桥.vty: "
                                 "没有权限，该文件夹或文件不允许写入或读取")
                      .arg(FromPath(dir / "closed")));
        EXPECT_TRUE(fs::is_empty(dir / "closed"));
    }
}
