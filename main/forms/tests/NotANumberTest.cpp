// Texts that read as numbers to a careless conversion but are none a computation can take:
// "nan" and "inf" (which SQLite would store as an empty value and as infinity) and a number
// beyond a double ("1e999"). Every number box and every grid cell refuses them as it refuses
// "abc", naming the box or the cell, and nothing is written.
#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "main/dialogs/DialogConventions.h"
#include "main/dialogs/TableModel.h"
#include "main/forms/DataGrid.h"
#include "main/forms/NumberField.h"
#include "main/forms/TBeamSecLoc.h"
#include "main/forms/TFrm_JZLControl.h"
#include "main/forms/TFrm_JZLMaterial.h"
#include "main/forms/TFrm_Load.h"
#include "main/forms/TFrm_PreStressCheck.h"
#include "main/forms/TFrm_PrestressDesign.h"
#include "main/forms/TFrm_SpecialCar.h"
#include "main/forms/TFrm_Transverse.h"
#include "main/forms/TFrm_Twist.h"
#include "main/forms/TParaForm.h"
#include "main/forms/TSectionForm.h"

using namespace vantry;
using namespace vantry::testing;

namespace {

const char* const kNotNumbers[] = {"nan", "NaN", "inf", "-inf", "infinity", "1e999"};

// Every row of every table of the project, as the connection sees it (a dialog's held
// changes included), empty values told from zeros.
std::string Dump(QSqlDatabase db) {
    std::string out;
    QSqlQuery tables(db);
    EXPECT_TRUE(tables.exec(
        QStringLiteral("select name from sqlite_master where type = 'table' order by name")));
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    tables.finish();
    for (const QString& name : names) {
        QSqlQuery rows(db);
        EXPECT_TRUE(rows.exec(QStringLiteral("select * from %1").arg(QuoteIdentifier(name))));
        out += name.toStdString() + ':';
        while (rows.next()) {
            const QSqlRecord r = rows.record();
            for (int i = 0; i < r.count(); ++i)
                out +=
                    (r.isNull(i) ? std::string("NULL") : r.value(i).toString().toStdString()) + ',';
            out += ';';
        }
        out += '\n';
    }
    return out;
}

// Whether the column is declared a number, as the grids convert it.
bool IsNumberColumn(QSqlDatabase db, const QString& table, const QString& column) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select type from pragma_table_info(?) where name = ?"));
    q.addBindValue(table);
    q.addBindValue(column);
    EXPECT_TRUE(q.exec() && q.next()) << column.toStdString();
    const QString type = q.value(0).toString().toLower();
    for (const char* number : {"int", "long", "double", "real", "float", "num"})
        if (type.contains(QString::fromLatin1(number)))
            return true;
    return false;
}

// A number box of a dialog: how a text is typed into it, and the name its refusal gives.
struct Box {
    QString name;
    std::function<void(QDialog&, const QString&)> enter;
    bool integer = false;
};

template <typename Form>
Box Edit(const char* name, QLineEdit* Form::*edit, bool integer = false) {
    return {
        QString::fromUtf8(name),
        [edit](QDialog& d, const QString& text) { (static_cast<Form&>(d).*edit)->setText(text); },
        integer};
}

// A dialog with number boxes, on a project of its own.
struct BoxDialog {
    const char* caption;
    std::string sql;
    std::function<std::unique_ptr<QDialog>(RecordingHost&)> make;
    std::function<void(QDialog&)> ok;
    std::vector<Box> boxes;
};

template <typename Form>
std::function<std::unique_ptr<QDialog>(RecordingHost&)> Hosted() {
    return [](RecordingHost& host) {
        auto form = std::make_unique<Form>(host, nullptr);
        form->FormActivate();
        return std::unique_ptr<QDialog>(std::move(form));
    };
}

template <typename Form, void (Form::*handler)()>
std::function<void(QDialog&)> Press() {
    return [](QDialog& d) { (static_cast<Form&>(d).*handler)(); };
}

// A column of 预应力筋设计 typed into its bound box.
// A bound field of 配筋信息: typed by its column, named by its caption.
Box Bound(const char* column, const char* caption, bool integer = false) {
    return {QString::fromUtf8(caption),
            [column](QDialog& d, const QString& text) {
                static_cast<TFrm_PrestressDesign&>(d).SetBoundText(QString::fromUtf8(column), text);
            },
            integer};
}

