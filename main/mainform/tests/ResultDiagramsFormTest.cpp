// The result diagrams on the main window: after the dispatcher shows a node (or a selector
// changes), Image2 holds that node's diagram. The T-girder example (span L = 29.2 m, C50:
// fck 32.4, ftk 2.65 MPa, partly prestressed, five T girders, edge and middle girders
// reinforced apart) with result rows of a fixture; every expected pixel is worked from the
// drawing formulas with the picture's width W and height H:
//   stations  X(i) = int(i · L/8 · (W − 100)/L + 50), so X(4) = int((W − 100)/2 + 50)
//   profiles  x0 = W div 4, y0 = H − 50, y(h) = y0 − h · (H − 100)/Hmax
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTreeWidgetItem>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "main/mainform/tests/ResultRows.h"
#include "main/project/ConcreteStrength.h"
#include "main/testsupport/MainFormTestSupport.h"
#include "main/testsupport/PictureProbes.h"
#include "main/testsupport/ProjectFixture.h"
#include "main/testsupport/TestFiles.h"
#include "main/views/CheckDiagrams.h"
#include "main/views/Diagrams.h"
#include "main/views/ProfileDiagrams.h"
#include "main/views/ResultNodes.h"

namespace fs = std::filesystem;

namespace vantry {
namespace {

using vantry::testing::MainWindowDriver;
using vantry::testing::TextInk;

const QColor kRed = views::kDiagramRed;
const QColor kGreen = views::kDiagramGreen;
const QColor kBlue = views::kDiagramBlue;
const QColor kBlack = views::kDiagramBlack;
const QColor kPurple{128, 0, 128};
const QColor kYellow{255, 255, 0};
const QColor kWhite{255, 255, 255};

constexpr double kSpan = 29.2;

// A pixel of colour c within one pixel of (x, y): lines are rasterised to the nearest pixel.
bool Near(const QImage& image, int x, int y, const QColor& c) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(x + dx, y + dy) && image.pixelColor(x + dx, y + dy) == c)
                return true;
    return false;
}
bool BlankAround(const QImage& image, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(x + dx, y + dy) && image.pixelColor(x + dx, y + dy) != kWhite)
                return false;
    return true;
}
int Station(int i, int w) {
    return static_cast<int>(i * kSpan * 0.125 * ((w - 100) / kSpan) + 50);
}

// The selectors as the diagrams below are drawn: 基本组合 and 砼正应力.
void SelectBasicCombinationAndNormalStress(MainWindowDriver d) {
    d.choose(1, QStringLiteral("基本组合"));
    d.choose(3, QStringLiteral("砼正应力"));
}

// The first section of the section selector, for the profile of a section chosen.
void ChooseFirstSection(MainWindowDriver d) {
    d.choose(2, d.selector(2).items.value(0));
}

struct Probe {
    // Line: a pixel of the colour within one pixel of `at`. Text: a text starting at `at`,
    // any pixel of its colour in 60×14 from there. Blank: nothing drawn within one pixel.
    enum Kind { Line, Text, Blank };
    const char* what;
    QPoint at;
    QColor colour;
    Kind kind = Line;
};

struct Case {
    const char* name;
    const char* node;
    const char* parent;
    // Run after the node is shown: a selector change.
    std::function<void(MainWindowDriver&)> then;
    std::function<std::vector<Probe>(int w, int h)> probes;
    bool alongSpan = false;  // the stress diagram along the span afterwards (stress cases)
};

