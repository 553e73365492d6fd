// The template database against the project file format: every table with its columns in
// stored order and their declared types, one row in each settings table, none in item tables.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include "main/tables/InputTables.h"
#include "main/testsupport/ProjectFixture.h"

namespace {
using vantry::testing::QueryText;
using vantry::testing::TemplateDatabase;

struct ExpectedTable {
    const char* name;
    bool settings;
    // "column:type" in stored order; the type is what matters for readers (text, int, double).
    std::vector<std::string> columns;
};

std::vector<std::string> repeated(const char* prefix, int n, const char* type) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i)
        v.push_back(prefix + std::to_string(i) + ":" + type);
    return v;
}

std::vector<ExpectedTable> expectedTables() {
    std::vector<std::string> torsion{"主梁截面形式:text"};
    for (auto& c : repeated("HBT", 8, "double"))
        torsion.push_back(c);
    for (auto& c : repeated("ZHBT", 8, "double"))
        torsion.push_back(c);
    const std::vector<std::string> longitudinal{"截面变化点序号:int", "距左支点的距离:double",
                                                "截面类型号:int"};
    const std::vector<std::string> postEstimate{"层数:int", "本层钢束类型:text",
                                                "重心至梁底的距离:double", "本层钢束总数:int",
                                                "起弯角°:double"};
    const std::vector<std::string> preEstimate{"层数:int", "重心至梁底的距离:double",
                                               "本层钢束总数:int", "每根钢束面积:double"};
    const std::vector<std::string> postCheck{
        "钢束编号:int", "X1:double",       "Y1:double",       "X2:double", "Y2:double",
        "半径:double",  "钢束面积:double", "孔道面积:double", "根数:int",  "张拉批次:int"};
    const std::vector<std::string> preCheck{"钢束编号:int", "X1:double", "Y1:double",
                                            "X2:double",    "Y2:double", "钢束面积:double",
                                            "根数:int"};
    return {
        {"控制信息",
         true,
         {"采用规范:text", "结构类型:text", "计算信息:text", "预应力工艺:text", "预应力构件:text",
          "边中梁截面是否相同:text", "边中梁配筋是否相同:text", "结构重要性系数:double",
          "简支梁结构基频:double", "汽车荷载冲击系数:double"}},
        {"注释信息",
         true,
         {"桥梁名称:text", "设计单位:text", "计算者:text", "复核者:text", "计算日期:text"}},
        {"上构主跨横向信息",
         true,
         {"车行道宽度:double", "左侧人行道宽度:double", "右侧人行道宽度:double", "行车道数:int",
          "主梁片数:int", "左栏杆内侧坐标:double", "边梁中轴线至左边缘的距离:double",
          "边中梁中轴线之间的距离:double", "中梁中轴线之间的距离:double",
          "左边梁至盖梁左端点距离:double", "边梁是否对称:text", "边中梁是否相同:text",
          "车行道中央处铺装层厚度:double", "路缘石处铺装层厚度:double", "边梁现浇接缝宽:double",
          "中梁现浇接缝宽:double"}},
        {"上构主跨纵向信息",
         true,
         {"主梁计算跨径:double", "相邻跨支座之间的距离:double",
          "主梁支点与跨中横向分配系数变化点到左支点距离:double", "每片梁的中横隔板数:int",
          "横隔板的高度:double", "横隔板的厚度:double"}},
        {"上构主跨边梁纵向信息", false, longitudinal},
        {"上构主跨中梁纵向信息", false, longitudinal},
        {"上构主跨抗扭刚度数组", true, torsion},
        {"截面信息",
         false,
         {"截面类型编号:int", "组合截面:text", "组合前节线数:int", "组合后节线数:int",
          "上缘计算宽度:double", "下缘计算宽度:double", "翼缘平均厚度:double"}},
        {"荷载信息",
         true,
         {"汽车荷载等级:text", "验算荷载等级:text", "是否考虑履带车:int", "人行道人群集度:double",
          "全桥满布人群集度:double", "人行道恒载:double", "栏杆恒载:double",
          "边主梁一块横隔板重:double", "中主梁一块横隔板重:double", "安装方式:int",
          "现浇重量:double", "特载轴位个数:int"}},
        {"上构材料信息",
         true,
         {"预制梁容重:double", "现浇部分容重:double", "桥面铺装容重:double",
          "预制梁弹性模量:double", "现浇部分弹性模量:double", "抗弯弹性模量折减系数:double",
          "预制梁混凝土强度等级:text"}},
        {"普通钢筋信息",
         true,
         {"纵向受拉钢筋等级:text", "纵向受拉钢筋直径:int", "重心至梁底的距离:double",
          "箍筋等级:text", "箍筋面积:double", "最大裂缝宽度:double", "剪力筋重叠宽:double",
          "混凝土箍筋承担剪力比:double", "纵向受拉钢筋面积:double"}},
        {"预应力筋设计",
         true,
         {"预应力钢束抗拉强度标准值:double", "预应力钢束抗拉强度设计值:double",
          "预应力钢束弹性模量:double", "预应力钢束张拉控制应力:double", "预应力钢束每次起弯数:int",
          "锚头至梁顶最小距离:double", "边梁锚头中心竖向最小间距:double",
          "中梁锚头中心竖向最小间距:double", "先张法钢束切断率:int", "先张法每次切断钢束的束数:int",
          "预应力钢束松弛系数:double", "台座温差:double", "孔道摩阻系数:double", "锚具变形:double",
          "孔道偏差系数:double", "徐变系数终值:double", "收缩应变终值:double",
          "边中梁钢束预估信息:text"}},
        {"后张法边梁钢束信息", false, postEstimate},
        {"后张法中梁钢束信息", false, postEstimate},
        {"先张法边梁钢束信息", false, preEstimate},
        {"先张法中梁钢束信息", false, preEstimate},
        {"后张法边梁钢束验算信息", false, postCheck},
        {"后张法中梁钢束验算信息", false, postCheck},
        {"先张法边梁钢束验算信息", false, preCheck},
        {"先张法中梁钢束验算信息", false, preCheck},
    };
}

