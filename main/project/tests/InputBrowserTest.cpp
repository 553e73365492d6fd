/*
 * Tests DescribeInputNode, which turns an input tree node's name into an InputView: its kind,
 * caption, label/value rows for lists, and the SQL, column descriptions and drawing for grids. It
 * also tests LoadWholeQuery and CloseQuery on a QSqlQueryModel, DisplayText, and the batch check
 * on a file that lacks columns. Each test opens an OpenFixture, which applies its SQL on top of
 * the template project, describes one or more nodes and, for grids, loads the view's SQL into a
 * model to check the rows. The helpers flatten a view's labels, find a row's value and walk the
 * tree.
 */
#include "main/project/InputBrowser.h"

#include <gtest/gtest.h>

#include <QSqlRecord>
#include <functional>

#include "TreesTestSupport.h"
#include "main/project/ProjectTrees.h"
#include "main/project/SettingsRows.h"
#include "main/project/StoredChoices.h"
#include "main/project/TensioningBatch.h"

namespace vantry {
namespace {

using testing::OpenFixture;

// Converted to std::string so a mismatched vector prints readably in EXPECT_EQ.
std::vector<std::string> labels(const InputView& v) {
    std::vector<std::string> out;
    for (const auto& r : v.rows)
        out.push_back(r.label.toStdString());
    return out;
}

// Returns the first row with that label. When none matches it records a failure and returns an
// empty string, so the test goes on.
QString valueOf(const InputView& v, const QString& label) {
    for (const auto& r : v.rows)
        if (r.label == label)
            return r.value;
    ADD_FAILURE() << "no row " << label.toStdString();
    return {};
}

// Pre-order walk: each node comes before its children.
void collect(const TreeNode& n, std::vector<const TreeNode*>& out) {
    out.push_back(&n);
    for (const auto& c : n.children)
        collect(c, out);
}

// Two section types with their node-line tables, stations, tendons: every kind of view.
constexpr const char* kTwoSections =
    "insert into 截面信息 (截面类型编号) values (1), (2);"
    "create table 第1类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 "
    "double);"
    "insert into 第1类截面参数 values (2, 0.5, 0, 1.2), (1, 1.6, 0, 1.4);"
    "create table 第2类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 "
    "double);";

// Builds the tree from the project's own switches and checks every node. Root, group and result
// nodes get no view and no caption. List and grid nodes are captioned with the node text plus "表",
// and a grid's table matches the node's.
TEST(InputBrowser, EveryNodeOfTheTreeGetsItsViewKind) {
    OpenFixture p(kTwoSections);
    const TreeNode tree =
        BuildInputTreeNodes(QStringLiteral("test"), ReadInputTreeSwitches(p.db()));
    std::vector<const TreeNode*> nodes;
    collect(tree, nodes);
    for (const TreeNode* n : nodes) {
        SCOPED_TRACE(n->text.toStdString());
        const InputView v = DescribeInputNode(p.db(), n->text);
        switch (n->kind) {
            case TreeNodeKind::Root:
            case TreeNodeKind::Group:
            case TreeNodeKind::Result:
                EXPECT_EQ(v.kind, InputViewKind::None);
                EXPECT_TRUE(v.caption.isEmpty());
                break;
            case TreeNodeKind::List:
                EXPECT_EQ(v.kind, InputViewKind::List);
                EXPECT_EQ(v.caption, n->text + QStringLiteral("表"));
                EXPECT_FALSE(v.rows.empty());
                break;
            case TreeNodeKind::Grid:
                EXPECT_EQ(v.kind, InputViewKind::Grid);
                EXPECT_EQ(v.table, n->table);
                EXPECT_EQ(v.caption, n->text + QStringLiteral("表"));
                break;
        }
        // sectionLayout is set for exactly the nodes whose text ends in "类截面参数".
        EXPECT_EQ(v.sectionLayout, n->text.endsWith(QStringLiteral("类截面参数")));
    }
}

// Each case gives a node, SQL applied to a fresh fixture, and the expected row count, column
// width, and first and last labels. A reinforced-concrete structure cuts the control list from 10
// rows to 6. The 85 code grows the load list to 15 rows, whose last label is empty. The
// longitudinal list is the only one 200 wide.
TEST(InputBrowser, ListSizesAndLabels) {
    struct Case {
        const char* node;
        const char* sql;
        size_t rows;
        int width;
        const char* firstLabel;
        const char* lastLabel;
    } cases[] = {
        {"主控信息", "", 10, 160, "采用规范", "汽车荷载冲击系数"},
        {"主控信息", "update 控制信息 set 结构类型='钢筋混凝土结构';", 6, 160, "采用规范",
         "汽车荷载冲击系数"},
        {"注释信息", "", 5, 160, "桥梁名称", "计算日期"},
        {"主梁抗扭刚度", "", 9, 160, "主跨主梁截面形式", "主梁HBT[8]"},
        {"边梁抗扭刚度", "", 9, 160, "主梁截面形式", "边梁HBT[8]"},
        {"中梁抗扭刚度", "", 9, 160, "主梁截面形式", "中梁HBT[8]"},
        {"横向布置", "", 16, 160, "车行道宽度", "中梁现浇接缝宽"},
        {"纵向尺寸", "", 6, 200, "横向分配系数变化点到左支点距离", "横隔板的厚度"},
        {"普通钢筋信息", "", 8, 160, "纵向受拉钢筋等级", "混凝土箍筋承担剪力比"},
        {"预应力钢筋设计信息", "", 8, 160, "预应力钢束弹性模量", "边中梁钢束预估信息"},
        {"材料信息", "", 6, 160, "预制梁容重", "预制梁混凝土强度等级"},
        {"荷载信息", "", 10, 160, "汽车荷载等级", "特载轴位个数"},
        {"荷载信息", "update 控制信息 set 采用规范='85桥梁规范';", 15, 160, "汽车荷载等级", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.node) + " " + c.sql);
        OpenFixture p(c.sql);
        const InputView v = DescribeInputNode(p.db(), QString::fromUtf8(c.node));
        ASSERT_EQ(v.kind, InputViewKind::List);
        ASSERT_EQ(v.rows.size(), c.rows);
        EXPECT_EQ(v.columnWidth, c.width);
        EXPECT_EQ(v.rows.front().label.toStdString(), c.firstLabel);
        EXPECT_EQ(v.rows.back().label.toStdString(), c.lastLabel);
        // The template's carriageway width is zero, so no list has a drawing.
        EXPECT_EQ(v.drawing, InputDrawing::None) << "template deck has no carriageway";
    }
}

// Checks the prestressed control list's labels in order, then values read from the fixture: the
// stored importance factor 1.1 and a base frequency of 0.
TEST(InputBrowser, PrestressedControlListRelabelsReinforcementChoice) {
    OpenFixture p("update 控制信息 set 结构重要性系数=1.1;");
    const InputView v = DescribeInputNode(p.db(), QStringLiteral("主控信息"));
    EXPECT_EQ(labels(v),
              (std::vector<std::string>{"采用规范", "计算信息", "结构类型", "边中梁预应力钢筋布置",
                                        "边中梁截面是否相同", "预应力构件", "预应力工艺",
                                        "结构重要性系数", "简支梁结构基频", "汽车荷载冲击系数"}));
    EXPECT_EQ(v.rows[3].value, QStringLiteral("相同"));
    EXPECT_EQ(v.rows[7].value, QStringLiteral("1.1"));
    EXPECT_EQ(v.rows[8].value, QStringLiteral("0"));
}

// A frequency the computation stored as 100 stands for 100 Hz or more, and says so; one below
// shows as stored, and none as empty. It showed a bare 100.
TEST(InputBrowser, AFrequencyBeyondTheEnginesFieldShowsAsAtLeast100) {
    // 100 exactly shows as ≥100, 99.999 and an ordinary value show as stored, and NULL shows
    // empty.
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"100", "≥100"}, {"99.999", "99.999"}, {"4.693", "4.693"}, {"null", ""}};
    for (const auto& c : cases) {
        // The stored text is spliced into the statement unquoted, so "null" writes an SQL NULL.
        OpenFixture p(std::string("update 控制信息 set 简支梁结构基频=") + c.stored + ";");
        EXPECT_EQ(valueOf(DescribeInputNode(p.db(), QStringLiteral("主控信息")),
                          QStringLiteral("简支梁结构基频")),
                  QString::fromUtf8(c.shown))
            << c.stored;
    }
}

