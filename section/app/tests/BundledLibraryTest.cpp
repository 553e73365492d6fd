// The designer as a user first meets it: the T-girder example project with the library that
// ships in the program directory. A section made from a bundled template at its offered
// values must come out in metres and be taken by the main program's deck writer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

#include "main/engineio/InputDeckWriter.h"
#include "main/project/ProjectDb.h"
#include "main/testsupport/ProjectFixture.h"
#include "main/testsupport/TextFit.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "section/DxfImport.h"
#include "section/SectionGrid.h"
#include "section/SectionSession.h"
#include "section/app/SectionViews.h"
#include "templates/TemplateMessages.h"

using namespace section;
using namespace section::app;
using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::testing::TempDir;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

double QueryNumber(const fs::path& project, const std::string& sql) {
    return std::atof(QueryText(project, sql).c_str());
}

class BundledLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("VANTRY_CONFIG_DIR", dir.path().c_str(), 1);
        old = templates::SetMessageSink([](std::string_view caption, std::string_view text) {
            vantry::ui::Inform(nullptr, QString::fromUtf8(text.data(), qsizetype(text.size())),
                               QString::fromUtf8(caption.data(), qsizetype(caption.size())));
        });
        project = MakeProject(
            dir.path(), ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" / "tgirder30.sql"),
            "tgirder30.vty");
        const char* key = "\\Software\\Vantry\\Current Database File";
        vantry::Registry().write(key, "1", project.string());
        vantry::Registry().write(key, "DefaultCrossPath",
                                 (fs::path(LARKSPAN_BIN_DIR) / "Ornav.cst").string());
        ASSERT_TRUE(OpenSectionDocument(doc, RegisteredProjectPath()));
        frame = std::make_unique<CMainFrame>(doc, RegisteredProjectPath());
        frame->resize(1000, 700);
        frame->show();
    }
    void TearDown() override {
        frame.reset();
        templates::SetMessageSink(old);
    }

    static void Shot(QWidget* w, const char* name) {
        if (const char* d = std::getenv("SECTION_SCREENSHOTS"))
            w->grab().save(QString::fromUtf8(d) + "/" + name + ".png");
    }

    // Every template of the library in turn, offered as a new section at its offered values:
    // `f` gets category, number, the section the grid makes of it (numbered 100·category +
    // number) and the outline check's refusal.
    template <class F>
    void ForEveryTemplate(F f) {
        CSectionGrid grid(doc);
        for (int c = 1; c <= 4; ++c)
            for (int i = 1; i <= doc.CountTemplates(c); ++i) {
                doc.m_nCurType1 = c;
                doc.m_nCurType2 = i;
                grid.BeginNewSection(false);
                std::string refusal;
                std::unique_ptr<COrnavObj> s = grid.EditedSection(100 * c + i, &refusal);
                f(c, i, s, refusal);
                grid.ShowCurrentSection();
            }
    }

    TempDir dir;
    fs::path project;
    CSectionDoc doc;
    std::unique_ptr<CMainFrame> frame;
    vantry::ui::MessageRecorder messages;
    templates::MessageSink old;
};

// Every template of every category is offered, named as in the library and in its order.
TEST_F(BundledLibrary, PickerListsEveryTemplate) {
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join('\n').toStdString();
    COrnavTabView& picker = *frame->m_picker;
    const int counts[] = {11, 6, 11, 1};  // box, T, hollow slab, other
    for (int c = 1; c <= 4; ++c) {
        picker.m_tabCategory->setCurrentIndex(c - 1);
        ASSERT_EQ(picker.m_ctlTemplateList->count(), counts[c - 1]) << "category " << c;
        for (int i = 1; i <= counts[c - 1]; ++i) {
            const COrnavObj* t = doc.FindTemplate(c, i);
            ASSERT_NE(t, nullptr) << c << "/" << i;
            EXPECT_EQ(picker.m_ctlTemplateList->item(i - 1)->text().toStdString(),
                      vantry::GbkToUtf8Lossy(t->m_strName))
                << c << "/" << i;
            EXPECT_FALSE(picker.m_ctlTemplateList->item(i - 1)->icon().isNull());
        }
    }
    picker.ShowTemplate(2, 1);
    Shot(frame.get(), "bundled-picker");
}