class ResultDiagramsForm : public testing::MainFormTest {
  protected:
    // The example with the result rows of the fixture, then `changes` on top.
    TFrm_Main& open(const char* changes = "") {
        const std::string sql =
            testing::ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" / "tgirder30.sql") +
            testing::kResultRows + changes;
        CreateForm();
        form_->show();
        OpenFixtureProject(sql, "tgirder30.vty");
        TFrm_Main& f = *form_;
        Driver().setComputedGirders(1);
        f.BuildResultTree();
        SelectBasicCombinationAndNormalStress(Driver());
        return f;
    }
    // Shows the node as a click on the tree does: an error reaches the standard error box.
    void show(TFrm_Main& f, const QString& node, const QString& parent) {
        QTreeWidgetItem* item = Driver().resultNode(node, parent);
        ASSERT_NE(item, nullptr) << node.toStdString();
        f.RunHandler([&] { Driver().clickResultNode(item); });
    }
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        // Moments: base = H div 4, ys = (H − 2·(H div 4)) / 6400, positive below. The
        // mid-span value 6400 lies H − 2·(H div 4) below the baseline; the yellow area ends
        // there and nothing is drawn below the curve just left of mid-span.
        {"moment", "最大弯矩", "1号梁", nullptr,
         [](int w, int h) {
             const int base = h / 4, x4 = Station(4, w), y = base + (h - 2 * (h / 4));
             return std::vector<Probe>{
                 {"mid-span edge", {x4, y - 3}, kRed},
                 {"area under the curve", {x4 - 8, base + (y - base) / 2}, kYellow},
                 {"below the extreme", {x4 - 3, y + 4}, kWhite, Probe::Blank},
                 {"support at the baseline", {Station(0, w), base}, kRed},
                 {"title", {w / 2 - 100, 8}, kGreen, Probe::Text}};
         }},
        // Shear: base = H div 2, ys = (H div 2 − H div 4) / 500, positive below the axis; the
        // left half carries the table's values negated (−500 at the left support, above the
        // axis), the right half as they are (500 at the right support, below it).
        {"shear", "最大剪力", "1号梁", nullptr,
         [](int w, int h) {
             const int base = h / 2, d = h / 2 - h / 4;
             return std::vector<Probe>{
                 {"left support above", {Station(0, w), base - d + 2}, kRed},
                 {"right support below", {Station(8, w), base + d - 2}, kRed},
                 {"left half filled above", {Station(0, w) + 3, base - d / 2}, kYellow},
                 {"right half filled below", {Station(8, w) - 3, base + d / 2}, kYellow},
                 {"nothing below the left half",
                  {Station(1, w), base + d / 2},
                  kWhite,
                  Probe::Blank}};
         }},
        // Flexure: r = R of 跨中截面 = 8000 (E 6000 is smaller); base = H div 4. The black
        // vertical at mid-span runs to R, H − 2·(H div 4) below the base; E lies at 3/4 of it.
        {"flexure", "正截面抗弯验算", "边梁验算结果", nullptr,
         [](int w, int h) {
             const int base = h / 4, d = h - 2 * (h / 4), x4 = Station(4, w);
             return std::vector<Probe>{
                 {"axis", {(Station(0, w) + Station(1, w)) / 2, base}, kBlack},
                 {"vertical to R", {x4, base + d - 2}, kBlack},
                 {"effect at mid-span",
                  {x4 - 2, static_cast<int>(base + 6000.0 * d / 8000)},
                  kPurple},
                 {"legend", {w - 130, h - 30}, kGreen, Probe::Text},
                 {"title", {w / 2 - 72, 8}, kGreen, Probe::Text}};
         }},
        // Crack, partly prestressed: S = |σst| − |σpc| = −3 at mid-span (−2 elsewhere), T =
        // −1.5 (−1), r = 3, ys = (H div 2 − 50) / 3: S at mid-span lies at 50 (above the axis).
        // The allowable tension 0.7 · 2.65 = 1.855 is the red line below the axis.
        {"crack", "正截面抗裂验算", "边梁验算结果", nullptr,
         [](int w, int h) {
             const int base = h / 2;
             const double ys = (h / 2 - 50) / 3.0;
             const int allow = static_cast<int>(base + 1.855 * ys);
             return std::vector<Probe>{
                 {"short-term at mid-span", {Station(4, w) - 2, 50}, kBlue},
                 {"long-term at mid-span",
                  {Station(4, w) - 2, static_cast<int>(base - 1.5 * ys)},
                  QColor(128, 0, 0)},
                 {"allowable tension line", {60, allow}, kRed},
                 {"allowable tension text", {w / 2 - 20, allow + 5}, kRed, Probe::Text},
                 {"axis arrow tip", {w - 50 + 38, base}, kGreen}};
         }},
        // Persistent stresses: top edge (third row from the end) 12 at mid-span drawn upward,
        // bottom edge (first row) 1; r = 12, ys = (H div 2 − 50) / 12: the top line reaches 50.
        // Limit 0.5 · 32.4 = 16.2 as red text.
        {"stress along the span", "持久状况应力验算", "边梁验算结果", nullptr,
         [](int w, int h) {
             const int base = h / 2;
             const double ys = (h / 2 - 50) / 12.0;
             return std::vector<Probe>{{"top edge at mid-span", {Station(4, w) - 2, 50}, kRed},
                                       {"bottom edge at mid-span",
                                        {Station(4, w) - 2, static_cast<int>(base + ys)},
                                        kBlue},
                                       {"limit text", {130, h - 15}, kRed, Probe::Text}};
         },
         true},
        // Principal compression of 跨中截面: 1, 3, 10, 12 at heights 0, 0.3, 1.8, 2.0; r = 12,
        // sx = (W div 4 − 50) / 12: the top strip reaches x = 50 at y(2.0) = 50. The outline's
        // top (1.6 wide) and bottom (0.5) edges at 50 and H − 50 around 3W div 4; limit
        // 0.6 · 32.4 = 19.44 in red.
        {"stress profile", "持久状况应力验算", "边梁验算结果",
         [](MainWindowDriver& d) {
             d.choose(2, QStringLiteral("跨中截面"));
             d.choose(3, QStringLiteral("砼主压应力"));
             TFrm_Main& f = d.window();
             f.RunHandler([&] { f.ComboBox3Change(); });
         },
         [](int w, int h) {
             const int x0 = w / 4;
             return std::vector<Probe>{
                 {"top strip end", {52, 50}, kRed},
                 {"strip filled", {x0 - 4, 50 + 4}, kYellow},
                 {"outline top", {(3 * w) / 4, 50}, kRed},
                 {"outline bottom", {(3 * w) / 4, h - 50}, kRed},
                 {"nothing left of the top strip", {46, 50}, kRed, Probe::Blank},
                 {"limit text", {130, h - 30}, kRed, Probe::Text}};
         },
         false},
        // Principal tension of 跨中截面: −0.8 at the top, r = 0.8: negative values extend to
        // the right of x0 up to x0 + (W div 4 − 50) at y = 50.
        {"principal tension", "斜截面抗裂验算", "边梁验算结果", nullptr,
         [](int w, int h) {
             const int x0 = w / 4, xs = x0 + (w / 4 - 50);
             return std::vector<Probe>{{"top strip end", {xs - 2, 50}, kRed},
                                       {"nothing left of x0", {x0 - 10, 55}, kWhite, Probe::Blank},
                                       {"outline bottom", {(3 * w) / 4, h - 50}, kRed},
                                       {"title", {w / 2 - 90, 8}, kGreen, Probe::Text}};
         }},
        // Influence line of 1号梁: x from 0 to 11, y from 0.6 to −0.2; xs = (W − 150) / 11,
        // ys = (H div 2 − 55) / 0.6: the first point at (75, 55), the last below the axis.
        {"influence line", "1号梁", "横向分配影响线", nullptr,
         [](int w, int h) {
             const int base = h / 2;
             const double ys = (h / 2 - 55) / 0.6;
             const int xEven = static_cast<int>(1.1 * (w - 150) / 11.0 + 75);
             return std::vector<Probe>{
                 {"first ordinate", {76, 55}, kRed},
                 {"last ordinate below", {w - 76, static_cast<int>(base + 0.2 * ys)}, kRed},
                 {"axis", {w - 40, base}, kGreen},
                 {"梁位1 under the axis", {xEven - 3, base + 15}, kGreen, Probe::Text},
                 {"title", {w / 2 - 72, 8}, kGreen, Probe::Text}};
         }},
    };
    return cases;
}

