// The torsion dimensions dialog and the materials dialog on fixture projects.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "DialogTestSupport.h"
#include "main/dialogs/DialogConventions.h"
#include "main/forms/TFrm_JZLMaterial.h"
#include "main/forms/TFrm_Twist.h"
#include "main/project/SettingsRows.h"

using namespace vantry;
using namespace vantry::testing;

namespace {

class TwistDialog : public HostedDialogTest<TFrm_Twist> {
  protected:
    void FillColumn(int column, const char* first) {
        for (int r = 1; r <= 8; ++r)
            form_->SetCell(column, r, QStringLiteral("%1%2").arg(QString::fromUtf8(first)).arg(r));
    }
    std::string Row() {
        // The rows in the order every reader takes them.
        return Query(
            "select count(*) || ':' || group_concat(r, ';') from (select ifnull(主梁截面形式,'-')"
            " || '|' || ifnull(HBT1,'-') || ',' || ifnull(HBT8,'-') || '|' || ifnull(ZHBT1,'-') ||"
            " ',' || ifnull(ZHBT8,'-') as r from 上构主跨抗扭刚度数组 order by rowid)");
    }
};

TEST_F(TwistDialog, AlikeSectionsShowOneColumnAndSaveNoMiddleValues) {
    Start(
        "update 上构主跨抗扭刚度数组 set 主梁截面形式='空心板', HBT1=0.55, HBT3=0.99,"
        " ZHBT1=7;"
        "insert into 上构主跨抗扭刚度数组 (主梁截面形式, HBT1) values ('箱梁', 9);");
    EXPECT_EQ(form_->StringGrid1->columnCount(), 2);
    EXPECT_EQ(form_->Cell(0, 0), QStringLiteral("HBT数组"));
    EXPECT_EQ(form_->Cell(1, 0), QStringLiteral("主梁(m)"));
    EXPECT_EQ(form_->Cell(0, 8), QStringLiteral("HBT[8]"));
    EXPECT_EQ(form_->Cell(1, 1), QStringLiteral("0.55"));
    EXPECT_EQ(form_->Cell(1, 2), QStringLiteral("0"));
    EXPECT_EQ(form_->ComboBox1->currentText(), QStringLiteral("空心板"));
    EXPECT_EQ(form_->Image1->pixmap().size(), QSize(301, 158));

    FillColumn(1, "0.");
    form_->ComboBox1->setCurrentIndex(2);
    form_->Btn_OKClick();
    // The first row is replaced in its place, so that it is the row read back; the middle
    // values of the new row are empty and the second row stays.
    EXPECT_EQ(Row(), "2:T梁|0.1,0.8|-,-;箱梁|9.0,-|-,-");
    EXPECT_EQ(ReadTorsionRow(db_).edge[0].toDouble(), 0.1);
    EXPECT_EQ(host_->steps, QStringList{"show 4"});
    EXPECT_EQ(form_->result(), QDialog::Accepted);
}

TEST_F(TwistDialog, DifferentSectionsNeedEveryMiddleValue) {
    Start(
        "update 控制信息 set 边中梁截面是否相同='不同';"
        "update 上构主跨抗扭刚度数组 set HBT1=1.9, ZHBT1=1.7, ZHBT2=null;");
    ASSERT_EQ(form_->StringGrid1->columnCount(), 3);
    EXPECT_EQ(form_->Cell(1, 0), QStringLiteral("边梁(m)"));
    EXPECT_EQ(form_->Cell(2, 0), QStringLiteral("中梁(m)"));
    EXPECT_EQ(form_->Cell(2, 1), QStringLiteral("1.7"));
    EXPECT_EQ(form_->Cell(2, 2), QString());  // no value
    const std::string before = Row();
    FillColumn(1, "1.");
    // An empty middle cell is no number: nothing is written and the grid keeps what was typed.
    RunDialogHandler(form_.get(), [&] { form_->Btn_OKClick(); });
    EXPECT_EQ(messages_.texts(), QStringList{"中梁HBT[2]：“”不是有效的数值"});
    EXPECT_EQ(Row(), before);
    EXPECT_EQ(form_->Cell(1, 8), QStringLiteral("1.8"));
    FillColumn(2, "2.");
    form_->Btn_OKClick();
    EXPECT_EQ(Row(), "1:T梁|1.1,1.8|2.1,2.8");
}

TEST_F(TwistDialog, AShapeOutsideTheListSelectsNothingAndSavesEmpty) {
    Start("update 上构主跨抗扭刚度数组 set 主梁截面形式='槽形梁';");
    EXPECT_EQ(form_->ComboBox1->currentIndex(), -1);
    EXPECT_TRUE(form_->Image1->pixmap().isNull());
    FillColumn(1, "0.");
    form_->Btn_OKClick();
    EXPECT_EQ(Query("select '[' || 主梁截面形式 || ']' from 上构主跨抗扭刚度数组"), "[]");
}

// Whether a line passes through (x, y): antialiased, a 1-pixel line on whole coordinates
// shares its ink between two rows or columns, so a pixel of the 2 x 2 block from (x - 1, y - 1)
// is at least half dark.
bool Inked(const QImage& image, int x, int y) {
    for (int dx = -1; dx <= 0; ++dx)
        for (int dy = -1; dy <= 0; ++dy)
            if (qGray(image.pixel(x + dx, y + dy)) < 160)
                return true;
    return false;
}

// Points worked out from each shape's outline: inside the concrete (orange), in a void or
// off the section (white), on a dimension line (ink). Each label's glyphs land in its box.
TEST(TorsionPictures, EachShapeIsDrawnInOrangeWithItsDimensions) {
    struct Case {
        const char* shape;
        QSize size;
        std::vector<QPoint> concrete, paper, lines;
    };
    const Case cases[] = {
        // Box (80,28)-(300,28)-(262,135)-(118,135); cells from y 40 to 125 either side of the
        // middle web 184..196. Dimensions at x 55 (height), y 16 (deck), y 150 (bottom).
        {"箱梁",
         {340, 160},
         {{150, 34}, {190, 80}, {160, 130}},
         {{150, 80}, {240, 80}, {320, 60}},
         {{55, 40}, {100, 16}, {130, 150}}},
        // T: flange 52..256 from y 32 (mean-thickness dash at 40), web 145..163 from 54 to 130,
        // bulb 128..180 from 145 to 170 (chamfer dash at 160). Height at x 44, bulb at y 182.
        {"T梁",
         {313, 196},
         {{100, 36}, {154, 110}, {154, 152}},
         {{100, 100}, {230, 120}},
         {{44, 60}, {154, 182}, {102, 40}}},
        // Hollow slab (60,25)-(260,25)-(254,125)-(66,125), void from y 40 to 110 between x 80
        // and 240. Height at x 44, top at y 14, bottom at y 142.
        {"空心板",
         {301, 158},
         {{120, 32}, {120, 118}, {72, 70}},
         {{160, 72}, {285, 80}},
         {{44, 35}, {80, 14}, {80, 142}}},
        // Solid slab: the rectangle 40..190 by 30..70, its depth dimensioned at x 200.
        {"实心板", {236, 110}, {{115, 50}}, {{20, 50}, {220, 20}}, {{200, 40}, {40, 50}}},
    };
    const QRgb orange = qRgb(255, 165, 0), white = qRgb(255, 255, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const QString shape = QString::fromUtf8(c.shape);
        const QImage image = DrawTorsionPicture(shape);
        ASSERT_EQ(image.size(), c.size);
        for (QPoint p : c.concrete)
            EXPECT_EQ(image.pixel(p), orange) << p.x() << "," << p.y();
        for (QPoint p : c.paper)
            EXPECT_EQ(image.pixel(p), white) << p.x() << "," << p.y();
        for (QPoint p : c.lines)
            EXPECT_TRUE(Inked(image, p.x(), p.y())) << p.x() << "," << p.y();
        const std::vector<QRectF> labels = TorsionPictureLabels(shape);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const QRect box = labels[i].toAlignedRect() & image.rect();
            bool ink = false;
            for (int y = box.top(); y <= box.bottom() && !ink; ++y)
                for (int x = box.left(); x <= box.right() && !ink; ++x)
                    ink = qGray(image.pixel(x, y)) < 128;
            EXPECT_TRUE(ink) << "label " << i;
        }
    }
    EXPECT_TRUE(DrawTorsionPicture(QStringLiteral("槽形梁")).isNull());
}