// The mid-span section of the example turned into T girder 1 at the offered values: the grid
// offers the defaults in metres, the node lines saved are those of a 2.0 m T girder with a
// 1.8 m flange and a 0.5 m bulb, the torsion dimensions and the flange thickness follow,
// and the deck writer takes the project.
TEST_F(BundledLibrary, TGirderAtItsDefaultsIsAPlausibleSectionInMetres) {
    CCrossCon& form = *frame->m_form;
    while (doc.m_nCurSection != 2) {
        const int before = doc.m_nCurSection;
        form.OnNext();
        ASSERT_NE(doc.m_nCurSection, before);
    }
    form.OnModify();
    frame->m_picker->ShowTemplate(2, 1);
    QTableWidget* grid = frame->m_gridView->m_grid_;
    ASSERT_EQ(grid->rowCount(), 11);
    struct Offered {
        const char* name;
        const char* value;
    };
    const Offered offered[] = {{"H", "2.000"},  {"H1", "0.160"}, {"H2", "0.200"}, {"H3", "0.300"},
                               {"H4", "0.250"}, {"H5", "0.150"}, {"TW", "1.800"}, {"B1", "0.600"},
                               {"B2", "0.200"}, {"BW", "0.500"}};
    for (int r = 1; r <= 10; ++r) {
        EXPECT_EQ(grid->item(r, 0)->text().toStdString(), offered[r - 1].name);
        EXPECT_EQ(grid->item(r, 1)->text().toStdString(), offered[r - 1].value);
    }
    form.OnSave();
    const COrnavObj* s = doc.FindSection(2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_nKind, kKindTemplate);
    form.OnPreview();
    ASSERT_FALSE(frame->m_previews.empty());
    frame->m_previews.back()->resize(400, 400);
    frame->m_previews.back()->show();
    Shot(frame->m_previews.back(), "bundled-preview");
    Shot(frame.get(), "bundled-saved");
    form.OnExit();
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join('\n').toStdString();

    const std::string lines = "[第2类截面参数]";
    EXPECT_DOUBLE_EQ(QueryNumber(project, "select min(至下缘高度) from " + lines), 0.0);
    EXPECT_NEAR(QueryNumber(project, "select max(至下缘高度) from " + lines), 2.0, 1e-9);
    EXPECT_NEAR(QueryNumber(project, "select max(初始宽度 + 加浇宽度) from " + lines), 1.8, 1e-9);
    // The bottom of the bulb, and the web: 1.8 − 2·(0.6 + 0.2) = 0.2 m.
    EXPECT_NEAR(QueryNumber(project, "select 初始宽度 from " + lines + " where 至下缘高度 = 0"),
                0.5, 1e-9);
    EXPECT_NEAR(QueryNumber(project, "select min(初始宽度) from " + lines), 0.2, 1e-9);
    // HBT1 to HBT8 of T girder 1: H − (H1 + H2)/2, 0.3333·H5 + H4, 0, 0, (H1 + H2)/2,
    // TW − 2·B1 − 2·B2, BW, 0; the flange thickness ((H1 + H2)·B1 + (H2 + H3)·B2) /
    // (2·(B1 + B2)) = (0.36·0.6 + 0.5·0.2) / 1.6 = 0.1975, stored with three decimals.
    const double hbt[] = {1.82, 0.3333 * 0.15 + 0.25, 0, 0, 0.18, 0.2, 0.5, 0};
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(QueryNumber(project, "select HBT from [第2类截面参数HBT] limit 1 offset " +
                                             std::to_string(k)),
                    hbt[k], 1e-6)
            << "HBT" << k + 1;
    EXPECT_NEAR(QueryNumber(project, "select 翼缘平均厚度 from 截面信息 where 截面类型编号 = 2"),
                0.1975, 0.0005 + 1e-9);

    vantry::engineio::DeckContext context{QStringLiteral("2024/5/6 1:2:3")};
    const fs::path programDir = dir.path() / "bin";
    fs::create_directories(programDir);
    {
        QSqlDatabase db = vantry::OpenProjectDatabase(QString::fromStdString(project.string()),
                                                      QStringLiteral("bundled-deck"));
        EXPECT_NO_THROW(vantry::engineio::InputDeckWriter(db, programDir, context).write());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bundled-deck"));
    EXPECT_TRUE(fs::exists(programDir / "input.dat"));
}

// Types into a value cell through its editor and leaves the editor open, as a user who then
// clicks elsewhere.
void TypeIntoCell(QTableWidget* grid, int row, const QString& text) {
    grid->setCurrentCell(row, 1);
    grid->editItem(grid->item(row, 1));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
}

int RowOf(QTableWidget* grid, const char* name) {
    for (int r = 1; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text() == QString::fromUtf8(name))
            return r;
    return -1;
}

// Values typed into T girder 1 survive a look at the node-line page: the page shows the node
// lines those values give, the values are there on coming back, and 保存 pressed on the
// node-line page makes the section from them. In 修改 the same holds.
TEST_F(BundledLibrary, TypedValuesSurviveThePageSwitch) {
    CCrossCon& form = *frame->m_form;
    CCrossValueView2& view = *frame->m_gridView;
    QTableWidget* grid = view.m_grid_;
    frame->m_picker->ShowTemplate(2, 1);
    form.OnAdd();
    const int number = form.m_editNumber->text().toInt();
    TypeIntoCell(grid, RowOf(grid, "H"), QStringLiteral("1.5"));
    view.m_tabPage->setCurrentIndex(1);  // the editor is still open when the tab is clicked
    EXPECT_EQ(grid->item(0, 3)->text().remove(QLatin1Char('\n')), QStringLiteral("至下缘高度"));
    ASSERT_GE(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(grid->rowCount() - 1, 3)->text(), QStringLiteral("1.500"));
    Shot(frame.get(), "typed-node-lines");
    view.m_tabPage->setCurrentIndex(0);
    ASSERT_EQ(grid->rowCount(), 11);
    EXPECT_EQ(grid->item(RowOf(grid, "H"), 1)->text(), QStringLiteral("1.500"));
    EXPECT_EQ(grid->item(RowOf(grid, "TW"), 1)->text(), QStringLiteral("1.800"));

    // 预览 before the first save shows the current section as the document holds it.
    form.OnPreview();
    ASSERT_EQ(frame->m_previews.size(), 1u);
    EXPECT_EQ(frame->m_previews[0]->findChild<CFormCrossPre1*>()->LayOut().texts.size(), 4u);
    Shot(frame.get(), "typed-params-kept");
    frame->m_previews[0]->show();
    Shot(frame->m_previews[0], "preview-while-editing");

    view.m_tabPage->setCurrentIndex(1);
    form.OnSave();
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join('\n').toStdString();
    const COrnavObj* s = doc.FindSection(number);
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->m_dHeight, 1.5, 1e-6);
    EXPECT_NEAR(s->GetParamValue("H"), 1.5, 1e-6);
    ASSERT_FALSE(s->m_listNodeLines.empty());
    for (const CNodeLine& n : s->m_listNodeLines)
        EXPECT_GT(n.m_dWidth, 0.0);

    // 修改: H typed as 1.6, a look at the node lines and back, H is still 1.6.
    view.m_tabPage->setCurrentIndex(0);
    form.OnModify();
    TypeIntoCell(grid, RowOf(grid, "H"), QStringLiteral("1.6"));
    view.m_tabPage->setCurrentIndex(1);
    EXPECT_EQ(grid->item(grid->rowCount() - 1, 3)->text(), QStringLiteral("1.600"));
    view.m_tabPage->setCurrentIndex(0);
    EXPECT_EQ(grid->item(RowOf(grid, "H"), 1)->text(), QStringLiteral("1.600"));
    form.OnSave();
    ASSERT_NE(doc.FindSection(number), nullptr);
    EXPECT_NEAR(doc.FindSection(number)->m_dHeight, 1.6, 1e-6);
}

