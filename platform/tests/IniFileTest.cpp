#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;
using vantry::IniFile;
using vantry::Registry;

namespace {
class IniFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("ini-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};
}  // namespace

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheCallersDefault) {
    IniFile missing(dir_ / "none.ini");
    EXPECT_EQ(missing.readString("Current Directory", "CurrentDir", "None"), "None");
    EXPECT_FALSE(missing.find("A", "b").has_value());

    IniFile ini(dir_ / "a.ini");
    ASSERT_TRUE(ini.writeString("Current Directory", "CurrentDir", "/opt/bin"));
    EXPECT_EQ(ini.readString("Other", "CurrentDir", "None"), "None");
    EXPECT_EQ(ini.readString("Current Directory", "Other", ""), "");
    EXPECT_EQ(ini.readString("current directory", "CURRENTDIR", "None"), "/opt/bin");
}

TEST_F(IniFileTest, ValuesKeepBlanksAndChineseTextAndSectionsKeepBackslashes) {
    IniFile ini(dir_ / "nested" / "b.ini");
    ASSERT_TRUE(ini.writeString("ForceFileName", "ForceFileName", "桥 一号内力计算结果.txt"));
    ASSERT_TRUE(ini.writeString("Software\\Vantry\\Recent File List", "1", "/p/a b.vty"));
    ASSERT_TRUE(ini.writeString("Software\\Vantry\\Recent File List", "2", "/p/二.vty"));
    ASSERT_TRUE(ini.writeString("Software\\Vantry\\Recent File List", "1", "/p/c.vty"));
    EXPECT_EQ(ini.readString("ForceFileName", "ForceFileName", ""), "桥 一号内力计算结果.txt");
    EXPECT_EQ(ini.readString("Software\\Vantry\\Recent File List", "1", ""), "/p/c.vty");
    EXPECT_EQ(ini.readString("Software\\Vantry\\Recent File List", "2", ""), "/p/二.vty");
    EXPECT_EQ(ini.keyNames("Software\\Vantry\\Recent File List"),
              (std::vector<std::string>{"1", "2"}));

    // The file reads as plain text with the section name as written.
    std::ifstream in(dir_ / "nested" / "b.ini");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(all.find("[Software\\Vantry\\Recent File List]"), std::string::npos);
}

// Blanks at a value's ends and a value between quotes read back as written (between quotes in
// the file); a quoted value written by hand reads without its quotes.
TEST_F(IniFileTest, ValuesReadBackAsWrittenWhateverTheirEnds) {
    IniFile ini(dir_ / "c.ini");
    const std::string values[] = {"/d/slab10.vty ", " lead", "\ttab\t",     "\"quoted\"", "\"",
                                  "a \"b\" c",      "",      "/d/plain.vty"};
    for (const std::string& value : values) {
        ASSERT_TRUE(ini.writeString("S", "k", value));
        EXPECT_EQ(ini.readString("S", "k", "None"), value);
        ASSERT_TRUE(ini.writeString("S", "other", "x"));
        EXPECT_EQ(IniFile(dir_ / "c.ini").readString("S", "k", "None"), value);
    }
    std::ofstream(dir_ / "hand.ini") << "[S]\nk = \" a b \" \nplain =  x y  \n";
    EXPECT_EQ(IniFile(dir_ / "hand.ini").readString("S", "k", ""), " a b ");
    EXPECT_EQ(IniFile(dir_ / "hand.ini").readString("S", "plain", ""), "x y");
}

TEST_F(IniFileTest, TwoProgramsSeeOneFile) {
    IniFile writer(dir_ / "Girdova.ini");
    IniFile reader(dir_ / "Girdova.ini");
    EXPECT_EQ(reader.readString("Current Data File", "InputDataFile", "None"), "None");
    ASSERT_TRUE(writer.writeString("Current Data File", "InputDataFile", "Input.dat"));
    EXPECT_EQ(reader.readString("Current Data File", "InputDataFile", "None"), "Input.dat");
    ASSERT_TRUE(reader.eraseKey("Current Data File", "InputDataFile"));
    EXPECT_EQ(writer.readString("Current Data File", "InputDataFile", "None"), "None");
}

