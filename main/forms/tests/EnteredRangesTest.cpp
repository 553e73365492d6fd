// Every value a data dialog enters that an engine holds to a range: the rule's check, the
// data check and a computation's refusal, in the same words, inside and at the edges allowed.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "DialogTestSupport.h"
#include "main/dialogs/CheckDB.h"
#include "main/dialogs/DialogConventions.h"
#include "main/dialogs/EngineRules.h"
#include "main/dialogs/Materials.h"
#include "main/dialogs/TorsionArray.h"
#include "main/testsupport/RuleEdgeCases.h"

using namespace vantry;
using namespace vantry::testing;
using engine::deck::EnteredValue;
using engine::deck::EnteredWhen;

namespace {

QString S(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The project settings under which a value reaches an engine.
std::string ProjectFor(EnteredWhen when) {
    const bool girders = when == EnteredWhen::TwoGirders || when == EnteredWhen::ThreeGirders;
    std::string sql =
        std::string(girders ? "update 上构主跨横向信息 set 主梁片数=5;"
                            : "update 上构主跨横向信息 set 主梁片数=1;") +
        "create table 特载信息 (GT1 double,GT2 double,GT3 double,GT4 double,GT5 double,"
        " GT6 double,GT7 double,特载轴位个数 double);"
        "insert into 特载信息 values (1.8,2,0.6,1.3,0.5,0.5,1,1);"
        "create table 特载轴位个数 (编号 int,坐标 double,轴重 double);"
        "insert into 特载轴位个数 values (1,0,100);"
        "update 荷载信息 set 安装方式=50;"
        // One layer in each estimate table, for the rules of its rows.
        "insert into 后张法边梁钢束信息 values (1,'相同',0.1,2,5);"
        "insert into 后张法中梁钢束信息 values (1,'相同',0.1,2,5);"
        "insert into 先张法边梁钢束信息 values (1,0.1,2,0.0001);"
        "insert into 先张法中梁钢束信息 values (1,0.1,2,0.0001);"
        "create table 边梁第1层钢束信息 (本层钢束编号 int,左锚点至支点距离 double,"
        " 钢束面积 double,孔道面积 double);"
        "insert into 边梁第1层钢束信息 values (1,-0.4,0.001,0.004);"
        "create table 中梁第1层钢束信息 (本层钢束编号 int,左锚点至支点距离 double,"
        " 钢束面积 double,孔道面积 double);"
        "insert into 中梁第1层钢束信息 values (1,-0.4,0.001,0.004);"
        // A section type of two node lines, for the rules of every section type's.
        "create table 第1类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
        " 至下缘高度 double);"
        "insert into 第1类截面参数 values (1,0.2,0,0),(2,0.2,0,1.5);"
        "insert into 上构主跨边梁纵向信息 values (1,0,1);"
        // One tendon in each check table.
        "insert into 后张法边梁钢束验算信息 values (1,-0.4,0.35,4,0.12,40,0.000973,0.00385,1,1);"
        "insert into 后张法中梁钢束验算信息 values (1,-0.4,0.35,4,0.12,40,0.000973,0.00385,1,1);"
        "insert into 先张法边梁钢束验算信息 values (1,-0.3,0.1,8,0.1,0.0001,4);"
        "insert into 先张法中梁钢束验算信息 values (1,-0.3,0.1,8,0.1,0.0001,4);";
    const std::string check = "update 控制信息 set 计算信息='预应力筋验算';";
    const std::string differ = "update 控制信息 set 边中梁配筋是否相同='不同';";
    const std::string pre = "update 控制信息 set 预应力工艺='先张法';";
    const std::string middle =
        "update 控制信息 set 边中梁配筋是否相同='不同';"
        "update 预应力筋设计 set 边中梁钢束预估信息='不同';";
    switch (when) {
        case EnteredWhen::Pretensioned:
        case EnteredWhen::PretensionedDesign:
            return sql + "update 控制信息 set 预应力工艺='先张法';";
        case EnteredWhen::PretensionedMiddleDesign:
            return sql + middle + "update 控制信息 set 预应力工艺='先张法';";
        case EnteredWhen::PostTensionedMiddleDesign:
            return sql + middle;
        case EnteredWhen::PostTensionedCheck:
            return sql + check;
        case EnteredWhen::PretensionedCheck:
            return sql + check + pre;
        case EnteredWhen::PostTensionedMiddleCheck:
            return sql + check + differ;
        case EnteredWhen::PretensionedMiddleCheck:
            return sql + check + differ + pre;
        case EnteredWhen::ReinforcedConcrete:
            return sql + "update 控制信息 set 结构类型='钢筋混凝土结构';";
        default:
            return sql;  // prestressed, post-tensioned
    }
}

class EnteredRanges : public ProjectTest {
  protected:
    // The lines of a data check run that name the column, without their line feeds.
    QStringList CheckLines(const QString& about) {
        QStringList lines;
        RunDataCheck(db_, [&](CheckState s, const QString& text) {
            if (s == CheckState::Error && text.contains(about))
                lines << text.trimmed();
        });
        return lines;
    }
};

// For every entered value: the middle of its range and both ends pass, just outside either
// end is named by the rule's check of the stored value, reported by the data check and
// refused by a computation with the same message. A value with a bound above 0 refuses 0
// itself. The dialogs store each as typed; only these refuse it.
TEST_F(EnteredRanges, EveryRuleInsideAtTheEdgesAndOutside) {
    std::optional<EnteredWhen> project;  // the settings of the project open
    int serial = 0;
    for (const EnteredValue& e : engine::deck::kEnteredValues) {
        // A table made from a number as number 1.
        const QString table = S(e.table).replace(QStringLiteral("%d"), QStringLiteral("1"));
        const QString column = S(e.column);
        SCOPED_TRACE(
            (table + QLatin1Char('.') + column + QLatin1Char(' ') + S(e.rule->name)).toStdString());
        // The bounds of the value itself; those of a list over its rows have a test of their
        // own.
        bool aboveZero = false;
        if (!e.record.empty())
            for (const auto bound : engine::deck::PhysicalBoundsOf(e.record, e.list, e.value))
                aboveZero = aboveZero || bound == engine::deck::PhysicalBound::AboveZero ||
                            bound == engine::deck::PhysicalBound::NotNegative;
        // A value the deck takes negated (scale −1) swaps the ends.
        const double low = std::min(e.rule->low / e.scale, e.rule->high / e.scale);
        const double high = std::max(e.rule->low / e.scale, e.rule->high / e.scale);
        const double step = std::max(1e-6, (high - low) * 1e-3);
        struct Try {
            double value;
            bool refused;
        };
        const std::vector<Try> tries = {{(low + high) / 2, false},
                                        {low, aboveZero && low <= 0},
                                        {high, false},
                                        {low - step, true},
                                        {high + step, true}};
        if (project != e.when) {
            TearDown();
            file_ = MakeProject(dir_.path(), ProjectFor(e.when),
                                "r" + std::to_string(++serial) + ".vty");
            db_ = OpenProjectDatabase(Q(file_.string()), connectionName());
            project = e.when;
        }
        for (const Try& t : tries) {
            SCOPED_TRACE(t.value);
            // Each value on the project as made: its savepoint is rolled back at the end.
            Savepoint stored(db_);
            Exec(db_,
                 QStringLiteral("update %1 set %2=? where rowid=(select min(rowid) from %1)")
                     .arg(QuoteIdentifier(table), QuoteIdentifier(column)),
                 {t.value});
            // The rule's check names it (the first rule of the column that it breaks).
            std::optional<QString> line;
            for (const auto& p : StoredValueProblems(db_, table))
                if (p.column == column && !p.order && !line)
                    line = p.message;
            EXPECT_EQ(line.has_value(), t.refused) << line.value_or(QString()).toStdString();
            if (line) {
                EXPECT_EQ(CheckLines(*line).size(), 1) << line->toStdString();
                // A computation refuses it with the data check's line (its zero line for a 0
                // that has one).
                const auto refusals = EngineRefusals(db_);
                EXPECT_TRUE(std::any_of(refusals.begin(), refusals.end(), [&](const QString& r) {
                    return r == *line || r == column + QStringLiteral("不能为0!");
                })) << line->toStdString();
            }
        }
    }
}

// The node lines of the section types the change points take and the tendons of a design's
// layers: each value against its rule and the heights upwards from the soffit, every line
// naming the table, the row as the grid shows it (by its key, whatever the stored order), the
// field and the range.
TEST_F(EnteredRanges, NodeLinesAndLayerTendonsByTheRowShown) {
    const std::string nodes =
        " (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 double);";
    Open(ProjectFor(EnteredWhen::Always) +
         "update 上构主跨边梁纵向信息 set 截面类型号=2;"
         "insert into 上构主跨边梁纵向信息 values (2,5,3);"
         // Stored out of key order: by 变宽点序号 the heights are 0, 1.2, 1.
         "create table 第2类截面参数" +
         nodes +
         "insert into 第2类截面参数 values (3,0.2,0,1),(1,0.2,0,0),(2,0,0,1.2);"
         // A section without height.
         "create table 第3类截面参数" +
         nodes +
         "insert into 第3类截面参数 values (1,0.2,0,0.5),(2,0.2,0,0.5);"
         // No change point takes type 4: the deck never reads it.
         "create table 第4类截面参数" +
         nodes +
         "insert into 第4类截面参数 values (1,-1,0,0),(2,0.2,0,-1);"
         "insert into 边梁第1层钢束信息 values (3,-0.4,1.5,0.004),(2,-301,0.001,0.004);"
         // The anchors lie before the support, within the next span's support.
         "update 上构主跨纵向信息 set 相邻跨支座之间的距离=0.5;");
    EXPECT_EQ(CheckLines(QStringLiteral("截面参数")),
              (QStringList{
                  "第2类截面参数第2行的节线宽度(m)应大于0，而不是0",
                  "第2类截面参数第3行的至截面下缘高度(m)不应小于第2行的1.2，而不是1",
                  "第3类截面参数第2行（最后一行）的至截面下缘高度(m)应大于第1行的0.5，而不是0.5",
              }));
    EXPECT_EQ(CheckLines(QStringLiteral("边梁第1层钢束信息第")),
              (QStringList{
                  "边梁第1层钢束信息第2行的左锚点至支点距离(m)应在-300到300之间，而不是-301",
                  "边梁第1层钢束信息第3行的钢束面积(m2)应在0到1之间，而不是1.5",
              }));
    // An empty height is the deck's 0.
    Exec(db_, QStringLiteral("update 第2类截面参数 set 至下缘高度=null where 变宽点序号=3"));
    EXPECT_EQ(CheckLines(QStringLiteral("第3行的至截面下缘高度")),
              QStringList{"第2类截面参数第3行的至截面下缘高度(m)不应小于第2行的1.2，而不是0"});
    // Reinforced concrete: Armaton designs with no width below its own.
    Exec(db_, QStringLiteral("update 控制信息 set 结构类型='钢筋混凝土结构';"));
    Exec(db_, QStringLiteral("update 第2类截面参数 set 初始宽度=0.0005 where 变宽点序号=2"));
    EXPECT_EQ(CheckLines(QStringLiteral("第2行的节线宽度")),
              QStringList{"第2类截面参数第2行的节线宽度(m)应在0.001到100之间，而不是0.0005"
                          "（普通钢筋混凝土梁的截面各节线须有宽度）"});
}

// The tendons a girder's list can hold, whatever their layers or levels, and its levels: the
// sum of a design's 本层钢束总数 or a check's 根数, the design's rows and the check's distinct
// Y2, each as the engine counts them.
TEST_F(EnteredRanges, TotalsOfTheTendonsAndLevels) {
    const std::string rows21 =
        "with recursive n(k) as (select 1 union all select k+1 from n "
        "where k<21) ";
    const std::string layer2 =
        "create table 边梁第2层钢束信息 (本层钢束编号 int,左锚点至支点距离 double,"
        " 钢束面积 double,孔道面积 double);"
        "insert into 边梁第2层钢束信息 values (1,-0.4,0.001,0.004);";
    struct Case {
        const char* name;
        std::string sql;
        const char* table;
        QStringList lines;
    };
    const Case cases[] = {
        {"design, 40 tendons in two layers",
         layer2 + "delete from 后张法边梁钢束信息;"
                  "insert into 后张法边梁钢束信息 values (1,'相同',0.1,30,5),(2,'相同',0.2,10,5);",
         "后张法边梁钢束信息",
         {}},
        {"design, 41 tendons in two layers",
         layer2 + "delete from 后张法边梁钢束信息;"
                  "insert into 后张法边梁钢束信息 values (1,'相同',0.1,30,5),(2,'相同',0.2,11,5);",
         "后张法边梁钢束信息",
         {"后张法边梁钢束信息的本层钢束总数之和应在0到40之间，而不是41（超出本程序的容量）"}},
        {"design, 21 layers",
         "delete from 先张法边梁钢束信息; update 控制信息 set 预应力工艺='先张法';" + rows21 +
             "insert into 先张法边梁钢束信息 select k,0.1,1,0.0001 from n;",
         "先张法边梁钢束信息",
         {"先张法边梁钢束信息的钢束层数应在0到20之间，而不是21（超出本程序的容量）"}},
        {"check, 41 strands of a pretensioned girder",
         "update 控制信息 set 计算信息='预应力筋验算', 预应力工艺='先张法';"
         "insert into 先张法边梁钢束验算信息 values (2,-0.3,0.1,8,0.1,0.0001,37);",
         "先张法边梁钢束验算信息",
         {"先张法边梁钢束验算信息的根数之和应在0到40之间，而不是41（超出本程序的容量）"}},
        {"check, 21 levels of the middle girder",
         "update 控制信息 set 计算信息='预应力筋验算', 边中梁配筋是否相同='不同';" + rows21 +
             "insert into 后张法中梁钢束验算信息 select k+1,-0.4,0.35,4,k*0.01+0.5,40,0.000973,"
             "0.00385,1,1 from n;",
         "后张法中梁钢束验算信息",
         {"后张法中梁钢束验算信息的中梁钢束层数应在0到20之间，而不是22（超出本程序的容量）"}},
        {"check, the same 21 levels where the middle girder is not read",
         "update 控制信息 set 计算信息='预应力筋验算';" + rows21 +
             "insert into 后张法中梁钢束验算信息 select k+1,-0.4,0.35,4,k*0.01+0.5,40,0.000973,"
             "0.00385,1,1 from n;",
         "后张法中梁钢束验算信息",
         {}},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        file_ = MakeProject(dir_.path(), ProjectFor(EnteredWhen::Always) + c.sql,
                            "t" + std::to_string(++serial) + ".vty");
        db_ = OpenProjectDatabase(Q(file_.string()), connectionName());
        EXPECT_EQ(CheckLines(QString::fromUtf8(c.table) + QStringLiteral("的")), c.lines);
    }
}

// The messages as a user reads them, in the units the dialog enters, for the value stored.
TEST_F(EnteredRanges, MessagesNameTheFieldItsRangeAndTheValue) {
    struct Case {
        const char* sql;
        const char* table;
        const char* column;
        QVariant value;
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {"", "上构主跨横向信息", "车行道宽度", 0.4, "车行道宽度(m)应在0.5到100之间，而不是0.4"},
        {"", "上构主跨横向信息", "车行道宽度", QVariant(),
         "车行道宽度(m)应在0.5到100之间，而不是空值"},
        {"", "上构主跨横向信息", "行车道数", 21,
         "行车道数应在1到20之间，而不是21（实际桥梁不会超过此数）"},
        {"", "上构主跨横向信息", "行车道数", 0, "行车道数应在1到20之间，而不是0"},
        // A stored "nan" is a number to Qt but above no limit: the upper limit's note does
        // not explain it.
        {"", "上构主跨横向信息", "行车道数", QStringLiteral("nan"),
         "行车道数应在1到20之间，而不是nan"},
        // γ0 enters the deck in percent.
        {"", "控制信息", "结构重要性系数", 2.5, "结构重要性系数应在0.5到2之间，而不是2.5"},
        {"", "控制信息", "结构重要性系数", 2.0, ""},
        {"", "上构材料信息", "抗弯弹性模量折减系数", 0.01,
         "抗弯弹性模量折减系数应在0.05到2之间，而不是0.01"},
        {"", "预应力筋设计", "预应力钢束张拉控制应力", 0.0,
         "预应力钢束张拉控制应力(MPa)应大于0，而不是0"},
        {"", "预应力筋设计", "孔道摩阻系数", 2.5, "孔道摩阻系数应在0到2之间，而不是2.5"},
        // Tendra divides by the stirrup area in its stirrup spacing.
        {"", "普通钢筋信息", "箍筋面积", 0.0, "箍筋面积(cm2)应大于0，而不是0"},
        {"", "普通钢筋信息", "箍筋面积", 1.571, ""},
        // Values an engine reads only in some projects.
        {"", "预应力筋设计", "台座温差", 500.0, ""},
        {"update 控制信息 set 预应力工艺='先张法'", "预应力筋设计", "台座温差", 500.0,
         "台座温差(℃)应在-200到200之间，而不是500"},
        {"", "普通钢筋信息", "最大裂缝宽度", 0.0, ""},
        {"update 控制信息 set 结构类型='钢筋混凝土结构'", "普通钢筋信息", "最大裂缝宽度", 0.0,
         "最大裂缝宽度(mm)应在0.001到100之间，而不是0"},
        {"update 控制信息 set 结构类型='钢筋混凝土结构'", "预应力筋设计", "预应力钢束张拉控制应力",
         0.0, ""},
        {"update 上构主跨横向信息 set 主梁片数=2", "上构主跨横向信息", "中梁中轴线之间的距离", 0.0,
         ""},
        {"update 上构主跨横向信息 set 主梁片数=3", "上构主跨横向信息", "中梁中轴线之间的距离", 0.0,
         "中梁中轴线之间的距离(m)应在0.05到100之间，而不是0（主梁为三片及以上时须给出）"},
        {"", "荷载信息", "现浇重量", -1.0, ""},
        {"update 荷载信息 set 安装方式=50", "荷载信息", "现浇重量", -1.0,
         "现浇重量应在0到100000之间，而不是-1"},
        // A text that is no number is the deck's to refuse, with its own message.
        {"", "上构主跨横向信息", "车行道宽度", QStringLiteral("abc"), ""},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " " + c.sql);
        TearDown();
        Open(c.sql, "m" + std::to_string(++serial) + ".vty");
        UpdateSettingsRow(db_, QString::fromUtf8(c.table),
                          {{QString::fromUtf8(c.column), c.value}});
        QString message;
        for (const auto& p : StoredValueProblems(db_, QString::fromUtf8(c.table)))
            if (p.column == QString::fromUtf8(c.column) && message.isEmpty())
                message = p.message;
        EXPECT_EQ(message, QString::fromUtf8(c.message));
    }
}

// A post-tensioned check's tendon rises from its level Y2 at X2 to its anchor Y1 at X1: the
// bend angle atan((Y1 − Y2) / (X2 − X1)) the deck writes must lie from 0° to 90°. A Y1 on the
// wrong side of Y2 (a cleared Y1 is the deck's 0) is named by table, row and column in the
// data check, and a computation refuses it in the same words, before the deck names its
// angle.
TEST_F(EnteredRanges, ACheckedTendonBendsUpFromItsLevel) {
    struct Case {
        const char* values;   // 钢束编号, X1, Y1, X2, Y2 of the second row
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {"2,0.5,NULL,8,0.1",
         "后张法边梁钢束验算信息第2行的Y1(m)应不小于Y2(m)的0.1，而不是空值（钢束的起弯角应在0到"
         "90度之间）"},
        {"2,0.5,0.05,8,0.1",
         "后张法边梁钢束验算信息第2行的Y1(m)应不小于Y2(m)的0.1，而不是0.05（钢束的起弯角应在0到"
         "90度之间）"},
        // An anchor to the right of the level's point bends the other way.
        {"2,8,0.3,0.5,0.1",
         "后张法边梁钢束验算信息第2行的Y1(m)应不大于Y2(m)的0.1，而不是0.3（钢束的起弯角应在0到"
         "90度之间）"},
        {"2,0.5,0.1,8,0.1", ""},  // a straight tendon
        {"2,8,0.05,0.5,0.1", ""},
        {"2,0.5,0.1,0.5,0.1", ""},  // no angle: the deck writer names X1 = X2
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        TearDown();
        file_ = MakeProject(dir_.path(),
                            ProjectFor(EnteredWhen::PostTensionedCheck) +
                                "insert into 后张法边梁钢束验算信息 "
                                "(钢束编号,X1,Y1,X2,Y2,半径,钢束面积,孔道面积,根数,"
                                "张拉批次) values (" +
                                c.values + ",40,0.000973,0.00385,1,1);",
                            "b" + std::to_string(++serial) + ".vty");
        db_ = OpenProjectDatabase(Q(file_.string()), connectionName());
        const QString message = QString::fromUtf8(c.message);
        const QStringList lines = CheckLines(QStringLiteral("起弯角"));
        if (message.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty()) << lines.join('|').toStdString();
        } else {
            EXPECT_EQ(lines, QStringList{message});
            EXPECT_TRUE(ComputationRefuses(db_, message));
        }
    }
    // The middle girder's table when its tendons differ, and not a pretensioned check's,
    // whose deck writes no bend angle.
    TearDown();
    file_ = MakeProject(dir_.path(),
                        ProjectFor(EnteredWhen::PostTensionedMiddleCheck) +
                            "update 后张法中梁钢束验算信息 set Y1=NULL;",
                        "middle.vty");
    db_ = OpenProjectDatabase(Q(file_.string()), connectionName());
    EXPECT_EQ(
        CheckLines(QStringLiteral("起弯角")),
        QStringList{QStringLiteral("后张法中梁钢束验算信息第1行的Y1(m)应不小于Y2(m)的0.12，而不是"
                                   "空值（钢束的起弯角应在0到90度之间）")});
    TearDown();
    file_ = MakeProject(
        dir_.path(),
        ProjectFor(EnteredWhen::PretensionedCheck) + "update 先张法边梁钢束验算信息 set Y1=NULL;",
        "pre.vty");
    db_ = OpenProjectDatabase(Q(file_.string()), connectionName());
    EXPECT_TRUE(CheckLines(QStringLiteral("起弯角")).isEmpty());
}