// A T girder whose web is TW − 2·B1 − 2·B2 = 1.6 − 1.2 − 0.4 = 0 wide is refused with a
// message naming the node line; nothing is added and the typed values stay for mending. A
// web of 0.2 m is then taken.
// At the window's design size and maximised, on both pages of the grid, with a template's
// parameters and with a section's node lines, every text shows whole: the captions stand on
// two lines where one would not fit, the columns are as wide as their widest value, and the
// template's picture fits its pane.
TEST_F(BundledLibrary, TextsShowWholeAtTheDesignSizeAndMaximised) {
    CCrossCon& form = *frame->m_form;
    CCrossValueView2& view = *frame->m_gridView;
    for (const QSize size : {QSize(800, 600), QSize(1600, 1000)}) {
        frame->resize(size);
        for (const auto& [type1, type2] : {std::pair{1, 8}, std::pair{2, 1}, std::pair{3, 11}}) {
            frame->m_picker->ShowTemplate(type1, type2);
            for (const int page : {0, 1}) {
                view.m_tabPage->setCurrentIndex(page);
                frame->grab();
                EXPECT_EQ(vantry::testing::ClippedTexts(*frame).join('\n').toStdString(), "")
                    << size.width() << " template " << type1 << "/" << type2 << " page " << page;
            }
            // The picture shows whole in its pane, without scrolling.
            const QWidget* picture = frame->m_bitmapView->widget();
            EXPECT_LE(picture->width(), frame->m_bitmapView->viewport()->width());
            EXPECT_LE(picture->height(), frame->m_bitmapView->viewport()->height());
        }
    }
    frame->resize(800, 600);
    frame->m_picker->ShowTemplate(2, 1);
    form.OnAdd();
    view.m_tabPage->setCurrentIndex(1);
    frame->grab();
    EXPECT_EQ(vantry::testing::ClippedTexts(*frame).join('\n').toStdString(), "");
    Shot(frame.get(), "node-lines-800");
}