// The labels each shape carries and roughly where (the box of the glyphs, in picture pixels,
// from the label's place in the drawing: a dimension's name beside its line, a slab or web
// name in the cell it names, the notes at the top or bottom left). The drawing with labels
// has ink in every box that the drawing without them has not, and differs from it nowhere
// else: a label dropped, moved or added fails.
TEST(TorsionPictures, EachShapeCarriesItsLabelsInTheirPlaces) {
    struct Label {
        const char* text;
        QRect box;
    };
    struct Case {
        const char* shape;
        std::vector<Label> labels;
    };
    const Case cases[] = {
        {"箱梁",
         {{"HBT[1] height, left of x 55", {19, 76, 33, 13}},
          {"HBT[2] web foot, right of x 290", {293, 117, 33, 13}},
          {"HBT[3] deck width, above y 16", {174, 3, 33, 13}},
          {"HBT[4] bottom width, below y 150", {174, 137, 33, 13}},
          {"HBT[5] top slab, right cell", {202, 43, 33, 13}},
          {"HBT[6] outer web, left cell", {110, 54, 33, 13}},
          {"HBT[7] web thickening, left cell", {131, 104, 33, 13}},
          {"HBT[8] bottom slab, right cell", {200, 111, 33, 13}}}},
        {"T梁",
         {{"HBT[1] height, left of x 44", {8, 100, 33, 13}},
          {"HBT[2] bulb to chamfer centroid, right of x 200", {203, 160, 33, 13}},
          {"HBT[5] flange mean thickness, right of x 262", {265, 35, 33, 13}},
          {"HBT[6] web, right of it", {167, 84, 33, 13}},
          {"HBT[7] bulb width, below right", {186, 176, 33, 13}},
          {"note on HBT[2]", {8, 2, 209, 13}},
          {"note on HBT[5]", {8, 16, 132, 13}}}},
        {"空心板",
         {{"HBT[1] height, left of x 44", {8, 70, 33, 13}},
          {"HBT[2] void chamfer", {176, 80, 33, 13}},
          {"HBT[3] top width, above y 14", {144, 1, 33, 13}},
          {"HBT[4] bottom width, below y 142", {144, 129, 33, 13}},
          {"HBT[5] top slab, in the void", {154, 43, 33, 13}},
          {"HBT[6] outer web, in the void", {86, 49, 33, 13}},
          {"HBT[7] chamfer web, in the void", {100, 94, 33, 13}},
          {"HBT[8] bottom slab, in the void", {154, 96, 33, 13}}}},
        {"实心板",
         {{"HBT[5] depth, right of x 200", {203, 45, 33, 13}},
          {"note, first line", {8, 80, 198, 13}},
          {"note, second line", {8, 93, 149, 13}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const QString shape = QString::fromUtf8(c.shape);
        const QImage labelled = DrawTorsionPicture(shape);
        const QImage bare = DrawTorsionPicture(shape, false);
        ASSERT_EQ(labelled.size(), bare.size());
        for (const Label& l : c.labels) {
            // The middle of the box, clear of the antialiased edges of the glyphs.
            const QRect core = l.box.adjusted(3, 3, -3, -3);
            bool ink = false;
            for (int y = core.top(); y <= core.bottom(); ++y)
                for (int x = core.left(); x <= core.right(); ++x)
                    ink = ink || (qGray(labelled.pixel(x, y)) < 128 &&
                                  labelled.pixel(x, y) != bare.pixel(x, y));
            EXPECT_TRUE(ink) << l.text;
        }
        bool stray = false;  // one place is enough to name
        for (int y = 0; y < labelled.height() && !stray; ++y)
            for (int x = 0; x < labelled.width() && !stray; ++x) {
                if (labelled.pixel(x, y) == bare.pixel(x, y))
                    continue;
                bool inLabel = false;
                for (const Label& l : c.labels)
                    inLabel = inLabel || l.box.adjusted(-2, -2, 2, 2).contains(x, y);
                stray = !inLabel;
                EXPECT_FALSE(stray) << "ink of no label at " << x << "," << y;
            }
    }
}

// Each label sits on blank paper: not across the outline, the fill, a dimension line or
// another label, and inside the picture.
TEST(TorsionPictures, LabelsSitClearOfTheDrawingAndEachOther) {
    for (const char* shape : {"箱梁", "T梁", "空心板", "实心板"}) {
        const QString name = QString::fromUtf8(shape);
        const QImage bare = DrawTorsionPicture(name, false);
        const std::vector<QRectF> labels = TorsionPictureLabels(name);
        ASSERT_FALSE(labels.empty()) << shape;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // The glyphs' box less a pixel of antialiasing at its edges.
            const QRect box = labels[i].toAlignedRect().adjusted(1, 1, -1, -1);
            EXPECT_TRUE(bare.rect().contains(box)) << shape << " label " << i;
            int covered = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    covered += bare.valid(x, y) && bare.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_EQ(covered, 0) << shape << " label " << i;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(labels[i].intersects(labels[j]))
                    << shape << " labels " << j << ", " << i;
        }
    }
}

// ---- Materials ------------------------------------------------------------------------------

TEST(ConcreteGrades, GradeAndModulusBothWays) {
    // Ec of each grade, MPa.
    const std::pair<const char*, const char*> table[] = {
        {"C15", "22000"}, {"C20", "25500"}, {"C25", "28000"}, {"C30", "30000"}, {"C35", "31500"},
        {"C40", "32500"}, {"C45", "33500"}, {"C50", "34500"}, {"C55", "35500"}, {"C60", "36000"},
        {"C65", "36500"}, {"C70", "37000"}, {"C75", "37500"}, {"C80", "38000"}};
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(GradeToModulus(QString::fromLatin1(table[i].first)),
                  QString::fromLatin1(table[i].second));
        EXPECT_EQ(ModulusToGrade(QString::fromLatin1(table[i].second)), i);
    }
    EXPECT_EQ(GradeToModulus(QString()), QString());
    EXPECT_EQ(ModulusToGrade(QStringLiteral("34000")), -1);  // between C45 and C50
    EXPECT_EQ(ModulusToGrade(QStringLiteral("34500.5")), -1);
    EXPECT_EQ(ModulusToGrade(QString()), -1);
    EXPECT_EQ(PrecastGradeItems().size(), 14);
    EXPECT_EQ(CastGradeItems().size(), 13);
    EXPECT_FALSE(CastGradeItems().contains(QStringLiteral("C80")));
}

class MaterialDialog : public HostedDialogTest<TFrm_JZLMaterial> {
  protected:
    std::string Row() {
        return Query(
            "select count(*) || ':' || group_concat(预制梁容重 || ',' || 现浇部分容重 || "
            "',' || 桥面铺装容重 || ',' || 预制梁弹性模量 || ',' || 现浇部分弹性模量 || "
            "',' || 抗弯弹性模量折减系数 || ',' || ifnull(预制梁混凝土强度等级, '-')) "
            "from 上构材料信息");
    }
};

constexpr const char* kMaterials =
    "update 上构材料信息 set 预制梁容重=26, 现浇部分容重=25, 桥面铺装容重=24,"
    " 预制梁弹性模量=34500, 现浇部分弹性模量=30000, 抗弯弹性模量折减系数=0.85,"
    " 预制梁混凝土强度等级='C40';";

TEST_F(MaterialDialog, PickersFollowTheStoredModuliNotTheStoredGrade) {
    Start(kMaterials);
    EXPECT_EQ(form_->Edt_PrestressGravity->text(), QStringLiteral("26"));
    EXPECT_EQ(form_->Edt_PrestressE->text(), QStringLiteral("34500"));
    EXPECT_EQ(form_->ComboBox1->currentText(), QStringLiteral("C50"));
    EXPECT_EQ(form_->ComboBox2->currentText(), QStringLiteral("C30"));
    EXPECT_TRUE(form_->Edt_PrestressE->isHidden());
    form_->Btn_OkClick();
    EXPECT_EQ(Row(), "1:26.0,25.0,24.0,34500.0,30000.0,1.0,C50");
    EXPECT_EQ(host_->steps, QStringList{"show 8"});
}

TEST_F(MaterialDialog, PickingC80StoresItsModulusAndShowsItAgain) {
    Start(kMaterials);
    form_->ComboBox1->setCurrentIndex(13);
    form_->ComboBox1Change();
    EXPECT_EQ(form_->Edt_PrestressE->text(), QStringLiteral("38000"));
    form_->ComboBox2->setCurrentIndex(0);
    form_->ComboBox2Change();
    form_->Btn_OkClick();
    EXPECT_EQ(Row(), "1:26.0,25.0,24.0,38000.0,22000.0,1.0,C80");
    TFrm_JZLMaterial again(*host_, nullptr);
    again.FormActivate();
    EXPECT_EQ(again.ComboBox1->currentText(), QStringLiteral("C80"));
    EXPECT_EQ(again.ComboBox2->currentText(), QStringLiteral("C15"));
}

// What the pickers show is what 确定 stores: a modulus of no grade shows no grade and is
// written back as stored; the stored precast grade, which the pickers never show, stays.
TEST_F(MaterialDialog, AModulusWithoutAGradeShowsNoGradeAndIsWrittenBackWithTheStoredGrade) {
    const struct {
        const char *name, *sql, *stored;
    } cases[] = {
        // 34000 lies between C45 and C50; 38000 is C80, which the cast-in-place list lacks.
        {"between grades",
         "update 上构材料信息 set 预制梁容重=26, 现浇部分容重=25, 桥面铺装容重=24,"
         " 预制梁弹性模量=34000, 现浇部分弹性模量=38000, 预制梁混凝土强度等级='C45';",
         "34000.0,38000.0,1.0,C45"},
        // A new project: moduli of 0 and the grade C50.
        {"new project", "", "0.0,0.0,1.0,C50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.sql);
        EXPECT_EQ(form_->ComboBox1->currentIndex(), -1);
        EXPECT_EQ(form_->ComboBox1->currentText(), QString());
        EXPECT_EQ(form_->ComboBox2->currentIndex(), -1);
        form_->Btn_OkClick();
        EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
        EXPECT_EQ(Query("select 预制梁弹性模量 || ',' || 现浇部分弹性模量 || ',' || "
                        "抗弯弹性模量折减系数 || ',' || 预制梁混凝土强度等级 from 上构材料信息"),
                  c.stored);
        TearDown();
    }
}

// A new project: the grade picked is shown and stored with its modulus, and the next showing
// shows it again.
TEST_F(MaterialDialog, ANewProjectStoresTheGradesPicked) {
    Start();
    form_->ComboBox1->setCurrentIndex(7);
    form_->ComboBox1Change();
    form_->ComboBox2->setCurrentIndex(1);
    form_->ComboBox2Change();
    form_->Btn_OkClick();
    EXPECT_EQ(Query("select 预制梁弹性模量 || ',' || 现浇部分弹性模量 || ',' || "
                    "预制梁混凝土强度等级 from 上构材料信息"),
              "34500.0,25500.0,C50");
    TFrm_JZLMaterial again(*host_, nullptr);
    again.FormActivate();
    EXPECT_EQ(again.ComboBox1->currentText(), QStringLiteral("C50"));
    EXPECT_EQ(again.ComboBox2->currentText(), QStringLiteral("C20"));
}

TEST_F(MaterialDialog, AnEmptyTableCannotBeSavedUntilBothGradesArePicked) {
    Start("delete from 上构材料信息;");
    EXPECT_TRUE(form_->Edt_PrestressGravity->text().isEmpty());
    EXPECT_EQ(form_->ComboBox1->currentIndex(), -1);
    form_->Edt_PrestressGravity->setText(QStringLiteral("26"));
    form_->Edt_CastGravity->setText(QStringLiteral("25"));
    form_->Edt_DeckGravity->setText(QStringLiteral("23"));
    RunDialogHandler(form_.get(), [&] { form_->Btn_OkClick(); });
    // Named by the picker's caption, as the dialog shows it (the modulus's entry is hidden).
    EXPECT_EQ(messages_.texts(), QStringList{"预制梁混凝土强度等级：“”不是有效的数值"});
    EXPECT_EQ(Query("select count(*) from 上构材料信息"), "0");
    form_->ComboBox1->setCurrentIndex(7);
    form_->ComboBox1Change();
    form_->ComboBox2->setCurrentIndex(3);
    form_->ComboBox2Change();
    form_->Btn_OkClick();
    EXPECT_EQ(Row(), "1:26.0,25.0,23.0,34500.0,30000.0,1.0,C50");
}

TEST_F(MaterialDialog, OkDropsTheFirstRowAndWritesIntoTheNextCancelWritesNothing) {
    Start(std::string(kMaterials) +
          "insert into 上构材料信息 (预制梁容重, 预制梁混凝土强度等级) values (99, 'C20');"
          "insert into 上构材料信息 (预制梁容重, 预制梁混凝土强度等级) values (98, 'C25');");
    const std::string rows =
        "select group_concat(预制梁容重 || '/' || ifnull(预制梁弹性模量, '-') || '/' || "
        "预制梁混凝土强度等级, ';') from (select * from 上构材料信息 order by rowid)";
    form_->ComboBox1->setCurrentIndex(0);
    form_->ComboBox1Change();
    form_->Btn_CancelClick();
    EXPECT_EQ(Query(rows), "26.0/34500.0/C40;99.0/-/C20;98.0/-/C25");
    TFrm_JZLMaterial again(*host_, nullptr);
    again.FormActivate();
    again.Btn_OkClick();
    // The shown (first) row goes; the one after it takes the values and is read from now on.
    EXPECT_EQ(Query(rows), "26.0/34500.0/C50;98.0/-/C25");
    EXPECT_EQ(ReadMaterialRow(db_).precastModulus.toDouble(), 34500.0);
}

}  // namespace