std::string Control(const char* structure, const char* calculation) {
    return std::string("update 控制信息 set 结构类型='") + structure + "', 计算信息='" +
           calculation + "', 预应力工艺='后张法', 边中梁配筋是否相同='相同';";
}

std::vector<BoxDialog> BoxDialogs() {
    using L = TFrm_Load;
    using T = TFrm_Transverse;
    using S = TFrm_SpecialCar;
    using B = TBeamSecLoc;
    using P = TFrm_PrestressDesign;
    return {
        {"荷载信息",
         "update 荷载信息 set 人行道人群集度=3, 安装方式=50, 现浇重量=12;",
         Hosted<L>(),
         Press<L, &L::Btn_OKClick>(),
         {Edit("单侧人行道恒载(kN/m^2)", &L::DBEdt_SideWalk),
          Edit("单侧栏杆恒载(kN/m)", &L::DBEdt_Handrail),
          Edit("边梁一片中横隔板重(kN)", &L::DBEdt_BSlabWeight),
          Edit("中梁一片中横隔板重(kN)", &L::DBEdt_ZSlabWeight),
          Edit("现浇部分重", &L::DBEdt_CastWeight),
          Edit("人行道人群荷载集度(kN/m^2)", &L::DBEdt_Person),
          Edit("全桥满布人群荷载集度(kN/m^2)", &L::DBEdt_FullPerson)}},
        {"上构横向整体布置",
         "update 上构主跨横向信息 set 车行道宽度=9, 行车道数=2, 主梁片数=5, "
         "车行道中央处铺装层厚度=0.08, 路缘石处铺装层厚度=0.06;",
         Hosted<T>(),
         Press<T, &T::Btn_OKClick>(),
         {Edit("车行道宽度(m)", &T::Edt_ZCarriageWay),
          Edit("左侧人行道宽(m)", &T::Edt_ZLeftSidewalk),
          Edit("右侧人行道宽(m)", &T::Edt_ZRightSideWalk),
          Edit("行车道数", &T::Edt_ZLaneCount, true), Edit("主梁片数", &T::Edt_ZBeamCount, true),
          Edit("左栏杆内侧坐标(m)", &T::Edt_ZHandrail),
          Edit("边梁中轴线至左边缘距离(m)", &T::Edt_ZL1),
          Edit("边中梁中轴线之间的距离(m)", &T::Edt_ZL2),
          Edit("中梁中轴线之间的距离(m)", &T::Edt_ZL3),
          Edit("车行道中央处铺装层厚度(m)", &T::Edt_ZH1),
          Edit("路缘石处铺装层厚度(m)", &T::Edt_ZH2), Edit("边梁现浇接缝宽(m)", &T::Edt_Zt1),
          Edit("中梁现浇接缝宽(m)", &T::Edt_Zt2)}},
        {"控制信息",
         "",
         Hosted<TFrm_JZLControl>(),
         Press<TFrm_JZLControl, &TFrm_JZLControl::Button1Click>(),
         {Edit("结构重要性系数", &TFrm_JZLControl::Edt_zyxx)}},
        {"材料信息",
         "",
         Hosted<TFrm_JZLMaterial>(),
         Press<TFrm_JZLMaterial, &TFrm_JZLMaterial::Btn_OkClick>(),
         {Edit("预制梁容重(kN/m^3)", &TFrm_JZLMaterial::Edt_PrestressGravity),
          Edit("现浇部分容重(kN/m^3)", &TFrm_JZLMaterial::Edt_CastGravity),
          Edit("桥面铺装容重(kN/m^3)", &TFrm_JZLMaterial::Edt_DeckGravity)}},
        {"特载信息",
         "create table 特载信息 (GT1 double,GT2 double,GT3 double,GT4 double,GT5 double,"
         "GT6 double,GT7 double,特载轴位个数 double);"
         "insert into 特载信息 values (1.8,4,0.6,1.2,0.5,0.5,2,0);",
         [](RecordingHost& host) {
             auto form = std::make_unique<S>(host.connection(), nullptr);
             form->FormActivate();
             return std::unique_ptr<QDialog>(std::move(form));
         },
         Press<S, &S::Btn_okClick>(),
         {Edit("一根轴上左右外轮中距GT(1)", &S::Edt_GT1), Edit("一根轴上的轮数GT(2)", &S::Edt_GT2),
          Edit("一个轮子的着地宽度GT(3)", &S::Edt_GT3), Edit("相邻车辆间的轮距GT(4)", &S::Edt_GT4),
          Edit("左边轮中心至左缘石距离GT(5)", &S::Edt_GT5),
          Edit("右边轮中心至右缘石距离GT(6)", &S::Edt_GT6), Edit("车道数GT(7)", &S::Edt_GT7),
          Edit("特载轴位个数", &S::Edt_Count, true)}},
        {"上构纵向信息",
         "insert into 截面信息 (截面类型编号) values (1);"
         "update 上构主跨纵向信息 set 主梁计算跨径=30;",
         Hosted<B>(),
         Press<B, &B::Btn_OKClick>(),
         {Edit("主梁计算跨径L(m)", &B::DBEdt_ZSpan),
          Edit("主梁支点至梁端的距离s(m)", &B::DBEdt_ZBearing),
          Edit("横向分配系数变化点至支点之间距离m(m)", &B::DBEdt_ZChange),
          Edit("横隔板的高度(m)", &B::DBEdt_ZSlabHeight),
          Edit("横隔板的厚度(m)", &B::DBEdt_ZSlabThick),
          Edit("每片梁的中横隔板数", &B::DBEdt_ZSlabCount, true)}},
        {"配筋信息（预应力）",
         Control("预应力混凝土结构", "预应力筋验算") + "update 普通钢筋信息 set 箍筋面积=1.5;",
         Hosted<P>(),
         Press<P, &P::Button1Click>(),
         {Edit("纵向受拉钢筋面积(cm^2)", &P::Edt_P_SLZJ),
          Edit("重心至梁底的距离(m)", &P::Edt_P_ZXJL), Edit("箍筋面积(cm^2)", &P::Edt_P_GJMJ),
          Bound("徐变系数终值", "徐变系数终值φ"), Bound("收缩应变终值", "收缩应变终值εcs"),
          Bound("孔道摩阻系数", "摩擦系数μ"), Bound("锚具变形", "锚具变形(m)"),
          Bound("预应力钢束张拉控制应力", "张拉控制应力(Mpa)"),
          Bound("预应力钢束每次起弯数", "钢束每次弯起数", true)}},
        {"配筋信息（钢筋混凝土）",
         Control("钢筋混凝土结构", "预应力筋设计"),
         Hosted<P>(),
         Press<P, &P::Button1Click>(),
         {Edit("受拉钢筋直径(mm)", &P::Edt_R_SLZJ, true),
          Edit("重心至梁底的距离(m)", &P::Edt_R_ZXJL), Edit("箍筋面积(cm^2)", &P::Edt_R_GJMJ),
          Edit("最大裂缝宽度(mm)", &P::Edt_LFKD), Edit("剪力筋重叠宽(mm)", &P::Edt_JLJ),
          Edit("混凝土箍筋承担剪力比", &P::Edt_HG)}},
    };
}

