// The reinforcement dialog: its pages by structure type and mode, the two one-row tables it
// saves, the layer check of OK, and the tendon estimate page with its layer tables.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <cmath>
#include <functional>

#include "DialogTestSupport.h"
#include "main/dialogs/TableModel.h"
#include "main/forms/DataGrid.h"
#include "main/forms/TFrm_PrestressDesign.h"
#include "main/forms/TParaForm.h"
#include "main/testsupport/PictureProbes.h"

using namespace vantry;
using namespace vantry::testing;

namespace {

// The project's choices, with the stirrup area the prestressed engine needs above 0.
std::string Control(const char* structure, const char* calculation, const char* method,
                    const char* alike) {
    return std::string("update 控制信息 set 结构类型='") + structure + "', 计算信息='" +
           calculation + "', 预应力工艺='" + method + "', 边中梁配筋是否相同='" + alike +
           "'; update 普通钢筋信息 set 箍筋面积=1.5;";
}

const char* kLayerColumns =
    " (本层钢束编号 int,左锚点至支点距离 double,钢束面积 double,孔道面积 double)";

std::string LayerTableSql(const char* girder, int layer, const char* rows) {
    const std::string name = std::string(girder) + "第" + std::to_string(layer) + "层钢束信息";
    std::string sql = "create table " + name + kLayerColumns + ";";
    if (*rows)
        sql += "insert into " + name + " values " + rows + ";";
    return sql;
}

class PrestressDesign : public HostedDialogTest<TFrm_PrestressDesign> {
  protected:
    void BeforeActivate() override {
        form_->ShowChildEditor = [this](TParaForm& editor) {
            editorRows_ = editor.FChildRowCount;
            editorTable_ = editor.FTableName;
        };
    }
    // Presses 确定; true when the dialog accepted.
    bool Ok() {
        form_->setResult(0);
        form_->Button1Click();
        return form_->result() == QDialog::Accepted;
    }
    std::string Layers(const char* table) {
        return Query(std::string("select group_concat(层数, ',') from (select 层数 from ") + table +
                     " order by 层数)");
    }
    // A fresh dialog on a fresh project.
    void Restart(const std::string& sql) {
        form_.reset();
        host_.reset();
        TearDown();
        Start(sql);
    }
    int editorRows_ = -1;
    QString editorTable_;
};

TEST_F(PrestressDesign, PagesFollowStructureTypeModeAndMethod) {
    using P = DesignPage;
    struct Case {
        const char *structure, *calculation, *method;
        std::vector<P> tabs;
        P active;
        const char* caption;
        const char* lossCaption;  // "" when the loss page is not arranged
        bool tendonRowShown;      // 台座温差 row of the loss page
        bool frictionRowShown;    // 摩擦系数 row
    };
    const Case cases[] = {
        {"钢筋混凝土结构",
         "预应力筋设计",
         "后张法",
         {},
         P::Reinforcement,
         "钢筋混凝土结构",
         "",
         true,
         true},
        {"钢筋混凝土结构",
         "预应力筋验算",
         "先张法",
         {},
         P::Reinforcement,
         "钢筋混凝土结构",
         "",
         true,
         true},
        {"预应力混凝土结构",
         "预应力筋验算",
         "先张法",
         {P::Basic, P::Loss},
         P::Basic,
         "配筋信息",
         "先张法预应力损失计算参数",
         true,
         false},
        {"预应力混凝土结构",
         "预应力筋验算",
         "后张法",
         {P::Basic, P::Loss},
         P::Basic,
         "配筋信息",
         "后张法预应力损失计算参数",
         false,
         true},
        {"预应力混凝土结构",
         "预应力筋设计",
         "先张法",
         {P::Basic, P::PreDesign, P::Estimate},
         P::Basic,
         "配筋信息",
         "",
         true,
         true},
        {"预应力混凝土结构",
         "预应力筋设计",
         "后张法",
         {P::Basic, P::PostDesign, P::Estimate},
         P::Basic,
         "配筋信息",
         "",
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.structure) + c.calculation + c.method);
        Restart(Control(c.structure, c.calculation, c.method, "相同"));
        EXPECT_EQ(form_->ShownPages(), c.tabs);
        EXPECT_EQ(form_->ActivePage(), c.active);
        EXPECT_EQ(form_->windowTitle(), Q(c.caption));
        if (*c.lossCaption) {
            // The loss page's own caption names the method.
            EXPECT_EQ(form_->PageControl1->tabText(static_cast<int>(P::Loss)), Q(c.lossCaption));
            EXPECT_EQ(form_->LossFields[0]->isHidden() == false, c.tendonRowShown);
            EXPECT_EQ(form_->LossFields[5]->isHidden() == false, c.frictionRowShown);
            EXPECT_EQ(form_->LossLabels[0]->isHidden() == false, c.tendonRowShown);
        }
    }
}

