/*
 * Tests the mapping from a result-tree node, given by its text and its parent's text, to what the
 * result page shows for it: the query, label, girder kind, diagram, layout and the table the query
 * reads. It also tests the query builders for the force, section and stress selectors, and the
 * section list. It prepares every such query on an in-memory SQLite database built from the
 * engines' table catalogues, so that any table or column name the engines never create fails. The
 * last tests cover title-click sorting and the tendon-stress colouring.
 */
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "engines/common/ResultCatalogue.h"
#include "main/views/ResultNodes.h"

using namespace vantry::views;

namespace {

// One expected resolution of a node, for a deck of five girders of which three are computed.
struct NodeCase {
    const char* text;
    const char* parent;
    const char* sql;  // with %1 standing for the section where the node refills the sections
    const char* label;
    // Expected girderKind: in this table, 2 goes with queries filtered on 梁号='中梁', 1 with 梁号='边梁',
    // and 0 with nodes whose query names no girder group.
    int kind;
    ResultDiagram diagram;
    ResultLayout layout;
};

// Five girders on the deck, three computed.
const NodeCase kNodes[] = {
    {"3号梁", "横向分配影响线",
     "SELECT 横坐标,影响线值 FROM 横向分配影响线 where 梁号='3号梁' order by 横坐标",
     "3号梁横向分配影响线表", 0, ResultDiagram::InfluenceLine, ResultLayout::GridAboveDiagram},
    {"2号梁", "内力计算结果",
     "SELECT 截面位置,内力种类,全部恒载组合,汽车,基本组合,正常使用状态标准值组合,"
     "作用短期效应组合,作用长期效应组合 FROM 内力表 where 梁号='2号梁'",
     "2号梁内力计算结果", 0, ResultDiagram::None, ResultLayout::GridAboveDiagram},
    {"跨中", "横向分配系数", "SELECT * FROM 横向分配系数 where 位置='跨中'",
     "跨中横向分配系数数据表", 0, ResultDiagram::None, ResultLayout::GridOnly},
    {"正截面抗弯验算", "中梁验算结果", "SELECT * FROM 承载能力极限状态抗弯验算表 where 梁号='中梁'",
     "正截面抗弯验算表", 2, ResultDiagram::BendingCapacity, ResultLayout::GridAboveDiagram},
    {"正截面抗弯验算", "主梁验算结果", "SELECT * FROM 承载能力极限状态抗弯验算表 where 梁号='边梁'",
     "正截面抗弯验算表", 1, ResultDiagram::BendingCapacity, ResultLayout::GridAboveDiagram},
    {"斜截面抗剪验算", "边梁验算结果",
     "SELECT * FROM 承载能力极限状态斜截面抗剪表 where 梁号='边梁'", "斜截面抗剪验算表", 1,
     ResultDiagram::None, ResultLayout::GridOnly},
    {"斜截面抗裂验算", "中梁验算结果",
     "SELECT 节线号,主拉应力 FROM 正常使用极限状态斜截面抗裂验算表 where 梁号='中梁' and 截面='%1'",
     "斜截面抗裂验算表", 2, ResultDiagram::PrincipalTension, ResultLayout::SectionSelector},
    {"正截面抗裂验算", "主梁验算结果",
     "SELECT * FROM 正常使用极限状态正截面抗裂验算表 where 梁号='边梁'", "正截面抗裂验算", 1,
     ResultDiagram::CrackCheck, ResultLayout::GridAboveDiagram},
    {"短暂状况应力验算", "中梁验算结果", "SELECT * FROM 短暂状况应力验算表 where 梁号='中梁'",
     "短暂状况应力验算", 2, ResultDiagram::StressCheck, ResultLayout::SectionAndStress},
    {"钢束应力表", "边梁验算结果", "SELECT * FROM 钢束应力表 where 梁号='边梁'", "钢束应力表", 1,
     ResultDiagram::None, ResultLayout::GridOnly},
    {"钢束导线点坐标表", "中梁验算结果", "SELECT * FROM 钢束导线点坐标表 where 梁号='中梁'",
     "钢束导线点坐标表", 2, ResultDiagram::None, ResultLayout::GridOnly},
    {"截面特性表", "主梁验算结果", "SELECT * FROM 截面特性表 where 梁号='边梁'", "截面特性表", 1,
     ResultDiagram::None, ResultLayout::GridOnly},
    {"抗裂设计", "主梁验算结果", "SELECT * FROM 抗裂设计", "抗裂设计", 0, ResultDiagram::None,
     ResultLayout::GridOnly},
    {"材料数量表", "计算结果", "SELECT * FROM 材料数量表", "材料数量表", 0, ResultDiagram::None,
     ResultLayout::GridOnly},
};

// Every case is resolved with girder count 5 and computed count 3. The same pair of numbers is
// used throughout, so 3号梁 is in range and 4号梁 is not.
TEST(ResultNodes, EachNodeKindOpensItsTable) {
    for (const NodeCase& c : kNodes) {
        // The trace names the node and its parent, so a failing expectation inside the loop points
        // at its case.
        SCOPED_TRACE(QStringLiteral("%1 / %2")
                         .arg(QString::fromUtf8(c.text), QString::fromUtf8(c.parent))
                         .toStdString());
        const ResultNodeView v =
            ResolveResultNode(QString::fromUtf8(c.text), QString::fromUtf8(c.parent), 5, 3);
        EXPECT_TRUE(v.matched);
        EXPECT_EQ(v.sql, QString::fromUtf8(c.sql));
        EXPECT_EQ(v.label, QString::fromUtf8(c.label));
        EXPECT_EQ(v.girderKind, c.kind);
        EXPECT_EQ(v.diagram, c.diagram);
        // The layout is looked up from the node text alone, without the parent, unlike the other
        // fields.
        EXPECT_EQ(LayoutOfNode(QString::fromUtf8(c.text)), c.layout);
        // The node's table is the one its query reads.
        ASSERT_FALSE(v.table.isEmpty());
        // The table must follow "FROM " and be followed by a space or end the query. Without that
        // check, a table name that is only a prefix of the real one, such as 抗裂设计 inside a longer
        // name, would still pass.
        EXPECT_TRUE(v.sql.contains(QStringLiteral("FROM ") + v.table + QLatin1Char(' ')) ||
                    v.sql.endsWith(QStringLiteral("FROM ") + v.table))
            << v.table.toStdString();
        // The standalone table lookup must agree with the table the full resolution reports for
        // the same node.
        EXPECT_EQ(ResultNodeTable(QString::fromUtf8(c.text), QString::fromUtf8(c.parent), 5, 3),
                  v.table);
    }
}

// Each pair here must be unmatched, whether the girder number exceeds the computed count or the
// parent does not own the node.
TEST(ResultNodes, NodesThatShowNoTable) {
    // A girder above the computed count, a check node under a foreign parent, the root,
    // a group and the force nodes (those are the force table's).
    const std::pair<const char*, const char*> none[] = {
        {"4号梁", "内力计算结果"}, {"6号梁", "横向分配影响线"},  {"正截面抗弯验算", "内力计算结果"},
        {"计算结果", ""},          {"主梁验算结果", "计算结果"}, {"最大弯矩", "1号梁"}};
    for (const auto& [text, parent] : none) {
        SCOPED_TRACE(text);
        // For example, 4号梁 exists on the five-girder deck but lies above the three computed
        // girders, so it is unmatched.
        EXPECT_FALSE(
            ResolveResultNode(QString::fromUtf8(text), QString::fromUtf8(parent), 5, 3).matched);
        // Only the force nodes have a table of their own: the forces of their girder.
        EXPECT_EQ(ResultNodeTable(QString::fromUtf8(text), QString::fromUtf8(parent), 5, 3),
                  QString::fromUtf8(text) == QStringLiteral("最大弯矩") ? QStringLiteral("内力表")
                                                                        : QString());
    }
    // Even the root, which resolves to nothing, still gets a layout, because the layout depends
    // only on the text.
    EXPECT_EQ(LayoutOfNode(QStringLiteral("计算结果")), ResultLayout::GridAboveDiagram);
}

TEST(ResultNodes, ForceTableOfTheChosenCombination) {
    // The force node's text yields the force kind that the force-table query filters on.
    const ForceKind shear = ForceKindOfNode(QStringLiteral("最大剪力"));
    EXPECT_EQ(shear.kind, QStringLiteral("剪力"));
    // The combination becomes the single value column beside 截面位置, filtered by the force kind and
    // the girder.
    EXPECT_EQ(ForceTableSql(QStringLiteral("汽车"), shear.kind, QStringLiteral("2号梁")),
              QStringLiteral("SELECT 截面位置,汽车 FROM 内力表 where 内力种类='剪力' and "
                             "梁号='2号梁'"));
    EXPECT_EQ(ForceKindOfNode(QStringLiteral("最大剪力相应弯矩")).suffix,
              QStringLiteral("最大剪力相应弯矩表"));
    // A node that is not a force node gives an empty kind.
    EXPECT_TRUE(ForceKindOfNode(QStringLiteral("跨中")).kind.isEmpty());
    EXPECT_TRUE(IsLoadCombination(QStringLiteral("作用长期效应组合")));
    // The combination is placed into the query as a column name. Only known combination names are
    // accepted, so text carrying extra SQL is rejected.
    EXPECT_FALSE(IsLoadCombination(QStringLiteral("汽车 FROM 内力表;--")));
}

TEST(ResultNodes, SectionItemsFollowTheChangePoints) {
    const QStringList fixed = {QStringLiteral("跨中截面"), QStringLiteral("3/8截面"),
                               QStringLiteral("1/4截面"), QStringLiteral("1/8截面"),
                               QStringLiteral("支点截面")};
    // With 0 or 2 change points, only the five fixed sections are listed.
    EXPECT_EQ(SectionItems(0), fixed);
    EXPECT_EQ(SectionItems(2), fixed);
    const QStringList five =
        fixed + QStringList{QStringLiteral("变截面1"), QStringLiteral("变截面2"),
                            QStringLiteral("变截面3")};
    // With 5 change points, three numbered 变截面 entries follow the fixed five.
    EXPECT_EQ(SectionItems(5), five);
}

TEST(ResultNodes, SelectorQueries) {
    // Girder kind 2 becomes 梁号='中梁'. With a stress kind given, the query selects 节线 and that
    // stress column.
    EXPECT_EQ(SectionChangeSql(QStringLiteral("持久状况应力验算"), 2, QStringLiteral("1/4截面"),
                               QStringLiteral("砼主拉应力")),
              QStringLiteral("SELECT 节线,砼主拉应力 FROM 持久状况应力验算表 where 梁号='中梁' and "
                             "截面='1/4截面'"));
    // With no stress kind, the query selects every column; kind 1 becomes 梁号='边梁'.
    EXPECT_EQ(SectionChangeSql(QStringLiteral("斜截面抗裂验算"), 1, QStringLiteral("跨中截面"),
                               QString()),
              QStringLiteral("SELECT * FROM 正常使用极限状态斜截面抗裂验算表 where 梁号='边梁' and "
                             "截面='跨中截面'"));
    // The stress selector's query also selects 梁号 and 截面 ahead of 节线 and the stress column.
    EXPECT_EQ(StressChangeSql(QStringLiteral("短暂状况应力验算"), 1, QStringLiteral("支点截面"),
                              QStringLiteral("砼剪应力")),
              QStringLiteral("SELECT 梁号,截面,节线,砼剪应力 FROM 短暂状况应力验算表 where "
                             "梁号='边梁' and 截面='支点截面'"));
    // Only the stress nodes answer the stress selector, and only with a stress kind.
    EXPECT_TRUE(StressChangeSql(QStringLiteral("斜截面抗裂验算"), 1, QStringLiteral("支点截面"),
                                QStringLiteral("砼剪应力"))
                    .isEmpty());
    // A stress kind that is not a known one yields an empty query rather than being placed into
    // the SQL.
    EXPECT_TRUE(StressChangeSql(QStringLiteral("持久状况应力验算"), 1, QStringLiteral("支点截面"),
                                QStringLiteral("1; DROP TABLE x"))
                    .isEmpty());
}

// Every query of a result node and its selectors names tables and columns as the engines
// create them: each is prepared on a database holding the catalogue's tables, where a name
// the engines do not write fails.
TEST(ResultNodes, QueriesNameTheTablesAndColumnsTheEnginesCreate) {
    // The connection is named so that it can be removed by that name once the block below has
    // released it.
    const QString name = QStringLiteral("catalogue");
    {
        // Qt removes a connection cleanly only after every QSqlDatabase handle to it is gone. That
        // is why the handle lives in the inner block and removeDatabase comes after it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery create(db);
        // Every table of the three engine catalogues is created first, so that preparing a query
        // checks its names against exactly these tables.
        for (const auto* catalogue :
             {&engine::results::ForselTables(), &engine::results::TendraTables(),
              &engine::results::ArmatonTables()})
            for (const engine::TableDefinition& table : *catalogue)
                ASSERT_TRUE(create.exec(QString::fromStdString(engine::CreateTableSql(table))));

        QStringList queries;
        const QStringList groupNodes = {
            QStringLiteral("斜截面抗剪验算"),   QStringLiteral("正截面抗弯验算"),
            QStringLiteral("斜截面抗裂验算"),   QStringLiteral("正截面抗裂验算"),
            QStringLiteral("持久状况应力验算"), QStringLiteral("短暂状况应力验算"),
            QStringLiteral("钢束重心表"),       QStringLiteral("截面特性表"),
            QStringLiteral("钢束应力表"),       QStringLiteral("钢束导线点坐标表")};
        // These nodes take a girder or position number under their group; the loops below add the
        // whole-design nodes and each check node under both verification groups.
        QList<QPair<QString, QString>> nodes = {
            {QStringLiteral("1号梁"), QStringLiteral("横向分配影响线")},
            {QStringLiteral("1号梁"), QStringLiteral("内力计算结果")},
            {QStringLiteral("跨中"), QStringLiteral("横向分配系数")},
            {QStringLiteral("支点"), QStringLiteral("横向分配系数")}};
        for (const char* whole :
             {"正截面抗弯设计", "抗剪设计", "抗裂设计", "主梁挠度表", "材料数量表"})
            nodes.append({QString::fromUtf8(whole), QStringLiteral("配筋设计结果")});
        for (const QString& node : groupNodes)
            for (const QString& group :
                 {QStringLiteral("主梁验算结果"), QStringLiteral("中梁验算结果")})
                nodes.append({node, group});
        for (const auto& [text, parent] : nodes) {
            const ResultNodeView v = ResolveResultNode(text, parent, 5, 3);
            EXPECT_TRUE(v.matched) << text.toStdString() << " under " << parent.toStdString();
            // Queries that refill the sections hold %1; it is replaced by a real section so that
            // the text is valid SQL when prepared.
            queries << (v.fillSections ? v.sql.arg(QStringLiteral("跨中截面")) : v.sql);
            // A diagram reads its own table, which is checked here with a plain select.
            if (!v.diagramTable.isEmpty())
                queries << QStringLiteral("SELECT * FROM %1").arg(v.diagramTable);
        }
        // Every combination is paired with each of the three force kinds.
        for (const QString& combination : LoadCombinations())
            for (const char* kind : {"最大弯矩", "最大剪力", "最大剪力相应弯矩"})
                queries << ForceTableSql(combination, ForceKindOfNode(QString::fromUtf8(kind)).kind,
                                         QStringLiteral("1号梁"));
        for (const QString& node :
             {QStringLiteral("持久状况应力验算"), QStringLiteral("短暂状况应力验算"),
              QStringLiteral("斜截面抗裂验算")})
            for (const QString& stress : StressKinds())
                for (const QString& section : {QString(), QStringLiteral("1/4截面")}) {
                    // Each node is crossed with each stress kind and with both an empty and a
                    // given section, through both selectors and with both girder kinds.
                    queries << SectionChangeSql(node, 1, section, stress)
                            << StressChangeSql(node, 2, section, stress);
                }
        // Builders that do not apply return empty text, for example the stress selector for the
        // crack node; those are dropped before preparing.
        queries.removeAll(QString());
        for (const QString& sql : queries) {
            QSqlQuery query(db);
            // SQLite fails to prepare a query that names an unknown table or column, and the error
            // text is reported with the query.
            EXPECT_TRUE(query.prepare(sql))
                << sql.toStdString() << ": " << query.lastError().text().toStdString();
        }
    }
    // This runs after the block so that no handle to the connection is still alive.
    QSqlDatabase::removeDatabase(name);
}

TEST(ResultNodes, TitleClicksToggleTheSort) {
    // The test looks at the whole sort text: a new column after an ascending sort sorts
    // descending.
    QString sort;
    sort = NextSort(sort, QStringLiteral("截面"));
    EXPECT_EQ(sort, QStringLiteral("截面 ASC"));
    // A second click on the same column turns "截面 ASC" into "截面 DESC".
    sort = NextSort(sort, QStringLiteral("截面"));
    EXPECT_EQ(sort, QStringLiteral("截面 DESC"));
    sort = NextSort(sort, QStringLiteral("截面"));
    EXPECT_EQ(sort, QStringLiteral("截面 ASC"));
    // The whole previous sort text decides the direction: it was "截面 ASC", not a descending sort
    // of this column, so the new column sorts descending.
    EXPECT_EQ(NextSort(sort, QStringLiteral("结构抗力")), QStringLiteral("结构抗力 DESC"));
    // The original query becomes a subquery, and the column is quoted in the ORDER BY, so any
    // query text can be sorted.
    EXPECT_EQ(SortedSql(QStringLiteral("SELECT * FROM t"), QStringLiteral("结构抗力 DESC")),
              QStringLiteral("SELECT * FROM (SELECT * FROM t) ORDER BY \"结构抗力\" DESC"));
}

TEST(ResultNodes, TendonStressColourLimit) {
    // 0.65 × 1860 = 1209: equal is red (not low).
    EXPECT_TRUE(TendonStressIsLow(1208.9, 1860));
    // 0.65 × 1860 = 1209, so 1208.9 is below the limit and counts as low, while 1209 itself does
    // not.
    EXPECT_FALSE(TendonStressIsLow(1209, 1860));
    // With a strength of 0 the limit is 0, and a stress of 0 is not below it.
    EXPECT_FALSE(TendonStressIsLow(0, 0));
}

// The coloured column is found by its name in the grid of 钢束应力表, wherever the grid puts
// it, and the name is a column of the catalogue's table.
TEST(ResultNodes, TendonStressColouredColumn) {
    const struct {
        const char* node;
        const char* field;
        bool coloured;
    } cases[] = {
        {"钢束应力表", "最大应力", true},
        {"钢束应力表", "永存应力", false},
        {"钢束重心表", "最大应力", false},
        {"钢束应力", "最大应力", false},
    };
    // Colouring needs both the exact node 钢束应力表 and the field 最大应力; a similar node name or another
    // field is not coloured.
    for (const auto& c : cases)
        EXPECT_EQ(IsTendonMaxStressColumn(QString::fromUtf8(c.node), QString::fromUtf8(c.field)),
                  c.coloured)
            << c.node << " " << c.field;
    // The coloured field name must also be a real column of the catalogue's tendon-stress table,
    // or no grid column would ever match it.
    const auto columns = engine::results::ColumnNames(engine::results::kTendonStressTable);
    EXPECT_NE(std::find(columns.begin(), columns.end(), "最大应力"), columns.end());
}

}  // namespace