TEST_F(ResultDiagramsForm, EveryDiagramKindIsDrawnWhereTheFormulasPutIt) {
    TFrm_Main& f = open();
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Once to lay the page out, once more on the settled panel.
        show(f, QString::fromUtf8(c.node), QString::fromUtf8(c.parent));
        QApplication::processEvents();
        show(f, QString::fromUtf8(c.node), QString::fromUtf8(c.parent));
        if (c.then) {
            MainWindowDriver d = Driver();
            c.then(d);
        }
        ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
        const QImage image = Driver().diagram();
        ASSERT_GT(image.width(), 400);
        ASSERT_GT(image.height(), 200);
        for (const Probe& p : c.probes(image.width(), image.height())) {
            SCOPED_TRACE(p.what);
            if (p.kind == Probe::Text) {
                EXPECT_TRUE(TextInk(image, QRect(p.at, QSize(60, 14)), p.colour));
            } else if (p.kind == Probe::Blank) {
                EXPECT_TRUE(BlankAround(image, p.at.x(), p.at.y())) << p.at.x() << "," << p.at.y();
            } else {
                EXPECT_TRUE(Near(image, p.at.x(), p.at.y(), p.colour))
                    << p.at.x() << "," << p.at.y();
            }
        }
        if (QString::fromUtf8(c.node).endsWith(QStringLiteral("应力验算"))) {
            EXPECT_EQ(Driver().stressAlongSpan(), c.alongSpan);
        }
        if (const char* dir = std::getenv("LARKSPAN_SCREENSHOT_DIR"))
            image.save(QStringLiteral("%1/diagram-%2.png")
                           .arg(QString::fromUtf8(dir), QString::fromUtf8(c.name)));
    }
}