TEST_F(PrestressDesign, EdgeAndMiddleAlikeOrDifferent) {
    Start(Control("预应力混凝土结构", "预应力筋设计", "后张法", "相同"));
    EXPECT_TRUE(form_->CheckBox1->isHidden());
    EXPECT_FALSE(form_->EstimateTabsShown());
    EXPECT_EQ(form_->Label8->text(), QStringLiteral("预估主梁跨中截面钢束最大层数"));
    EXPECT_FALSE(form_->BoundField("DBEdt_ZLMJ")->isEnabled());
    // OK leaves 边中梁钢束预估信息 as it was.
    ExecSql(file_, "update 预应力筋设计 set 边中梁钢束预估信息='不同'");
    EXPECT_TRUE(Ok());
    EXPECT_EQ(Query("select 边中梁钢束预估信息 from 预应力筋设计"), "不同");

    Restart(Control("预应力混凝土结构", "预应力筋设计", "后张法", "不同") +
            "update 预应力筋设计 set 边中梁钢束预估信息='不同'");
    EXPECT_FALSE(form_->CheckBox1->isHidden());
    EXPECT_FALSE(form_->CheckBox1->isChecked());
    EXPECT_TRUE(form_->EstimateTabsShown());
    EXPECT_EQ(form_->Label8->text(), QStringLiteral("预估边梁跨中截面钢束最大层数"));
    EXPECT_TRUE(form_->BoundField("DBEdt_ZLMJ")->isEnabled());
    // Ticked: one grid for the main girder; the choice is stored by OK.
    form_->PageControl2->setCurrentIndex(1);
    form_->CheckBox1->setChecked(true);
    form_->CheckBox1Click();
    EXPECT_FALSE(form_->EstimateTabsShown());
    EXPECT_EQ(form_->PageControl2->currentIndex(), 0);
    EXPECT_EQ(form_->ADOQuery1->tableName(), QStringLiteral("后张法边梁钢束信息"));
    EXPECT_EQ(form_->Label8->text(), QStringLiteral("预估主梁跨中截面钢束最大层数"));
    EXPECT_EQ(Query("select 边中梁钢束预估信息 from 预应力筋设计"), "不同");
    form_->CheckBox1->setChecked(false);
    form_->CheckBox1Click();
    EXPECT_TRUE(form_->EstimateTabsShown());
    form_->CheckBox1->setChecked(true);
    EXPECT_TRUE(Ok());
    EXPECT_EQ(Query("select 边中梁钢束预估信息 from 预应力筋设计"), "相同");
}

TEST_F(PrestressDesign, ReinforcedConcreteOkWritesItsEightColumnsAndSelectsTheNode) {
    Start(Control("钢筋混凝土结构", "预应力筋设计", "后张法", "相同") +
          "update 普通钢筋信息 set 纵向受拉钢筋面积=7.5, 纵向受拉钢筋等级='HRB400'");
    EXPECT_EQ(form_->CB_R_ZXSL->currentText(), QStringLiteral("HRB400"));
    EXPECT_EQ(form_->CB_P_ZXSL->currentText(), QStringLiteral("HRB400"));
    form_->CB_R_ZXSL->setCurrentText(QStringLiteral("KL400"));
    form_->CB_R_GJDJ->setCurrentText(QStringLiteral("HRB335"));
    form_->Edt_R_SLZJ->setText(QStringLiteral("25"));
    form_->Edt_R_ZXJL->setText(QStringLiteral("0.08"));
    form_->Edt_LFKD->setText(QStringLiteral("0.2"));
    form_->Edt_R_GJMJ->setText(QStringLiteral("1.57"));
    form_->Edt_JLJ->setText(QStringLiteral("300"));
    form_->Edt_HG->setText(QStringLiteral("0.6"));
    form_->Edt_P_SLZJ->setText(QStringLiteral("99"));  // the other page's field is not saved
    EXPECT_TRUE(Ok());
    EXPECT_EQ(Query("select 纵向受拉钢筋等级||','||纵向受拉钢筋直径||','||重心至梁底的距离||','||"
                    "箍筋等级||','||箍筋面积||','||最大裂缝宽度||','||剪力筋重叠宽||','||"
                    "混凝土箍筋承担剪力比||','||纵向受拉钢筋面积 from 普通钢筋信息"),
              "KL400,25,0.08,HRB335,1.57,0.2,300.0,0.6,7.5");
    EXPECT_EQ(
        host_->steps,
        QStringList(
            {QStringLiteral("input tree"),
             QStringLiteral("select %1").arg(static_cast<int>(TreeShortcut::Reinforcement))}));
}

