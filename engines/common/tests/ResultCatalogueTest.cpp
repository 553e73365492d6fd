#include "engines/common/ResultCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using namespace engine::results;

// The drop list before a computation: every table an engine writes and the retired ones, each
// once, so that no result of an earlier computation outlives a new one.
TEST(ResultCatalogue, TheDropListHoldsEveryTableOnce) {
    std::multiset<std::string> expected;
    for (const auto* catalogue : {&ForselTables(), &TendraTables(), &ArmatonTables()})
        for (const engine::TableDefinition& table : *catalogue)
            expected.insert(table.name);
    for (std::string_view retired : RetiredTables())
        expected.insert(std::string(retired));
    std::multiset<std::string> dropped;
    for (std::string_view table : TablesToDrop())
        dropped.insert(std::string(table));
    EXPECT_EQ(dropped, expected);
    EXPECT_EQ(std::set<std::string>(expected.begin(), expected.end()).size(), expected.size());
}

TEST(ResultCatalogue, LookupByNameAndColumnsInTableOrder) {
    // Trailing blanks of a name are ignored, as where the engines define a table.
    const engine::TableDefinition* shear = FindTable("承载能力极限状态斜截面抗剪表  ");
    ASSERT_NE(shear, nullptr);
    EXPECT_EQ(engine::CreateTableSql(*shear),
              "Create Table [承载能力极限状态斜截面抗剪表] ([梁号] varchar(10),[截面位置] "
              "double,[抗剪承载力] double,[剪力设计值] double,[箍筋间距] double,[箍筋面积] "
              "double)");
    EXPECT_EQ(ColumnNames(kCrackDesignTable),
              (std::vector<std::string>{"梁号", "下缘钢筋面积", "下缘钢筋根数", "配筋率"}));
    EXPECT_EQ(FindTable("受压区高度表"), nullptr);  // retired: dropped, never created
    EXPECT_TRUE(ColumnNames("不是结果表").empty());
}

}  // namespace
