// The tendon check dialog: tensioning batches, the row count, the copy to the middle girder,
// the closing checks with 根数 set to 1, and the sketch against its geometry.
#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <cmath>
#include <functional>
#include <string>

#include "DialogTestSupport.h"
#include "main/dialogs/TableModel.h"
#include "main/forms/DataGrid.h"
#include "main/forms/ImageCanvas.h"
#include "main/forms/TFrm_PreStressCheck.h"
#include "main/testsupport/PictureProbes.h"

using namespace vantry;
using namespace vantry::testing;

namespace {

std::string CheckMode(const char* method, const char* alike) {
    return std::string("update 控制信息 set 计算信息='预应力筋验算', 预应力工艺='") + method +
           "', 边中梁配筋是否相同='" + alike + "';";
}

class PreStressCheck : public HostedDialogTest<TFrm_PreStressCheck> {
  protected:
    bool Close() {
        form_->setResult(0);
        form_->Button2Click();
        return form_->result() == QDialog::Accepted;
    }
    std::string Batches(const char* table) {
        return Query(std::string("select group_concat(钢束编号||':'||ifnull(张拉批次,'-'), ',') "
                                 "from (select * from ") +
                     table + " order by 钢束编号)");
    }
};

TEST_F(PreStressCheck, OlderTablesGetNumberedTensioningBatches) {
    Start(CheckMode("后张法", "不同") +
          "alter table 后张法边梁钢束验算信息 drop column 张拉批次;"
          "alter table 后张法中梁钢束验算信息 drop column 张拉批次;"
          "insert into 后张法边梁钢束验算信息 (钢束编号,Y2) values (1,0.5),(2,0.1),(3,0.3);"
          "insert into 后张法中梁钢束验算信息 (钢束编号,Y2) values (2,0.9),(1,0.2);");
    // Edge girder in Y2 order, middle girder in stored order.
    EXPECT_EQ(Batches("后张法边梁钢束验算信息"), "1:3,2:1,3:2");
    EXPECT_EQ(Batches("后张法中梁钢束验算信息"), "1:2,2:1");
    EXPECT_TRUE(form_->TabsShown());
    EXPECT_EQ(form_->Label1->text(), QStringLiteral("边梁钢束类型总数"));

    // Later openings keep the numbers while the first row in Y2 order has one.
    ExecSql(file_,
            "update 后张法边梁钢束验算信息 set 张拉批次=7 where 钢束编号=1;"
            "update 后张法边梁钢束验算信息 set 张拉批次=null where 钢束编号=3;");
    form_->FormActivate();
    EXPECT_EQ(Batches("后张法边梁钢束验算信息"), "1:7,2:1,3:-");
    // A new row by the up-down carries no batch; once it is the first in Y2 order, the
    // whole table is numbered again.
    form_->UpDown1->step(+1);
    EXPECT_EQ(Batches("后张法边梁钢束验算信息"), "1:7,2:1,3:-,4:-");
    form_->FormActivate();  // row 4 has no Y2 and comes first
    EXPECT_EQ(Batches("后张法边梁钢束验算信息"), "1:4,2:2,3:3,4:1");
}

TEST_F(PreStressCheck, AlikeGirdersShowOnlyTheEdgeTables) {
    Start(CheckMode("后张法", "相同") +
          "insert into 后张法中梁钢束验算信息 (钢束编号,Y2) values (1,0.2);");
    EXPECT_FALSE(form_->TabsShown());
    EXPECT_EQ(form_->Label1->text(), QStringLiteral("钢束类型总数"));
    EXPECT_EQ(form_->ADOQuery1->tableName(), QStringLiteral("后张法边梁钢束验算信息"));
    EXPECT_EQ(Batches("后张法中梁钢束验算信息"), "1:-");  // the middle table is not numbered
}

TEST_F(PreStressCheck, GridTitlesByMethod) {
    Start(CheckMode("后张法", "相同") +
          "insert into 后张法边梁钢束验算信息 (钢束编号) values (1);");
    const QStringList titles = {"钢束编号", "X1(m)",         "Y1(m)",         "X2(m)", "Y2(m)",
                                "半径(m)",  "钢束面积(m^2)", "孔道面积(m^2)", "根数",  "张拉批次"};
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(form_->ADOQuery1->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                  titles[c]);
    EXPECT_TRUE(form_->DBGrid1->isColumnHidden(8));
    EXPECT_GE(form_->DBGrid1->columnWidth(6), 80);

    form_.reset();
    host_.reset();
    TearDown();
    Start(CheckMode("先张法", "相同"));
    EXPECT_EQ(form_->ADOQuery1->tableName(), QStringLiteral("先张法边梁钢束验算信息"));
    EXPECT_EQ(form_->ADOQuery1->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("钢束面积(m^2)"));
    EXPECT_FALSE(form_->DBGrid1->isColumnHidden(6));
}

// Every value shows whole in its column, however narrow the column's own width: 0.000973
// is not cut to "0.…".
TEST_F(PreStressCheck, ValuesShowWholeInTheirColumns) {
    for (const char* method : {"后张法", "先张法"}) {
        SCOPED_TRACE(method);
        form_.reset();
        host_.reset();
        TearDown();
        Start(CheckMode(method, "相同") +
              "insert into 后张法边梁钢束验算信息 values "
              "(1,-0.123456789,0.35,4.5,0.12,40.25,0.000973,0.00385,1,1);"
              "insert into 先张法边梁钢束验算信息 values (1,-0.123456789,0.1,8,0.1,0.000973,4);");
        const QFontMetrics metrics(form_->DBGrid1->font());
        for (int c = 1; c < form_->ADOQuery1->fieldCount(); ++c) {
            if (form_->DBGrid1->isColumnHidden(c))
                continue;
            const QString text =
                form_->ADOQuery1->data(form_->ADOQuery1->index(0, c), Qt::DisplayRole).toString();
            EXPECT_GE(form_->DBGrid1->columnWidth(c), metrics.horizontalAdvance(text) + 8)
                << c << " " << text.toStdString();
        }
    }
}

TEST_F(PreStressCheck, RowCountAndCopyToTheMiddleGirder) {
    Start(CheckMode("后张法", "不同") +
          "insert into 后张法边梁钢束验算信息 values (1,-0.2,1.5,3,0.1,20,0.0014,0.005,3,2),"
          "(2,-0.1,1.2,5,0.2,25,0.0014,0.005,2,1);"
          "insert into 后张法中梁钢束验算信息 (钢束编号) values (1);");
    EXPECT_EQ(form_->Edit1->text(), QStringLiteral("2"));
    form_->UpDown1->step(+1);
    EXPECT_EQ(Query("select group_concat(钢束编号) from 后张法边梁钢束验算信息"), "1,2,3");
    form_->Edit1->setText(QStringLiteral("2"));
    form_->UpDown1Click();
    EXPECT_EQ(Query("select group_concat(钢束编号) from 后张法边梁钢束验算信息"), "1,2");

    form_->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(form_->ADOQuery1->tableName(), QStringLiteral("后张法中梁钢束验算信息"));
    EXPECT_EQ(form_->Edit2->text(), QStringLiteral("1"));
    form_->Button6Click();
    const char* all =
        "select group_concat(钢束编号||X1||Y1||X2||Y2||半径||钢束面积||孔道面积||根数||"
        "张拉批次, ';') from ";
    EXPECT_EQ(Query(std::string(all) + "后张法中梁钢束验算信息"),
              Query(std::string(all) + "后张法边梁钢束验算信息"));
    EXPECT_EQ(form_->ADOQuery1->recordCount(), 2);
    EXPECT_EQ(form_->ADOQuery1->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("X1(m)"));
}

TEST_F(PreStressCheck, ClosingChecksAndTendonCounts) {
    struct Case {
        const char* name;
        const char* method;
        std::string rows;     // SQL for the edge table of the method
        const char* message;  // nullptr: the dialog closes
    };
    const Case cases[] = {
        {"post, all through the support", "后张法",
         "insert into 后张法边梁钢束验算信息 (钢束编号,X1,根数) values "
         "(1,-0.3,4),(2,0,5),(3,null,2);",
         nullptr},
        // Named by its row in the grid, not by its 钢束编号.
        {"post, one right of the support", "后张法",
         "insert into 后张法边梁钢束验算信息 (钢束编号,X1,根数) values (5,-0.3,4),(7,0.001,5);",
         "第2号钢束没有通过支点!"},
        {"pre, one strand through", "先张法",
         "insert into 先张法边梁钢束验算信息 (钢束编号,X1) values (1,0.5),(2,0);", nullptr},
        {"pre, none through", "先张法",
         "insert into 先张法边梁钢束验算信息 (钢束编号,X1) values (1,0.5),(2,0.2);",
         "先张法桥必须至少有一根钢束通过支点!"},
        {"pre, empty table", "先张法", "", "先张法桥必须至少有一根钢束通过支点!"},
        // The post-tensioned grid hides 根数 and the close sets it to 1.
        {"post, a hidden count beyond the engines'", "后张法",
         "insert into 后张法边梁钢束验算信息 (钢束编号,X1,Y1,根数) values (1,-0.3,0.4,50);",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form_.reset();
        host_.reset();
        TearDown();
        // The tendons' areas filled in.
        Start(CheckMode(c.method, "相同") + c.rows +
              "update 后张法边梁钢束验算信息 set 钢束面积=0.001;"
              "update 先张法边梁钢束验算信息 set 钢束面积=0.0001;"
              "insert into 后张法中梁钢束验算信息 (钢束编号,X1,根数) values (1,0.4,6);");
        const bool closed = Close();
        EXPECT_EQ(closed, c.message == nullptr);
        // The main window's diagram is redrawn before the checks.
        EXPECT_TRUE(host_->steps.contains(QStringLiteral("tendons 1")));
        const std::string counts = Query(
            "select group_concat(ifnull(根数,'-')) from (select 根数 from 后张法边梁钢束验算信息 "
            "union all select 根数 from 后张法中梁钢束验算信息)");
        if (c.message) {
            EXPECT_EQ(messages_.texts().back(), Q(c.message));
            EXPECT_NE(counts.find_first_not_of("1,"), std::string::npos) << counts;
        } else {
            // 根数 = 1 on every post-tensioned row, whatever the method; the middle table's
            // tendon right of the support is not tested from the edge page.
            EXPECT_TRUE(counts.empty() || counts.find_first_not_of("1,") == std::string::npos)
                << counts;
            EXPECT_NE(counts, "");
        }
    }
}

// 关闭 makes no range test of its own: a tendon value the engines would refuse, typed into
// the grid or left empty, is stored as typed and the dialog closes with 根数 set to 1; the
// data check names it by table, row as the grid shows it (by 钢束编号) and range, or, for a
// tensioning batch, in the words of the writer of the batch files (the tendons of a girder
// counted after the close: one a row), and a computation refuses it in the same words.
TEST_F(PreStressCheck, ClosingStoresWhatTheDataCheckAndAComputationRefuse) {
    struct Case {
        const char* method;
        const char* alike;
        std::string rows;                                 // SQL for the check tables
        std::function<void(TFrm_PreStressCheck&)> enter;  // typed or added in the dialog
        const char* stored;    // select of what was entered, none: not compared
        const char* expected;  // as SQLite shows it
        std::string line;      // the data check's line and the computation's refusal; empty:
                               // no tensioning batch is named
    };
    const std::string post = "insert into 后张法边梁钢束验算信息 values ";
    const std::string pre = "insert into 先张法边梁钢束验算信息 values ";
    const auto type = [](int row, int column, const char* text) {
        return [=](TFrm_PreStressCheck& f) { f.ADOQuery1->setCellText(row, column, Q(text)); };
    };
    const auto nothing = [](TFrm_PreStressCheck&) {};
    // The refusal of a batch of the edge girder's tendon 2, shown as given.
    const auto batchRefused = [](const std::string& shown) {
        return "表“后张法边梁钢束验算信息”中第2号钢束的张拉批次“" + shown +
               "”应为1到2之间的整数，无法写入张拉批次文件";
    };
    // Edge tendons 1 and 2, middle tendon 1, with the batches given.
    const auto batches = [](const std::string& edge, const std::string& middle) {
        return "insert into 后张法边梁钢束验算信息 values "
               "(1,-0.3,0.4,4,0.1,20,0.001,0.005,3,1),(2,-0.2,0.4,4,0.2,20,0.001,0.005,3," +
               edge +
               ");"
               "insert into 后张法中梁钢束验算信息 values "
               "(1,-0.3,0.4,4,0.1,20,0.001,0.005,2," +
               middle + ");";
    };
    const Case cases[] = {
        {"后张法", "相同",
         post + "(1,-0.3,0.4,4,0.1,20,0.001,0.005,1,1),(2,-0.3,0.4,4,0.2,20,0.001,0.005,1,2);",
         type(1, 2, "-0.1"), "select Y1 from 后张法边梁钢束验算信息 where 钢束编号=2", "-0.1",
         "后张法边梁钢束验算信息第2行的Y1(m)不应小于0，而不是-0.1"},
        {"先张法", "相同", pre + "(1,0,0.1,8,0.1,0.0001,4);", type(0, 5, ""),
         "select ifnull(钢束面积,'') from 先张法边梁钢束验算信息", "",
         "先张法边梁钢束验算信息第1行的钢束面积(m2)应大于0，而不是空值"},
        // The grid's second row is the tendon numbered 2, whatever the stored order.
        {"先张法", "相同", pre + "(2,0,0.1,8,0.1,0.0001,1),(1,0,0.1,8,0.1,0.0001,1);",
         type(1, 2, "60"), "select Y1 from 先张法边梁钢束验算信息 where 钢束编号=2", "60.0",
         "先张法边梁钢束验算信息第2行的Y1(m)应在-50到50之间，而不是60"},
        // More tendons than the engine holds for a girder, each row within its own count.
        {"先张法", "相同", pre + "(1,0,0.1,8,0.1,0.0001,1),(2,0,0.1,8,0.1,0.0001,1);",
         type(0, 6, "40"), "select 根数 from 先张法边梁钢束验算信息 where 钢束编号=1", "40",
         "先张法边梁钢束验算信息的根数之和应在0到40之间，而不是41（超出本程序的容量）"},
        // The close makes every post-tensioned row one tendon: 41 rows are 41 tendons.
        {"后张法", "相同",
         "with recursive n(k) as (select 1 union all select k+1 from n where k<41) "
         "insert into 后张法边梁钢束验算信息 select k,-0.3,0.4,4,0.1,20,0.001,0.005,null,k from n;",
         nothing, "select count(*) from 后张法边梁钢束验算信息 where 根数=1", "41",
         "后张法边梁钢束验算信息的根数之和应在0到40之间，而不是41（超出本程序的容量）"},
        // Tensioning batches: a whole number from 1 to the girder's two tendons.
        {"后张法", "相同", batches("1", "1"), type(1, 9, "0"),
         "select 张拉批次 from 后张法边梁钢束验算信息 where 钢束编号=2", "0", batchRefused("0")},
        {"后张法", "相同", batches("2147483647", "1"), nothing, nullptr, nullptr,
         batchRefused("2147483647")},
        {"后张法", "相同", batches("1e9", "1"), nothing, nullptr, nullptr,
         batchRefused("1000000000")},
        {"后张法", "相同", batches("1e30", "1"), nothing, nullptr, nullptr, batchRefused("1e+30")},
        {"后张法", "相同", batches("-5", "1"), nothing, nullptr, nullptr, batchRefused("-5")},
        {"后张法", "相同", batches("0.5", "1"), nothing, nullptr, nullptr, batchRefused("0.5")},
        {"后张法", "相同", batches("null", "1"), nothing, nullptr, nullptr,
         "表“后张法边梁钢束验算信息”中第2号钢束的张拉批次为空，应为1到2之间的整数，"
         "无法写入张拉批次文件"},
        // A row added by the up-down carries only its number: its batch is empty.
        {"后张法", "相同", batches("2", "1"), [](TFrm_PreStressCheck& f) { f.UpDown1->step(+1); },
         "select ifnull(张拉批次,'') from 后张法边梁钢束验算信息 where 钢束编号=3", "",
         "表“后张法边梁钢束验算信息”中第3号钢束的张拉批次为空，应为1到3之间的整数，"
         "无法写入张拉批次文件"},
        // The middle table is not the project's while the girders are reinforced alike.
        {"后张法", "相同", batches("2", "7"), nothing, nullptr, nullptr, ""},
        {"后张法", "不同", batches("2", "7"), nothing, nullptr, nullptr,
         "表“后张法中梁钢束验算信息”中第1号钢束的张拉批次“7”应为1到1之间的整数，"
         "无法写入张拉批次文件"},
        {"后张法", "不同", batches("2", "1"), nothing, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        form_.reset();
        host_.reset();
        TearDown();
        Start(CheckMode(c.method, c.alike) + c.rows);
        c.enter(*form_);
        EXPECT_TRUE(Close());
        EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
        if (c.stored) {
            EXPECT_EQ(Query(c.stored), c.expected);
        }
        if (!c.line.empty()) {
            EXPECT_EQ(DataCheckLines(db_, Q(c.line)), QStringList{Q(c.line)});
            EXPECT_TRUE(ComputationRefuses(db_, Q(c.line)));
        } else {
            EXPECT_EQ(DataCheckLines(db_, QStringLiteral("张拉批次")), QStringList());
            for (const QString& refusal : EngineRefusals(db_))
                EXPECT_FALSE(refusal.contains(QStringLiteral("张拉批次"))) << refusal.toStdString();
        }
    }
}

TEST_F(PreStressCheck, SketchSwitchesWithTheLayout) {
    Start(CheckMode("后张法", "相同") +
          "insert into 后张法边梁钢束验算信息 (钢束编号) values (1);");
    EXPECT_TRUE(form_->FSketchShown);
    form_->Button1Click();
    EXPECT_FALSE(form_->FSketchShown);
    EXPECT_TRUE(host_->steps.contains(QStringLiteral("layout 3")));
    form_->Button1Click();
    EXPECT_TRUE(form_->FSketchShown);
    form_->DBGrid1->selectCell(0, 1);
    form_->DBGrid1CellClick();
    EXPECT_FALSE(form_->FSketchShown);
    EXPECT_EQ(form_->Edit1->text(), QStringLiteral("1"));
}

// The tendon of the sketch from its constants a = 175, b = 95, R = 1050 (pixels):
// θ = atan((95 - 53) / 175) = 13.496°, T = R tan(θ/2) = 124.24; the inclined straight ends at
// (225 - T cos θ, 95 - T sin θ) = (104.2, 66.0), the horizontal straight starts at
// (225 + T, 95) = (349.2, 95); the arc's middle, at 270° - θ/2 about the centre
// (349.2, 95 - 1050), lies at (349.2 + R cos 263.25°, -955 - R sin 263.25°) = (225.8, 87.7).
TEST(TendonSketch, DrawnFromTheGeometry) {
    QImage image(kCheckSketchWidth, kCheckSketchHeight, QImage::Format_RGB32);
    DrawTendonSketch(image);
    const int W = image.width(), H = image.height();
    // The colour within a pixel of (x, y).
    auto is = [&](int x, int y, QColor colour) {
        return AnyColour(image, QRect(x - 1, y - 1, 3, 3), colour);
    };
    const QColor red(Qt::red), black(Qt::black);
    EXPECT_TRUE(is(300, 40, black));      // girder top
    EXPECT_TRUE(is(300, H - 40, black));  // girder bottom
    EXPECT_TRUE(is(40, 80, black));       // girder end
    EXPECT_TRUE(is(200, 110, red));       // straight strand
    EXPECT_TRUE(is(450, 95, red));        // horizontal straight from 349 to W - 50
    EXPECT_TRUE(is(77, 60, red));         // inclined straight, halfway
    EXPECT_TRUE(is(226, 88, red));        // arc, halfway
    EXPECT_TRUE(is(W - 50, 60, QColor(Qt::blue)) || is(W - 50, 70, QColor(Qt::blue)));
    EXPECT_EQ(image.pixelColor(10, 80), QColor(Qt::white));
}

}  // namespace
