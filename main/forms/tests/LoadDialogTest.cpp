// The loads dialog and the special vehicle dialog on fixture projects.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "DialogTestSupport.h"
#include "main/dialogs/DialogConventions.h"
#include "main/forms/TFrm_Load.h"
#include "main/forms/TFrm_SpecialCar.h"
#include "main/forms/TParaForm.h"

using namespace vantry;
using namespace vantry::testing;

namespace {

// Items copies a combo box's item texts in index order, so a whole list can be checked with one
// EXPECT_EQ; an empty combo gives an empty list, as the 89 case expects.
QStringList Items(const QComboBox* c) {
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    return items;
}

// A special vehicle of three axles, its table and axle rows.
constexpr const char* kThreeAxles =
    "create table 特载信息 (GT1 double,GT2 double,GT3 double,GT4 double,GT5 double,GT6 double,"
    "GT7 double,特载轴位个数 double);"
    "insert into 特载信息 values (1.8,4,0.6,1.2,0.5,0.5,2,3);"
    "create table 特载轴位个数 (编号 int,坐标 double,轴重 double);"
    "insert into 特载轴位个数 values (1,0,140),(2,1.4,140),(3,8.4,140);"
    "update 荷载信息 set 特载轴位个数=3;";

class LoadDialog : public HostedDialogTest<TFrm_Load> {};

TEST_F(LoadDialog, VehicleClassesAndEnableStatesFollowTheDesignCode) {
    // Each case pairs a design code with the vehicle classes and check classes the dialog should
    // list, and whether the check-class combo, its label and the crawler box are enabled.
    struct Case {
        const char* code;
        QStringList car, check;
        bool checkEnabled;
    };
    // The 2004 code lists four classes, no check class, and disables the check controls; the 85
    // code fills and enables both; the 89 code leaves both combos empty but still enables the
    // check controls.
    const Case cases[] = {
        {"2004桥梁规范", {"公路I级", "公路II级", "城市A级", "城市B级"}, {}, false},
        {"85桥梁规范",
         {"汽车-10级", "汽车-15级", "汽车-20级", "汽车-超20级"},
         {"挂车-80", "挂车-100", "挂车-120"},
         true},
        {"89桥梁规范", {}, {}, true},
    };
    // Open and the host are set up by hand, not through Start, because each case builds its own
    // form after writing its code.
    Open();
    host_ = std::make_unique<RecordingHost>(db_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The code is written before the form is built, so each FormActivate reads the value of
        // its own case.
        ExecSql(file_, std::string("update 控制信息 set 采用规范='") + c.code + "';");
        TFrm_Load form(*host_, nullptr);
        form.FormActivate();
        EXPECT_EQ(Items(form.CB_Car), c.car);
        EXPECT_EQ(Items(form.CB_CheckCar), c.check);
        EXPECT_EQ(form.CB_CheckCar->isEnabled(), c.checkEnabled);
        EXPECT_EQ(form.Label_CheckCar->isEnabled(), c.checkEnabled);
        EXPECT_EQ(form.CheckBox2->isEnabled(), c.checkEnabled);
        EXPECT_EQ(form.PageControl1->currentIndex(), 1);  // service loads in front
    }
}

// On the 2004 code the check combo is empty, yet the stored check class must survive a save
// untouched.
TEST_F(LoadDialog, A2004SaveWritesTheClassAndCrawlerAndLeavesTheCheckClass) {
    Start(
        "update 荷载信息 set 汽车荷载等级='公路II级', 验算荷载等级='挂车-100', 是否考虑履带车=1,"
        " 人行道恒载=3.5;");
    EXPECT_EQ(form_->CB_Car->currentText(), QStringLiteral("公路II级"));
    EXPECT_TRUE(form_->CheckBox2->isChecked());  // disabled, keeps its stored state
    EXPECT_EQ(form_->DBEdt_SideWalk->text(), QStringLiteral("3.5"));
    // Index 2 is the third class of the 2004 list; the query below expects that class to be
    // stored.
    form_->CB_Car->setCurrentIndex(2);
    form_->DBEdt_Person->setText(QStringLiteral("3"));
    form_->Btn_OKClick();
    // Only the class and the crowd load change; the crowd load reads back as 3.0 because the
    // column holds a double, while the check class, the crawler flag 1 and the sidewalk load 3.5
    // keep their stored values.
    EXPECT_EQ(Query("select 汽车荷载等级 || '|' || 验算荷载等级 || '|' || 是否考虑履带车 || '|' || "
                    "人行道人群集度 || '|' || 人行道恒载 from 荷载信息"),
              "城市A级|挂车-100|1|3.0|3.5");
    // One recorded host step marks a completed save; the invalid-entry test below expects no step
    // at all.
    EXPECT_EQ(host_->steps, QStringList{"show 9"});
    EXPECT_EQ(form_->result(), QDialog::Accepted);
}

TEST_F(LoadDialog, An85SaveWritesBothClasses) {
    Start(
        "update 控制信息 set 采用规范='85桥梁规范';"
        "update 荷载信息 set 汽车荷载等级='汽车-20级', 验算荷载等级='挂车-120', 是否考虑履带车=0;");
    EXPECT_EQ(form_->CB_Car->currentText(), QStringLiteral("汽车-20级"));
    EXPECT_EQ(form_->CB_CheckCar->currentText(), QStringLiteral("挂车-120"));
    // Index 0 is the first check class of the 85 list, and checking the crawler box turns the
    // stored flag from 0 to 1.
    form_->CB_CheckCar->setCurrentIndex(0);
    form_->CheckBox2->setChecked(true);
    form_->Btn_OKClick();
    EXPECT_EQ(
        Query("select 汽车荷载等级 || '|' || 验算荷载等级 || '|' || 是否考虑履带车 from 荷载信息"),
        "汽车-20级|挂车-80|1");
}

// The stored class comes from the 85 list, which the project's code does not offer, so the combo
// opens at -1 and saving writes an empty string; the brackets make that empty string visible as
// "[]".
TEST_F(LoadDialog, AClassTheCodeDoesNotOfferOpensUnselectedAndSavesEmpty) {
    Start("update 荷载信息 set 汽车荷载等级='汽车-20级';");
    EXPECT_EQ(form_->CB_Car->currentIndex(), -1);
    form_->Btn_OKClick();
    EXPECT_EQ(Query("select '[' || 汽车荷载等级 || ']' from 荷载信息"), "[]");
}

// kThreeAxles stores 3 in both count columns, so the box opens checked and the special vehicle
// button is enabled.
TEST_F(LoadDialog, UncheckingTheSpecialVehicleTakesItOutOfTheComputation) {
    Start(kThreeAxles);
    EXPECT_TRUE(form_->CheckBox1->isChecked());
    EXPECT_TRUE(form_->Btn_SpecialCar->isEnabled());
    form_->CheckBox1->setChecked(false);
    EXPECT_FALSE(form_->Btn_SpecialCar->isEnabled());
    form_->Btn_OKClick();
    // Both counts are 0; the arrangement and the axle rows stay for a later switch back on.
    EXPECT_EQ(Query("select 特载轴位个数 from 荷载信息"), "0");
    // The vehicle table's count reads "0.0" because its column is a double, while the load row
    // gives "0"; GT1 keeps 1.8.
    EXPECT_EQ(Query("select 特载轴位个数 || '|' || GT1 from 特载信息"), "0.0|1.8");
    EXPECT_EQ(Query("select count(*) from 特载轴位个数"), "3");

    // A second form opens unchecked, so the box is derived from the stored count of 0 and not kept
    // from the first form.
    TFrm_Load again(*host_, nullptr);
    again.FormActivate();
    EXPECT_FALSE(again.CheckBox1->isChecked());
    EXPECT_FALSE(again.Btn_SpecialCar->isEnabled());
}

TEST_F(LoadDialog, WithoutTheSpecialVehicleTableTheLoadRowDecides) {
    // No vehicle table exists here, so the load row's count of 2 alone checks the box; saving
    // writes 0 there and does not create the table.
    Start("update 荷载信息 set 特载轴位个数=2;");
    EXPECT_TRUE(form_->CheckBox1->isChecked());
    form_->CheckBox1->setChecked(false);
    form_->Btn_OKClick();
    EXPECT_EQ(Query("select 特载轴位个数 from 荷载信息"), "0");
    EXPECT_EQ(Query("select count(*) from sqlite_master where name='特载信息'"), "0");
}

TEST_F(LoadDialog, TheBoxFollowsTheSpecialVehicleDialogOnReturn) {
    Start(kThreeAxles);
    // Saved with 0 axles: unchecked, button disabled.
    form_->ShowSpecialCar = [](TFrm_SpecialCar& d) {
        d.FormActivate();
        d.Edt_Count->setText(QStringLiteral("0"));
        d.Btn_okClick();
    };
    form_->Btn_SpecialCarClick();
    EXPECT_FALSE(form_->CheckBox1->isChecked());
    EXPECT_FALSE(form_->Btn_SpecialCar->isEnabled());
    // Saved with 2 axles: checked again.
    form_->ShowSpecialCar = [](TFrm_SpecialCar& d) {
        d.FormActivate();
        d.Edt_Count->setText(QStringLiteral("2"));
        d.Btn_okClick();
    };
    form_->Btn_SpecialCarClick();
    EXPECT_TRUE(form_->CheckBox1->isChecked());
    EXPECT_TRUE(form_->Btn_SpecialCar->isEnabled());
}

TEST_F(LoadDialog, CancellingTheSpecialVehicleInANewProjectLeavesTheBoxUnchecked) {
    // A new project has no vehicle table; cancelling the child writes none, so the box the user
    // checked is cleared to match.
    Start();
    form_->CheckBox1->setChecked(true);
    form_->ShowSpecialCar = [](TFrm_SpecialCar& d) { d.Btn_CancelClick(); };
    form_->Btn_SpecialCarClick();
    EXPECT_FALSE(form_->CheckBox1->isChecked());
    EXPECT_EQ(Query("select count(*) from sqlite_master where name='特载信息'"), "0");
}

TEST_F(LoadDialog, PartlyCastDiaphragmsBindTheCastWeight) {
    // A mounting value of 50 selects RadioButton3, which enables the cast weight edit and its
    // label and shows the stored 7.5.
    Start("update 荷载信息 set 安装方式=50, 现浇重量=7.5;");
    EXPECT_TRUE(form_->RadioButton3->isChecked());
    EXPECT_TRUE(form_->DBEdt_CastWeight->isEnabled());
    EXPECT_TRUE(form_->Label_Cast->isEnabled());
    EXPECT_EQ(form_->DBEdt_CastWeight->text(), QStringLiteral("7.5"));
    // The test calls the click handler itself after setChecked; choosing RadioButton1 disables the
    // weight edit and saves 0, while the stored weight 7.5 is left as it was.
    form_->RadioButton1->setChecked(true);
    form_->RadioButton1Click();
    EXPECT_FALSE(form_->DBEdt_CastWeight->isEnabled());
    form_->Btn_OKClick();
    EXPECT_EQ(Query("select 安装方式 || '|' || 现浇重量 from 荷载信息"), "0|7.5");
}

TEST_F(LoadDialog, ChoosingPartlyCastShowsTheStoredWeightAndSavesItsEdit) {
    // A mounting value of 100 selects RadioButton2, which leaves the weight edit disabled and
    // empty.
    Start("update 荷载信息 set 安装方式=100, 现浇重量=4;");
    EXPECT_TRUE(form_->RadioButton2->isChecked());
    EXPECT_FALSE(form_->DBEdt_CastWeight->isEnabled());
    EXPECT_TRUE(form_->DBEdt_CastWeight->text().isEmpty());  // not bound yet
    form_->RadioButton3->setChecked(true);
    // Choosing partly cast loads the stored 4 into the edit; the edited 5.25 is then saved
    // together with 50.
    form_->RadioButton3Click();
    EXPECT_EQ(form_->DBEdt_CastWeight->text(), QStringLiteral("4"));
    form_->DBEdt_CastWeight->setText(QStringLiteral("5.25"));
    form_->Btn_OKClick();
    EXPECT_EQ(Query("select 安装方式 || '|' || 现浇重量 from 荷载信息"), "50|5.25");
}

TEST_F(LoadDialog, AnEntryThatIsNoNumberWritesNothing) {
    // One bad field refuses the whole save, including the unchecked box and the changed class made
    // before it.
    Start(kThreeAxles);
    const std::string before =
        Query("select 人行道恒载 || '|' || 汽车荷载等级 || '|' || 特载轴位个数 from 荷载信息");
    form_->CheckBox1->setChecked(false);
    form_->CB_Car->setCurrentIndex(3);
    form_->DBEdt_ZSlabWeight->setText(QStringLiteral("1,,5"));
    // Only the field's label and the rejected text appear in the message; the load row, the
    // vehicle count 3.0 and the host steps stay untouched, so every entry is checked before
    // anything is written.
    EXPECT_FALSE(RunDialogHandler(form_.get(), [&] { form_->Btn_OKClick(); }));
    EXPECT_EQ(messages_.texts(), QStringList{"中梁一片中横隔板重(kN)：“1,,5”不是有效的数值"});
    EXPECT_EQ(
        Query("select 人行道恒载 || '|' || 汽车荷载等级 || '|' || 特载轴位个数 from 荷载信息"),
        before);
    EXPECT_EQ(Query("select 特载轴位个数 from 特载信息"), "3.0");
    EXPECT_TRUE(host_->steps.isEmpty());
}

// ---- Special vehicle ------------------------------------------------------------------------

class SpecialCarDialog : public ProjectTest {
  protected:
    // Start opens the project with optional extra SQL, then builds and activates the dialog, so
    // each test begins with the fields loaded from the file.
    void Start(std::string_view sql = {}) {
        Open(sql);
        form_ = std::make_unique<TFrm_SpecialCar>(db_, nullptr);
        form_->FormActivate();
    }
    // The dialog is destroyed before the base class tears down the project it was built on.
    void TearDown() override {
        form_.reset();
        ProjectTest::TearDown();
    }
    // Fill sets the edits in Edits() order; the cases below show index 2 as GT(3), 6 as GT(7) and
    // 7 as the axle count.
    void Fill(const std::array<const char*, kSpecialVehicleFieldCount>& texts) {
        const auto edits = form_->Edits();
        for (int i = 0; i < kSpecialVehicleFieldCount; ++i)
            edits[i]->setText(QString::fromUtf8(texts[i]));
    }
    // The leading row count makes "1:..." prove there is exactly one vehicle row; doubles print
    // as, for example, 4.0.
    std::string Vehicle() {
        return Query(
            "select count(*) || ':' || group_concat(GT1 || ',' || GT2 || ',' || GT3 || ',' "
            "|| GT4 || ',' || GT5 || ',' || GT6 || ',' || GT7 || ',' || 特载轴位个数) "
            "from 特载信息");
    }
    // Axle numbers come in order with "-" for a null weight, so two new rows without weights give
    // "1:- 2:-".
    std::string Axles() {
        return Query(
            "select group_concat(编号 || ':' || ifnull(轴重, '-'), ' ') from "
            "(select * from 特载轴位个数 order by 编号)");
    }
    std::unique_ptr<TFrm_SpecialCar> form_;
};

// With no table, every edit shows 0 and the axle button stays disabled, since a count of 0 allows
// no axle editing.
TEST_F(SpecialCarDialog, FirstUseShowsZerosAndEverySaveLeavesOneRow) {
    Start();
    for (QLineEdit* e : form_->Edits())
        EXPECT_EQ(e->text(), QStringLiteral("0")) << e->objectName().toStdString();
    EXPECT_FALSE(form_->Btn_SpecialCar->isEnabled());
    EXPECT_FALSE(form_->FPicture.isNull());
    // Saving a count of 2 creates one vehicle row and two weightless axle rows; a later save
    // changes that row in place.
    Fill({"1.8", "4", "0.6", "1.2", "0.5", "0.5", "2", "2"});
    form_->Btn_okClick();
    EXPECT_EQ(form_->result(), QDialog::Accepted);
    EXPECT_EQ(Vehicle(), "1:1.8,4.0,0.6,1.2,0.5,0.5,2.0,2.0");
    EXPECT_EQ(Axles(), "1:- 2:-");

    TFrm_SpecialCar again(db_, nullptr);
    again.FormActivate();
    EXPECT_EQ(again.Edt_GT1->text(), QStringLiteral("1.8"));
    EXPECT_EQ(again.Edt_Count->text(), QStringLiteral("2"));
    EXPECT_TRUE(again.Btn_SpecialCar->isEnabled());
    again.Edt_GT7->setText(QStringLiteral("3"));
    again.Btn_okClick();
    EXPECT_EQ(Vehicle(), "1:1.8,4.0,0.6,1.2,0.5,0.5,3.0,2.0");
}

TEST_F(SpecialCarDialog, SavingResizesTheAxleTableToTheCount) {
    Start(kThreeAxles);
    // Shrinking from 3 to 2 drops row 3 and keeps the weights of rows 1 and 2; growing to 4
    // appends rows 3 and 4 with null weights.
    form_->Edt_Count->setText(QStringLiteral("2"));
    form_->Btn_okClick();
    EXPECT_EQ(Axles(), "1:140.0 2:140.0");  // the first rows are kept
    TFrm_SpecialCar again(db_, nullptr);
    again.FormActivate();
    again.Edt_Count->setText(QStringLiteral("4"));
    again.Btn_okClick();
    EXPECT_EQ(Axles(), "1:140.0 2:140.0 3:- 4:-");
}

TEST_F(SpecialCarDialog, AFailedAxleResizeLeavesTheOldVehicleAndItsRows) {
    // The axle table refuses new rows: the count and the rows must stay together.
    Start(std::string(kThreeAxles) +
          "create trigger refuse before insert on 特载轴位个数 "
          "begin select raise(abort, 'refused'); end;");
    // Growing to 4 needs new rows, which the trigger aborts; the error leaves the dialog, and the
    // vehicle row keeps GT7 2.0 and count 3.0, so the count and the axle rows are written together
    // or not at all.
    form_->Edt_Count->setText(QStringLiteral("4"));
    EXPECT_THROW(form_->Btn_okClick(), DatabaseError);  // shown in the standard error box
    EXPECT_NE(form_->result(), QDialog::Accepted);
    EXPECT_EQ(Vehicle(), "1:1.8,4.0,0.6,1.2,0.5,0.5,2.0,3.0");
    EXPECT_EQ(Axles(), "1:140.0 2:140.0 3:140.0");
}

TEST_F(SpecialCarDialog, AxleButtonOpensTheEditorWithTheCountsRows) {
    Start();
    form_->Edt_Count->setText(QStringLiteral("3"));
    EXPECT_TRUE(form_->Btn_SpecialCar->isEnabled());
    QString table;
    int rows = -1;
    // ShowChildEditor receives the axle editor; the hook records its table name and record count
    // in place of showing it.
    form_->ShowChildEditor = [&](TParaForm& editor) {
        editor.FormActivate();
        table = editor.FTableName;
        rows = editor.ADOQuery1->recordCount();
    };
    form_->Btn_SpecialCarClick();
    EXPECT_EQ(table, QStringLiteral("特载轴位个数"));
    EXPECT_EQ(rows, 3);
    // The button alone resizes the axle table to the typed count before opening the editor, with
    // no OK click: 3 rows, then 2.
    EXPECT_EQ(Axles(), "1:- 2:- 3:-");
    form_->Edt_Count->setText(QStringLiteral("2"));
    form_->Btn_SpecialCarClick();
    EXPECT_EQ(Axles(), "1:- 2:-");

    // A count below 1 opens nothing and leaves the axle rows.
    form_->Edt_Count->setText(QStringLiteral("0"));
    EXPECT_FALSE(form_->Btn_SpecialCar->isEnabled());
    table.clear();
    form_->Btn_SpecialCarClick();
    // kAxleCountBelowOne is shown and no editor opens, so the two rows stay.
    EXPECT_EQ(messages_.texts(), QStringList{kAxleCountBelowOne});
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(Axles(), "1:- 2:-");
}

TEST_F(SpecialCarDialog, EntriesThatDoNotConvertWriteNothing) {
    struct Case {
        int field;
        const char* text;
        const char* message;
    };
    // Each case breaks one field of an otherwise valid set: a non-number, an empty GT(7), a
    // fractional count and a negative count each have their own message.
    const Case cases[] = {
        {2, "x", "一个轮子的着地宽度GT(3)：“x”不是有效的数值"},
        {6, "", "车道数GT(7)：“”不是有效的数值"},
        {7, "2.5", "特载轴位个数：“2.5”不是有效的整数"},  // a count is a whole number
        {7, "-1", "特载轴位个数不能小于0"},
    };
    Start(kThreeAxles);
    const std::string vehicle = Vehicle(), axles = Axles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fill({"1.8", "4", "0.6", "1.2", "0.5", "0.5", "2", "3"});
        form_->Edits()[c.field]->setText(QString::fromUtf8(c.text));
        // Messages are cleared per case so that last() is this case's message.
        messages_.clear();
        RunDialogHandler(form_.get(), [&] { form_->Btn_okClick(); });
        EXPECT_EQ(messages_.texts().last(), QString::fromUtf8(c.message));
        // After every refused save the table rows match the snapshot taken before the loop, and
        // the dialog is not accepted.
        EXPECT_EQ(Vehicle(), vehicle);
        EXPECT_EQ(Axles(), axles);
        EXPECT_NE(form_->result(), QDialog::Accepted);
    }
}