// 确定 with the text in one box (the others as the dialog opened): refused naming the box by
// the caption the dialog shows beside it, the dialog stays open, and the project is as it was,
// the box's stored value included. The refusals named some boxes by their column or without
// the unit their caption shows ("预应力钢束张拉控制应力" beside 张拉控制应力(Mpa)).
TEST(NotANumber, EveryNumberBoxRefusesItNamingTheBoxAndWritesNothing) {
    TempDir dir;
    ui::MessageRecorder messages;
    int serial = 0;
    for (const BoxDialog& d : BoxDialogs()) {
        const auto file = MakeProject(dir.path(), d.sql, "p" + std::to_string(++serial) + ".vty");
        const QString connection = QStringLiteral("not_a_number_%1").arg(serial);
        {
            QSqlDatabase db = OpenProjectDatabase(Q(file.string()), connection);
            RecordingHost host(db);
            const std::string before = Dump(db);
            for (const Box& box : d.boxes) {
                for (const char* text : kNotNumbers) {
                    SCOPED_TRACE(std::string(d.caption) + " " + box.name.toStdString() + " " +
                                 text);
                    messages.clear();
                    auto dialog = d.make(host);
                    ASSERT_TRUE(messages.texts().isEmpty())
                        << messages.texts().join('|').toStdString();
                    QStringList captions;
                    for (const QLabel* label : dialog->findChildren<QLabel*>())
                        captions << label->text().trimmed().remove(QRegularExpression("[：:]$"));
                    EXPECT_TRUE(captions.contains(box.name)) << "no such caption on the screen";
                    box.enter(*dialog, QString::fromUtf8(text));
                    dialog->setResult(0);
                    RunDialogHandler(dialog.get(), [&] { d.ok(*dialog); });
                    EXPECT_EQ(messages.texts(),
                              QStringList{QStringLiteral("%1：“%2”不是有效的%3")
                                              .arg(box.name, QString::fromUtf8(text),
                                                   box.integer ? QStringLiteral("整数")
                                                               : QStringLiteral("数值"))});
                    EXPECT_NE(dialog->result(), QDialog::Accepted);
                    EXPECT_EQ(Dump(db), before);
                }
            }
        }
        CloseProjectDatabase(connection);
    }
}

