// The result page, the report page and the export on the main window, on projects with
// results: the slab example computed by the engines of the build, and the T-girder example
// with prestressed check rows of a fixture.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetrics>
#include <QImageReader>
#include <QProcess>
#include <QTreeWidgetItem>

#include "main/mainform/tests/ResultRows.h"
#include "main/project/ReportOrigins.h"
#include "main/testsupport/MainFormTestSupport.h"
#include "main/testsupport/ProjectFixture.h"
#include "main/testsupport/TestFiles.h"
#include "main/views/ResultNodes.h"
#include "platform/Gbk.h"

namespace fs = std::filesystem;
using vantry::testing::kResultRows;
using vantry::testing::MainWindowDriver;
using vantry::testing::MakeProject;
using vantry::testing::ReadBytes;
using Node = MainWindowDriver::Node;

namespace {

// The pixels of a picture that are not white, every second one in both directions.
int Ink(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            n += image.pixelColor(x, y) != QColor(Qt::white);
    return n;
}

class ResultViews : public vantry::testing::MainFormTest {
  protected:
    MainWindowDriver openExample(const std::string& name, const std::string& sql = {}) {
        project_ = MakeProject(
            dir_.path(),
            ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" / (name + ".sql")) + sql,
            name + ".vty");
        form_ = std::make_unique<TFrm_Main>();
        form_->resize(930, 637);
        files_.queueAnswer(QString::fromStdString(project_.string()));
        Driver().trigger("OpenProject");
        EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
        messages_.clear();
        return Driver();
    }
    void click(QTreeWidgetItem* node) { Driver().clickResultNode(node); }
    void screenshot(const char* name) {
        if (const char* dir = std::getenv("LARKSPAN_SCREENSHOT_DIR")) {
            form_->show();
            form_->grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QString::fromUtf8(name));
        }
    }
    fs::path project_;
};