// The chord widths of the section types the change points take, as the engine that designs
// the girder reads them: named by 截面信息's row and column in the data check, and refused by
// a computation in the same words, where the deck's reader named a line of input.dat. A type
// no change point takes is not in the deck.
TEST_F(EnteredRanges, ChordWidthsOfTheSectionsTakenByTheirRow) {
    const std::string sections =
        "create table 第1类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
        " 至下缘高度 double);"
        "insert into 第1类截面参数 values (1,0.2,0,0),(2,0.2,0,1.5);"
        "create table 第2类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
        " 至下缘高度 double);"
        "insert into 第2类截面参数 values (1,0.2,0,0),(2,0.2,0,1.5);"
        "delete from 上构主跨边梁纵向信息;"
        "insert into 上构主跨边梁纵向信息 values (1,0,2),(2,5,2);"
        // Stored in another order than the grid shows them: type 2 is the grid's row 2.
        "insert into 截面信息 values (2,'否',2,2,%1,%2,0.2),(1,'否',2,2,0,0,0.2);";
    struct Case {
        const char* structure;
        const char* top;
        const char* bottom;
        QStringList lines;
    };
    const Case cases[] = {
        {"预应力混凝土结构",
         "0",
         "NULL",
         {"截面信息第2行的上缘计算宽度(m)应大于0，而不是0",
          "截面信息第2行的下缘计算宽度(m)应大于0，而不是空值"}},
        {"预应力混凝土结构", "1.6", "0.5", {}},
        {"预应力混凝土结构",
         "1.6",
         "101",
         {"截面信息第2行的下缘计算宽度(m)应在0到100之间，而不是101"}},
        {"钢筋混凝土结构",
         "0.0005",
         "0.5",
         {"截面信息第2行的上缘计算宽度(m)应在0.001到100之间，而不是0.0005（普通钢筋混凝土梁的设计须"
          "给出计算宽度）"}},
        {"钢筋混凝土结构", "1.6", "0.5", {}},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.structure) + " " + c.top + " " + c.bottom);
        TearDown();
        const QString sql =
            QString::fromUtf8(sections).arg(QString::fromUtf8(c.top), QString::fromUtf8(c.bottom)) +
            QStringLiteral("update 控制信息 set 结构类型='%1';")
                .arg(QString::fromUtf8(c.structure));
        file_ =
            MakeProject(dir_.path(), sql.toStdString(), "w" + std::to_string(++serial) + ".vty");
        db_ = OpenProjectDatabase(Q(file_.string()), connectionName());
        EXPECT_EQ(CheckLines(QStringLiteral("计算宽度")), c.lines);
        for (const QString& line : c.lines)
            EXPECT_TRUE(ComputationRefuses(db_, line)) << line.toStdString();
    }
}