// Reduces a declared type to what readers rely on.
std::string typeClass(std::string declared) {
    for (auto& ch : declared)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (declared == "int")
        return "int";
    if (declared == "double")
        return "double";
    if (declared.starts_with("nchar varying") || declared.starts_with("varchar"))
        return "text";
    return "unknown:" + declared;
}

std::vector<std::string> columnsOf(const std::string& table) {
    sqlite3* db = nullptr;
    std::vector<std::string> cols;
    if (sqlite3_open_v2(TemplateDatabase().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return cols;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select name, type from pragma_table_info(?) order by cid", -1, &st,
                       nullptr);
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        cols.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) +
                       ":" + typeClass(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return cols;
}

class TemplateTable : public ::testing::TestWithParam<ExpectedTable> {};

TEST_P(TemplateTable, HasItsColumnsInOrderAndItsRows) {
    const auto& t = GetParam();
    EXPECT_EQ(columnsOf(t.name), t.columns);
    const std::string rows =
        QueryText(TemplateDatabase(), std::string("select count(*) from [") + t.name + "]");
    EXPECT_EQ(rows, t.settings ? "1" : "0");
}

INSTANTIATE_TEST_SUITE_P(Template, TemplateTable, ::testing::ValuesIn(expectedTables()),
                         [](const auto& p) { return "T" + std::to_string(p.index); });

TEST(TemplateDatabase, HoldsExactlyTheInputTablesAndIsIntact) {
    EXPECT_EQ(QueryText(TemplateDatabase(), "pragma integrity_check"), "ok");
    EXPECT_EQ(
        QueryText(TemplateDatabase(), "select count(*) from sqlite_master where type='table'"),
        std::to_string(expectedTables().size()));
}

TEST(TemplateDatabase, RowIsAValidPrestressedDesignProject) {
    const auto db = TemplateDatabase();
    EXPECT_EQ(
        QueryText(db,
                  "select 采用规范||'/'||结构类型||'/'||计算信息||'/'||预应力工艺||'/'||"
                  "预应力构件||'/'||边中梁截面是否相同||'/'||边中梁配筋是否相同 from 控制信息"),
        "2004桥梁规范/预应力混凝土结构/预应力筋设计/后张法/A类构件/相同/相同");
    EXPECT_EQ(QueryText(db, "select 结构重要性系数 = 1.0 from 控制信息"), "1");
    EXPECT_EQ(QueryText(db, "select 汽车荷载等级 from 荷载信息"), "公路I级");
    EXPECT_EQ(QueryText(db, "select 预应力钢束每次起弯数 >= 1 from 预应力筋设计"), "1");
    EXPECT_EQ(QueryText(db, "select 边中梁钢束预估信息 from 预应力筋设计"), "相同");
}

TEST(InputTables, ColumnsAddedToOlderFilesStandLast) {
    for (const auto& t : vantry::InputTables()) {
        bool seenAdded = false;
        for (const auto& c : t.columns) {
            if (c.addedLater)
                seenAdded = true;
            EXPECT_FALSE(seenAdded && !c.addedLater) << t.name << "." << c.name;
        }
    }
    EXPECT_EQ(vantry::FindInputTable("控制信息 "), nullptr);
    EXPECT_EQ(vantry::SectionNodeTableName(12), "第12类截面参数");
    EXPECT_EQ(vantry::MiddleLayerTableName(3), "中梁第3层钢束信息");
}

}  // namespace