TEST_F(BundledLibrary, DegenerateOutlineIsRefused) {
    CCrossCon& form = *frame->m_form;
    QTableWidget* grid = frame->m_gridView->m_grid_;
    frame->m_picker->ShowTemplate(2, 1);
    const std::size_t before = doc.m_listSections.size();
    form.OnAdd();
    const int number = form.m_editNumber->text().toInt();
    TypeIntoCell(grid, RowOf(grid, "H"), QStringLiteral("1.5"));
    TypeIntoCell(grid, RowOf(grid, "TW"), QStringLiteral("1.6"));
    form.OnSave();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.texts().front().contains(QStringLiteral("节线")))
        << messages.texts().front().toStdString();
    EXPECT_EQ(doc.m_listSections.size(), before);
    EXPECT_EQ(doc.FindSection(number), nullptr);
    EXPECT_TRUE(form.IsEditing());
    EXPECT_EQ(grid->item(RowOf(grid, "TW"), 1)->text(), QStringLiteral("1.600"));
    if (const char* d = std::getenv("SECTION_SCREENSHOTS")) {
        std::ofstream(std::string(d) + "/refusal.txt") << messages.texts().front().toStdString();
        form.OnPreview();
        frame->m_previews.back()->show();
        Shot(frame->m_previews.back(), "preview-degenerate");
    }

    messages.clear();
    TypeIntoCell(grid, RowOf(grid, "TW"), QStringLiteral("1.8"));
    form.OnSave();
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join('\n').toStdString();
    ASSERT_NE(doc.FindSection(number), nullptr);
    EXPECT_FALSE(form.IsEditing());
}