TEST_F(IniFileTest, SeveralValuesAreWrittenAndReadInOneGo) {
    // Written one by one and all at once: the same file, byte for byte, including a key
    // written twice, a section met again, a case-different key and a line break in a value.
    const IniFile::Value values[] = {
        {"Current Directory", "CurrentDir", "/opt/bin/"},
        {"Current Data File", "InputDataFile", "Input.dat"},
        {"Current Directory", "CURRENTDIR", "/srv/桥/"},
        {"ForceFileName", "ForceFileName", "a\nb内力计算结果.txt"},
    };
    std::ofstream(dir_ / "one.ini") << "[Kept]\nx=1\n[Current Data File]\nInputDataFile=old\n";
    fs::copy_file(dir_ / "one.ini", dir_ / "all.ini");
    IniFile one(dir_ / "one.ini");
    for (const auto& v : values)
        ASSERT_TRUE(one.writeString(v.section, v.key, v.value));
    IniFile all(dir_ / "all.ini");
    ASSERT_TRUE(all.writeStrings(values));
    const auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    EXPECT_EQ(bytes(dir_ / "all.ini"), bytes(dir_ / "one.ini"));

    const IniFile::Value wanted[] = {{"kept", "X", "None"},
                                     {"Current Directory", "CurrentDir", "None"},
                                     {"Current Directory", "Missing", "None"},
                                     {"ForceFileName", "ForceFileName", ""}};
    EXPECT_EQ(all.readStrings(wanted),
              (std::vector<std::string>{"1", "/srv/桥/", "None", "a b内力计算结果.txt"}));
    EXPECT_EQ(IniFile(dir_ / "none.ini").readStrings(wanted),
              (std::vector<std::string>{"None", "None", "None", ""}));
}

TEST_F(IniFileTest, ValuesThatCannotBeWrittenLeaveTheOldFile) {
    // The directory stands where the temporary file would go: nothing is written.
    std::ofstream(dir_ / "g.ini") << "[A]\nk=old\n";
    fs::create_directory(dir_ / ("g.ini.tmp" + std::to_string(::getpid())));
    const IniFile::Value values[] = {{"A", "k", "new"}, {"B", "k", "new"}};
    EXPECT_FALSE(IniFile(dir_ / "g.ini").writeStrings(values));
    EXPECT_EQ(IniFile(dir_ / "g.ini").readString("A", "k", ""), "old");
    EXPECT_EQ(IniFile(dir_ / "g.ini").readString("B", "k", "None"), "None");
}

TEST_F(IniFileTest, FileWrittenByHandWithWindowsLineEndsReads) {
    std::ofstream(dir_ / "w.ini") << "\xEF\xBB\xBF[Current Database File]\r\n"
                                     "CurrentDatabaseFile = /d/x.vty \r\n";
    EXPECT_EQ(
        IniFile(dir_ / "w.ini").readString("Current Database File", "CurrentDatabaseFile", ""),
        "/d/x.vty");
}

TEST_F(IniFileTest, ConfigDirFollowsTheOverride) {
    setenv("VANTRY_CONFIG_DIR", dir_.c_str(), 1);
    EXPECT_EQ(vantry::ConfigDir(), dir_);
    EXPECT_EQ(vantry::RegistryFile(), dir_ / "registry.ini");
    EXPECT_EQ(vantry::EngineSettingsFile(), dir_ / "Girdova.ini");
    unsetenv("VANTRY_CONFIG_DIR");
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    EXPECT_EQ(vantry::ConfigDir(), dir_ / "Vantry");
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(IniFileTest, RegistryKeysWithOrWithoutLeadingBackslashAreOneKey) {
    Registry reg(dir_ / "registry.ini");
    EXPECT_FALSE(reg.keyExists("\\Software\\Vantry"));
    ASSERT_TRUE(reg.write("\\Software\\Vantry", "Version", "3.0"));
    EXPECT_TRUE(reg.keyExists("Software\\Vantry"));
    EXPECT_EQ(reg.read("Software\\Vantry", "Version"), "3.0");
    EXPECT_EQ(reg.read("\\Software\\Vantry\\Current Database File", "1", "none"), "none");
}
