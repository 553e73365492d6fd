/*
 * Tests the project commands: the reinforcement dialog chosen from structure type and calculation
 * mode, the longitudinal dialog's sizes per mode, the files looked up in the program directory,
 * starting the section designer, and copying the input deck over an export file. Each test that
 * touches files works in its own TempDir. The section designer is stood in for by a shell script
 * named section.dll that records the directory it was started in and its arguments, so the start
 * can be checked from outside the process.
 */
#include "main/project/Commands.h"

#include <gtest/gtest.h>

#include <QFile>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "main/testsupport/ImmutableFolder.h"
#include "main/testsupport/ProjectFixture.h"

namespace vantry {
namespace {

using testing::TempDir;

// A prestressed structure picks the dialog by mode, and the user-entered girder weight mode gets
// no dialog. A reinforced-concrete structure always gets the design dialog, whatever the mode,
// even an empty one.
TEST(Commands, ReinforcementCommandPicksDialogByStructureAndMode) {
    struct Case {
        const char* structure;
        const char* calculation;
        CommandDialog dialog;
    } cases[] = {
        {"预应力混凝土结构", "预应力筋设计", CommandDialog::PrestressDesign},
        {"预应力混凝土结构", "预应力筋验算", CommandDialog::PreStressCheck},
        {"预应力混凝土结构", "用户输入上构梁重", CommandDialog::None},
        {"钢筋混凝土结构", "预应力筋验算", CommandDialog::PrestressDesign},
        {"钢筋混凝土结构", "", CommandDialog::PrestressDesign},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            ReinforcementDialog(QString::fromUtf8(c.structure), QString::fromUtf8(c.calculation)),
            c.dialog)
            << c.structure << " " << c.calculation;
}

// The user-entered weight mode hides panel11 and shrinks the dialog by the same 158 throughout:
// 515−357, 440−282 and 448−290 are all 158.
TEST(Commands, LongitudinalDialogSizeByMode) {
    const BeamSecLocSize user = BeamSecLocSizeFor(QStringLiteral("用户输入上构梁重"));
    EXPECT_FALSE(user.panel11Visible);
    EXPECT_EQ(user.height, 357);
    EXPECT_EQ(user.pageControlHeight, 282);
    EXPECT_EQ(user.buttonTop, 290);
    const BeamSecLocSize design = BeamSecLocSizeFor(QStringLiteral("预应力筋设计"));
    EXPECT_TRUE(design.panel11Visible);
    EXPECT_EQ(design.height, 515);
    EXPECT_EQ(design.pageControlHeight, 440);
    EXPECT_EQ(design.buttonTop, 448);
}

// A directory with a blank in it shows that the name is joined as is, with no quoting; help and
// read-me come back as file URLs whose local file is that joined path.
TEST(Commands, ProgramDirectoryFiles) {
    EXPECT_EQ(SectionDesignerProgram(QStringLiteral("/opt/v bin")),
              QStringLiteral("/opt/v bin/section.dll"));
    EXPECT_EQ(HelpUrl(QStringLiteral("/opt/v bin")).toLocalFile(),
              QStringLiteral("/opt/v bin/Girdova.html"));
    EXPECT_EQ(ReadMeUrl(QStringLiteral("/opt/v bin")).toLocalFile(),
              QStringLiteral("/opt/v bin/ReadMe.txt"));
}

// The empty temp directory has no section.dll, so the start returns a message instead of nullopt.
TEST(Commands, MissingSectionDesignerGivesAClearMessage) {
    TempDir dir;
    const auto message = StartSectionDesigner(QString::fromStdString(dir.path().string()));
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->contains(QStringLiteral("section.dll")));
    EXPECT_TRUE(message->startsWith(QStringLiteral("找不到截面设计程序")));
}

TEST(Commands, SectionDesignerStartsInTheProgramDirectory) {
    TempDir dir;
    const std::filesystem::path program = dir / "section.dll";
    // Writes the directory it was started in and its arguments, one a line, into a file of
    // that directory.
    std::ofstream(program) << "#!/bin/sh\n(pwd; for a in \"$@\"; do echo \"$a\"; done) > "
                              "started-in.tmp && mv started-in.tmp started-in\n";
    // Without the execute bit the script could not be started as a program.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const std::filesystem::path mark = dir / "started-in";
    // Removing the mark first keeps the second start from reading the file the first one left.
    const auto start = [&](const QString& project) {
        std::filesystem::remove(mark);
        EXPECT_FALSE(
            StartSectionDesigner(QString::fromStdString(dir.path().string()), project).has_value());
        // The designer is started without being waited for, so this polls up to 200 × 25 ms = 5 s.
        // The script writes to a temporary file and renames it, so the mark only appears once it
        // is complete.
        for (int i = 0; i < 200 && !std::filesystem::exists(mark); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::vector<std::string> lines;
        std::ifstream in(mark);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    };
    // Without a project: no argument (the designer takes the registry's).
    std::vector<std::string> started = start(QString());
    ASSERT_EQ(started.size(), 1u);
    // equivalent compares the directory itself, so a different spelling of the same path from pwd
    // still passes.
    EXPECT_TRUE(std::filesystem::equivalent(started[0], dir.path())) << started[0];
    // A project is named as its full path, blanks and all.
    started = start(QStringLiteral("/data/大 桥.vty"));
    // Two lines: the directory and a single argument, so the blank did not split the path.
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1], "/data/大 桥.vty");
}