// Whether the picture holds text in colour at (x, y) exactly as the diagrams draw it in that
// size: the pixels of that colour over the text's box are those of the text drawn alone.
bool HoldsText(const QImage& image, const QString& text, int points, const QColor& colour, int x,
               int y) {
    QImage alone(image.size(), image.format());
    alone.fill(views::kDiagramWindow);
    QRect box;
    {
        QPainter p(&alone);
        views::SetDiagramFontSize(p, points);
        views::DiagramText(p, x, y, text, colour);
        box = QRect(x, y, p.fontMetrics().horizontalAdvance(text), p.fontMetrics().height());
    }
    int ink = 0;
    for (int yy = box.top(); yy <= box.bottom(); ++yy)
        for (int xx = box.left(); xx <= box.right(); ++xx) {
            if (!image.valid(xx, yy))
                return false;
            const bool drawn = image.pixelColor(xx, yy) == colour;
            if (drawn != (alone.pixelColor(xx, yy) == colour))
                return false;
            ink += drawn ? 1 : 0;
        }
    return ink > 0;
}

// The diagrams' titles and limit texts, each where and as the diagram writes it: the force
// diagram's girder, combination, node and "图"; the check diagrams' node and "图"; the
// stress limits of C50 (fck 32.4, ftk 2.65) with six decimals: 0.5 · 32.4 = 16.2.
TEST_F(ResultDiagramsForm, TitlesAndLimitsAreWrittenAsTheirTexts) {
    TFrm_Main& f = open();
    const struct {
        const char* node;
        const char* parent;
        const char* text;
        int points;
        QColor colour;
        std::function<QPoint(int, int)> at;
    } cases[] = {
        {"最大弯矩", "1号梁", "1号梁基本组合最大弯矩图", 13, kGreen,
         [](int w, int) { return QPoint(w / 2 - 100, 8); }},
        {"最大剪力", "1号梁", "1号梁基本组合最大剪力图", 13, kGreen,
         [](int w, int) { return QPoint(w / 2 - 100, 8); }},
        {"正截面抗弯验算", "边梁验算结果", "正截面抗弯验算图", 12, kGreen,
         [](int w, int) { return QPoint(w / 2 - 72, 8); }},
        {"正截面抗裂验算", "边梁验算结果", "正截面抗裂验算图", 12, kGreen,
         [](int w, int) { return QPoint(w / 2 - 72, 5); }},
        {"持久状况应力验算", "边梁验算结果", "持久状况应力验算图", 12, kGreen,
         [](int w, int) { return QPoint(w / 2 - 72, 4); }},
        {"持久状况应力验算", "边梁验算结果", "持久状况受压区混凝土最大压应力不超过16.200000", 10,
         kRed, [](int, int h) { return QPoint(130, h - 15); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        show(f, QString::fromUtf8(c.node), QString::fromUtf8(c.parent));
        QApplication::processEvents();
        show(f, QString::fromUtf8(c.node), QString::fromUtf8(c.parent));
        ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
        const QImage image = Driver().diagram();
        const QPoint at = c.at(image.width(), image.height());
        EXPECT_TRUE(
            HoldsText(image, QString::fromUtf8(c.text), c.points, c.colour, at.x(), at.y()));
    }
}

// The middle girder has two flexure rows of five: the picture stays blank and the database
// error reaches the standard error box, once for the click. The click comes from the input
// page, so the layout of the result page changes under it: the diagram panel is laid out
// (Panel5 247 high, Panel6 the rest) before the diagram is drawn, and neither that resize
// nor the events after it draw the diagram again.
TEST_F(ResultDiagramsForm, MissingRowsShowTheErrorOverABlankPicture) {
    TFrm_Main& f = open();
    QApplication::processEvents();  // the window laid out, the input page in front
    ASSERT_EQ(Driver().workPage(), 0);
    show(f, QStringLiteral("正截面抗弯验算"), QStringLiteral("中梁验算结果"));
    const MainWindowDriver::ResultSplit split = Driver().resultSplit();
    EXPECT_EQ(split.tableHeight, 247);
    EXPECT_EQ(split.tableHeight + split.handleWidth + split.diagramHeight, split.splitterHeight);
    EXPECT_EQ(Driver().diagram().size(), split.diagramWidget);
    QApplication::processEvents();
    ASSERT_EQ(messages_.messages().size(), 1u) << messages_.texts().join('\n').toStdString();
    EXPECT_EQ(messages_.texts().first(),
              QStringLiteral("承载能力极限状态抗弯验算表中中梁的数据不足五行"));
    const QImage image = Driver().diagram();
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            ASSERT_EQ(image.pixelColor(x, y), kWhite) << x << "," << y;
}

// The stress profile's limit 0.6 · fck is the open project's concrete: C40 (fck 26.8, limit
// 16.08), also when the node's along-span diagram stopped at a section with too few node
// lines before it was drawn.
TEST_F(ResultDiagramsForm, ProfileLimitUsesTheOpenProjectsGradeWhenTheSpanDiagramStops) {
    TFrm_Main& f = open(
        "UPDATE 上构材料信息 SET 预制梁混凝土强度等级='C40';"
        "DELETE FROM 持久状况应力验算表 WHERE 截面='支点截面' AND 节线 IN ('3','4');");
    show(f, QStringLiteral("持久状况应力验算"), QStringLiteral("边梁验算结果"));
    ASSERT_EQ(messages_.messages().size(), 1u);  // the along-span diagram stops at 支点截面
    EXPECT_EQ(messages_.texts().first(),
              QStringLiteral("持久状况应力验算表中边梁的支点截面节线少于三条"));
    ChooseFirstSection(Driver());  // the profile is of a section chosen
    Driver().choose(3, QStringLiteral("砼主压应力"));
    f.RunHandler([&] { f.ComboBox3Change(); });
    EXPECT_DOUBLE_EQ(GirderConcreteStrength(f.ADOConnection1()).fck, 26.8);
    EXPECT_EQ(views::PrincipalCompressionLimitText(QStringLiteral("持久状况应力验算"),
                                                   QStringLiteral("砼主压应力"), 26.8),
              QStringLiteral("持久状况混凝土主压应力不超过16.080000"));
    const QImage image = Driver().diagram();
    EXPECT_TRUE(TextInk(image, QRect(QPoint(130, image.height() - 30), QSize(60, 14)), kRed));
}

// A force node of a combination whose five values are all 0 leaves the picture blank.
TEST_F(ResultDiagramsForm, AllZeroForcesLeaveThePictureBlank) {
    TFrm_Main& f = open();
    Driver().choose(1, QStringLiteral("汽车"));
    show(f, QStringLiteral("最大弯矩"), QStringLiteral("1号梁"));
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    const QImage image = Driver().diagram();
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            ASSERT_EQ(image.pixelColor(x, y), kWhite) << x << "," << y;
}

// After F5 with the engines of the build, every node of the result tree that draws a
// diagram draws it without an error box: its axis or outline lies where the frame puts it
// whatever the results are. Each stress check node is also drawn for every stress kind.
class ComputedExample : public ResultDiagramsForm,
                        public ::testing::WithParamInterface<const char*> {
  protected:
    // The example of the parameter copied, opened in a window shown and computed with the
    // engines of the build; its path.
    fs::path ComputeExample() {
        for (const char* engine : {"Forsel.dll", "Tendra.dll", "Armaton.dll"}) {
            EXPECT_TRUE(fs::exists(fs::path(LARKSPAN_BIN_DIR) / engine)) << engine;
            fs::copy_file(fs::path(LARKSPAN_BIN_DIR) / engine, programDir_ / engine);
        }
        const std::string example = GetParam();
        const fs::path project = dir_ / (example + ".vty");
        fs::copy_file(fs::path(LARKSPAN_BIN_DIR) / "examples" / (example + ".vty"), project);
        CreateForm();
        form_->show();
        EXPECT_TRUE(form_->OpenCommandLineProject(
            {QStringLiteral("Girdova"), QString::fromStdString(project)}));
        Driver().compute();
        return project;
    }
};

TEST_P(ComputedExample, EveryDiagramNodeDrawsAfterTheEnginesRan) {
    const std::string example = GetParam();
    ComputeExample();
    ASSERT_FALSE(HasFailure());
    TFrm_Main& f = *form_;
    ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    SelectBasicCombinationAndNormalStress(Driver());

    const char* shots = std::getenv("LARKSPAN_SCREENSHOT_DIR");
    int drawn = 0;
    const auto check = [&](QTreeWidgetItem* node, const QString& what, QPoint at,
                           const QColor& colour) {
        ASSERT_TRUE(messages_.messages().empty())
            << what.toStdString() << ": " << messages_.texts().join('\n').toStdString();
        const QImage image = Driver().diagram();
        EXPECT_TRUE(Near(image, at.x(), at.y(), colour)) << what.toStdString();
        ++drawn;
        if (shots) {
            QString file = QStringLiteral("%1-%2-%3.png")
                               .arg(QString::fromStdString(example), node->parent()->text(0), what);
            file.replace(QLatin1Char('/'), QLatin1Char('_'));
            const QString name = QString::fromUtf8(shots) + QLatin1Char('/') + file;
            image.save(name);
        }
    };
    const QList<QTreeWidgetItem*> nodes = Driver().resultNodes();
    for (QTreeWidgetItem* node : nodes) {
        if (!node->parent())
            continue;
        const QString text = node->text(0), parent = node->parent()->text(0);
        const bool checkGroup = parent.endsWith(QStringLiteral("验算结果"));
        const bool force = text.startsWith(QStringLiteral("最大"));
        const bool influence = parent == QStringLiteral("横向分配影响线");
        const bool diagram = force || influence ||
                             (checkGroup && (text == QStringLiteral("正截面抗弯验算") ||
                                             text == QStringLiteral("正截面抗裂验算") ||
                                             text == QStringLiteral("斜截面抗裂验算") ||
                                             text.endsWith(QStringLiteral("应力验算"))));
        if (!diagram)
            continue;
        SCOPED_TRACE((parent + QLatin1Char('/') + text).toStdString());
        f.RunHandler([&] { Driver().clickResultNode(node); });
        QApplication::processEvents();
        f.RunHandler([&] { f.TreeView2Click(); });
        const QSize size = Driver().diagram().size();
        const int w = size.width(), h = size.height();
        ASSERT_GT(w, 400);
        ASSERT_GT(h, 200);
        if (force) {
            // The baseline between the first two stations: H div 2 for shear, else H div 4.
            const int base = text == QStringLiteral("最大剪力") ? h / 2 : h / 4;
            check(node, text + node->parent()->text(0), {(Station(0, w) + Station(1, w)) / 2, base},
                  kRed);
        } else if (influence) {
            check(node, text, {w - 40, h / 2}, kGreen);
        } else if (text == QStringLiteral("正截面抗弯验算")) {
            check(node, text, {60, h / 4}, kBlack);
        } else if (text == QStringLiteral("斜截面抗裂验算")) {
            check(node, text, {(3 * w) / 4, h - 50}, kRed);  // outline bottom
        } else {
            check(node, text, {w - 12, h / 2}, kGreen);  // span axis near its arrow tip
            if (text.endsWith(QStringLiteral("应力验算"))) {
                ChooseFirstSection(Driver());  // the profile is of a section chosen
                for (const QString& stress : views::StressKinds()) {
                    Driver().choose(3, stress);
                    f.RunHandler([&] { f.ComboBox3Change(); });
                    check(node, text + stress, {(3 * w) / 4, h - 50}, kRed);
                }
            }
        }
    }
    EXPECT_GT(drawn, 5);
    if (shots)
        f.grab().save(QStringLiteral("%1/%2-window.png")
                          .arg(QString::fromUtf8(shots), QString::fromStdString(example)));
}

// Whether a grid's text is a stored value as the project holds it: a real in the general form
// of at most 15 significant digits (which gives back the very double when it was written in
// as many), an integer in its digits, a text as it stands, null as nothing.
::testing::AssertionResult ShowsStoredValue(const QString& shown,
                                            const testing::StoredValue& stored) {
    switch (stored.type) {
        case SQLITE_FLOAT: {
            if (shown == QString::number(stored.real, 'g', 15))  // Qt's own, locale-free
                return ::testing::AssertionSuccess();
            break;
        }
        case SQLITE_INTEGER:
            if (shown == QString::number(stored.integer))
                return ::testing::AssertionSuccess();
            break;
        case SQLITE_TEXT:
            if (shown == QString::fromStdString(stored.text))
                return ::testing::AssertionSuccess();
            break;
        case SQLITE_NULL:
            if (shown.isEmpty())
                return ::testing::AssertionSuccess();
            break;
        default:
            return ::testing::AssertionSuccess();  // no result table holds a blob
    }
    char real[40];
    std::snprintf(real, sizeof real, "%.17g", stored.real);
    return ::testing::AssertionFailure()
           << "shows \"" << shown.toStdString() << "\" for the stored "
           << (stored.type == SQLITE_FLOAT     ? std::string(real)
               : stored.type == SQLITE_INTEGER ? std::to_string(stored.integer)
                                               : stored.text);
}

// The number cells of a workbook's sheet, "C2" → its value's text.
std::map<QString, QString> WorkbookNumbers(const QString& xlsx) {
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys,zipfile;z=zipfile.ZipFile(sys.argv[1]);"
                            "assert z.testzip() is None;"
                            "sys.stdout.write(z.read('xl/worksheets/sheet1.xml').decode())"),
             xlsx});
    p.waitForFinished();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString sheet = QString::fromUtf8(p.readAllStandardOutput());
    std::map<QString, QString> numbers;
    static const QRegularExpression cell(
        QStringLiteral(R"re(<c r="([A-Z]+)([0-9]+)"(?: s="[0-9]+")?><v>([^<]*)</v></c>)re"));
    for (auto it = cell.globalMatch(sheet); it.hasNext();) {
        const auto m = it.next();
        numbers[m.captured(1) + m.captured(2)] = m.captured(3);
    }
    return numbers;
}

