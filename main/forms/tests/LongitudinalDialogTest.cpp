// The longitudinal layout dialog: change-point checks, the refill of the torsion array from
// the section designer's tables, the change-point grids and the sketch.
#include <gtest/gtest.h>
#include <QGroupBox>
#include <QLineEdit>
#include <algorithm>

#include "DialogTestSupport.h"
#include "main/dialogs/CheckDB.h"
#include "main/dialogs/DialogConventions.h"
#include "main/forms/DataGrid.h"
#include "main/forms/TBeamSecLoc.h"

using namespace vantry;
using namespace vantry::testing;

namespace {

// Tables the section designer leaves: section 1 a T girder (category 2) with its eight
// torsion dimensions, section 2 a solid slab (category 4) whose table holds only five rows.
constexpr const char* kDesignerTables =
    "insert into 截面信息 (截面类型编号) values (1),(2);"
    "create table 截面类型 ([ID] LONG, 截面编号 long, 截面类型1 long, 截面类型2 long,"
    " 字段名称 NCHAR VARYING(50), 字段值 float);"
    "insert into 截面类型 values (1,1,2,1,'H',1.9),(2,1,2,1,'B',0.2),(3,2,4,1,'H',0.5);"
    "create table 第1类截面参数HBT (HBT double);"
    "insert into 第1类截面参数HBT values (1.8),(0.25),(0),(0),(0.16),(0.18),(0.5),(0);"
    "create table 第2类截面参数HBT (HBT double);"
    "insert into 第2类截面参数HBT values (0.6),(0.1),(0.2),(0.3),(0.4);";

std::string PointsSql(const char* table, const char* rows) {
    return std::string("delete from ") + table + "; insert into " + table + " values " + rows + ";";
}

class Longitudinal : public HostedDialogTest<TBeamSecLoc> {
  protected:
    std::string Torsion() {
        return Query(
            "select 主梁截面形式 || '|' || ifnull(HBT1,'-') || ',' || ifnull(HBT2,'-') "
            "|| ',' || ifnull(HBT5,'-') || ',' || ifnull(HBT8,'-') || '|' || "
            "ifnull(ZHBT1,'-') || ',' || ifnull(ZHBT5,'-') || ',' || ifnull(ZHBT8,'-') "
            "from 上构主跨抗扭刚度数组");
    }
};

TEST_F(Longitudinal, ChangePointCountAndMidSpanChecks) {
    struct Case {
        const char* alike;   // 控制信息.边中梁截面是否相同
        const char* edge;    // rows (key, distance m, type) or "" for none
        const char* middle;  // likewise
        double span;         // L, m
        const char* message;
    };
    const Case cases[] = {
        {"相同", "(1,0,1),(2,15,2)", "", 30, nullptr},
        {"相同", "(1,0,1)", "", 30, "主梁截面变化点个数不能少于2个!"},
        {"相同", "", "", 30, "主梁截面变化点个数不能少于2个!"},
        // Not a tolerance test: any difference from L/2 is refused.
        {"相同", "(1,0,1),(2,15.000001,2)", "", 30, "主梁截面纵向变化信息输入到主梁跨中位置!"},
        // 2 × 0.15 is exactly the double nearest 0.3.
        {"相同", "(1,0,1),(2,0.15,2)", "", 0.3, nullptr},
        // The last point is the highest key, whatever order the rows were written in.
        {"相同", "(2,15,2),(1,0,1)", "", 30, nullptr},
        // An empty distance and span: 0 = 0. That the two points lie at one place is the data
        // check's to name, as below.
        {"相同", "(1,0,1),(2,null,2)", "", 0, nullptr},
        {"相同", "(1,0,1),(2,9,1),(3,4,1),(4,15,2)", "", 30, nullptr},
        {"不同", "(1,0,1),(2,15,2)", "(1,-0.5,1),(2,-0.5,1),(3,15,1)", 30, nullptr},
        {"不同", "(1,0,1),(2,15,2)", "(1,0,1),(2,15,1)", 30, nullptr},
        {"不同", "(1,0,1)", "(1,0,1)", 30, "边梁截面变化点个数不能少于2个!"},
        {"不同", "(1,0,1),(2,14,2)", "(1,0,1),(2,15,1)", 30,
         "边梁截面纵向变化信息输入到主梁跨中位置!"},
        {"不同", "(1,0,1),(2,15,2)", "(1,0,1)", 30, "中梁截面变化点个数不能少于2个!"},
        {"不同", "(1,0,1),(2,15,2)", "(1,0,1),(2,14,1)", 30,
         "中梁截面纵向变化信息输入到主梁跨中位置!"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alike) + " " + c.edge + " / " + c.middle);
        ExecSql(file_,
                std::string("update 控制信息 set 边中梁截面是否相同='") + c.alike +
                    "'; delete from 上构主跨边梁纵向信息; delete from 上构主跨中梁纵向信息;");
        if (*c.edge)
            ExecSql(file_, PointsSql("上构主跨边梁纵向信息", c.edge));
        if (*c.middle)
            ExecSql(file_, PointsSql("上构主跨中梁纵向信息", c.middle));
        const auto message = CheckChangePoints(db_, c.span);
        EXPECT_EQ(message.value_or(QString()),
                  c.message ? QString::fromUtf8(c.message) : QString());
    }
}