// The entered values at the ends of their rules as the data check judges them: the engines'
// reader judges the same table (DeckReaderTest), so the two cannot drift apart.
TEST_F(EnteredRanges, EdgeValuesAreJudgedAsTheEnginesReaderJudgesThem) {
    Open();
    for (const auto& c : kRuleEdgeCases) {
        SCOPED_TRACE(std::string(c.column) + " " + std::to_string(c.value));
        UpdateSettingsRow(db_, QString::fromUtf8(c.table),
                          {{QString::fromUtf8(c.column), c.value}});
        bool named = false;
        for (const auto& p : StoredValueProblems(db_, QString::fromUtf8(c.table)))
            named = named || p.column == QString::fromUtf8(c.column);
        EXPECT_EQ(!named, c.inside);
    }
}

// The settings write stores what the dialog was given; the data check names a value an
// engine would refuse, row by row, and a computation refuses it in the same words.
TEST_F(EnteredRanges, WritesStoreTheDataCheckAndTheComputationRefuse) {
    Open(ProjectFor(EnteredWhen::Always) + "insert into 特载轴位个数 values (2,1.4,-5);");
    UpdateSettingsRow(db_, QStringLiteral("上构主跨横向信息"),
                      {{QStringLiteral("车行道宽度"), 120.0}});
    EXPECT_EQ(Query("select 车行道宽度 || '' from 上构主跨横向信息"), "120.0");
    const QString wide = QStringLiteral("车行道宽度(m)应在0.5到100之间，而不是120");
    EXPECT_EQ(CheckLines(QStringLiteral("车行道宽度(m)")), QStringList{wide});
    EXPECT_EQ(
        CheckLines(QStringLiteral("轴重")),
        QStringList{QStringLiteral("特载轴位个数第2行的轴重(kN)应在0到100000之间，而不是-5")});
    const auto refusals = EngineRefusals(db_);
    EXPECT_TRUE(std::find(refusals.begin(), refusals.end(), wide) != refusals.end());
}