TEST_F(ResultViews, PrestressedNodesShowTheirGirdersRowsAndTheSelectorsRequery) {
    MainWindowDriver f = openExample("tgirder30", kResultRows);
    f.window().BuildResultTree();
    const QString group =
        f.node(Node::BendingCheck) ? f.node(Node::BendingCheck)->parent()->text(0) : QString();
    ASSERT_FALSE(group.isEmpty());

    click(f.node(Node::BendingCheck));
    EXPECT_EQ(f.resultCaption(), QStringLiteral("正截面抗弯验算表"));
    EXPECT_EQ(f.tableColumn(1),
              (QStringList{QStringLiteral("跨中截面"), QStringLiteral("3/8截面"),
                           QStringLiteral("1/4截面"), QStringLiteral("1/8截面"),
                           QStringLiteral("支点截面")}));  // stored order, the edge girder's
    EXPECT_TRUE(f.diagramShown());

    // Title clicks: ascending, descending, ascending again, the titles kept.
    const int resistance = f.tableFields().indexOf(QStringLiteral("结构抗力"));
    f.window().DBGrid2TitleClick(resistance);
    EXPECT_EQ(f.tableColumn(resistance),
              (QStringList{QStringLiteral("6500"), QStringLiteral("7000"), QStringLiteral("7400"),
                           QStringLiteral("7800"), QStringLiteral("8000")}));
    f.window().DBGrid2TitleClick(resistance);
    EXPECT_EQ(f.tableColumn(resistance).first(), QStringLiteral("8000"));
    f.window().DBGrid2TitleClick(resistance);
    EXPECT_EQ(f.tableColumn(resistance).first(), QStringLiteral("6500"));

    click(f.node(Node::InclinedCrack));
    EXPECT_EQ(f.selector(2).current, QStringLiteral("跨中截面"));
    EXPECT_TRUE(f.selector(2).shown);
    EXPECT_FALSE(f.selector(3).shown);
    EXPECT_EQ(f.tableColumns(), 2);
    EXPECT_EQ(f.tableColumn(1), (QStringList{QStringLiteral("-0.1"), QStringLiteral("-0.3"),
                                             QStringLiteral("-0.2"), QStringLiteral("-0.8")}));
    f.choose(2, QStringLiteral("1/4截面"));  // raises ComboBox2Change
    EXPECT_EQ(f.tableColumns(), 4);
    EXPECT_EQ(f.tableColumn(3), (QStringList{QStringLiteral("-0.3"), QStringLiteral("-0.5"),
                                             QStringLiteral("-0.4"), QStringLiteral("-0.9")}));

    click(f.node(Node::PersistentStress));
    EXPECT_TRUE(f.selector(3).shown);
    EXPECT_EQ(f.tableRows(), 20);  // the edge girder's four node lines of five sections
    // The section list is filled anew with 跨中截面 selected first.
    EXPECT_EQ(f.selectorIndex(2), 0);
    EXPECT_EQ(f.selector(2).current, QStringLiteral("跨中截面"));
    f.choose(3, QStringLiteral("砼主拉应力"));
    EXPECT_EQ(f.tableRows(), 4);  // the stress of 跨中截面's four node lines
    EXPECT_EQ(f.tableColumn(1), QStringList(4, QStringLiteral("跨中截面")));
    EXPECT_EQ(f.tableFields().value(3), QStringLiteral("砼主拉应力"));
    f.choose(2, QStringLiteral("跨中截面"));
    f.choose(3, QStringLiteral("砼主压应力"));
    f.choose(3, QStringLiteral("砼主拉应力"));
    EXPECT_EQ(f.tableFields().value(3), QStringLiteral("砼主拉应力"));
    // The grid's title is the table's column name.
    EXPECT_EQ(f.tableHeaders().value(3), QStringLiteral("砼主拉应力"));
    EXPECT_EQ(f.tableColumn(3), (QStringList{QStringLiteral("-0.2"), QStringLiteral("-0.4"),
                                             QStringLiteral("-0.1"), QStringLiteral("-0.3")}));
    f.choose(2, QStringLiteral("1/4截面"));
    EXPECT_EQ(f.tableColumns(), 2);
    EXPECT_EQ(f.tableColumn(1), (QStringList{QStringLiteral("-0.6"), QStringLiteral("-0.5"),
                                             QStringLiteral("-0.7"), QStringLiteral("-0.8")}));
    screenshot("result-page-stress.png");

    // The menu jump shows the node as a click does.
    f.window().NN2Click();
    EXPECT_EQ(f.currentResultNode(), f.node(Node::BendingCheck));
    EXPECT_EQ(f.resultCaption(), QStringLiteral("正截面抗弯验算表"));

    click(f.resultNode(QStringLiteral("钢束应力表"), group));
    EXPECT_EQ(f.tableRows(), 2);
    EXPECT_EQ(f.tableHeaders().value(6), QStringLiteral("最大应力"));
    EXPECT_EQ(f.tableFields().value(6), QStringLiteral("最大应力"));
    screenshot("result-page-tendon-stress.png");
    EXPECT_FALSE(f.diagramShown());
    // 预应力钢束抗拉强度标准值 of the example: 1860 MPa; 1209 = 0.65 × 1860 is red.
    EXPECT_DOUBLE_EQ(f.tendonStrength(), 1860);
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
}