// Change points out of the engines' order or range pass 确定's own checks; the data check
// names them by girder and number, each further along than the one before, and a
// computation refuses them in the same words.
TEST_F(Longitudinal, ChangePointsTheEnginesRefuseAreNamedByTheDataCheck) {
    struct Case {
        const char* alike;
        const char* edge;
        const char* middle;
        const char* line;
    };
    const Case cases[] = {
        // An empty distance is the deck's 0: the two points lie at one place.
        {"相同", "(1,0,1),(2,null,2)", "",
         "边梁第2号截面变化点的距左支点的距离(m)应大于第1号截面变化点的0，而不是0"},
        // The points are taken in the order of their numbers, each further along.
        {"相同", "(1,0,1),(2,9,1),(3,4,1),(4,15,2)", "",
         "边梁第3号截面变化点的距左支点的距离(m)应大于第2号截面变化点的9，而不是4"},
        {"不同", "(1,0,1),(2,15,2)", "(1,-0.5,1),(2,-0.5,1),(3,15,1)",
         "中梁第2号截面变化点的距左支点的距离(m)应在0到300之间，而不是-0.5"},
        {"不同", "(1,0,1),(2,15,2)", "(1,-0.5,1),(2,0,1),(3,0,1),(4,15,1)",
         "中梁第3号截面变化点的距左支点的距离(m)应大于第2号截面变化点的0，而不是0"},
    };
    // The node lines of both section types, of one height.
    Open(
        "create table 第1类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
        " 至下缘高度 double);"
        "insert into 第1类截面参数 values (1,0.2,0,0),(2,0.2,0,1.5);"
        "create table 第2类截面参数 as select * from 第1类截面参数;");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alike) + " " + c.edge + " / " + c.middle);
        ExecSql(file_,
                std::string("update 控制信息 set 边中梁截面是否相同='") + c.alike +
                    "'; delete from 上构主跨边梁纵向信息; delete from 上构主跨中梁纵向信息;");
        ExecSql(file_, PointsSql("上构主跨边梁纵向信息", c.edge));
        if (*c.middle)
            ExecSql(file_, PointsSql("上构主跨中梁纵向信息", c.middle));
        const QString line = QString::fromUtf8(c.line);
        QStringList red;
        try {
            RunDataCheck(db_, [&](CheckState state, const QString& text) {
                if (state == CheckState::Error && text.contains(QStringLiteral("截面变化点")))
                    red << text.trimmed();
            });
        } catch (const DatabaseError&) {
            // A later group's table of this small project: the change points come before.
        }
        EXPECT_EQ(red, QStringList{line});
        const auto refusals = EngineRefusals(db_);
        EXPECT_TRUE(std::find(refusals.begin(), refusals.end(), line) != refusals.end());
    }
}