TEST_F(PrestressDesign, CheckModeOkWritesPrestressedBarsAndTypedParameters) {
    Start(Control("预应力混凝土结构", "预应力筋验算", "后张法", "相同") +
          "update 预应力筋设计 set 孔道摩阻系数=0.25, 锚具变形=0.006");
    EXPECT_EQ(form_->BoundText(QStringLiteral("孔道摩阻系数")), QStringLiteral("0.25"));
    EXPECT_EQ(form_->BoundField("DBEdt_MZXS")->text(), QStringLiteral("0.25"));
    form_->Edt_P_SLZJ->clear();  // an empty area stores 0
    form_->Edt_P_ZXJL->setText(QStringLiteral("0.1"));
    form_->Edt_P_GJMJ->setText(QStringLiteral("2.01"));
    form_->SetBoundText(QStringLiteral("孔道偏差系数"), QStringLiteral("0.0015"));
    EXPECT_EQ(form_->BoundField("DBEdt_YS_PCXS")->text(), QStringLiteral("0.0015"));
    EXPECT_TRUE(Ok());
    EXPECT_EQ(
        Query("select 纵向受拉钢筋面积||','||重心至梁底的距离||','||箍筋面积 from 普通钢筋信息"),
        "0.0,0.1,2.01");
    EXPECT_EQ(Query("select 孔道偏差系数||','||孔道摩阻系数||','||锚具变形 from 预应力筋设计"),
              "0.0015,0.25,0.006");
    // No layer check and no drawing in check mode.
    EXPECT_FALSE(host_->steps.contains(QStringLiteral("tendons 1")));
}

TEST_F(PrestressDesign, BadEntriesKeepTheDialogOpenWithNothingWritten) {
    Start(Control("预应力混凝土结构", "预应力筋设计", "后张法", "相同") +
          "update 普通钢筋信息 set 箍筋面积=1.5;"
          "insert into 后张法边梁钢束信息 values (1,'相同',0.1,2,0);" +
          LayerTableSql("边梁", 1, "(1,-0.5,0.0014,0.005)"));
    form_->Edt_P_GJMJ->setText(QStringLiteral("2"));
    form_->SetBoundText(QStringLiteral("预应力钢束每次起弯数"), QStringLiteral("2"));
    form_->Edt_P_ZXJL->setText(QStringLiteral("abc"));
    EXPECT_THROW(form_->Button1Click(), ConversionError);
    EXPECT_EQ(Query("select 箍筋面积||','||预应力钢束每次起弯数 from 普通钢筋信息, 预应力筋设计"),
              "1.5,1");
    form_->Edt_P_ZXJL->setText(QStringLiteral("0.1"));
    EXPECT_TRUE(Ok());
    EXPECT_EQ(Query("select 预应力钢束每次起弯数 from 预应力筋设计"), "2");
    EXPECT_TRUE(host_->steps.contains(QStringLiteral("tendons 1")));
}