TEST_F(ResultViews, SlabAfterComputingEveryNodeShowsItsTableReportAndExport) {
    const fs::path forsel = fs::path(LARKSPAN_BIN_DIR) / "Forsel.dll";
    const fs::path armaton = fs::path(LARKSPAN_BIN_DIR) / "Armaton.dll";
    ASSERT_TRUE(fs::exists(forsel) && fs::exists(armaton));
    MainWindowDriver f = openExample("slab10");
    fs::copy_file(forsel, programDir_ / "Forsel.dll");
    fs::copy_file(armaton, programDir_ / "Armaton.dll");
    f.compute();
    ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();

    // After the run the first girder's moments are on show.
    EXPECT_EQ(f.resultCaption(), QStringLiteral("1号梁基本组合最大弯矩表"));
    EXPECT_EQ(f.tableRows(), 5);
    f.choose(1, QStringLiteral("汽车"));
    EXPECT_EQ(f.resultCaption(), QStringLiteral("1号梁汽车最大弯矩表"));
    EXPECT_EQ(f.tableFields().value(1), QStringLiteral("汽车"));
    EXPECT_EQ(f.tableHeaders().value(1), QStringLiteral("汽车"));
    // The column is as wide as its title.
    EXPECT_GE(f.gridColumnWidth(1), f.gridTitleWidth(1));
    screenshot("result-page-forces.png");

    // Every node: a leaf shows a table with its title.
    int shown = 0;
    for (QTreeWidgetItem* node : f.resultNodes()) {
        click(node);
        f.window().Panel6Resize();  // the redraw of the node's diagram runs on every kind of node
        if (node->parent() && node->parent()->text(0) == QStringLiteral("内力计算结果")) {
            EXPECT_GE(f.gridColumnWidth(1), 86);  // the force kinds' column
        }
        if (node->childCount() == 0) {
            SCOPED_TRACE(node->text(0).toStdString());
            EXPECT_FALSE(f.resultCaption().isEmpty());
            EXPECT_GT(f.tableRows(), 0);
            ++shown;
        }
    }
    EXPECT_GT(shown, 10);
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();

    // The export of the shown grid: the design rows of the slab, numbers as numbers.
    click(f.node(Node::BendingDesign));
    const int rows = f.tableRows();
    const QString xlsx = QString::fromStdString((dir_.path() / "design").string());
    files_.queueAnswer(xlsx + QStringLiteral(".xlsx"));
    f.window().Excel1Click();
    ASSERT_EQ(messages_.texts(), QStringList{QStringLiteral("文件保存结束!")});
    messages_.clear();
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys,zipfile,re;"
                            "s=zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml')"
                            ".decode();print(len(re.findall('<row ',s)))"),
             xlsx + QStringLiteral(".xlsx")});
    p.waitForFinished();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed().toInt(), rows + 1);

    // The reports: the force report of Forsel as GBK text, saved under the chosen name.
    f.window().GenResultForceClick();
    EXPECT_EQ(f.workPage(), 3);
    // The report's columns line up: every line ends where its GBK bytes say, a Chinese
    // character taking two cells of the fixed-pitch font.
    const qreal cell = QFontMetricsF(f.reportFont()).horizontalAdvance(QLatin1Char('0'));
    const QStringList lines = f.report().split(u'\n');
    int checked = 0;
    for (int i = 0; i < lines.size() && checked < 40; ++i) {
        const QString& line = lines[i];
        if (line.toLatin1() == line.toUtf8() || line.size() > 60)
            continue;  // lines without Chinese, or beyond the page's width
        const qreal bytes = static_cast<qreal>(vantry::Utf8ToGbk(line.toStdString()).size());
        EXPECT_NEAR(f.reportLineWidth(i), bytes * cell, 2.0) << line.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 5);
    const std::string report = ReadBytes(programDir_ / "slab10内力计算结果.txt");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(f.report().left(20), QString::fromStdString(vantry::GbkToUtf8Lossy(report)).left(20));
    EXPECT_TRUE(f.report().contains(QStringLiteral("弯矩")));
    screenshot("report-page.png");
    const fs::path saved = dir_.path() / "saved";
    files_.queueAnswer(QString::fromStdString(saved.string()) + QStringLiteral(".txt"));
    f.window().SaveResultClick();
    EXPECT_EQ(files_.requests().back().initialFile, QStringLiteral("slab10内力计算结果.txt"));
    EXPECT_EQ(ReadBytes(dir_.path() / "saved.txt"), report);
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
}