// Values that draw no girder are refused at 保存 in the drawing-file import's words, naming
// the parameter to blame: a side wall of −0.1 m puts the void of 空心板(倒角矩形孔) partly
// outside the outer edge (its chamfers end on it), a height of 1e12 m is beyond any girder (the
// value named once, as the section's height). A
// template whose formula names a parameter it no longer has says so, and one without
// parameters, its formulas constants, is refused too: it could not be kept as a template
// section. Nothing is added, and the edit goes on with the values typed.
TEST_F(BundledLibrary, ValuesThatDrawNoGirderAreRefusedNamingTheParameter) {
    CCrossCon& form = *frame->m_form;
    QTableWidget* grid = frame->m_gridView->m_grid_;
    const std::size_t before = doc.m_listSections.size();
    const struct {
        const char* parameter;
        const char* typed;
        std::string message;
    } cases[] = {
        {"B1", "-0.1",
         "截面轮廓中多边形“孔”不在外轮廓之内，不能保存。请检查参数 B1（现为 -0.100 m，"
         "取缺省值 0.120 m 时截面成立）。"},
        {"H", "1e12",
         "截面高 1e+12 m，超过 100 m，不能保存。请检查参数 H（取缺省值 0.650 m 时截面成立）。"},
    };
    frame->m_picker->ShowTemplate(3, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        messages.clear();
        form.OnAdd();
        TypeIntoCell(grid, RowOf(grid, c.parameter), QString::fromLatin1(c.typed));
        form.OnSave();
        EXPECT_EQ(messages.texts().join('\n').toStdString(), c.message);
        EXPECT_EQ(doc.m_listSections.size(), before);
        EXPECT_TRUE(form.IsEditing());
        form.OnPrevious();  // gives the edit up
    }

    // A library changed since: the template's formulas name B1, its parameter is now B9.
    COrnavObj* slab = doc.FindTemplate(3, 1);
    ASSERT_NE(slab, nullptr);
    for (auto& p : slab->m_listParam)
        if (p.m_strName == "B1")
            p.m_strName = "B9";
    frame->m_picker->ShowTemplate(3, 1);
    messages.clear();
    form.OnAdd();
    form.OnSave();
    ASSERT_EQ(messages.texts().size(), 1);
    // The library file, the template, the formula and the parameter it lacks.
    for (const QString& part :
         {QStringLiteral("Ornav.cst 中模板 空心板(倒角矩形孔) 的公式 \"(0-#B#/2+#B1#)+#a#\""),
          QStringLiteral("引用了模板中没有的参数 B1：该模板的参数已被改名或删除")})
        EXPECT_TRUE(messages.texts()[0].contains(part)) << messages.texts()[0].toStdString();
    EXPECT_EQ(doc.m_listSections.size(), before);
    form.OnPrevious();

    // 实心板 without its parameters, its outline 99 × 35 in constants.
    COrnavObj* solid = doc.FindTemplate(4, 1);
    ASSERT_NE(solid, nullptr);
    solid->m_listParam.clear();
    for (auto& f : solid->m_listPolygon[0].m_listFormula)
        for (std::string* v : {&f.m_strX, &f.m_strY})
            for (const auto& [name, value] : {std::pair{"#B#", "99"}, std::pair{"#H#", "35"}})
                for (auto at = v->find(name); at != std::string::npos; at = v->find(name))
                    v->replace(at, 3, value);
    solid->m_strTopWidth = solid->m_strBottomWidth = "99";
    solid->m_strHeight = "35";
    frame->m_picker->ShowTemplate(4, 1);
    messages.clear();
    form.OnAdd();
    form.OnSave();
    EXPECT_EQ(messages.texts().join('\n').toStdString(),
              "截面模板“实心板”没有参数：截面按模板保存时只记其参数值，没有参数的截面不能作为模板截"
              "面保存。请在截面模板库中为该模板定义参数。");
    EXPECT_EQ(doc.m_listSections.size(), before);
}