// The loads dialog as a user meets it: 人行道人群荷载集度 holds 3, "nan" is typed over it and
// 确定 pressed. The box is named, the 3 stays stored, and the dialog is still open to mend it.
TEST(NotANumber, TheSidewalkCrowdLoadKeepsItsValue) {
    TempDir dir;
    ui::MessageRecorder messages;
    const auto file = MakeProject(dir.path(), "update 荷载信息 set 人行道人群集度=3;");
    const QString connection = QStringLiteral("not_a_number_crowd");
    {
        QSqlDatabase db = OpenProjectDatabase(Q(file.string()), connection);
        RecordingHost host(db);
        TFrm_Load form(host, nullptr);
        form.FormActivate();
        ASSERT_EQ(form.DBEdt_Person->text(), QStringLiteral("3"));
        form.DBEdt_Person->setText(QStringLiteral("nan"));
        form.Btn_OK->click();
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("人行道人群荷载集度(kN/m^2)：“nan”不是有效的数值")});
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.DBEdt_Person->text(), QStringLiteral("nan"));
        form.DBEdt_Person->setText(QStringLiteral("3.5"));
        form.Btn_OK->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    CloseProjectDatabase(connection);
    EXPECT_EQ(
        QueryText(file, "select typeof(人行道人群集度) || ' ' || 人行道人群集度 from 荷载信息"),
        "real 3.5");
}

// A carriageway typed as "nan" proposes no lane count: the lanes stay as they were.
TEST(NotANumber, NoLaneCountIsProposedForACarriagewayThatIsNoNumber) {
    TempDir dir;
    ui::MessageRecorder messages;
    const auto file =
        MakeProject(dir.path(), "update 上构主跨横向信息 set 车行道宽度=9, 行车道数=2;");
    const QString connection = QStringLiteral("not_a_number_lanes");
    {
        QSqlDatabase db = OpenProjectDatabase(Q(file.string()), connection);
        RecordingHost host(db);
        TFrm_Transverse form(host, nullptr);
        form.FormActivate();
        for (const char* text : kNotNumbers) {
            SCOPED_TRACE(text);
            form.Edt_ZCarriageWay->setText(QString::fromUtf8(text));
            EXPECT_EQ(form.Edt_ZLaneCount->text(), QStringLiteral("2"));
        }
        EXPECT_TRUE(messages.texts().isEmpty());
    }
    CloseProjectDatabase(connection);
}