// Two projects of one file name in two folders, as engineers name variants, write their
// reports under one name in the working directory. 方案二 computed, 方案一 (never computed)
// opened: its report commands show, save and so print nothing of 方案二's, and say that the
// project has no report of its last computation; its result nodes say it is not computed.
// 方案二 opened again still has its own report; its copy by 另存项目 has none until computed.
TEST_F(ResultViews, ANamesakeProjectsReportIsNeverShownAsThisOnes) {
    const fs::path forsel = fs::path(LARKSPAN_BIN_DIR) / "Forsel.dll";
    const fs::path armaton = fs::path(LARKSPAN_BIN_DIR) / "Armaton.dll";
    ASSERT_TRUE(fs::exists(forsel) && fs::exists(armaton));
    fs::copy_file(forsel, programDir_ / "Forsel.dll");
    fs::copy_file(armaton, programDir_ / "Armaton.dll");
    const std::string slab = ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" / "slab10.sql");
    const auto variant = [&](const char* folder) {
        return MakeProject(dir_ / folder,
                           slab + "update 注释信息 set 桥梁名称='" + folder + "的桥';", "桥.vty");
    };
    const fs::path one = variant("方案一");
    const fs::path two = variant("方案二");
    form_ = std::make_unique<TFrm_Main>();
    form_->resize(930, 637);
    MainWindowDriver f = Driver();
    const auto open = [&](const fs::path& file) {
        files_.queueAnswer(QString::fromStdString(file.string()));
        f.trigger("OpenProject");
        ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    };
    const auto said = [&]() {
        const QStringList texts = messages_.texts();
        messages_.clear();
        return texts;
    };
    const auto q = [](const fs::path& p) { return QString::fromStdString(p.string()); };

    open(two);
    f.compute();
    ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    f.window().GenResultForceClick();
    ASSERT_TRUE(f.report().contains(QStringLiteral("方案二的桥")));

    open(one);
    for (const int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        if (kind == 1)
            f.window().GenResultForceClick();
        else
            f.window().GenResultClick();
        EXPECT_EQ(said(), QStringList{vantry::NoReportText(q(one), kind)});
        EXPECT_FALSE(f.report().contains(QStringLiteral("方案二")));
        EXPECT_EQ(f.workPage(), 3);
        const auto requests = files_.requests().size();
        f.window().SaveResultClick();
        EXPECT_EQ(said().size(), 1);
        EXPECT_EQ(files_.requests().size(), requests);  // no file is asked for
    }
    f.clickResultNode(f.node(Node::Moment));
    EXPECT_TRUE(f.resultCaption().contains(QStringLiteral("本项目尚未算出这项结果")));
    EXPECT_TRUE(said().isEmpty());

    open(two);
    f.window().GenResultForceClick();
    EXPECT_TRUE(said().isEmpty());
    EXPECT_TRUE(f.report().contains(QStringLiteral("方案二的桥")));
    const fs::path copy = dir_ / "方案二" / "new.vty";
    files_.queueAnswer(q(copy));
    f.trigger("SaveAsProject");
    ASSERT_TRUE(said().isEmpty());
    f.window().GenResultForceClick();
    EXPECT_EQ(said(), QStringList{vantry::NoReportText(q(copy), 1)});
}

// The reinforced-concrete design tables as Armaton writes them, one row each.
const std::string kDesignRows = vantry::testing::CreateResultTables({
                                    engine::results::kFlexureDesignTable,
                                    engine::results::kCrackDesignTable,
                                    engine::results::kShearDesignTable,
                                }) +
                                R"SQL(
INSERT INTO 正截面抗弯设计 VALUES (1,'1/2截面',0,0,45.2,10);
INSERT INTO 抗裂设计 VALUES (1,45.2,10,0.0121);
INSERT INTO 抗剪设计 VALUES (1,15,1.5,12.3,3);
)SQL";