// Binary mode keeps the CRLF bytes, so the comparison is byte for byte.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The target is older and longer than the deck. After the copy it must equal the deck exactly,
// with no tail of the old text left behind.
TEST(Commands, CopyInputDeckReplacesAnExistingFile) {
    TempDir dir;
    std::ofstream(dir / "input.dat", std::ios::binary) << "deck,1\r\n2,3\r\n";
    std::ofstream(dir / "old.dat", std::ios::binary) << "an older and longer export file\r\n";
    const auto q = [](const std::filesystem::path& p) {
        return QString::fromStdString(p.string());
    };
    EXPECT_EQ(CopyInputDeck(q(dir / "input.dat"), q(dir / "old.dat")), std::nullopt);
    EXPECT_EQ(readAll(dir / "old.dat"), "deck,1\r\n2,3\r\n");
}

// A copy that fails keeps the target and says which file could not be read or written and
// why, below the export's own words.
TEST(Commands, FailedCopyKeepsTheTargetAndNamesTheFileAndTheCause) {
    TempDir dir;
    std::ofstream(dir / "old.dat", std::ios::binary) << "kept";
    const auto q = [](const std::filesystem::path& p) {
        return QString::fromStdString(p.string());
    };
    // Builds the expected text: kExportFailed, a newline, then the pattern filled with the file
    // and the cause.
    const auto said = [](const char* what, const std::filesystem::path& file, const char* why) {
        return kExportFailed + u'\n' +
               QString::fromUtf8(what).arg(QString::fromStdString(file.string()),
                                           QString::fromUtf8(why));
    };
    // No deck to copy.
    EXPECT_EQ(CopyInputDeck(q(dir / "input.dat"), q(dir / "old.dat")),
              said("无法读取文件 %1: %2", dir / "input.dat", "文件或文件夹不存在"));
    // The failed read left the target as it was.
    EXPECT_EQ(readAll(dir / "old.dat"), "kept");
    // A target in a directory that does not exist.
    std::ofstream(dir / "input.dat") << "deck";
    EXPECT_EQ(CopyInputDeck(q(dir / "input.dat"), q(dir / "missing" / "x.dat")),
              said("无法写入文件 %1: %2", dir / "missing" / "x.dat", "文件或文件夹不存在"));
    // A folder that takes no new file, for root too when the mark can be set: the copy
    // cannot be made beside the target, which keeps its bytes.
    std::filesystem::create_directories(dir / "closed");
    std::ofstream(dir / "closed" / "old.dat", std::ios::binary) << "kept";
    // held() is false when the mark cannot be set, and the case is then skipped.
    testing::ImmutableFolder closed(dir / "closed");
    if (closed.held()) {
        EXPECT_EQ(CopyInputDeck(q(dir / "input.dat"), q(dir / "closed" / "old.dat")),
                  said("无法写入文件 %1: %2", dir / "closed" / "old.dat",
                       "没有权限，该文件夹或文件不允许写入或读取"));
        EXPECT_EQ(readAll(dir / "closed" / "old.dat"), "kept");
    }
}

}  // namespace
}  // namespace vantry