TEST_F(SpecialCarDialog, AStoredCountThatIsNoWholeNumberIsReportedWhenShown) {
    // The stored count 2.5 and the absent GT2 are written directly, bypassing the dialog's checks.
    Open(
        "create table 特载信息 (GT1 double,GT2 double,GT3 double,GT4 double,GT5 double,"
        "GT6 double,GT7 double,特载轴位个数 double);"
        "insert into 特载信息 (GT1, 特载轴位个数) values (1.8, 2.5);");
    TFrm_SpecialCar form(db_, nullptr);
    RunDialogHandler(&form, [&] { form.FormActivate(); });
    // The bad count is shown as stored, a null field shows empty text, the button stays disabled,
    // and activation reports the same message save validation would give.
    EXPECT_EQ(form.Edt_Count->text(), QStringLiteral("2.5"));
    EXPECT_EQ(form.Edt_GT2->text(), QString());  // no value
    EXPECT_FALSE(form.Btn_SpecialCar->isEnabled());
    EXPECT_EQ(messages_.texts().value(0), QStringLiteral("特载轴位个数：“2.5”不是有效的整数"));
}

// Points of the drawing from its constants: pavement at y 78 between the curbs at 20 and
// 410; wheels at 60, 170 (left vehicle) and 250, 360 (right); each body 8 beyond its wheels
// from y 26 to 52, each wheel a pair of 8-wide blocks either side of its centre from y 56
// to 78; dimension lines at y 14 (labels above) and y 100 (labels below); the wheel detail
// at 440..500 from y 34 to 78.
TEST(SpecialCarPicture, TwoVehiclesWithTheirDimensions) {
    // DrawSpecialCar paints the whole image, and fixed points are checked against the expected
    // colours.
    QImage image(kSpecialCarWidth, kSpecialCarHeight, QImage::Format_RGB32);
    DrawSpecialCar(image);
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), body = qRgb(255, 200, 120),
               tyre = qRgb(60, 60, 60), curb = qRgb(190, 190, 190);
    struct Probe {
        int x, y;
        QRgb colour;
        const char* what;
    };
    // For example, the left body spans 60-8=52 to 170+8=178, so x 115 is body; x 210 lies in the
    // gap before the right body at 250-8=242; the twin blocks put tyre at 55 and 65 with white at
    // the centre 60.
    const Probe probes[] = {
        {115, 40, body, "left body"},
        {305, 40, body, "right body"},
        {210, 40, white, "between the vehicles"},
        {55, 67, tyre, "left wheel, outer tyre"},
        {65, 67, tyre, "left wheel, inner tyre"},
        {60, 67, white, "gap of the twin tyres"},
        {365, 67, tyre, "right vehicle's last wheel"},
        {215, 78, black, "pavement"},
        {14, 80, curb, "left curb"},
        {416, 80, curb, "right curb"},
        {450, 60, tyre, "wheel detail"},
        {210, 14, black, "upper dimension line"},
        {62, 12, black, "tick at the first wheel"},
        {100, 100, black, "lower dimension line"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << p.what;

    // Labels: ink above the upper dimensions, below the lower ones, nothing in the sky
    // between the two rows of the right vehicle's leaders.
    const auto ink = [&](QRect box) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (qGray(image.pixel(x, y)) < 80)
                    return true;
        return false;
    };
    // QRect takes left, top, width, height, so this box covers x 25..55 and y 0..9, inside the
    // 20..60 span above the line at 14.
    EXPECT_TRUE(ink(QRect(25, 0, 31, 10)));     // GT(5) over 20..60
    EXPECT_TRUE(ink(QRect(95, 0, 41, 10)));     // GT(1) over 60..170
    EXPECT_TRUE(ink(QRect(25, 102, 31, 14)));   // GT(5) under 20..60
    EXPECT_TRUE(ink(QRect(300, 103, 40, 13)));  // GT(2) at the leaders' end
    // This box covers x 195..224 and y 16..23, between the upper line at y 14 and the bodies
    // starting at y 26, so any label drawn there would fail.
    EXPECT_FALSE(ink(QRect(195, 16, 30, 8)));   // nothing between the dimension and the bodies
}

}  // namespace