TEST_F(ResultViews, MenuJumpsSelectTheirNodeAndShowItAsAClickDoes) {
    const struct {
        const char* example;
        const char* item;
        Node node;
        const char* nodeText;
        const char* label;
        int rows;
    } cases[] = {
        {"tgirder30", "NN1", Node::Moment, "最大弯矩", "1号梁基本组合最大弯矩表", 5},
        {"tgirder30", "NN2", Node::BendingCheck, "正截面抗弯验算", "正截面抗弯验算表", 5},
        {"tgirder30", "NN3", Node::CrackCheck, "正截面抗裂验算", "正截面抗裂验算", 5},
        {"tgirder30", "NN4", Node::InclinedCrack, "斜截面抗裂验算", "斜截面抗裂验算表", 4},
        {"tgirder30", "NN5", Node::PersistentStress, "持久状况应力验算", "持久状况应力验算", 20},
        {"tgirder30", "NN6", Node::TransientStress, "短暂状况应力验算", "短暂状况应力验算", 15},
        {"slab10", "Menu_JZLKW", Node::BendingDesign, "正截面抗弯设计", "正截面抗弯设计", 1},
        {"slab10", "Menu_JZLKL", Node::CrackDesign, "抗裂设计", "抗裂设计", 1},
        {"slab10", "Menu_JZLKJ", Node::ShearDesign, "抗剪设计", "抗剪设计", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MainWindowDriver f = openExample(c.example, kResultRows + kDesignRows);
        f.window().BuildResultTree();
        f.showTreePage(0);
        f.showWorkPage(3);
        ASSERT_NE(f.node(c.node), nullptr);

        f.trigger(c.item);

        EXPECT_EQ(f.currentResultNode(), f.node(c.node));
        EXPECT_EQ(f.currentResultText(), QString::fromUtf8(c.nodeText));
        EXPECT_EQ(f.treePage(), 1);
        EXPECT_EQ(f.workPage(), 1);
        EXPECT_EQ(f.resultCaption(), QString::fromUtf8(c.label));
        EXPECT_EQ(f.tableRows(), c.rows);
        EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
        messages_.clear();
        form_.reset();
        fs::remove(project_);
    }
}

TEST_F(ResultViews, AJumpWithoutResultTablesSaysNotComputedAndEnvelopeItemsShowAnEmptyPage) {
    MainWindowDriver f = openExample("slab10");
    f.window().BuildResultTree();
    // Never computed: the node is selected, its table is missing, the grid stays closed and
    // the caption says so, with no box.
    f.trigger("Menu_JZLKW");
    EXPECT_EQ(f.currentResultNode(), f.node(Node::BendingDesign));
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    EXPECT_EQ(f.resultCaption(),
              vantry::views::NotComputedCaption(QStringLiteral("正截面抗弯设计")));
    EXPECT_EQ(f.tableColumns(), 0);

    f.window().BuildResultTree();
    for (const char* item :
         {"N14", "N22", "N3", "KangLiePeiJinBaoLuoTu", "ZongHePeiJinBaoLuoTu", "N6"}) {
        SCOPED_TRACE(f.text(item).toStdString());
        f.selectResultNode(f.resultNodes().value(0));
        f.showTreePage(0);
        f.trigger(item);
        EXPECT_EQ(f.treePage(), 1);
        EXPECT_EQ(f.workPage(), 2);
        EXPECT_EQ(f.currentResultNode(), nullptr);
        EXPECT_TRUE(f.selectedResultTexts().isEmpty());
    }
    // A resize of the diagram panel now: no result node is selected in the tree and no
    // table is open, nothing is drawn and no box is raised.
    f.showWorkPage(1);
    f.window().Panel6Resize();
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
}

// On the shown window the layout of a node resizes the diagram panel, whose redraw used to
// run before the node's table was opened and again on later resizes: a result table that
// cannot be read then gave one error box per redraw. The click shows its one box, resizes
// none.
TEST_F(ResultViews, AnUnreadableTableGivesOneErrorBoxOnTheShownWindow) {
    MainWindowDriver f =
        openExample("tgirder30", "create table 承载能力极限状态抗弯验算表 (x int);");
    f.window().show();
    QApplication::processEvents();
    f.window().BuildResultTree();
    ASSERT_NE(f.node(Node::BendingCheck), nullptr);
    // A grid-only node first: the diagram panel is hidden and the next node shows it.
    f.mouseClickResultNode(
        f.resultNode(QStringLiteral("截面特性表"), f.node(Node::BendingCheck)->parent()->text(0)));
    QApplication::processEvents();
    ASSERT_FALSE(f.diagramShown());
    messages_.clear();
    f.mouseClickResultNode(f.node(Node::BendingCheck));
    QApplication::processEvents();
    ASSERT_EQ(messages_.messages().size(), 1u) << messages_.texts().join('\n').toStdString();
    EXPECT_TRUE(messages_.texts().first().contains(QStringLiteral("承载能力极限状态抗弯验算表")));
    f.window().resize(f.window().width() + 40, f.window().height() + 30);
    QApplication::processEvents();
    EXPECT_EQ(messages_.messages().size(), 1u) << messages_.texts().join('\n').toStdString();
}

// A resize of the diagram panel draws again the diagram of the node the click showed, also
// after the input page's panel was resized and named the input tree's node as the current
// one: the redraw follows what the click resolved, not the caption of the current node.
TEST_F(ResultViews, AResizeRedrawsTheDiagramOfTheNodeTheClickShowed) {
    MainWindowDriver f = openExample("tgirder30", kResultRows);
    f.window().BuildResultTree();
    struct Case {
        Node node;
        const char* section;  // a section picked after the click, or none
    };
    for (const Case& c :
         {Case{Node::BendingCheck, nullptr}, Case{Node::CrackCheck, nullptr},
          Case{Node::InclinedCrack, "1/4截面"}, Case{Node::PersistentStress, nullptr},
          Case{Node::PersistentStress, "1/4截面"}}) {
        ASSERT_NE(f.node(c.node), nullptr);
        SCOPED_TRACE(f.node(c.node)->text(0).toStdString() + (c.section ? c.section : ""));
        click(f.node(c.node));
        if (c.section)
            f.choose(2, QString::fromUtf8(c.section));
        const QImage drawn = f.diagram();
        ASSERT_GT(Ink(drawn), 100);
        f.selectInputNode(f.inputTopNode(0));
        f.window().Panel8Resize();
        ASSERT_EQ(f.treeOf(f.shownNode()), 0);  // the input node is the current one now
        f.window().Panel6Resize();
        EXPECT_EQ(f.diagram(), drawn);
    }
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
}

// On the shown window a resize of the diagram's panel reaches the pane, which draws the
// node's diagram again on the new size.
TEST_F(ResultViews, AResizeOfTheShownWindowKeepsTheDiagramOfTheNodeShown) {
    MainWindowDriver f = openExample("tgirder30", kResultRows);
    f.window().show();
    QApplication::processEvents();
    f.window().BuildResultTree();
    // The input page shown once, as after opening a project on the shown window.
    f.clickInputNode(f.inputTopNode(0));
    QApplication::processEvents();
    f.mouseClickResultNode(f.node(Node::BendingCheck));
    QApplication::processEvents();
    const QImage before = f.diagram();
    ASSERT_GT(Ink(before), 100);
    f.window().resize(f.window().width() + 170, f.window().height() + 80);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();  // the window's own resize step runs once it is laid out
    const QImage after = f.diagram();
    EXPECT_GT(after.width(), before.width());
    EXPECT_EQ(after.size(), f.resultSplit().diagramWidget);
    EXPECT_GT(Ink(after), 100);
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
}

// A drag of the mouse over the result tree moves its selection without a click. A change of
// the load combination then shows the forces of the selected node, and a resize keeps them;
// a selected node without forces leaves the page as it is.
TEST_F(ResultViews, TheLoadCombinationShowsTheForcesOfTheSelectedNode) {
    MainWindowDriver f = openExample("tgirder30", kResultRows);
    f.window().BuildResultTree();
    QTreeWidgetItem* moments = f.node(Node::Moment);
    ASSERT_NE(moments, nullptr);
    QTreeWidgetItem* shears = f.resultNode(QStringLiteral("最大剪力"), moments->parent()->text(0));
    ASSERT_NE(shears, nullptr);
    click(moments);
    ASSERT_EQ(f.resultCaption(), QStringLiteral("1号梁基本组合最大弯矩表"));

    f.selectResultNode(shears);
    f.choose(1, QStringLiteral("汽车"));
    EXPECT_EQ(f.resultCaption(), QStringLiteral("1号梁汽车最大剪力表"));
    f.choose(1, QStringLiteral("基本组合"));
    EXPECT_EQ(f.resultCaption(), QStringLiteral("1号梁基本组合最大剪力表"));
    EXPECT_EQ(f.tableColumn(1),
              (QStringList{QStringLiteral("500"), QStringLiteral("400"), QStringLiteral("300"),
                           QStringLiteral("200"), QStringLiteral("50")}));
    EXPECT_EQ(f.lastResultNode(), shears);
    const QImage drawn = f.diagram();
    ASSERT_GT(Ink(drawn), 100);
    f.window().Panel6Resize();
    EXPECT_EQ(f.diagram(), drawn);

    f.selectResultNode(f.node(Node::BendingCheck));
    f.choose(1, QStringLiteral("汽车"));
    EXPECT_EQ(f.resultCaption(), QStringLiteral("1号梁基本组合最大剪力表"));
    EXPECT_EQ(f.tableColumn(1).value(0), QStringLiteral("500"));
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
}

TEST_F(ResultViews, SavedPictureHasTheFormatItsNameSays) {
    MainWindowDriver f = openExample("slab10");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixelColor(7, 5, QColor(200, 10, 30));
    f.putPicture(picture);
    for (const char* suffix : {"png", "bmp"}) {
        SCOPED_TRACE(suffix);
        const QString path =
            QString::fromStdString((dir_.path() / "picture").string()) + '.' + suffix;
        files_.queueAnswer(path);
        f.window().SaveImageClick();
        EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), QByteArray(suffix));
        const QImage back = reader.read();
        ASSERT_EQ(back.size(), QSize(40, 30));
        EXPECT_EQ(back.pixelColor(7, 5), QColor(200, 10, 30));
        EXPECT_EQ(back.pixelColor(8, 5), QColor(Qt::white));
    }
    // A metafile name: refused with a message, nothing written; Cancel writes nothing either.
    const fs::path wmf = dir_.path() / "picture.wmf";
    files_.queueAnswer(QString::fromStdString(wmf.string()));
    f.window().SaveImageClick();
    EXPECT_EQ(messages_.messages().size(), 1u);
    EXPECT_FALSE(fs::exists(wmf));
    messages_.clear();
    files_.queueAnswer(QString());
    f.window().SaveImageClick();
    EXPECT_TRUE(messages_.messages().empty());
}