TEST_F(PrestressDesign, LayerCheckOfPostTensionedDesign) {
    struct Case {
        const char* name;
        std::string sql;      // estimate rows and layer tables
        const char* message;  // nullptr: OK closes
    };
    const std::string est = "insert into 后张法边梁钢束信息 values ";
    const char* const incomplete =
        "边梁第1层钢束信息不全,双击本层钢束总数列名下的表格，定义钢束的详细信息!";
    const char* const undefined = "没有定义边梁第1层钢束信息";
    const Case cases[] = {
        {"different, complete",
         est + "(1,'不同',0.1,3,0);" +
             LayerTableSql("边梁", 1, "(1,-1,0.001,0),(2,-1,0.001,0),(3,-1,0.002,0)"),
         nullptr},
        {"different, short",
         est + "(1,'不同',0.1,3,0);" + LayerTableSql("边梁", 1, "(1,-1,0.001,0),(2,-1,0.001,0)"),
         incomplete},
        {"different, last area 0",
         est + "(1,'不同',0.1,2,0);" + LayerTableSql("边梁", 1, "(1,-1,0.001,0),(2,-1,0,0)"),
         incomplete},
        {"different, last area null",
         est + "(1,'不同',0.1,2,0);" + LayerTableSql("边梁", 1, "(1,-1,0.001,0),(2,-1,null,0)"),
         incomplete},
        {"alike, missing table", est + "(1,'相同',0.1,5,0);", undefined},
        {"alike, area 0", est + "(1,'相同',0.1,5,0);" + LayerTableSql("边梁", 1, "(1,-1,null,0)"),
         undefined},
        {"two layers, complete",
         est + "(1,'不同',0.1,2,0),(2,'相同',0.2,4,0);" +
             LayerTableSql("边梁", 1, "(1,-1,0.001,0),(2,-1,0.001,0)") +
             LayerTableSql("边梁", 2, "(1,-1,0.001,0)"),
         nullptr},
        {"second table missing",
         est + "(1,'相同',0.1,5,0),(2,'相同',0.2,5,0);" +
             LayerTableSql("边梁", 1, "(1,-1,0.001,0)"),
         "没有定义边梁第2层钢束信息"},
        // A row goes with the layer table of its place in the table, not of its 层数.
        {"layer 2 stored first, tables by place",
         est + "(2,'不同',0.1,1,0),(1,'不同',0.1,2,0);" +
             LayerTableSql("边梁", 1, "(1,-1,0.001,0)") +
             LayerTableSql("边梁", 2, "(1,-1,0.001,0),(2,-1,0.001,0)"),
         nullptr},
        {"layer 2 stored first, tables by number",
         est + "(2,'不同',0.1,1,0),(1,'不同',0.1,2,0);" +
             LayerTableSql("边梁", 1, "(1,-1,0.001,0),(2,-1,0.001,0)") +
             LayerTableSql("边梁", 2, "(1,-1,0.001,0)"),
         incomplete},
        {"only row numbered 2",
         est + "(2,'相同',0.1,5,0);" + LayerTableSql("边梁", 2, "(1,-1,0.001,0)"), undefined},
        {"layer without number, complete",
         est + "(null,'相同',0.1,5,0);" + LayerTableSql("边梁", 1, "(1,-1,0.001,0)"), nullptr},
        {"layer without number, no table", est + "(null,'相同',0.1,5,0);", undefined},
        // The middle girder counts only when reinforcement and estimates both differ.
        {"middle skipped",
         "update 控制信息 set 边中梁配筋是否相同='不同';"
         "update 预应力筋设计 set 边中梁钢束预估信息='相同';"
         "insert into 后张法中梁钢束信息 values (1,'相同',0.1,5,0);",
         nullptr},
        {"middle tested",
         "update 控制信息 set 边中梁配筋是否相同='不同';"
         "update 预应力筋设计 set 边中梁钢束预估信息='不同';"
         "insert into 后张法中梁钢束信息 values (1,'相同',0.1,5,0);",
         "没有定义中梁第1层钢束信息"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(Control("预应力混凝土结构", "预应力筋设计", "后张法", "相同") + c.sql);
        // The check box follows the stored flag, so OK keeps it.
        const bool closed = Ok();
        EXPECT_EQ(closed, c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(messages_.texts().back(), Q(c.message));
        }
    }
}

// 确定 makes no range test of the estimate rows or the layers' tendons: rows outside the
// engine's rules are kept as they are and the dialog closes; the data check names them by
// table, row and range, the middle girder's rows only when it has an estimate of its own, and
// a computation refuses them in the same words.
TEST_F(PrestressDesign, EstimateRowsOutsideTheEnginesRulesAreLeftToTheDataCheck) {
    struct Case {
        const char* name;
        std::string sql;
        const char* line;             // the data check's line and the computation's refusal
        const char* typed = nullptr;  // the bend angle typed into the edge grid's first row
    };
    const std::string edge = "insert into 后张法边梁钢束信息 values ";
    const std::string edgeTendons = LayerTableSql("边梁", 1, "(1,-1,0.001,0)");
    const std::string middle = "insert into 后张法中梁钢束信息 values (1,'相同',0.1,2,95);" +
                               LayerTableSql("中梁", 1, "(1,-1,0.001,0)");
    const Case cases[] = {
        {"bend angle typed", edge + "(1,'相同',0.1,2,7);" + edgeTendons,
         "后张法边梁钢束信息第1行的起弯角(°)应在0到90之间，而不是95", "95"},
        {"height below the soffit", edge + "(1,'相同',-0.1,2,7);" + edgeTendons,
         "后张法边梁钢束信息第1行的重心至梁底的距离(m)应在0到50之间，而不是-0.1"},
        {"more tendons than the engine holds", edge + "(1,'相同',0.1,41,7);" + edgeTendons,
         "后张法边梁钢束信息第1行的本层钢束总数应在0到40之间，而不是41（超出本程序的容量）"},
        {"more tendons in the girder than the engine holds",
         edge + "(1,'相同',0.1,30,7),(2,'相同',0.2,11,7);" + edgeTendons +
             LayerTableSql("边梁", 2, "(1,-1,0.001,0)"),
         "后张法边梁钢束信息的本层钢束总数之和应在0到40之间，而不是41（超出本程序的容量）"},
        // A layer's tendons, named by the row the layer editor shows.
        {"a tendon's anchor beyond the span",
         edge + "(1,'不同',0.1,2,7);" + LayerTableSql("边梁", 1, "(2,-301,0.001,0),(1,-1,0.001,0)"),
         "边梁第1层钢束信息第2行的左锚点至支点距离(m)应在-300到300之间，而不是-301"},
        {"more layers than the engine holds",
         "update 控制信息 set 预应力工艺='先张法';"
         "with recursive n(k) as (select 1 union all select k+1 from n where k<21) "
         "insert into 先张法边梁钢束信息 select k,0.1,1,0.0001 from n;",
         "先张法边梁钢束信息的钢束层数应在0到20之间，而不是21（超出本程序的容量）"},
        {"middle estimate unused", edge + "(1,'相同',0.1,2,7);" + edgeTendons + middle, nullptr},
        {"middle estimate of its own",
         edge + "(1,'相同',0.1,2,7);" + edgeTendons + middle +
             "update 控制信息 set 边中梁配筋是否相同='不同';"
             "update 预应力筋设计 set 边中梁钢束预估信息='不同';",
         "后张法中梁钢束信息第1行的起弯角(°)应在0到90之间，而不是95"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(Control("预应力混凝土结构", "预应力筋设计", "后张法", "相同") + c.sql);
        messages_.clear();
        if (c.typed)
            form_->ADOQuery1->setCellText(0, 4, Q(c.typed));
        EXPECT_TRUE(Ok());
        EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
        if (c.typed) {
            EXPECT_EQ(Query("select 起弯角° from 后张法边梁钢束信息"), "95.0");
        }
        if (c.line) {
            EXPECT_EQ(DataCheckLines(db_, Q(c.line)), QStringList{Q(c.line)});
            EXPECT_TRUE(ComputationRefuses(db_, Q(c.line)));
        } else {
            EXPECT_EQ(DataCheckLines(db_, QStringLiteral("后张法中梁钢束信息第")), QStringList());
        }
    }
}

// 确定 stores the bound fields of 预应力筋设计 and the fields of 普通钢筋信息 as typed, a value
// the engines would refuse too; the data check names it and a computation refuses it. A
// bend-up count below 1 is refused where the deck counts the middle girder's anchor rows by
// it (girders reinforced differently), in the deck's words; a negative one is outside the
// engine's range for every prestressed project.
TEST_F(PrestressDesign, OkStoresTypedValuesTheDataCheckAndAComputationRefuse) {
    struct Case {
        const char* method;
        std::function<void(TFrm_PrestressDesign&)> type;
        const char* stored;    // select of the typed value
        const char* expected;  // as SQLite shows it
        const char* line;      // the data check's line and the computation's refusal; none:
                               // nothing names the bend-up count
        const char* alike = "相同";
    };
    const auto bends = [](const char* text) {
        return [=](TFrm_PrestressDesign& f) {
            f.SetBoundText(QStringLiteral("预应力钢束每次起弯数"), Q(text));
        };
    };
    const char* bendsStored = "select ifnull(预应力钢束每次起弯数,'') from 预应力筋设计";
    const Case cases[] = {
        {"后张法",
         [](TFrm_PrestressDesign& f) {
             f.SetBoundText(QStringLiteral("孔道摩阻系数"), QStringLiteral("2.5"));
         },
         "select 孔道摩阻系数 from 预应力筋设计", "2.5", "孔道摩阻系数应在0到2之间，而不是2.5"},
        {"先张法",
         [](TFrm_PrestressDesign& f) {
             f.SetBoundText(QStringLiteral("台座温差"), QStringLiteral("500"));
         },
         "select 台座温差 from 预应力筋设计", "500.0", "台座温差(℃)应在-200到200之间，而不是500"},
        {"后张法", [](TFrm_PrestressDesign& f) { f.Edt_P_GJMJ->setText(QStringLiteral("0")); },
         "select 箍筋面积 from 普通钢筋信息", "0.0", "箍筋面积(cm2)应大于0，而不是0"},
        {"后张法", bends("0"), bendsStored, "0",
         "预应力筋设计中的预应力钢束每次起弯数应大于0，而不是0", "不同"},
        {"后张法", bends(""), bendsStored, "",
         "预应力筋设计中的预应力钢束每次起弯数应大于0，而不是空值", "不同"},
        {"后张法", bends("-1"), bendsStored, "-1", "预应力钢束每次起弯数应在0到40之间，而不是-1",
         "不同"},
        {"后张法", bends("-1"), bendsStored, "-1", "预应力钢束每次起弯数应在0到40之间，而不是-1"},
        {"后张法", bends("0"), bendsStored, "0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + c.expected + " " + c.alike);
        Restart(Control("预应力混凝土结构", "预应力筋设计", c.method, c.alike));
        form_->Edt_P_ZXJL->setText(QStringLiteral("0.1"));
        c.type(*form_);
        EXPECT_TRUE(Ok());
        EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
        EXPECT_EQ(Query(c.stored), c.expected);
        if (c.line) {
            EXPECT_EQ(DataCheckLines(db_, Q(c.line)), QStringList{Q(c.line)});
            EXPECT_TRUE(ComputationRefuses(db_, Q(c.line)));
        }
        // A bend-up count is named once at most: by its rule or by the deck's anchor rows.
        if (c.stored == bendsStored) {
            EXPECT_EQ(DataCheckLines(db_, QStringLiteral("每次起弯数")).size(), c.line ? 1 : 0);
        }
    }
}

TEST_F(PrestressDesign, ColumnsOlderProjectsLackAreAddedOnce) {
    Start(
        "alter table 普通钢筋信息 drop column 纵向受拉钢筋面积;"
        "alter table 预应力筋设计 drop column 边中梁钢束预估信息;");
    EXPECT_EQ(
        Query(
            "select count(*) from pragma_table_info('普通钢筋信息') where name='纵向受拉钢筋面积'"),
        "1");
    EXPECT_EQ(
        Query("select type from pragma_table_info('预应力筋设计') where name='边中梁钢束预估信息'"),
        "varchar(6)");
    form_->FormActivate();  // a second activation finds them
    EXPECT_EQ(Query("select count(*) from pragma_table_info('预应力筋设计')"), "18");
}

TEST_F(PrestressDesign, LayerCountUpAndDownKeepsTheLayerTables) {
    Start("insert into 后张法边梁钢束信息 values (1,'相同',0.1,2,5),(2,'不同',0.2,3,6);" +
          LayerTableSql("边梁", 2, "(1,-1,0.001,0)") + LayerTableSql("边梁", 3, ""));
    form_->PageControl1->setCurrentIndex(static_cast<int>(DesignPage::Estimate));
    EXPECT_EQ(form_->Edt_Beam1->text(), QStringLiteral("2"));
    form_->UpDown1->step(+1);  // to 3
    EXPECT_EQ(Layers("后张法边梁钢束信息"), "1,2,3");
    EXPECT_EQ(Query("select ifnull(本层钢束类型,'-') from 后张法边梁钢束信息 where 层数=3"), "-");
    EXPECT_EQ(form_->ADOQuery1->recordCount(), 3);
    form_->Edt_Beam1->setText(QStringLiteral("1"));
    form_->UpDown1Click();
    EXPECT_EQ(Layers("后张法边梁钢束信息"), "1");
    EXPECT_EQ(Query("select count(*) from sqlite_master where name in "
                    "('边梁第2层钢束信息','边梁第3层钢束信息')"),
              "2");
    // The titles are set again after the reload.
    EXPECT_EQ(form_->ADOQuery1->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("重心至梁底距离(m)"));
    EXPECT_EQ(form_->ADOQuery1->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("起弯角(°)"));

    // An empty table, up to 1: one row with 层数 1.
    ExecSql(file_, "delete from 后张法边梁钢束信息");
    form_->PageControl2Change();
    form_->UpDown1->step(+1);
    EXPECT_EQ(Layers("后张法边梁钢束信息"), "1");
}

TEST_F(PrestressDesign, CopyOfTheEdgeEstimateLeavesTheMiddleLayerTables) {
    Start(Control("预应力混凝土结构", "预应力筋设计", "后张法", "不同") +
          "insert into 后张法边梁钢束信息 values (1,'相同',0.1,2,5),(2,'不同',0.2,3,6);"
          "insert into 后张法中梁钢束信息 values (1,'不同',0.3,9,7);" +
          LayerTableSql("中梁", 1, "(1,-2,0.003,0)"));
    form_->PageControl1->setCurrentIndex(static_cast<int>(DesignPage::Estimate));
    form_->PageControl2->setCurrentIndex(1);
    EXPECT_EQ(form_->ADOQuery1->tableName(), QStringLiteral("后张法中梁钢束信息"));
    form_->Button3Click();
    const char* rows =
        "select group_concat(层数||本层钢束类型||重心至梁底的距离||本层钢束总数||起弯角°, ';') "
        "from ";
    EXPECT_EQ(Query(std::string(rows) + "后张法中梁钢束信息"),
              Query(std::string(rows) + "后张法边梁钢束信息"));
    EXPECT_EQ(Query("select 左锚点至支点距离||','||钢束面积 from 中梁第1层钢束信息"), "-2.0,0.003");
    EXPECT_EQ(form_->ADOQuery1->recordCount(), 2);
    EXPECT_EQ(form_->Edt_Beam2->text(), QStringLiteral("2"));
}

TEST_F(PrestressDesign, DoubleClickCyclesTheTypeAndOpensTheLayerEditor) {
    Start(
        "insert into 后张法边梁钢束信息 values (1,'不同',0.1,4,5),(2,'相同',0.2,5,6),"
        "(3,null,0.2,0,6),(null,'相同',0.1,2,0);");
    form_->PageControl1->setCurrentIndex(static_cast<int>(DesignPage::Estimate));
    DataGrid* grid = form_->DBGrid1;
    ASSERT_EQ(grid->pickList(1), QStringList({QStringLiteral("不同"), QStringLiteral("相同")}));
    EXPECT_TRUE(grid->hasEllipsis(3));
    // Rows in 层数 order: the keyless row first.
    grid->selectCell(1, 1);
    form_->DBGrid1DblClick();
    EXPECT_EQ(Query("select 本层钢束类型 from 后张法边梁钢束信息 where 层数=1"), "相同");
    form_->DBGrid1DblClick();
    EXPECT_EQ(Query("select 本层钢束类型 from 后张法边梁钢束信息 where 层数=1"), "不同");
    grid->selectCell(3, 1);  // empty type stays empty
    form_->DBGrid1DblClick();
    EXPECT_EQ(Query("select ifnull(本层钢束类型,'-') from 后张法边梁钢束信息 where 层数=3"), "-");

    grid->selectCell(1, 3);  // "不同" with 4 tendons: four rows
    form_->DBGrid1DblClick();
    EXPECT_EQ(editorRows_, 4);
    EXPECT_EQ(editorTable_, QStringLiteral("边梁第1层钢束信息"));
    grid->selectCell(2, 3);  // "相同" with 5: one row
    form_->DBGrid1DblClick();
    EXPECT_EQ(editorRows_, 1);
    EXPECT_EQ(editorTable_, QStringLiteral("边梁第2层钢束信息"));
    editorRows_ = -1;
    grid->selectCell(3, 3);  // a count of 0 opens nothing on the edge grid
    form_->DBGrid1DblClick();
    EXPECT_EQ(editorRows_, -1);
    grid->selectCell(0, 3);
    form_->DBGrid1DblClick();
    EXPECT_EQ(messages_.texts().back(), kFirstColumnEmpty);
    EXPECT_EQ(editorRows_, -1);
}

TEST_F(PrestressDesign, PretensionedGridHasNoAids) {
    Start(Control("预应力混凝土结构", "预应力筋设计", "先张法", "相同") +
          "insert into 先张法边梁钢束信息 values (1,0.05,10,0.00014);");
    EXPECT_TRUE(form_->FPretensioned);
    form_->PageControl1->setCurrentIndex(static_cast<int>(DesignPage::Estimate));
    DataGrid* grid = form_->DBGrid1;
    EXPECT_TRUE(grid->pickList(1).isEmpty());
    EXPECT_FALSE(grid->hasEllipsis(2));
    EXPECT_EQ(form_->ADOQuery1->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("重心至梁底距离(m)"));
    EXPECT_EQ(form_->ADOQuery1->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("每根钢筋面积(m^2)"));
    grid->selectCell(0, 2);
    form_->DBGrid1CellClick();
    EXPECT_TRUE(grid->toolTip().isEmpty());
    form_->DBGrid1DblClick();
    EXPECT_EQ(editorRows_, -1);
    EXPECT_TRUE(Ok());  // no layer check for pretensioned design
    EXPECT_TRUE(host_->steps.contains(QStringLiteral("tendons 1")));
}

TEST_F(PrestressDesign, LossPageRemarks) {
    Start(Control("预应力混凝土结构", "预应力筋验算", "先张法", "相同"));
    form_->PageControl1->setCurrentIndex(static_cast<int>(DesignPage::Loss));
    // Entering the page shows the relaxation remark.
    EXPECT_EQ(form_->Memo1->toPlainText(),
              QStringLiteral("计算预应力钢筋由于钢筋松弛引起的预应力损失终极值。\n"
                             "I级松弛（普通松弛）ξ=1.0，II级松弛（低松弛）ξ=0.3"));
    EXPECT_FALSE(form_->Memo1->isHidden());
    EXPECT_TRUE(form_->Image1->isHidden());
    form_->DBEdt_YS_XBXSClick();  // the creep table is a picture
    EXPECT_TRUE(form_->Memo1->isHidden());
    EXPECT_FALSE(form_->Image1->isHidden());
    EXPECT_EQ(form_->FRemarkPicture.size(), QSize(312, 150));
    form_->DBEdt_YS_TZWCClick();
    EXPECT_EQ(form_->Memo1->toPlainText(),
              QStringLiteral(
                  "计算先张法预应力混凝土构件，当采用加热方法养护时，由钢筋与台座之间的温差引起的"
                  "预应力损失。"));
    EXPECT_TRUE(form_->Image1->isHidden());
}

// The code table of the creep and shrinkage remarks, 312 px wide: the ages in x 1..40, then
// eight columns of (312 - 2 - 40) / 8 = 33 px to x 304; rows of 16 px from y 14 (humidity,
// thickness title, thicknesses), the five ages from y 62, the frame's foot at y 142.
TEST_F(PrestressDesign, CodeTableRemarkIsDrawnAsItsGrid) {
    Start(Control("预应力混凝土结构", "预应力筋验算", "先张法", "相同"));
    form_->PageControl1->setCurrentIndex(static_cast<int>(DesignPage::Loss));
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    for (const bool creep : {true, false}) {
        SCOPED_TRACE(creep ? "creep" : "shrinkage");
        if (creep)
            form_->DBEdt_YS_XBXSClick();
        else
            form_->DBEdt_YS_SSYBClick();
        const QImage& image = form_->FRemarkPicture;
        EXPECT_EQ(image.pixel(1, 100), black);    // frame, left
        EXPECT_EQ(image.pixel(304, 100), black);  // frame, right
        EXPECT_EQ(image.pixel(200, 142), black);  // frame, foot
        EXPECT_EQ(image.pixel(40, 100), black);   // ages | values
        EXPECT_EQ(image.pixel(20, 62), black);    // heading | first age
        EXPECT_EQ(image.pixel(172, 20), black);   // between the humidity ranges
        EXPECT_EQ(image.pixel(73, 100), black);   // between 100 and 200 mm
        EXPECT_EQ(image.pixel(308, 100), white);  // beside the frame
        EXPECT_EQ(image.pixel(200, 146), white);  // below it
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 8; ++c)
                EXPECT_TRUE(TextInk(image, QRect(42 + 33 * c, 64 + 16 * r, 29, 12), Qt::black))
                    << "age row " << r << ", column " << c;
    }
}

}  // namespace

namespace {

// Table 6.2.7 of the code tabulates the formulas of its appendix F for C40 concrete
// (fcm = 0.8 * 40 + 8 = 40 MPa), the humidity ranges taken at RH = 55 % and 80 %, ten years
// (tu = 3650 d) and shrinkage from ts = 7 d. Each printed number is that value rounded, so it
// lies within 0.02 of it.
double CreepByFormula(double rh, double h, double t0) {
    const double phiRH = 1 + (1 - rh) / (0.46 * std::cbrt(h / 100));
    const double betaFcm = 5.3 / std::sqrt(40.0 / 10);
    const double betaT0 = 1 / (0.1 + std::pow(t0, 0.2));
    const double betaH = std::min(1500.0, 150 * (1 + std::pow(1.2 * rh, 18)) * (h / 100) + 250);
    const double t = 3650 - t0;
    return phiRH * betaFcm * betaT0 * std::pow(t / (betaH + t), 0.3);
}

double ShrinkageByFormula(double rh, double h, double t0) {  // x 10^-3
    const double epsFcm = (160 + 10 * 5 * (9 - 40.0 / 10)) * 1e-3;
    const double betaRH = 1.55 * (1 - rh * rh * rh);
    const auto betaS = [h](double t) { return std::sqrt(t / (350 * (h / 100) * (h / 100) + t)); };
    const double ts = 7;
    return epsFcm * betaRH * (betaS(3650 - ts) - betaS(t0 - ts));
}

TEST(CodeTablePicture, NumbersFollowTheFormulasOfTheCode) {
    // Spot checks of the formulas by hand: creep, 28 d, 300 mm, RH 80 %:
    // phiRH = 1 + 0.2 / (0.46 * 3^(1/3)) = 1.3015, beta(fcm) = 2.65, beta(t0) = 0.48845,
    // betaH = 150 * (1 + 0.96^18) * 3 + 250 = 915.8, betaC = (3622 / 4537.8)^0.3 = 0.9347,
    // phi = 1.575. Shrinkage, 14 d, 100 mm, RH 55 %: eps0 = 0.410 * 1.2921 = 0.5298,
    // betaS(3643) = 0.9550, betaS(7) = 0.1400, eps = 0.5298 * 0.8150 = 0.432.
    EXPECT_NEAR(CreepByFormula(0.8, 300, 28), 1.575, 0.001);
    EXPECT_NEAR(ShrinkageByFormula(0.55, 100, 14), 0.432, 0.001);

    // The shrinkage row of transfer at 3 to 7 days is the value from ts itself.
    const double ages[5] = {7, 14, 28, 60, 90};
    const double thickness[4] = {100, 200, 300, 600};
    for (const bool creep : {true, false}) {
        const auto& values = CodeTableValues(creep);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 8; ++c) {
                const double rh = c < 4 ? 0.55 : 0.80;
                const double h = thickness[c % 4];
                const double t0 = ages[r];
                const double expected =
                    creep ? CreepByFormula(rh, h, t0) : ShrinkageByFormula(rh, h, t0);
                EXPECT_NEAR(values[r][c], expected, 0.02)
                    << (creep ? "creep" : "shrinkage") << " age " << t0 << " RH " << rh << " h "
                    << h;
            }
    }
}

}  // namespace