// 实心板 (其它) is checked as the others are: a negative height or width draws a slab turned
// over, whose edges cross nowhere, and is refused by its outline values, or, in a library
// whose outline formulas are empty, as a polygon turned over; a formula that has no value
// with the values typed (a division by zero, which counted as 0) is named. The value is named
// once.
TEST_F(BundledLibrary, OtherTemplatesAreCheckedAsTheOthers) {
    CCrossCon& form = *frame->m_form;
    QTableWidget* grid = frame->m_gridView->m_grid_;
    COrnavObj* solid = doc.FindTemplate(4, 1);
    ASSERT_NE(solid, nullptr);
    const COrnavObj bundled = *solid;
    const std::size_t before = doc.m_listSections.size();
    struct Case {
        const char* what;
        std::function<void(COrnavObj&)> library;  // the change of the template, if any
        std::vector<std::pair<const char*, const char*>> typed;
        std::string message;
    };
    const auto emptyOutline = [](COrnavObj& t) {
        t.m_strTopWidth = t.m_strBottomWidth = t.m_strHeight = "";
    };
    // x of the right-hand points as B·N/N/2: N typed 0 divides by zero, and the points fall
    // on x = 0 (the slab 0.495 m wide where 0.99 m was meant).
    const auto divided = [](COrnavObj& t) {
        t.m_listParam.push_back(t.m_listParam.front());
        t.m_listParam.back().m_strName = "N";
        t.m_listParam.back().m_dDefault = 100.0;
        for (auto& f : t.m_listPolygon[0].m_listFormula)
            if (f.m_strX == "#B#/2")
                f.m_strX = "#B#*#N#/#N#/2";
    };
    const Case cases[] = {
        {"H −0.1",
         {},
         {{"H", "-0.1"}},
         "截面模板“实心板”的整体高度（公式“#H#”）为 -0.100 m，不大于 0，不能保存。请检查参数 "
         "H（取缺省值 0.350 m 时截面成立）。"},
        {"B −0.99",
         {},
         {{"B", "-0.99"}},
         "截面模板“实心板”的上端宽度（公式“#B#”）为 -0.990 m，不大于 0，不能保存。请检查参数 "
         "B（取缺省值 0.990 m 时截面成立）。"},
        {"both negative: turned round, not over",
         {},
         {{"H", "-0.35"}, {"B", "-0.99"}},
         "截面模板“实心板”的上端宽度（公式“#B#”）为 -0.990 m，不大于 0，不能保存。请检查截面"
         "参数。"},
        {"no outline formulas",
         emptyOutline,
         {{"H", "-0.1"}},
         "截面轮廓中多边形“外轮廓”翻转了（其顶点的走向与按模板缺省值画出的相反，某一尺寸成了负"
         "值），不能保存。请检查参数 H（现为 -0.100 m，取缺省值 0.350 m 时截面成立）。"},
        {"division by zero",
         divided,
         {{"N", "0"}},
         "截面模板“实心板”的公式“#B#*#N#/#N#/2”按所填参数无法计算（除数为零），其值将按 0 计，"
         "不能保存。请检查参数 N（现为 0.000 m，取缺省值 1.000 m 时截面成立）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *solid = bundled;
        if (c.library)
            c.library(*solid);
        frame->m_picker->ShowTemplate(4, 1);
        messages.clear();
        form.OnAdd();
        for (const auto& [parameter, value] : c.typed)
            TypeIntoCell(grid, RowOf(grid, parameter), QString::fromLatin1(value));
        form.OnSave();
        EXPECT_EQ(messages.texts().join('\n').toStdString(), c.message);
        EXPECT_EQ(doc.m_listSections.size(), before);
        EXPECT_TRUE(form.IsEditing());
        form.OnPrevious();  // gives the edit up (No)
    }
    // The defaults still make a slab.
    *solid = bundled;
    frame->m_picker->ShowTemplate(4, 1);
    messages.clear();
    form.OnAdd();
    form.OnSave();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(doc.m_listSections.size(), before + 1);
}

// Every template of the library at its offered values is a sound outline: the check refuses
// no girder the library offers.
TEST_F(BundledLibrary, EveryTemplateAtItsDefaultsPassesTheOutlineCheck) {
    ForEveryTemplate(
        [&](int c, int i, const std::unique_ptr<COrnavObj>& s, const std::string& refusal) {
            EXPECT_NE(s, nullptr) << c << "/" << i;
            EXPECT_EQ(refusal, "") << c << "/" << i;
        });
}

// A project the designer made must open again: a section of every bundled template at its
// offered values and a polygon section with a void, taken from a drawing, are left and read
// back without a message, each with what it was saved with. No bundled template gives a
// negative torsion dimension at its offered values, so the save is not refused.
TEST_F(BundledLibrary, SectionsOfEveryTemplateAndAPolygonReopen) {
    std::vector<std::unique_ptr<COrnavObj>> made;
    ForEveryTemplate([&](int c, int i, std::unique_ptr<COrnavObj>& s, const std::string&) {
        ASSERT_NE(s, nullptr) << c << "/" << i;
        made.push_back(std::move(s));
    });
    for (auto& s : made)
        doc.m_listSections.push_back(std::move(s));
    const fs::path dxf = dir.path() / "void.dxf";
    std::ofstream(dxf, std::ios::binary)
        << "0\nSECTION\n2\nENTITIES\n"
           "0\nLWPOLYLINE\n8\n截面\n90\n4\n70\n1\n10\n0\n20\n0\n10\n2\n20\n0\n10\n2\n20\n1\n"
           "10\n0\n20\n1\n"
           "0\nLWPOLYLINE\n8\n截面\n90\n4\n70\n1\n10\n0.5\n20\n0.25\n10\n1.5\n20\n0.25\n10\n1.5\n"
           "20\n0.75\n10\n0.5\n20\n0.75\n"
           "0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(ImportDxfOutline(doc, dxf), 1) << messages.texts().join('\n').toStdString();
    const auto held = [](const CSectionDoc& d) {
        std::vector<std::string> kept;
        for (const auto& s : d.m_listSections) {
            std::string text =
                std::to_string(s->m_nSectionNo) + " kind " + std::to_string(s->m_nKind) + ":";
            for (const auto& p : s->m_listParam)
                text += " " + p.m_strName + "=" + std::to_string(p.m_dValue);
            for (const auto& polygon : s->m_listPolygonGeo)
                if (s->m_nKind == kKindPolygon)
                    text += " polygon " + std::to_string(polygon.m_nPolygonNo) + " of " +
                            std::to_string(polygon.m_listGeoPoint.size());
            kept.push_back(text);
        }
        return kept;
    };
    const std::vector<std::string> saved = held(doc);
    ASSERT_TRUE(SaveProjectDatabase(doc, project.string()));
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join('\n').toStdString();

    CSectionDoc reopened;
    ASSERT_TRUE(OpenSectionDocument(reopened, project.string()))
        << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(held(reopened), saved);
}

// The outline check on node lines and polygons of its own.
TEST(OutlineCheck, RefusesWhatNoGirderHas) {
    const auto lines = [](std::vector<std::array<double, 2>> rows) {
        COrnavObj s;
        int k = 1;
        for (const auto& [w, h] : rows) {
            CNodeLine n;
            n.m_nIndex = k++;
            n.m_dWidth = w;
            n.m_dBottomDistance = h;
            s.m_listNodeLines.push_back(n);
        }
        return s;
    };
    EXPECT_EQ(OutlineRefusal(lines({{0.5, 0}, {0.2, 0.25}, {0.2, 1.6}, {1.8, 2.0}})), "");
    EXPECT_NE(OutlineRefusal(lines({{0.5, 0}, {0.0, 0.25}, {1.8, 2.0}})).find("第2条节线"),
              std::string::npos);
    EXPECT_NE(OutlineRefusal(lines({{0.5, 0}, {-0.1, 0.25}, {1.8, 2.0}})).find("第2条节线"),
              std::string::npos);
    EXPECT_NE(OutlineRefusal(lines({{0.5, 0}, {0.2, 1.0}, {1.8, 0.5}})).find("第3条节线"),
              std::string::npos);
    EXPECT_NE(OutlineRefusal(lines({})), "");
    // Values beyond the ranges the engines read (a width over 100 m, a height over 50 m or
    // below the soffit) enclose a section: 保存 takes them, the data check names them.
    EXPECT_EQ(OutlineRefusal(lines({{0.5, 0}, {120, 2.0}})), "");
    EXPECT_EQ(OutlineRefusal(lines({{0.5, 0}, {0.5, 51}})), "");
    EXPECT_EQ(OutlineRefusal(lines({{0.5, -0.1}, {0.5, 1.0}})), "");
    // A bow tie: the square's two upper corners swapped.
    COrnavObj geometry;
    CPolygonGeometry bowTie;
    for (const auto& [x, y] :
         std::vector<std::array<double, 2>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}})
        bowTie.m_listGeoPoint.emplace_back(x, y);
    geometry.m_listPolygonGeo.push_back(bowTie);
    const COrnavObj sound = lines({{1, 0}, {1, 1}});
    EXPECT_NE(OutlineRefusal(sound, &geometry).find("自相交"), std::string::npos);
    std::swap(geometry.m_listPolygonGeo[0].m_listGeoPoint[2],
              geometry.m_listPolygonGeo[0].m_listGeoPoint[3]);
    EXPECT_EQ(OutlineRefusal(sound, &geometry), "");
}