// A narrow window (no window manager: the program's own width) with long node texts in the
// result tree: the tree pane widens for them, yet the work area beside it stays usable.
TEST_F(ResultViews, TheWorkAreaKeepsAUsableWidthBesideAWideResultTree) {
    MainWindowDriver f = openExample("tgirder30", kResultRows);
    f.window().resize(807, 637);
    f.window().show();
    QApplication::processEvents();
    f.window().BuildResultTree();
    f.showTreePage(1);
    ASSERT_GT(f.resultTopLevelCount(), 0);
    f.resultNodes().first()->addChild(new QTreeWidgetItem(QStringList{
        QStringLiteral("一个很长很长很长很长很长很长很长很长很长很长很长很长的结果节点")}));
    f.expandResultTree();
    f.window().FitTreePane();
    click(f.node(Node::BendingCheck));
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const MainWindowDriver::PaneWidths widths = f.paneWidths();
    EXPECT_GE(widths.work, 400);
    EXPECT_GT(widths.tree, 185);  // widened for the long text, up to half the window
    EXPECT_EQ(widths.tree + widths.work + widths.handle, widths.total);
}

TEST_F(ResultViews, AMissingReportShowsAMessageAndKeepsThePage) {
    MainWindowDriver f = openExample("tgirder30");
    f.putReport(QStringLiteral("前一计算书"));
    f.window().GenResultClick();
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.texts().first(),
              vantry::NoReportText(QString::fromStdString(project_.string()), 2));
    EXPECT_EQ(f.report(), QStringLiteral("前一计算书"));
    EXPECT_EQ(f.workPage(), 3);
}

TEST_F(ResultViews, KeysMoveTheResultViewAndANewProjectOpensWithTheFirstSelectors) {
    MainWindowDriver f = openExample("tgirder30", kResultRows);
    f.window().resize(930, 637);
    f.window().show();
    f.showTreePage(1);
    click(f.node(Node::Moment));
    f.choose(1, QStringLiteral("汽车"));
    QStringList labels;
    for (int i = 0; i < 2; ++i) {
        f.keyOnResultTree(Qt::Key_Down);
        EXPECT_EQ(f.lastResultNode(), f.currentResultNode());
        labels << f.resultCaption();
    }
    EXPECT_EQ(labels.first(), QStringLiteral("1号梁汽车最大剪力表"))
        << labels.join('|').toStdString();
    f.keyOnResultTree(Qt::Key_Up);
    EXPECT_EQ(f.resultCaption(), QStringLiteral("1号梁汽车最大剪力表"));
    messages_.clear();  // the fixture's rows: a few nodes lack theirs

    // The next project opened starts from the selectors' first state.
    openExample("slab10");
    EXPECT_EQ(Driver().selector(1).current, QStringLiteral("基本组合"));
    EXPECT_EQ(Driver().selectorIndex(3), 0);
}

}  // namespace