// The dimensions, m, show to the millimetre: the section designer's 0.333·D leaves 0.299995
// where the template says 0.3.
TEST(InputBrowser, TorsionListsReadEdgeOrMiddleColumns) {
    // HBT columns belong to the edge girder and ZHBT columns to the middle one. 0.299995 must
    // round to 0.3 at the millimetre, and 1e-7 to 0.
    OpenFixture p(
        "update 上构主跨抗扭刚度数组 set HBT1=0.25, ZHBT7=0.299995, ZHBT8=1e-7, "
        "主梁截面形式='箱梁';");
    const InputView edge = DescribeInputNode(p.db(), QStringLiteral("边梁抗扭刚度"));
    EXPECT_EQ(edge.rows[0].value, QStringLiteral("箱梁"));
    EXPECT_EQ(valueOf(edge, QStringLiteral("边梁HBT[1]")), QStringLiteral("0.25"));
    const InputView middle = DescribeInputNode(p.db(), QStringLiteral("中梁抗扭刚度"));
    // The middle view reads ZHBT1, left at 0, not the edge girder's 0.25.
    EXPECT_EQ(valueOf(middle, QStringLiteral("中梁HBT[1]")), QStringLiteral("0"));
    EXPECT_EQ(valueOf(middle, QStringLiteral("中梁HBT[7]")), QStringLiteral("0.3"));
    EXPECT_EQ(valueOf(middle, QStringLiteral("中梁HBT[8]")), QStringLiteral("0"));
}