// The materials and torsion dialogs keep rows a reader does not take in place; what their
// saves store beyond an engine's rule is named by the data check and refused by a
// computation, as for the other dialogs.
TEST_F(EnteredRanges, MaterialsAndTorsionSavesStoreTheDataCheckRefuses) {
    struct Case {
        const char* name;
        std::function<void(QSqlDatabase)> save;
        const char* query;
        const char* stored;
        const char* line;  // the data check's line and the computation's refusal
    };
    const MaterialTexts zeros = {"0", "25", "24", "34500", "32500"};
    const HbtTexts edge = {"1.6", "0.25", "0", "0", "0.18", "0.2", "120", "0"};
    const Case cases[] = {
        {"materials, fresh project's zeros",
         [&](QSqlDatabase db) {
             SaveMaterials(db, zeros, QStringLiteral("C50"), QStringLiteral("C50"));
         },
         "select count(*) || ',' || ifnull(sum(预制梁容重), 'x') from 上构材料信息", "1,0.0",
         "预制梁容重不能为0!"},
        {"torsion beyond any deck",
         [&](QSqlDatabase db) { SaveTorsion(db, QStringLiteral("T梁"), edge, {}); },
         "select count(*) || ',' || ifnull(sum(HBT7), 'x') from 上构主跨抗扭刚度数组", "1,120.0",
         "边梁抗扭尺寸HBT7(m)应在0到100之间，而不是120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Open("");
        c.save(db_);
        EXPECT_EQ(Query(c.query), c.stored);
        EXPECT_EQ(CheckLines(QString::fromUtf8(c.line)), QStringList{QString::fromUtf8(c.line)});
        const auto refusals = EngineRefusals(db_);
        EXPECT_TRUE(std::find(refusals.begin(), refusals.end(), QString::fromUtf8(c.line)) !=
                    refusals.end());
    }
}

// A value the driver reads as a number (SQLite's integer or real) is the number its text reads
// as, so that the rules judge a typed 2.5 and a stored "2.5" alike; blanks, texts that are
// no number and nulls of either kind are none.
TEST(StoredNumbers, TypedValuesReadAsTheirText) {
    const struct {
        const char* name;
        QVariant value;
        std::optional<double> number;
    } cases[] = {
        {"integer", QVariant(7), 7.0},
        {"64-bit integer beyond a double's whole numbers", QVariant(qlonglong(9007199254740993)),
         9007199254740992.0},
        {"real", QVariant(0.1), 0.1},
        {"negative real", QVariant(-2.5), -2.5},
        {"text with blanks", QVariant(QStringLiteral(" 2.5 ")), 2.5},
        {"text in exponent form", QVariant(QStringLiteral("1e-07")), 1e-07},
        {"blank text", QVariant(QStringLiteral("  ")), std::nullopt},
        {"text that is no number", QVariant(QStringLiteral("abc")), std::nullopt},
        {"null", QVariant(), std::nullopt},
        {"null real", QVariant(QMetaType(QMetaType::Double)), std::nullopt},
        {"null integer", QVariant(QMetaType(QMetaType::LongLong)), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StoredNumber(c.value), c.number);
    }
    // A real 0 below zero reads as its text "-0" does.
    const auto zero = StoredNumber(QVariant(-0.0));
    ASSERT_TRUE(zero.has_value());
    EXPECT_TRUE(std::signbit(*zero));
}

}  // namespace
