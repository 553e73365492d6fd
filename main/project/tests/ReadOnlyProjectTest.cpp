#include "main/project/ReadOnlyProject.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <QSqlError>
#include <QSqlQuery>

#include "main/project/ProjectDb.h"
#include "main/project/ProjectFiles.h"
#include "main/project/ProjectLock.h"
#include "main/testsupport/ProjectFixture.h"
#include "main/testsupport/ScopedEnv.h"
#include "main/testsupport/TestFiles.h"
#include "platform/ProgramDir.h"
#include "platform/WorkDir.h"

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

namespace {
// An installed copy under a prefix in dir, as the install lays it out: the program directory
// with its mark, and the examples' folder with a project the running user may write (as the
// package's files are to root). The program answers from that program directory meanwhile.
struct FakeInstall {
    FakeInstall() {
        fs::create_directories(programDir);
        std::ofstream(programDir / vantry::kInstalledMark) << "";
        fs::create_directories(examples);
        example = vantry::testing::MakeProject(examples, {}, "tgirder30.vty");
        vantry::OverrideProgramDir(programDir);
    }
    ~FakeInstall() { vantry::OverrideProgramDir({}); }
    std::string listing() const {
        std::string names;
        for (const auto& entry : fs::directory_iterator(examples))
            names += entry.path().filename().string() + "\n";
        return names;
    }
    TempDir dir;
    fs::path programDir = dir / "usr/lib/larkspan";
    fs::path examples = dir / "usr/share/larkspan/examples";
    fs::path example;
};
}  // namespace