// Under the 2004 code the list has 10 rows. A mounting of 50 reads as partly precast, partly cast
// in place, with its weight shown. The last row, the special-vehicle axle count, shows 0.
TEST(InputBrowser, LoadListOf2004CodeWithoutSpecialVehicle) {
    OpenFixture p("update 荷载信息 set 安装方式=50, 现浇重量=12.5, 人行道人群集度=3;");
    const InputView v = DescribeInputNode(p.db(), QStringLiteral("荷载信息"));
    ASSERT_EQ(v.rows.size(), 10u);
    EXPECT_EQ(v.rows[1].value, QStringLiteral("3"));
    EXPECT_EQ(v.rows[7].label, QStringLiteral("横隔板安装方式"));
    EXPECT_EQ(v.rows[7].value, QStringLiteral("部分预制部分现浇"));
    EXPECT_EQ(v.rows[8].label, QStringLiteral("横隔板现浇重量"));
    EXPECT_EQ(v.rows[8].value, QStringLiteral("12.5"));
    EXPECT_EQ(v.rows[9].value, QStringLiteral("0"));
}

// 0 is all precast with weight "0". 100 is all cast in place, with the weight replaced by a
// phrase. 50 is partial, showing the stored 7. Any other value, such as 30, leaves both rows
// empty.
TEST(InputBrowser, LoadListMountingWays) {
    struct Case {
        int mounting;
        const char* how;
        const char* weight;
    } cases[] = {{0, "全部预制", "0"},
                 {100, "全部现浇", "全部横隔板重量"},
                 {50, "部分预制部分现浇", "7"},
                 {30, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mounting);
        OpenFixture p("update 荷载信息 set 现浇重量=7, 安装方式=" + std::to_string(c.mounting));
        const InputView v = DescribeInputNode(p.db(), QStringLiteral("荷载信息"));
        EXPECT_EQ(v.rows[7].value.toStdString(), c.how);
        EXPECT_EQ(v.rows[8].value.toStdString(), c.weight);
    }
}

