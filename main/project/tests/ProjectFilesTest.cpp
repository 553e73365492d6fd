#include "main/project/ProjectFiles.h"

#include <gtest/gtest.h>
#include <fstream>
#include <iterator>

#include "main/project/ProjectFixture.h"

namespace fs = std::filesystem;
using namespace vantry;
using vantry::testing::TempDir;

namespace {
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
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
    EXPECT_THROW(CopyProjectFile(dir / "src.vty", dir / "no-such-dir" / "t.vty"), ProjectFileError);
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
