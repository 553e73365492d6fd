#include "templates/CstTool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "main/testsupport/TestFiles.h"
#include "templates/TemplateLibrary.h"
#include "templates/tests/LibraryFixture.h"

namespace templates {
namespace {

namespace fs = std::filesystem;
using vantry::testing::ReadBytes;
using vantry::testing::WriteBytes;

class CstToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("cstool_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return RunCstTool(args, out_, err_);
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(CstToolTest, NewWritesTheEmptyLibrary) {
    ASSERT_EQ(Run({"new", Path("empty.cst")}), 0) << err_.str();
    EXPECT_EQ(ReadBytes(Path("empty.cst")), std::string("\x01\0\0\0\0\0\0\0\0\0", 10));
}

TEST_F(CstToolTest, RoundTripWritesTheSameBytes) {
    SaveTemplateLibraryFile(Path("in.cst"), testing::SmallLibrary());
    ASSERT_EQ(Run({"roundtrip", Path("in.cst"), Path("out.cst")}), 0) << err_.str();
    EXPECT_NE(out_.str().find("byte-identical"), std::string::npos) << out_.str();
    // Written by the tool, read back and written again.
    ASSERT_EQ(Run({"roundtrip", Path("out.cst"), Path("again.cst")}), 0);
    EXPECT_EQ(ReadBytes(Path("again.cst")), ReadBytes(Path("in.cst")));
}

TEST_F(CstToolTest, PrintShowsTextsConverted) {
    SaveTemplateLibraryFile(Path("in.cst"), testing::SmallLibrary());
    ASSERT_EQ(Run({"print", Path("in.cst"), "--evaluate"}), 0) << err_.str();
    const std::string text = out_.str();
    EXPECT_NE(text.find("current template: category 2, number 1"), std::string::npos) << text;
    EXPECT_NE(text.find("[1] \"单箱单室\"  category 1 箱形梁, number 1"), std::string::npos);
    EXPECT_NE(text.find("\"梁高\" default 1.6"), std::string::npos);
    EXPECT_NE(text.find("picture 2 x 2, 24 bits per pixel, 8 bytes per row"), std::string::npos);
    // Evaluated at scale 1 with the defaults: top width #B# = 2.5, the right line's end
    // (#B#/2, #梁高#) = (1.25, 1.6) -> (12, 16).
    EXPECT_NE(text.find("top width    \"#B#\" = 2.5"), std::string::npos);
    EXPECT_NE(text.find("(\"#b#/2\", \"0\") -> (\"#B#/2\", \"#梁高#\") = (5, 0) -> (12, 16)"),
              std::string::npos)
        << text;
}

TEST_F(CstToolTest, DamagedLibraryIsRefusedWithItsOffset) {
    std::string bytes = WriteTemplateLibrary(testing::SmallLibrary());
    bytes.resize(bytes.size() - 3);
    WriteBytes(Path("cut.cst"), bytes);
    EXPECT_EQ(Run({"print", Path("cut.cst")}), 1);
    EXPECT_NE(err_.str().find("字节处有误"), std::string::npos) << err_.str();
    EXPECT_EQ(Run({"roundtrip", Path("cut.cst"), Path("out.cst")}), 1);
    EXPECT_FALSE(fs::exists(Path("out.cst")));
    EXPECT_EQ(Run({"print", Path("missing.cst")}), 1);
    // A folder opens but cannot be read.
    EXPECT_EQ(Run({"print", dir_.string()}), 1);
    EXPECT_EQ(Run({"roundtrip", dir_.string(), Path("out.cst")}), 1);
    EXPECT_FALSE(fs::exists(Path("out.cst")));
}

TEST_F(CstToolTest, EvalSubstitutesAndEvaluates) {
    ASSERT_EQ(Run({"eval", "#b#*2+#梁高#", "b=2.5", "梁高=-0.5"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "text  2.500000*2+-0.500000\nvalue 4.5\n");
    EXPECT_EQ(Run({"eval", "1/(#b#-2)", "b=2"}), 1);
    EXPECT_EQ(out_.str(), "text  1/(2.000000-2)\nerror 除数为零\n");
    EXPECT_EQ(Run({"eval", "1", "b"}), 2);
    EXPECT_EQ(Run({"eval", "1", "b=x"}), 2);
    EXPECT_EQ(Run({"frobnicate"}), 2);
    EXPECT_EQ(Run({}), 2);
}

}  // namespace
// A template of 20,000 parameters and 1,000 points is printed with its values in well under
// two seconds of CPU time (each formula had cost the whole parameter list as well, and each
// text shown a conversion: over a minute): a formula costs its own length.
TEST_F(CstToolTest, ManyParametersEvaluateInLinearTime) {
    CTemplateLibrary lib = testing::SmallLibrary();
    COrnavObj& t = lib.m_listTemplates.front();
    for (int i = 0; i < 20000; ++i)
        t.m_listParam.push_back(testing::FixtureParam(("P" + std::to_string(i)).c_str(), i, 0.0));
    CCrossPolygon polygon;
    for (int i = 19; i < 20000; i += 20) {
        const std::string name = "#P" + std::to_string(i) + "#";
        polygon.m_listFormula.push_back({name, "#P0#+" + name + "/2"});
    }
    t.m_listPolygon = {polygon};
    SaveTemplateLibraryFile(Path("many.cst"), lib);
    timespec before{}, after{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
    ASSERT_EQ(Run({"print", Path("many.cst"), "--evaluate"}), 0) << err_.str();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
    EXPECT_LT(static_cast<double>(after.tv_sec - before.tv_sec) +
                  1e-9 * static_cast<double>(after.tv_nsec - before.tv_nsec),
              2.0)
        << "CPU seconds";
    // The last point: (19999, 0 + 19999/2) at the library's scale 10.
    EXPECT_NE(out_.str().find("vertex (199990, 99995)\n"), std::string::npos);
}

}  // namespace templates