TEST_F(Longitudinal, ARefusedLayoutWritesNothing) {
    Start(std::string(kDesignerTables) + "update 上构主跨纵向信息 set 主梁计算跨径=20;" +
          PointsSql("上构主跨边梁纵向信息", "(1,0,1),(2,10,2)"));
    const std::string torsion = Torsion();
    EXPECT_EQ(form_->DBEdt_ZSpan->text(), QStringLiteral("20"));
    form_->DBEdt_ZSpan->setText(QStringLiteral("30"));  // mid-span would be 15
    form_->DBEdt_ZSlabCount->setText(QStringLiteral("3"));
    form_->Btn_OKClick();
    EXPECT_EQ(messages_.texts(),
              QStringList{QStringLiteral("主梁截面纵向变化信息输入到主梁跨中位置!")});
    EXPECT_EQ(Query("select 主梁计算跨径 || '|' || ifnull(每片梁的中横隔板数, '-') from "
                    "上构主跨纵向信息"),
              "20.0|0");
    EXPECT_EQ(Torsion(), torsion);
    EXPECT_TRUE(host_->steps.isEmpty());
    EXPECT_NE(form_->result(), QDialog::Accepted);

    // A count that is no whole number: the conversion error, nothing written either.
    form_->DBEdt_ZSpan->setText(QStringLiteral("20"));
    form_->DBEdt_ZSlabCount->setText(QStringLiteral("2.5"));
    messages_.clear();
    RunDialogHandler(form_.get(), [&] { form_->Btn_OKClick(); });
    EXPECT_EQ(messages_.texts(),
              QStringList{QStringLiteral("每片梁的中横隔板数：“2.5”不是有效的整数")});
    EXPECT_EQ(Query("select ifnull(每片梁的中横隔板数, '-') from 上构主跨纵向信息"), "0");
}