// 退出 while a section is being edited asks: Cancel stays, No leaves without it.
TEST_F(BundledLibrary, ExitDuringAnEditAsks) {
    CCrossCon& form = *frame->m_form;
    frame->m_picker->ShowTemplate(2, 1);
    form.OnAdd();
    const int number = form.m_editNumber->text().toInt();
    messages.queueAnswer(QMessageBox::Cancel);
    form.OnExit();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().kind, vantry::ui::MessageKind::Question);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(form.IsEditing());
    messages.queueAnswer(QMessageBox::Yes);
    form.OnExit();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(QueryText(project, "select count(*) from 截面信息 where 截面类型编号 = " +
                                     std::to_string(number)),
              "1");
}

// F6 and Shift+F6 go round the four panes; Ctrl+S writes nothing.
TEST_F(BundledLibrary, F6GoesRoundThePanes) {
    frame->activateWindow();
    QApplication::setActiveWindow(frame.get());
    frame->m_picker->m_ctlTemplateList->setFocus();
    ASSERT_EQ(frame->FocusPane(), 0);
    for (int expected : {1, 2, 3, 0}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        EXPECT_EQ(frame->FocusPane(), expected);
    }
    for (int expected : {3, 2}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_EQ(frame->FocusPane(), expected);
    }
    const std::string bytes = ReadBytes(project);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadBytes(project), bytes);
}

}  // namespace