// Root may write the package's files: an example there must still be computed as a copy,
// and neither the open nor its lock may write into the package's folder.
TEST(ReadOnlyProject, AnInstalledExampleIsReadOnlyWhateverTheRightsAndNothingGoesBesideIt) {
    FakeInstall install;
    ASSERT_EQ(vantry::InstalledExamplesFolder(install.programDir), install.examples);
    EXPECT_TRUE(vantry::ProjectIsReadOnly(install.example));
    // Named through a link, or through the launcher's way up from the program directory.
    fs::create_symlink(install.examples, install.dir / "examples");
    EXPECT_TRUE(vantry::ProjectIsReadOnly(install.dir / "examples" / "tgirder30.vty"));
    EXPECT_TRUE(vantry::ProjectIsReadOnly(install.programDir / ".." / ".." / "share" / "larkspan" /
                                          "examples" / "tgirder30.vty"));

    const std::string before = install.listing();
    {
        const auto lock = vantry::LockProject(install.example);
        ASSERT_NE(lock, nullptr);
        QSqlDatabase db = vantry::OpenProjectDatabase(
            QString::fromStdString(install.example.string()), QStringLiteral("example"));
        QSqlQuery write(db);
        EXPECT_FALSE(write.exec(QStringLiteral("create table 写入 (a)")));
        EXPECT_EQ(install.listing(), before);
        db.close();
    }
    vantry::CloseProjectDatabase(QStringLiteral("example"));
    EXPECT_EQ(install.listing(), before);
    EXPECT_EQ(vantry::testing::QueryText(install.example,
                                         "select count(*) from sqlite_master where name='写入'"),
              "0");

    // A copy elsewhere, and the same layout without the mark (a build tree), are the user's
    // as their rights say.
    fs::create_directories(install.dir / "home");
    fs::copy_file(install.example, install.dir / "home" / "tgirder30.vty");
    EXPECT_FALSE(vantry::ProjectIsReadOnly(install.dir / "home" / "tgirder30.vty"));
    fs::remove(install.programDir / vantry::kInstalledMark);
    EXPECT_EQ(vantry::InstalledExamplesFolder(install.programDir), std::nullopt);
    EXPECT_FALSE(vantry::ProjectIsReadOnly(install.example));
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

// Every write to a read-only project fails with the one text that says so and names the way
// to a copy, without SQLite's English or the statement; reads go on, and the file keeps its
// bytes.
TEST(ReadOnlyProject, AWriteToOneSaysSoInTheUsersWords) {
    TempDir dir;
    const auto file = vantry::testing::MakeProject(dir.path());
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = vantry::testing::QueryText(file, "select count(*) from 注释信息");
    const QString path = QString::fromStdString(file.string());
    {
        QSqlDatabase db = vantry::OpenProjectDatabase(path, QStringLiteral("read-only-write"));
        for (const char* sql :
             {"Delete From [注释信息]", "Update [控制信息] Set [结构重要性系数]=1.1",
              "Alter Table [普通钢筋信息] Add Column [x] double"}) {
            SCOPED_TRACE(sql);
            try {
                vantry::Exec(db, QString::fromUtf8(sql));
                ADD_FAILURE() << "written";
            } catch (const vantry::ReadOnlyProjectError& e) {
                EXPECT_EQ(e.message(), vantry::ReadOnlyProjectWriteText(path));
                EXPECT_TRUE(e.message().contains(QStringLiteral("另存项目")));
            }
        }
        EXPECT_EQ(vantry::SelectAll(db, QStringLiteral("select * from 注释信息")).size(), 1u);
    }
    vantry::CloseProjectDatabase(QStringLiteral("read-only-write"));
    EXPECT_EQ(vantry::testing::QueryText(file, "select count(*) from 注释信息"), before);
}

// A project renamed, replaced or deleted while open: SQLite refuses its writes as it refuses a
// read-only file's, but the words say what happened; the connection still reads the project
// as it was, everything saved through it included, and the copy is made from there, never
// from whatever now stands at its path.
TEST(ReadOnlyProject, AProjectMovedWhileOpenIsSaidSoAndCopiedFromItsConnection) {
    TempDir dir;
    const QString conn = QStringLiteral("moved");
    const struct {
        const char* name;
        std::function<void(const fs::path& project)> move;
    } cases[] = {
        {"renamed", [](const fs::path& p) { fs::rename(p, p.parent_path() / "m-renamed.vty"); }},
        {"replaced",
         [](const fs::path& p) {
             fs::rename(p, p.parent_path() / "m-renamed.vty");
             vantry::testing::MakeProject(p.parent_path(), "update 注释信息 set 桥梁名称='别的桥'",
                                          "m.vty");
         }},
        {"deleted", [](const fs::path& p) { fs::remove(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = dir / c.name;
        const auto file = vantry::testing::MakeProject(folder, {}, "m.vty");
        const QString path = QString::fromStdString(file.string());
        {
            QSqlDatabase db = vantry::OpenProjectDatabase(path, conn);
            vantry::Exec(db, QStringLiteral("update 注释信息 set 桥梁名称='甲桥'"));
            EXPECT_FALSE(vantry::ProjectFileMoved(db));
            c.move(file);
            EXPECT_TRUE(vantry::ProjectFileMoved(db));
            const std::string atPath = vantry::testing::ReadBytes(file);
            try {
                vantry::Exec(db, QStringLiteral("update 注释信息 set 桥梁名称='乙桥'"));
                ADD_FAILURE() << "written";
            } catch (const vantry::ProjectMovedError& e) {
                EXPECT_EQ(e.message(), vantry::ProjectMovedText(path));
                EXPECT_FALSE(e.message().contains(QStringLiteral("只读")));
            }
            EXPECT_EQ(vantry::testing::ReadBytes(file), atPath);

            const auto copy = folder / "saved.vty";
            vantry::CopyOpenProject(db, copy);
            EXPECT_EQ(vantry::testing::QueryText(copy, "select 桥梁名称 from 注释信息"), "甲桥");
            EXPECT_EQ(vantry::testing::QueryText(copy, "pragma integrity_check"), "ok");
            EXPECT_FALSE(fs::exists(vantry::SaveTempFile(copy)));
        }
        vantry::CloseProjectDatabase(conn);
        if (fs::exists(file)) {  // the other project at the path is untouched
            EXPECT_EQ(vantry::testing::QueryText(file, "select 桥梁名称 from 注释信息"), "别的桥");
        }
    }
}

// After a write refused on a moved project, the connection moves to a copy made from it: every
// handle of it (a dialog's, a table's) then writes the copy inside the savepoints it held, and
// giving them up or keeping them works as before. A copy that fails leaves the connection on
// the moved file with its savepoints, so that a dialog can still give up what it holds.
TEST(ReadOnlyProject, TheConnectionOfAMovedProjectMovesToItsCopyWithItsSavepoints) {
    TempDir dir;
    const QString conn = QStringLiteral("moving");
    for (const bool copyFails : {false, true}) {
        SCOPED_TRACE(copyFails ? "the copy fails" : "copied");
        const auto folder = dir / (copyFails ? "fails" : "copied");
        const auto file = vantry::testing::MakeProject(folder, {}, "m.vty");
        const auto renamed = folder / "m-renamed.vty";
        const auto copy =
            copyFails ? folder / "no-such-folder" / "saved.vty" : folder / "saved.vty";
        {
            QSqlDatabase db =
                vantry::OpenProjectDatabase(QString::fromStdString(file.string()), conn);
            vantry::Exec(db, QStringLiteral("update 注释信息 set 桥梁名称='甲桥'"));
            const QSqlDatabase dialogs = db;  // the dialog's handle of the connection
            auto outer = std::make_unique<vantry::Savepoint>(db);
            auto inner = std::make_unique<vantry::Savepoint>(db);
            fs::rename(file, renamed);
            const std::string before = vantry::testing::ReadBytes(renamed);
            EXPECT_THROW(
                vantry::Exec(dialogs, QStringLiteral("update 注释信息 set 桥梁名称='乙桥'")),
                vantry::ProjectMovedError);
            const QString target = QString::fromStdString(copy.string());
            if (copyFails) {
                EXPECT_THROW(vantry::MoveProjectConnection(
                                 db, target, [&] { vantry::CopyOpenProject(db, copy); }),
                             vantry::ProjectFileError);
                EXPECT_EQ(vantry::DatabaseFile(dialogs),
                          QString::fromStdString(fs::absolute(file).string()));
                EXPECT_EQ(
                    vantry::SelectAll(dialogs, QStringLiteral("select 桥梁名称 from 注释信息"))
                        .front()
                        .value(0)
                        .toString(),
                    QStringLiteral("甲桥"));
                EXPECT_NO_THROW(inner->rollback());
                EXPECT_NO_THROW(outer->rollback());
            } else {
                vantry::MoveProjectConnection(db, target,
                                              [&] { vantry::CopyOpenProject(db, copy); });
                EXPECT_EQ(vantry::OpenSavepoints(dialogs), 2);
                vantry::Exec(dialogs, QStringLiteral("update 注释信息 set 桥梁名称='乙桥'"));
                EXPECT_NO_THROW(inner->release());
                EXPECT_NO_THROW(outer->release());
                EXPECT_EQ(vantry::testing::QueryText(copy, "select 桥梁名称 from 注释信息"),
                          "乙桥");
                EXPECT_EQ(vantry::testing::QueryText(copy, "pragma integrity_check"), "ok");
            }
            EXPECT_EQ(vantry::OpenSavepoints(dialogs), 0);
            EXPECT_EQ(vantry::testing::ReadBytes(renamed), before);
            EXPECT_FALSE(fs::exists(file));
        }
        vantry::CloseProjectDatabase(conn);
    }
}