// The torsion dimensions' grid names the cell by its row title, and by the girder when edge
// and middle sections differ.
TEST(NotANumber, TheTorsionGridNamesTheDimension) {
    TempDir dir;
    ui::MessageRecorder messages;
    struct Case {
        const char* sql;
        int column, row;  // the grid's cell
        const char* name;
    };
    const Case cases[] = {
        {"update 控制信息 set 边中梁截面是否相同='相同';", 1, 1, "HBT[1]"},
        {"update 控制信息 set 边中梁截面是否相同='不同';", 1, 4, "边梁HBT[4]"},
        {"update 控制信息 set 边中梁截面是否相同='不同';", 2, 8, "中梁HBT[8]"},
    };
    int serial = 0;
    for (const Case& c : cases) {
        const auto file = MakeProject(
            dir.path(),
            std::string(c.sql) +
                "update 上构主跨抗扭刚度数组 set 主梁截面形式='T梁', HBT1=1.6, HBT2=0.2, "
                "HBT3=0.16, HBT4=0.18, HBT5=0.16, HBT6=0.18, HBT7=0.5, HBT8=0.1, ZHBT1=1.6, "
                "ZHBT2=0.2, ZHBT3=0.16, ZHBT4=0.18, ZHBT5=0.16, ZHBT6=0.18, ZHBT7=0.5, ZHBT8=0.1;",
            "t" + std::to_string(++serial) + ".vty");
        const QString connection = QStringLiteral("not_a_number_twist_%1").arg(serial);
        {
            QSqlDatabase db = OpenProjectDatabase(Q(file.string()), connection);
            RecordingHost host(db);
            const std::string before = Dump(db);
            for (const char* text : kNotNumbers) {
                SCOPED_TRACE(std::string(c.name) + " " + text);
                messages.clear();
                TFrm_Twist form(host, nullptr);
                form.FormActivate();
                form.SetCell(c.column, c.row, QString::fromUtf8(text));
                RunDialogHandler(&form, [&] { form.Btn_OKClick(); });
                EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("%1：“%2”不是有效的数值")
                                                            .arg(QString::fromUtf8(c.name),
                                                                 QString::fromUtf8(text))});
                EXPECT_NE(form.result(), QDialog::Accepted);
                EXPECT_EQ(Dump(db), before);
            }
        }
        CloseProjectDatabase(connection);
    }
}

// The grids of the dialogs, each over the table it edits.
struct GridDialog {
    const char* caption;
    std::string sql;
    std::function<std::unique_ptr<QDialog>(RecordingHost&, std::vector<TableModel*>&)> make;
    // Where each grid stands, as the dialog shows it: its window, page or box.
    std::vector<const char*> places;
    // One refusal of the first grid in full: its column's field name, and the words.
    const char* column = "";
    const char* refusal = "";
};

template <typename Form>
std::unique_ptr<QDialog> Shown(std::unique_ptr<Form> form) {
    form->FormActivate();
    return form;
}

// A dialog of one grid, made and shown as the main window makes it.
template <typename Form>
std::function<std::unique_ptr<QDialog>(RecordingHost&, std::vector<TableModel*>&)> OverItsGrid() {
    return [](RecordingHost& host, std::vector<TableModel*>& grids) {
        auto form = std::make_unique<Form>(host, nullptr);
        grids = {form->ADOQuery1};
        return Shown(std::move(form));
    };
}