// Under the 85 code the fixture adds the special-vehicle table with an axle count of 4. A crawler
// flag of 1 shows as 是.
TEST(InputBrowser, LoadListOf85CodeWithSpecialVehicle) {
    OpenFixture p(
        "update 控制信息 set 采用规范='85桥梁规范';"
        "update 荷载信息 set 汽车荷载等级='汽车-20级', 验算荷载等级='挂车-100', 是否考虑履带车=1;"
        "create table 特载信息 (GT1 double,GT2 double,GT3 double,GT4 double,GT5 double,"
        "GT6 double,GT7 double,特载轴位个数 double);"
        "insert into 特载信息 (特载轴位个数) values (4);");
    const InputView v = DescribeInputNode(p.db(), QStringLiteral("荷载信息"));
    ASSERT_EQ(v.rows.size(), 15u);
    EXPECT_EQ(v.rows[0].value, QStringLiteral("汽车-20级"));
    EXPECT_EQ(v.rows[9].value, QStringLiteral("4"));
    EXPECT_EQ(v.rows[10].label, QStringLiteral("验算荷载等级"));
    EXPECT_EQ(v.rows[10].value, QStringLiteral("挂车-100"));
    EXPECT_EQ(v.rows[11].label, QStringLiteral("是否考虑履带车验算荷载"));
    EXPECT_EQ(v.rows[11].value, QStringLiteral("是"));
    // The last three rows are blank padding that fills the list to 15.
    for (size_t i = 12; i < 15; ++i) {
        EXPECT_TRUE(v.rows[i].label.isEmpty());
        EXPECT_TRUE(v.rows[i].value.isEmpty());
    }
}

// The layout is drawn only when both the carriageway width and the girder count are nonzero.
TEST(InputBrowser, TransverseLayoutDrawsOnlyWithCarriagewayAndGirders) {
    struct Case {
        const char* sql;
        InputDrawing drawing;
    } cases[] = {
        {"update 上构主跨横向信息 set 车行道宽度=9, 主梁片数=5;", InputDrawing::TransverseLayout},
        {"update 上构主跨横向信息 set 车行道宽度=0, 主梁片数=5;", InputDrawing::None},
        {"update 上构主跨横向信息 set 车行道宽度=9, 主梁片数=0;", InputDrawing::None},
    };
    for (const auto& c : cases) {
        OpenFixture p(c.sql);
        const InputView v = DescribeInputNode(p.db(), QStringLiteral("横向布置"));
        EXPECT_EQ(v.kind, InputViewKind::List) << c.sql;
        EXPECT_EQ(v.drawing, c.drawing) << c.sql;
    }
}

// The view describes three columns while the model has four. Column 0 of the model is the key, and
// v.columns[2] points at model column 3. The view's titles carry units, but the model's own header
// keeps the table's column name.
TEST(InputBrowser, SectionNodeGridInKeyOrderWithTitles) {
    OpenFixture p(kTwoSections);
    const InputView v = DescribeInputNode(p.db(), QStringLiteral("第1类截面参数"));
    EXPECT_TRUE(v.sectionLayout);
    EXPECT_EQ(v.drawing, InputDrawing::SectionShape);
    ASSERT_EQ(v.columns.size(), 3u);
    EXPECT_EQ(v.columns[0].title, QStringLiteral("节线宽度(m)"));
    EXPECT_TRUE(v.columns[1].hidden);
    EXPECT_EQ(v.columns[2].position, 3);
    EXPECT_EQ(v.columns[2].title, QStringLiteral("至截面下缘高度(m)"));

    QSqlQueryModel model;
    LoadWholeQuery(model, p.db(), v.sql);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.record(0).value(0).toInt(), 1);
    // Stored as (2…),(1…), yet the first row read has key 1 and width 1.6, so the grid orders by
    // key.
    EXPECT_EQ(DisplayText(model.record(0).value(1)), QStringLiteral("1.6"));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("至下缘高度"));
}