// After F5, every result grid shows each value as the project file holds it, read from the
// file itself: a real in up to 15 digits (Qt's own text kept six, 11217.861 showed as 11217.9),
// an integer as an integer. The export of a grid holds the grid's texts, none longer than 15
// significant digits, and leaves the grid on its last row whichever row was clicked.
TEST_P(ComputedExample, EveryResultGridShowsTheStoredValuesAndItsExportTheSame) {
    const std::string example = GetParam();
    const fs::path project = ComputeExample();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    MainWindowDriver d = Driver();
    int tables = 0, cells = 0, longer = 0;
    for (QTreeWidgetItem* node : d.resultNodes()) {
        if (!node->parent() || node->childCount() > 0)
            continue;
        SCOPED_TRACE((node->parent()->text(0) + QLatin1Char('/') + node->text(0)).toStdString());
        form_->RunHandler([&] { d.clickResultNode(node); });
        ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
        const auto rows = testing::QueryValues(project, d.tableSql().toStdString());
        ASSERT_EQ(static_cast<int>(rows.size()), d.tableRows());
        ASSERT_GT(rows.size(), 0u);
        for (int r = 0; r < d.tableRows(); ++r)
            for (int c = 0; c < d.tableColumns(); ++c) {
                const QString shown = d.resultGridText(r, c);
                EXPECT_TRUE(ShowsStoredValue(shown, rows[r][c]))
                    << "row " << r << ", " << d.tableFields().value(c).toStdString();
                ++cells;
                // Values whose six-digit text would differ, the fault this guards against.
                if (rows[r][c].type == SQLITE_FLOAT &&
                    QString::number(rows[r][c].real, 'g', 6) != shown)
                    ++longer;
            }
        ++tables;
    }
    EXPECT_GT(tables, 5);
    if (example != "tgirder30")
        return;
    // The slab's values all fit six digits; many of the T-girder's do not.
    EXPECT_GT(longer, 10) << cells << " cells";
    // 正截面抗弯验算 of the edge girder: 结构抗力 of 跨中截面 11217.861 (as stored).
    form_->RunHandler([&] { d.clickResultNode(d.node(MainWindowDriver::Node::BendingCheck)); });
    const int resistance = d.tableFields().indexOf(QStringLiteral("结构抗力"));
    ASSERT_GE(resistance, 0);
    EXPECT_EQ(d.resultGridText(0, resistance), QStringLiteral("11217.861"));
    // The export after a click on the first row.
    d.selectResultGridCell(0, resistance);
    const QString xlsx = QString::fromStdString((dir_ / "bending.xlsx").string());
    files_.queueAnswer(xlsx);
    form_->RunHandler([&] { form_->Excel1Click(); });
    ASSERT_EQ(messages_.texts(), QStringList{QStringLiteral("文件保存结束!")});
    messages_.clear();
    EXPECT_EQ(d.resultGridCurrentRow(), d.tableRows() - 1);
    const std::map<QString, QString> numbers = WorkbookNumbers(xlsx);
    EXPECT_GT(numbers.size(), 5u);
    for (const auto& [cell, text] : numbers) {
        const int column = cell.at(0).unicode() - 'A';
        const int row = cell.mid(1).toInt() - 2;
        EXPECT_EQ(text, d.resultGridText(row, column)) << cell.toStdString();
        QString digits = text;
        digits.remove(QRegularExpression(QStringLiteral("e.*|[-.]")));
        digits.remove(QRegularExpression(QStringLiteral("^0+")));
        EXPECT_LE(digits.size(), 15) << cell.toStdString() << " " << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, ComputedExample, ::testing::Values("tgirder30", "slab10"));

}  // namespace
}  // namespace vantry