std::vector<GridDialog> GridDialogs() {
    return {
        {"上构截面节线设计",
         "insert into 截面信息 values (1,'否',4,4,1.6,0.5,0.2);",
         OverItsGrid<TSectionForm>(),
         {"上构截面节线设计"},
         "上缘计算宽度",
         "上构截面节线设计第1行的上缘计算宽度：“nan”不是有效的数值"},
        {"上构纵向信息",
         "insert into 截面信息 (截面类型编号) values (1);"
         "update 上构主跨纵向信息 set 主梁计算跨径=30;"
         "update 控制信息 set 边中梁截面是否相同='不同';"
         "delete from 上构主跨边梁纵向信息; delete from 上构主跨中梁纵向信息;"
         "insert into 上构主跨边梁纵向信息 values (1,0,1),(2,15,1);"
         "insert into 上构主跨中梁纵向信息 values (1,0,1),(2,15,1);",
         [](RecordingHost& host, std::vector<TableModel*>& grids) {
             auto form = std::make_unique<TBeamSecLoc>(host, nullptr);
             grids = {form->ADOQuery1, form->ADOQuery2};
             return Shown(std::move(form));
         },
         {"边梁截面纵向变化信息", "中梁截面纵向变化信息"},
         "距左支点的距离",
         "边梁截面纵向变化信息第1行的距左支点距离：“nan”不是有效的数值"},
        {"特载轴位",
         "drop table if exists 特载轴位个数;"
         "create table 特载轴位个数 (编号 int,坐标 double,轴重 double);"
         "insert into 特载轴位个数 values (1,0,60),(2,1.4,120);",
         [](RecordingHost& host, std::vector<TableModel*>& grids) {
             auto form = std::make_unique<TParaForm>(QStringLiteral("特载轴位个数"), 1, 2, 1,
                                                     host.connection(), nullptr);
             form->FormActivate();
             grids = {form->ADOQuery1};
             return std::unique_ptr<QDialog>(std::move(form));
         },
         {"特载轴位个数"},
         "轴重",
         "特载轴位个数第1行的轴重：“nan”不是有效的数值"},
        {"节线",
         "create table 第1类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
         "至下缘高度 double);"
         "insert into 第1类截面参数 values (1,0.8,0,0),(2,1.25,0,0.2);",
         [](RecordingHost& host, std::vector<TableModel*>& grids) {
             auto form = std::make_unique<TParaForm>(QStringLiteral("组合后节线数"), 1, 2, 1,
                                                     host.connection(), nullptr);
             form->FormActivate();
             grids = {form->ADOQuery1};
             return std::unique_ptr<QDialog>(std::move(form));
         },
         {"第1类截面参数"},
         "初始宽度",
         "第1类截面参数第1行的节线宽度(m)：“nan”不是有效的数值"},
        {"钢束验算",
         Control("预应力混凝土结构", "预应力筋验算") +
             "insert into 后张法边梁钢束验算信息 (钢束编号,X1,Y1,X2,Y2,半径,钢束面积,孔道面积,根数,"
             "张拉批次) values (1,0.5,1.2,8,0.1,30,0.0014,0.005,1,1);",
         OverItsGrid<TFrm_PreStressCheck>(),
         {"预应力钢筋验算信息"},
         "X1",
         "预应力钢筋验算信息第1行的X1(m)：“nan”不是有效的数值"},
        // The girders' tabs show: the refusal names the girder's tab too.
        {"钢束验算（边中梁不同）",
         Control("预应力混凝土结构", "预应力筋验算") +
             "update 控制信息 set 边中梁配筋是否相同='不同';"
             "insert into 后张法边梁钢束验算信息 (钢束编号,X1,Y1,X2,Y2,半径,钢束面积,孔道面积,根数,"
             "张拉批次) values (1,0.5,1.2,8,0.1,30,0.0014,0.005,1,1);",
         OverItsGrid<TFrm_PreStressCheck>(),
         {"预应力钢筋验算信息（边梁）"},
         "半径",
         "预应力钢筋验算信息（边梁）第1行的半径(m)：“nan”不是有效的数值"},
        {"钢束预估",
         Control("预应力混凝土结构", "预应力筋设计") +
             "insert into 后张法边梁钢束信息 values (1,'相同',0.1,2,5);",
         OverItsGrid<TFrm_PrestressDesign>(),
         {"预应力筋预估信息"},
         "重心至梁底的距离",
         "预应力筋预估信息第1行的重心至梁底距离(m)：“nan”不是有效的数值"},
        {"钢束预估（边中梁不同）",
         Control("预应力混凝土结构", "预应力筋设计") +
             "update 控制信息 set 边中梁配筋是否相同='不同';"
             "update 预应力筋设计 set 边中梁钢束预估信息='不同';"
             "insert into 后张法边梁钢束信息 values (1,'相同',0.1,2,5);",
         OverItsGrid<TFrm_PrestressDesign>(),
         {"预应力筋预估信息（边梁）"},
         "起弯角°",
         "预应力筋预估信息（边梁）第1行的起弯角(°)：“nan”不是有效的数值"},
    };
}