// A section node whose table is missing still reads its table (the grid's load then gives
// the database's error); a node numbered beyond the section types shows nothing.
TEST(InputBrowser, SectionNodesWithoutATableOrBeyondTheCount) {
    // A node of an existing section type still gets a grid and SQL even without its table. A node
    // numbered past the section types gets no view.
    struct Case {
        const char* fixture;
        const char* node;
        InputViewKind kind;
        bool sectionLayout;
    };
    const Case cases[] = {
        {"insert into 截面信息 (截面类型编号) values (1);", "第1类截面参数", InputViewKind::Grid,
         true},
        {kTwoSections, "第3类截面参数", InputViewKind::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        OpenFixture p(c.fixture);
        const InputView v = DescribeInputNode(p.db(), QString::fromUtf8(c.node));
        EXPECT_EQ(v.kind, c.kind);
        EXPECT_EQ(v.sectionLayout, c.sectionLayout);
        // Only a grid carries SQL.
        EXPECT_EQ(v.sql.isEmpty(), c.kind != InputViewKind::Grid);
    }
}

// The station grids keep the stored order 3, 1, 2, not the key order. The main-girder node reads
// the edge table, and the middle node its own two rows.
TEST(InputBrowser, StationGridsReadInStoredOrder) {
    OpenFixture p(
        "insert into 上构主跨边梁纵向信息 values (3, 10, 1), (1, 0, 2), (2, 4.5, 1);"
        "insert into 上构主跨中梁纵向信息 values (2, 10, 1), (1, 0, 1);"
        "update 控制信息 set 边中梁截面是否相同='不同';");
    struct Case {
        const char* node;
        int rows;
    } cases[] = {{"主梁截面变化点信息", 3}, {"边梁截面变化点信息", 3}, {"中梁截面变化点信息", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        const InputView v = DescribeInputNode(p.db(), QString::fromUtf8(c.node));
        ASSERT_EQ(v.kind, InputViewKind::Grid);
        QSqlQueryModel model;
        LoadWholeQuery(model, p.db(), v.sql);
        ASSERT_EQ(model.rowCount(), c.rows);
        const std::vector<int> stored =
            c.rows == 3 ? std::vector<int>{3, 1, 2} : std::vector<int>{2, 1};
        for (int r = 0; r < c.rows; ++r)
            EXPECT_EQ(model.record(r).value(0).toInt(), stored[static_cast<std::size_t>(r)]);
    }
}

// The table follows the mode (design or check) and the method (post- or pre-tensioned). Main and
// edge nodes are girder kind 1 and the middle node kind 2. Only check tables get the check columns
// and the check drawing.
TEST(InputBrowser, TendonNodesPickTableAndDrawingByModeAndMethod) {
    struct Case {
        const char* sql;
        const char* node;
        const char* table;
        InputDrawing drawing;
        int kind;
        bool checkColumns;
    } cases[] = {
        {"", "主梁预应力钢筋布置图", "后张法边梁钢束信息", InputDrawing::TendonLayoutDesign, 1,
         false},
        {"update 控制信息 set 预应力工艺='先张法';", "中梁预应力钢筋布置图", "先张法中梁钢束信息",
         InputDrawing::TendonLayoutDesign, 2, false},
        {"update 控制信息 set 计算信息='预应力筋验算';", "边梁预应力钢筋布置图",
         "后张法边梁钢束验算信息", InputDrawing::TendonLayoutCheck, 1, true},
        {"update 控制信息 set 计算信息='预应力筋验算', 预应力工艺='先张法';",
         "中梁预应力钢筋布置图", "先张法中梁钢束验算信息", InputDrawing::TendonLayoutCheck, 2,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.node) + " " + c.sql);
        OpenFixture p(c.sql);
        const InputView v = DescribeInputNode(p.db(), QString::fromUtf8(c.node));
        EXPECT_EQ(v.kind, InputViewKind::Grid);
        EXPECT_EQ(v.table.toStdString(), c.table);
        EXPECT_EQ(v.drawing, c.drawing);
        EXPECT_EQ(v.girderKind, c.kind);
        EXPECT_EQ(v.tendonCheckColumns, c.checkColumns);
        EXPECT_FALSE(v.sectionLayout);
    }
}

// Design rows inserted as layers 2, 1, 3 read back as 1…3, and check rows come back in tendon
// order.
TEST(InputBrowser, TendonGridsReadInKeyOrder) {
    OpenFixture p(
        "insert into 后张法边梁钢束信息 (层数, 本层钢束总数) values (2, 4), (1, 6), (3, 2);"
        "insert into 后张法中梁钢束验算信息 (钢束编号, Y2) values (2, 0.1), (1, 0.3);");
    QSqlQueryModel design;
    LoadWholeQuery(design, p.db(),
                   DescribeInputNode(p.db(), QStringLiteral("主梁预应力钢筋布置图")).sql);
    ASSERT_EQ(design.rowCount(), 3);
    EXPECT_EQ(design.record(0).value(0).toInt(), 1);
    EXPECT_EQ(design.record(2).value(0).toInt(), 3);

    // Switches the project to check mode through its file between the two loads.
    testing::ExecSql(p.path(), "update 控制信息 set 计算信息='预应力筋验算';");
    QSqlQueryModel check;
    LoadWholeQuery(check, p.db(),
                   DescribeInputNode(p.db(), QStringLiteral("中梁预应力钢筋布置图")).sql);
    ASSERT_EQ(check.rowCount(), 2);
    EXPECT_EQ(check.record(0).value(0).toInt(), 1);
    // Column 4 holds the Y2 of tendon 1, stored 0.3, so key order held here too.
    EXPECT_EQ(DisplayText(check.record(0).value(4)), QStringLiteral("0.3"));
}

// A project as it stands after "new": settings tables may lack their row, item tables are
// empty and the dialog-made tables are missing. Every node still shows, without an error,
// but the section type whose node lines were never written: reading its missing table gives
// the database's error, naming the table.
TEST(InputBrowser, EmptyProjectShowsEveryNode) {
    // One section type whose node-line table is never created, and every settings table emptied of
    // its row.
    std::string sql = "insert into 截面信息 (截面类型编号) values (1);";
    for (const char* t :
         {"控制信息", "注释信息", "上构主跨横向信息", "上构主跨纵向信息", "上构主跨抗扭刚度数组",
          "荷载信息", "上构材料信息", "普通钢筋信息", "预应力筋设计"})
        sql += std::string("delete from ") + t + ";";
    OpenFixture p(sql);
    // Every node that any mode's tree can hold.
    const char* nodes[] = {"主控信息",
                           "注释信息",
                           "第1类截面参数",
                           "主梁抗扭刚度",
                           "边梁抗扭刚度",
                           "中梁抗扭刚度",
                           "横向布置",
                           "纵向尺寸",
                           "主梁截面变化点信息",
                           "边梁截面变化点信息",
                           "中梁截面变化点信息",
                           "普通钢筋信息",
                           "预应力钢筋设计信息",
                           "主梁预应力钢筋布置图",
                           "边梁预应力钢筋布置图",
                           "中梁预应力钢筋布置图",
                           "材料信息",
                           "荷载信息",
                           "总体信息"};
    for (const char* n : nodes) {
        SCOPED_TRACE(n);
        InputView v;
        ASSERT_NO_THROW(v = DescribeInputNode(p.db(), QString::fromUtf8(n)));
        if (v.kind == InputViewKind::List) {
            for (const auto& r : v.rows) {
                // These three labels are left out of the empty-value check.
                if (r.label != QStringLiteral("横隔板安装方式") &&
                    r.label != QStringLiteral("横隔板现浇重量") &&
                    r.label != QStringLiteral("特载轴位个数")) {
                    EXPECT_TRUE(r.value.isEmpty()) << r.label.toStdString();
                }
            }
        }
        // The never-created table must fail to load with a DatabaseError naming it. continue skips
        // the general grid check below.
        if (v.kind == InputViewKind::Grid && v.table == QStringLiteral("第1类截面参数")) {
            QSqlQueryModel model;
            try {
                LoadWholeQuery(model, p.db(), v.sql);
                ADD_FAILURE() << "a missing node-line table read without an error";
            } catch (const DatabaseError& e) {
                EXPECT_TRUE(e.message().contains(v.table)) << e.message().toStdString();
            }
            continue;
        }
        // Every other grid loads with no rows but still has columns.
        if (v.kind == InputViewKind::Grid && !v.sql.isEmpty()) {
            QSqlQueryModel model;
            ASSERT_NO_THROW(LoadWholeQuery(model, p.db(), v.sql));
            EXPECT_EQ(model.rowCount(), 0);
            EXPECT_GT(model.columnCount(), 0) << "an empty grid still shows its columns";
        }
    }
}

// Columns older files lack until a dialog adds them: a field error where a view or the deck
// reads them, but the input tree and the tendon drawing (both drawn when the project loads)
// take a missing estimate choice as empty, and a post-tensioned check table's missing
// 张拉批次 stops the batch rule.
TEST(InputBrowser, ColumnsOfAnOlderFileAreFieldErrorsOutsideTheTree) {
    // Drops the estimate-choice column and the 张拉批次 column, then adds one check row to the edge
    // girder's post-tensioned check table.
    OpenFixture p(
        "update 控制信息 set 结构类型='预应力混凝土结构', 计算信息='预应力筋设计',"
        " 边中梁配筋是否相同='不同';"
        "alter table 预应力筋设计 drop column 边中梁钢束预估信息;"
        "alter table 后张法边梁钢束验算信息 drop column 张拉批次;"
        "insert into 后张法边梁钢束验算信息 (钢束编号,Y2,根数) values (1,0.1,1);");
    // Runs the read and expects a DatabaseError whose message names the column. No error at all
    // counts as a failure.
    const auto fieldError = [](const std::function<void()>& read, const char* column) {
        try {
            read();
            ADD_FAILURE() << "no error for " << column;
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(column)))
                << e.message().toStdString();
        }
    };
    fieldError([&] { DescribeInputNode(p.db(), QStringLiteral("预应力钢筋设计信息")); },
               "边中梁钢束预估信息");
    fieldError([&] { ReadPrestressDesignRow(p.db()); }, "边中梁钢束预估信息");
    // The tree switches and the load-time readers take the missing column as an empty string
    // instead of throwing.
    EXPECT_EQ(ReadInputTreeSwitches(p.db()).estimateAlike, QString());
    EXPECT_EQ(ReadEstimateChoiceForLoad(p.db()), QString());
    const PrestressDesignRow drawn = ReadPrestressDesignRowForLoad(p.db());
    EXPECT_EQ(drawn.estimateAlike, QString());
    EXPECT_FALSE(drawn.perBend.isNull());

    // Sets the control row to a post-tensioned check with both girders reinforced alike, so the
    // batch check reads the edge table and fails on its missing column.
    ControlRow check = ReadControlRow(p.db());
    check.calculation = kTendonCheck;
    check.method = kPostTensioned;
    check.reinforcementAlike = kAlike;
    fieldError([&] { DeckBatchRefusal(p.db(), check); }, "张拉批次");
}

