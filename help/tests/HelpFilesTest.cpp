// The help files in the program directory: the guide covers every input dialog and every
// result node, and its links lead somewhere.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "main/testsupport/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using vantry::testing::ReadBytes;

TEST(HelpFiles, ShipInTheProgramDirectory) {
    for (const char* name : {"Girdova.html", "ReadMe.txt"}) {
        const fs::path file = fs::path(LARKSPAN_BIN_DIR) / name;
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_EQ(ReadBytes(file), ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "help" / name));
    }
}

TEST(HelpFiles, GuideNamesEveryDialogAndResultNode) {
    const std::string guide = ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "help" / "Girdova.html");
    ASSERT_NE(guide.find("<meta charset=\"utf-8\">"), std::string::npos);
    for (const char* text :
         {"主控信息",         "注释信息",         "上构横向整体布置", "上构截面参数设计",
          "上构截面节线设计", "上构纵向信息",     "上构抗扭刚度",     "配筋基本信息",
          "预应力筋设计",     "材料信息",         "荷载信息",         "数据检查",
          "简支梁计算",       "生成内力计算书",   "生成配筋计算书",   "横向分配影响线",
          "横向分配系数",     "最大弯矩",         "最大剪力",         "最大剪力相应弯矩",
          "截面特性表",       "正截面抗弯验算",   "斜截面抗剪验算",   "正截面抗裂验算",
          "斜截面抗裂验算",   "持久状况应力验算", "短暂状况应力验算", "钢束重心表",
          "钢束应力表",       "钢束导线点坐标表", "主梁挠度表",       "材料数量表",
          "正截面抗弯设计",   "抗裂设计",         "抗剪设计"})
        EXPECT_NE(guide.find(text), std::string::npos) << text;
    // Every link within the page has its target.
    std::set<std::string> ids;
    const std::regex id("id=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), id);
         it != std::sregex_iterator(); ++it)
        ids.insert((*it)[1]);
    const std::regex link("href=\"#([^\"]+)\"");
    int links = 0;
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), link);
         it != std::sregex_iterator(); ++it, ++links)
        EXPECT_TRUE(ids.count((*it)[1])) << (*it)[1];
    EXPECT_GT(links, 0);
}

}  // namespace