// Every number column of every grid: the text typed into the first row's cell is refused
// naming the cell as the dialog shows it, by the grid's window, page or box, the row and the
// column's title, and the cell keeps its value. The refusals named the table and the column
// by their names in the file, which the dialog never shows ("第1类截面参数第1行的初始宽度"
// under the title 节线宽度(m)).
TEST(NotANumber, EveryNumberCellOfEveryGridRefusesItNamingItAsShown) {
    TempDir dir;
    ui::MessageRecorder messages;
    int serial = 0;
    for (const GridDialog& d : GridDialogs()) {
        const auto file = MakeProject(dir.path(), d.sql, "g" + std::to_string(++serial) + ".vty");
        const QString connection = QStringLiteral("not_a_number_grid_%1").arg(serial);
        {
            QSqlDatabase db = OpenProjectDatabase(Q(file.string()), connection);
            RecordingHost host(db);
            std::vector<TableModel*> grids;
            auto dialog = d.make(host, grids);
            const std::string before = Dump(db);
            int checked = 0;
            ASSERT_EQ(grids.size(), d.places.size()) << d.caption;
            {
                TableModel* rows = grids.front();
                try {
                    rows->setCellText(0, rows->fieldIndex(QString::fromUtf8(d.column)),
                                      QStringLiteral("nan"));
                    ADD_FAILURE() << d.caption << " stored";
                } catch (const ConversionError& e) {
                    EXPECT_EQ(e.message(), QString::fromUtf8(d.refusal)) << d.caption;
                }
            }
            for (size_t g = 0; g < grids.size(); ++g) {
                TableModel* rows = grids[g];
                ASSERT_TRUE(rows->isOpen()) << d.caption;
                ASSERT_GT(rows->recordCount(), 0) << d.caption;
                for (int c = 0; c < rows->fieldCount(); ++c) {
                    if (!IsNumberColumn(db, rows->tableName(), rows->fieldName(c)))
                        continue;  // a text column takes any text
                    const QVariant held = rows->value(0, c);
                    for (const char* text : kNotNumbers) {
                        SCOPED_TRACE(std::string(d.caption) + " " +
                                     rows->fieldName(c).toStdString() + " " + text);
                        try {
                            rows->setCellText(0, c, QString::fromUtf8(text));
                            ADD_FAILURE() << "stored";
                        } catch (const ConversionError& e) {
                            // The title as the grid shows it, on one line.
                            const QString title =
                                rows->headerData(c, Qt::Horizontal, Qt::DisplayRole)
                                    .toString()
                                    .remove(QLatin1Char('\n'));
                            EXPECT_EQ(e.message(),
                                      QStringLiteral("%1第1行的%2：“%3”不是有效的%4")
                                          .arg(QString::fromUtf8(d.places[g]), title,
                                               QString::fromUtf8(text),
                                               rows->isIntegerField(c) ? QStringLiteral("整数")
                                                                       : QStringLiteral("数值")));
                        }
                        EXPECT_EQ(rows->value(0, c), held);
                        ++checked;
                    }
                }
                rows->post();
            }
            EXPECT_GT(checked, 0) << d.caption;
            EXPECT_EQ(Dump(db), before) << d.caption;
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
            dialog->reject();
        }
        CloseProjectDatabase(connection);
    }
}