// A dropped template table, or one of its columns, makes a list node throw.
TEST(InputBrowser, MissingTemplateTableOrColumnIsAnError) {
    {
        OpenFixture p("drop table 上构材料信息;");
        EXPECT_THROW(DescribeInputNode(p.db(), QStringLiteral("材料信息")), DatabaseError);
    }
    {
        OpenFixture p("alter table 注释信息 drop column 复核者;");
        EXPECT_THROW(DescribeInputNode(p.db(), QStringLiteral("注释信息")), DatabaseError);
    }
}

// NULL shows empty, 30.0 drops its zeros, 0.1+0.2 shows 0.3, and integers and text show as they
// are.
TEST(DisplayTextTest, StoredValuesAsShown) {
    EXPECT_EQ(DisplayText(QVariant()), QString());
    EXPECT_EQ(DisplayText(QVariant(12.5)), QStringLiteral("12.5"));
    EXPECT_EQ(DisplayText(QVariant(30.0)), QStringLiteral("30"));
    EXPECT_EQ(DisplayText(QVariant(0.1 + 0.2)), QStringLiteral("0.3"));
    EXPECT_EQ(DisplayText(QVariant(qlonglong(7))), QStringLiteral("7"));
    EXPECT_EQ(DisplayText(QVariant(QStringLiteral("公路I级"))), QStringLiteral("公路I级"));
}