// Lengths the engines would refuse are stored by 确定 (its own checks are the change points'
// count and mid-span); the data check names each with its allowed range, and a computation
// refuses it in the same words. A span of 0 has the data check's own line.
TEST_F(Longitudinal, LengthsOutsideTheEnginesRangesAreStoredAndNamedByTheDataCheck) {
    struct Case {
        const char* span;
        const char* change;  // 主梁支点与跨中横向分配系数变化点到左支点距离
        const char* points;  // edge change points (key, distance m, type)
        const char* line;    // the data check's line
    } cases[] = {
        {"-19.5", "5", "(1,0,1),(2,-9.75,1)", "主梁计算跨径(m)应在0.5到300之间，而不是-19.5"},
        {"0", "5", "(1,0,1),(2,0,1)", "主梁计算跨径不能为0!"},
        {"400", "5", "(1,0,1),(2,200,1)", "主梁计算跨径(m)应在0.5到300之间，而不是400"},
        {"30", "-1", "(1,0,1),(2,15,1)",
         "横向分配系数变化点到左支点距离(m)应在0到300之间，而不是-1"},
        {"30", "5", "(1,0,1),(2,-2,1),(3,15,1)",
         "边梁第2号截面变化点的距左支点的距离(m)应在0到300之间，而不是-2"},
        {"30", "5", "(1,-12,1),(2,15,1)",
         "边梁第1号截面变化点的距左支点的距离(m)应在-10到300之间，而不是-12"},
        // The girder's end may overhang the support.
        {"30", "5", "(1,-0.4,1),(2,15,1)", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        messages_.clear();
        form_.reset();
        host_.reset();
        TearDown();
        Start(std::string(kDesignerTables) + "update 上构主跨纵向信息 set 主梁计算跨径=20;" +
              PointsSql("上构主跨边梁纵向信息", c.points));
        form_->DBEdt_ZSpan->setText(QString::fromUtf8(c.span));
        form_->DBEdt_ZChange->setText(QString::fromUtf8(c.change));
        form_->Btn_OKClick();
        EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
        EXPECT_EQ(form_->result(), QDialog::Accepted);
        EXPECT_EQ(Query("select 主梁计算跨径 || '' from 上构主跨纵向信息"),
                  QString::number(QString::fromUtf8(c.span).toDouble(), 'f', 1).toStdString());
        const auto refusals = EngineRefusals(db_);
        const bool refused = c.line && std::find(refusals.begin(), refusals.end(),
                                                 QString::fromUtf8(c.line)) != refusals.end();
        EXPECT_EQ(refused, c.line != nullptr);
        if (!c.line) {
            for (const QString& r : refusals) {
                EXPECT_FALSE(r.contains(QStringLiteral("截面变化点"))) << r.toStdString();
            }
        }
    }
}

TEST_F(Longitudinal, EmptyTorsionArrayIsRefilledFromTheMidSpanSection) {
    // The template's array is all zero; the edge girder ends in section 1.
    Start(std::string(kDesignerTables) +
          "delete from 上构主跨抗扭刚度数组; update 上构主跨纵向信息 set 主梁计算跨径=30;" +
          PointsSql("上构主跨边梁纵向信息", "(1,0,2),(2,15,1)"));
    form_->DBEdt_ZBearing->setText(QStringLiteral("0.4"));
    form_->Btn_OKClick();
    EXPECT_TRUE(messages_.texts().isEmpty());
    EXPECT_EQ(Torsion(), "T梁|1.8,0.25,0.16,0.0|-,-,-");
    EXPECT_EQ(Query("select 相邻跨支座之间的距离 from 上构主跨纵向信息"), "0.4");
    EXPECT_EQ(host_->steps, QStringList{"show 6"});
    EXPECT_EQ(form_->result(), QDialog::Accepted);
}

TEST_F(Longitudinal, DifferentGirdersTakeTheMiddleValuesAndTheMiddleShape) {
    // The middle girder ends in section 2: its table of five rows repeats its last value 0.4
    // for HBT6 to HBT8, and its category 4 gives the shape. Whether the girders differ is the
    // choice of 控制信息 the user makes; 上构主跨横向信息.边中梁是否相同, which no dialog
    // shows, has no say (the template holds "是").
    struct Case {
        const char* sections;    // 控制信息.边中梁截面是否相同
        const char* transverse;  // 上构主跨横向信息.边中梁是否相同
        const char* torsion;
    };
    const Case cases[] = {
        {"不同", "是", "实心板|1.8,0.25,0.16,0.0|0.6,0.4,0.4"},
        {"不同", "否", "实心板|1.8,0.25,0.16,0.0|0.6,0.4,0.4"},
        // Alike: the middle girder's table is not the one the deck reads; the array's middle
        // values and the edge girder's shape stay.
        {"相同", "否", "T梁|1.8,0.25,0.16,0.0|0.0,0.0,0.0"},
        // Neither: the deck refuses the text and writes no middle torsion line, so the middle
        // values are not refilled either; the dialog still shows both grids to be put right.
        {"", "否", "T梁|1.8,0.25,0.16,0.0|0.0,0.0,0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sections) + " " + c.transverse);
        messages_.clear();
        form_.reset();
        host_.reset();
        TearDown();
        Start(std::string(kDesignerTables) + "update 控制信息 set 边中梁截面是否相同='" +
              c.sections + "'; update 上构主跨横向信息 set 边中梁是否相同='" + c.transverse +
              "'; update 上构主跨纵向信息 set 主梁计算跨径=30;" +
              PointsSql("上构主跨边梁纵向信息", "(1,0,1),(2,15,1)") +
              PointsSql("上构主跨中梁纵向信息", "(1,0,1),(2,15,2)"));
        EXPECT_EQ(form_->GroupBox6->isHidden(), std::string(c.sections) == "相同");
        form_->Btn_OKClick();
        EXPECT_TRUE(messages_.texts().isEmpty());
        EXPECT_EQ(Torsion(), c.torsion);
    }
}

TEST_F(Longitudinal, TheArrayIsLeftAloneUnlessEmptyOrTheMidSpanSectionChanged) {
    Start(std::string(kDesignerTables) +
          "update 上构主跨抗扭刚度数组 set 主梁截面形式='箱梁', HBT1=2, HBT5=0.2, HBT7=0.3;"
          "update 上构主跨纵向信息 set 主梁计算跨径=30;" +
          PointsSql("上构主跨边梁纵向信息", "(1,0,2),(2,15,1)"));
    form_->Btn_OKClick();
    EXPECT_EQ(Torsion(), "箱梁|2.0,0.0,0.2,0.0|0.0,0.0,0.0");

    // The mid-span section changed while the dialog was open: refilled from section 2, whose
    // category 4 gives the shape.
    TBeamSecLoc again(*host_, nullptr);
    again.FormActivate();
    ExecSql(file_, "update 上构主跨边梁纵向信息 set 截面类型号=2 where 截面变化点序号=2;");
    again.Btn_OKClick();
    EXPECT_EQ(Torsion(), "实心板|0.6,0.1,0.4,0.4|0.0,0.0,0.0");  // the five rows' last repeats
}

// Girders of their own sections, neither mid-span type changed and the edge values filled:
// an all-zero middle array is refilled (the edge one with it, from the same tables), a filled
// one is left alone.
TEST_F(Longitudinal, AnEmptyMiddleArrayIsRefilledThoughNoMidSpanTypeChanged) {
    const std::pair<const char*, const char*> cases[] = {
        {"0, ZHBT5=0, ZHBT7=0", "实心板|1.8,0.25,0.16,0.0|0.6,0.4,0.4"},
        {"0.7, ZHBT5=0, ZHBT7=0", "箱梁|2.0,0.0,0.2,0.0|0.7,0.0,0.0"},
    };
    for (const auto& [middle, torsion] : cases) {
        SCOPED_TRACE(middle);
        form_.reset();
        host_.reset();
        TearDown();
        Start(std::string(kDesignerTables) +
              "update 控制信息 set 边中梁截面是否相同='不同';"
              "update 上构主跨抗扭刚度数组 set 主梁截面形式='箱梁', HBT1=2, HBT5=0.2, HBT7=0.3,"
              " ZHBT1=" +
              middle +
              ";"
              "update 上构主跨纵向信息 set 主梁计算跨径=30;" +
              PointsSql("上构主跨边梁纵向信息", "(1,0,1),(2,15,1)") +
              PointsSql("上构主跨中梁纵向信息", "(1,0,1),(2,15,2)"));
        form_->Btn_OKClick();
        EXPECT_TRUE(messages_.texts().isEmpty());
        EXPECT_EQ(Torsion(), torsion);
    }
}

TEST(TorsionRefillShape, CategoryOfTheSectionNamesTheShape) {
    const std::pair<int, const char*> cases[] = {{1, "箱梁"},   {2, "T梁"}, {3, "空心板"},
                                                 {4, "实心板"}, {0, ""},    {5, ""}};
    for (auto [category, shape] : cases)
        EXPECT_EQ(ShapeOfCategory(category), QString::fromUtf8(shape)) << category;
}

TEST_F(Longitudinal, UnknownCategoryOrMissingTablesKeepWhatIsStored) {
    // Section 1 has an HBT table but no category rows; section 2 has no HBT table.
    Start(
        "insert into 截面信息 (截面类型编号) values (1),(2);"
        "create table 截面类型 ([ID] LONG, 截面编号 long, 截面类型1 long, 截面类型2 long,"
        " 字段名称 NCHAR VARYING(50), 字段值 float);"
        "create table 第1类截面参数HBT (HBT double); insert into 第1类截面参数HBT values (1.1);"
        "update 上构主跨纵向信息 set 主梁计算跨径=30;" +
        PointsSql("上构主跨边梁纵向信息", "(1,0,1),(2,15,1)"));
    form_->Btn_OKClick();
    // The template's shape stays; the table's one row gives all eight values.
    EXPECT_EQ(Torsion(), "T梁|1.1,1.1,1.1,1.1|0.0,0.0,0.0");

    // Ending in section 2 now: no HBT table, the array stays as it is.
    ExecSql(file_,
            "update 上构主跨边梁纵向信息 set 截面类型号=2 where 截面变化点序号=2;"
            "update 上构主跨抗扭刚度数组 set HBT1=0;");
    TBeamSecLoc again(*host_, nullptr);
    again.FormActivate();
    again.Btn_OKClick();
    EXPECT_EQ(Torsion(), "T梁|0.0,1.1,1.1,1.1|0.0,0.0,0.0");
    EXPECT_EQ(again.result(), QDialog::Accepted);
}

TEST_F(Longitudinal, ChangePointGridsCountsPickListAndCopy) {
    Start(
        "insert into 截面信息 (截面类型编号) values (1),(2),(5);"
        "update 控制信息 set 边中梁截面是否相同='不同';");
    EXPECT_EQ(form_->GroupBox5->title(), QStringLiteral("边梁截面纵向变化信息"));
    EXPECT_EQ(form_->Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(form_->ADOQuery1->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("距左支点距离"));
    // It counts the section types; it does not list their numbers.
    EXPECT_EQ(form_->DBGrid1->pickList(2), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(form_->DBGrid1->pickList(1).isEmpty());

    for (int i = 0; i < 3; ++i)
        form_->UpDown1->step(+1);
    EXPECT_EQ(Query("select group_concat(截面变化点序号, ',') from 上构主跨边梁纵向信息"), "1,2,3");
    form_->ADOQuery1->setCellText(2, 1, QStringLiteral("15"));
    form_->ADOQuery1->setCellText(2, 2, QStringLiteral("2"));
    form_->ADOQuery1->post();
    EXPECT_EQ(form_->DBGrid1->pickList(2), (QStringList{"1", "2", "3"}));  // after the reopen

    form_->Button1Click();
    EXPECT_EQ(Query("select group_concat(截面变化点序号 || ':' || ifnull(距左支点的距离, '-'), ',')"
                    " from 上构主跨中梁纵向信息"),
              "1:-,2:-,3:15.0");
    EXPECT_EQ(form_->Edit2->text(), QStringLiteral("3"));
    EXPECT_EQ(form_->ADOQuery2->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("截面类型"));
    form_->UpDown2->step(-1);
    EXPECT_EQ(Query("select count(*) from 上构主跨中梁纵向信息"), "2");
    EXPECT_EQ(Query("select count(*) from 上构主跨边梁纵向信息"), "3");
}

TEST_F(Longitudinal, AlikeGirdersShowOneGridAndTheWeightModeHidesThePanel) {
    Start(
        "update 上构主跨纵向信息 set 主梁计算跨径=30, "
        "主梁支点与跨中横向分配系数变化点到左支点距离=5;");
    EXPECT_EQ(form_->GroupBox5->title(), QStringLiteral("主梁截面纵向变化信息"));
    EXPECT_TRUE(form_->GroupBox6->isHidden());
    form_->ApplySize(BeamSecLocSizeFor(QStringLiteral("用户输入上构梁重")));
    EXPECT_TRUE(form_->Panel11->isHidden());
    EXPECT_EQ(form_->height(), 357);
    // The points are still checked.
    form_->Btn_OKClick();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("主梁截面变化点个数不能少于2个!")});
}

TEST(BeamSketch, PlainSketchAndTheRedMarkOfEachLength) {
    QImage image(kBeamSketchWidth, kBeamSketchHeight, QImage::Format_RGB32);
    const int W = kBeamSketchWidth, H = kBeamSketchHeight;
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), red = qRgb(255, 0, 0),
               green = qRgb(0, 255, 0);
    DrawBeamSketch(image);
    EXPECT_EQ(image.pixel(300, 20), black);     // girder top
    EXPECT_EQ(image.pixel(50, 45), black);      // girder end
    EXPECT_EQ(image.pixel(300, 114), black);    // mid-span coefficient
    EXPECT_EQ(image.pixel(60, 120), black);     // support coefficient ordinate
    EXPECT_EQ(image.pixel(W - 50, 16), green);  // mid-span line, first dash
    EXPECT_EQ(image.pixel(60, 15), green);      // support centre line, first dot
    EXPECT_EQ(image.pixel(300, 90), white);
    EXPECT_EQ(image.pixel(55, 45), white);
    EXPECT_EQ(image.pixel(95, 125), white);

    struct Case {
        LengthMark mark;
        int x, y;  // a point of its dimension line
    };
    for (const Case& c : {Case{LengthMark::Span, 300, 90}, Case{LengthMark::Bearing, 55, 45},
                          Case{LengthMark::Change, 95, 125}}) {
        DrawBeamSketch(image, c.mark);
        EXPECT_EQ(image.pixel(c.x, c.y), red) << c.x;
        // Only that mark: the sketch is drawn afresh first.
        int marks = 0;
        for (const QPoint p : {QPoint(300, 90), QPoint(55, 45), QPoint(95, 125)})
            marks += image.pixel(p) == red;
        EXPECT_EQ(marks, 1);
        EXPECT_EQ(image.pixel(60, H - 20), black);
    }
}

}  // namespace