// The count boxes beside the grids: a text that is no whole number, or a count beyond the
// box's bounds, applied by Enter or by 确定 and 关闭, is refused naming the box (the girder
// where the box is one of two); the box shows its count again and no row changes.
TEST(NotANumber, EveryCountBoxRefusesItNamingTheBox) {
    struct Count {
        QLineEdit* edit;
        UpDown* arrows;
        const char* name;
        int maximum;
    };
    struct Case {
        const char* grid;  // the dialog of GridDialogs
        std::function<std::vector<Count>(QDialog&)> counts;
        // The dialog compares a count left typed in its box with its rows when it closes.
        bool closingTakesIt = false;
    };
    const Case cases[] = {
        {"上构截面节线设计",
         [](QDialog& d) {
             auto& f = static_cast<TSectionForm&>(d);
             return std::vector<Count>{{f.Edit1, f.UpDown1, "截面类型总数", 100}};
         },
         true},
        {"上构纵向信息",
         [](QDialog& d) {
             auto& f = static_cast<TBeamSecLoc&>(d);
             return std::vector<Count>{
                 {f.Edit1, f.UpDown1, "边梁截面纵向变化信息中的截面变化点总数", 100},
                 {f.Edit2, f.UpDown2, "中梁截面纵向变化信息中的截面变化点总数", 100}};
         }},
        {"钢束验算",
         [](QDialog& d) {
             auto& f = static_cast<TFrm_PreStressCheck&>(d);
             return std::vector<Count>{{f.Edit1, f.UpDown1, "钢束类型总数", 50}};
         }},
        {"钢束预估",
         [](QDialog& d) {
             auto& f = static_cast<TFrm_PrestressDesign&>(d);
             return std::vector<Count>{
                 {f.Edt_Beam1, f.UpDown1, "预估主梁跨中截面钢束最大层数", 100}};
         }},
    };
    TempDir dir;
    ui::MessageRecorder messages;
    int serial = 0;
    for (const Case& c : cases) {
        const std::vector<GridDialog> grids = GridDialogs();
        const auto d = std::find_if(grids.begin(), grids.end(), [&](const GridDialog& g) {
            return std::string(g.caption) == c.grid;
        });
        ASSERT_NE(d, grids.end()) << c.grid;
        const auto file = MakeProject(dir.path(), d->sql, "c" + std::to_string(++serial) + ".vty");
        const QString connection = QStringLiteral("not_a_number_count_%1").arg(serial);
        {
            QSqlDatabase db = OpenProjectDatabase(Q(file.string()), connection);
            RecordingHost host(db);
            std::vector<TableModel*> models;
            auto dialog = d->make(host, models);
            const std::string before = Dump(db);
            for (const Count& count : c.counts(*dialog)) {
                const QString shown = count.edit->text();
                const QString beyond = QString::number(count.maximum + 1);
                for (const QString& text : {QStringLiteral("abc"), QStringLiteral("nan"),
                                            QStringLiteral("1.5"), beyond}) {
                    SCOPED_TRACE(std::string(count.name) + " " + text.toStdString());
                    messages.clear();
                    count.edit->setText(text);
                    count.edit->setModified(true);
                    EXPECT_FALSE(count.arrows->applyTyped());
                    const QString expected = text == beyond
                                                 ? QStringLiteral("%1：请输入%2到%3之间的整数: %4")
                                                       .arg(QString::fromUtf8(count.name))
                                                       .arg(count.maximum == 50 ? 1 : 0)
                                                       .arg(count.maximum)
                                                       .arg(text)
                                                 : QStringLiteral("%1：“%2”不是有效的整数")
                                                       .arg(QString::fromUtf8(count.name), text);
                    EXPECT_EQ(messages.texts(), QStringList{expected});
                    EXPECT_EQ(count.edit->text(), shown);
                    EXPECT_EQ(Dump(db), before);
                }
                if (c.closingTakesIt) {
                    // Left typed in the box, and the dialog closed: refused in the same words,
                    // and the dialog stays open.
                    SCOPED_TRACE(std::string(count.name) + " closed");
                    messages.clear();
                    int finished = 0;
                    const QMetaObject::Connection watch =
                        QObject::connect(dialog.get(), &QDialog::finished, [&] { ++finished; });
                    count.edit->setText(QStringLiteral("abc"));
                    count.edit->setModified(true);
                    dialog->reject();
                    EXPECT_EQ(messages.texts(),
                              QStringList{QStringLiteral("%1：“abc”不是有效的整数")
                                              .arg(QString::fromUtf8(count.name))});
                    EXPECT_EQ(finished, 0);
                    QObject::disconnect(watch);
                    EXPECT_EQ(Dump(db), before);
                    count.edit->setText(shown);
                }
            }
            dialog->reject();
        }
        CloseProjectDatabase(connection);
    }
}

// A number box left with such a text is named when it is left, in the words of 确定.
TEST(NotANumber, ALeftBoxIsNamedInTheWordsOfOk) {
    for (const char* text : kNotNumbers) {
        SCOPED_TRACE(text);
        EXPECT_EQ(NumberFieldMessage(QStringLiteral("人行道人群荷载集度(kN/m^2)"),
                                     QString::fromUtf8(text), NumberKind::Float),
                  QStringLiteral("人行道人群荷载集度(kN/m^2)：“%1”不是有效的数值")
                      .arg(QString::fromUtf8(text)));
    }
    EXPECT_EQ(NumberFieldMessage(QStringLiteral("每片梁的中横隔板数"), QStringLiteral("nan"),
                                 NumberKind::Integer),
              QStringLiteral("每片梁的中横隔板数：“nan”不是有效的整数"));
    EXPECT_TRUE(NumberFieldMessage(QStringLiteral("x"), QStringLiteral(" 2.5 "), NumberKind::Float)
                    .isEmpty());
}

}  // namespace