// A grid of more rows than one lazy fetch brings: every row is read and no statement stays
// open, so another program can write the project meanwhile.
TEST(LoadWholeQueryTest, ReadsEveryRowAndLeavesTheProjectWritable) {
    // 600 rows, more than a single lazy fetch brings.
    std::string sql = "insert into 上构主跨边梁纵向信息 (截面变化点序号) values (1)";
    for (int i = 2; i <= 600; ++i)
        sql += ", (" + std::to_string(i) + ")";
    OpenFixture p(sql + ";");
    QSqlQueryModel model;
    LoadWholeQuery(model, p.db(),
                   DescribeInputNode(p.db(), QStringLiteral("主梁截面变化点信息")).sql);
    EXPECT_EQ(model.rowCount(), 600);
    EXPECT_EQ(model.record(599).value(0).toInt(), 600);
    // A write after the load succeeds because no statement was left open.
    EXPECT_NO_THROW(testing::ExecSql(p.path(), "update 控制信息 set 结构重要性系数=1.1;"));
}

// A failed load throws and leaves the model with no rows or columns, not the previous query's.
TEST(LoadWholeQueryTest, FailedStatementIsAnErrorAndEmptiesTheModel) {
    OpenFixture p("insert into 截面信息 (截面类型编号) values (1);");
    QSqlQueryModel model;
    LoadWholeQuery(model, p.db(), QStringLiteral("select * from [截面信息]"));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_THROW(LoadWholeQuery(model, p.db(), QStringLiteral("select * from [没有这个表]")),
                 DatabaseError);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

// A closed model holds nothing of its connection: it may be cleared and loaded again after
// the connection was removed and made anew (a reconnect), where a plain clear() kept a
// statement of the freed driver.
TEST(LoadWholeQueryTest, ClosedModelOutlivesItsConnection) {
    // Declared outside the fixture's scope so the model outlives the connection.
    QSqlQueryModel model;
    {
        OpenFixture p("insert into 截面信息 (截面类型编号) values (1);");
        LoadWholeQuery(model, p.db(), QStringLiteral("select * from [截面信息]"));
        model.clear();
        // CloseQuery lets go of the statement before the connection is removed, so the clear after
        // the scope touches nothing of the freed driver.
        CloseQuery(model);
    }  // the fixture's connection is removed here
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    // A different stored value shows the rows come from the new connection.
    OpenFixture again("insert into 截面信息 (截面类型编号) values (2);");
    LoadWholeQuery(model, again.db(), QStringLiteral("select * from [截面信息]"));
    EXPECT_EQ(model.record(0).value(0).toInt(), 2);
}

// Titles given to a grid's columns (the guide-point table's "X1(m)", an input view's units)
// belong to that query: the next table shows its own column names, whether the model was
// closed in between or loaded over.
TEST(LoadWholeQueryTest, TitlesOfTheFormerQueryDoNotCarryOver) {
    OpenFixture p(
        "create table 甲 (a int, b int, c int); create table 乙 (x int, y int, z int, w int);");
    QSqlQueryModel model;
    // Runs once loading over the previous query and once closing in between.
    for (const bool closeFirst : {false, true}) {
        SCOPED_TRACE(closeFirst);
        LoadWholeQuery(model, p.db(), QStringLiteral("select * from 甲"));
        ASSERT_TRUE(model.setHeaderData(2, Qt::Horizontal, QStringLiteral("X1(m)")));
        if (closeFirst)
            CloseQuery(model);
        LoadWholeQuery(model, p.db(), QStringLiteral("select * from 乙"));
        // Each header is the raw column name x, y, z, w; the title set on column 2 did not carry
        // over.
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(),
                      QString(QLatin1Char("xyzw"[c])));
    }
}

}  // namespace
}  // namespace vantry
