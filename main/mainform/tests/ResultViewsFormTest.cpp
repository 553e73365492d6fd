// The result page, the report page and the export on the main window, on projects with
// results: the slab example computed by the engines of the build, and the T-girder example
// with prestressed check rows of a fixture.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "main/forms/ImageCanvas.h"
#include "main/mainform/ResultPane.h"
#include "main/mainform/tests/ResultRows.h"
#include "main/testsupport/MainFormTestSupport.h"
#include "main/testsupport/ProjectFixture.h"
#include "main/testsupport/TestFiles.h"
#include "platform/Gbk.h"

namespace fs = std::filesystem;
using vantry::testing::kResultRows;
using vantry::testing::MakeProject;
using vantry::testing::ReadBytes;

namespace {

QTreeWidgetItem* FindNode(QTreeWidget* tree, const QString& text, const QString& parent) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == text && (*it)->parent() && (*it)->parent()->text(0) == parent)
            return *it;
    return nullptr;
}

QStringList Column(const QSqlQueryModel& q, int column) {
    QStringList values;
    for (int r = 0; r < q.rowCount(); ++r)
        values << q.record(r).value(column).toString();
    return values;
}

class ResultViews : public vantry::testing::MainFormTest {
  protected:
    TFrm_Main& openExample(const std::string& name, const std::string& sql = {}) {
        project_ = MakeProject(
            dir_.path(),
            ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" / (name + ".sql")) + sql,
            name + ".vty");
        form_ = std::make_unique<TFrm_Main>();
        form_->resize(930, 637);
        files_.queueAnswer(QString::fromStdString(project_.string()));
        form_->OpenProject->trigger();
        EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
        messages_.clear();
        return *form_;
    }
    void click(QTreeWidgetItem* node) {
        ASSERT_NE(node, nullptr);
        form_->TreeView2->setCurrentItem(node);
        form_->TreeView2Click();
    }
    void screenshot(const char* name) {
        if (const char* dir = std::getenv("LARKSPAN_SCREENSHOT_DIR")) {
            form_->show();
            form_->grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QString::fromUtf8(name));
        }
    }
    fs::path project_;
};

TEST_F(ResultViews, PrestressedNodesShowTheirGirdersRowsAndTheSelectorsRequery) {
    TFrm_Main& f = openExample("tgirder30", kResultRows);
    f.BuildResultTree();
    const QString group = f.FBendingCheckNode ? f.FBendingCheckNode->parent()->text(0) : QString();
    ASSERT_FALSE(group.isEmpty());

    click(f.FBendingCheckNode);
    EXPECT_EQ(f.ResultPages().LabelOut->text(), QStringLiteral("正截面抗弯验算表"));
    EXPECT_EQ(Column(*f.ADOQuery1, 1),
              (QStringList{QStringLiteral("跨中截面"), QStringLiteral("3/8截面"),
                           QStringLiteral("1/4截面"), QStringLiteral("1/8截面"),
                           QStringLiteral("支点截面")}));  // stored order, the edge girder's
    EXPECT_FALSE(f.ResultPages().Panel6->isHidden());

    // Title clicks: ascending, descending, ascending again, the titles kept.
    const int resistance = f.ADOQuery1->record().indexOf(QStringLiteral("结构抗力"));
    f.DBGrid2TitleClick(resistance);
    EXPECT_EQ(Column(*f.ADOQuery1, resistance),
              (QStringList{QStringLiteral("6500"), QStringLiteral("7000"), QStringLiteral("7400"),
                           QStringLiteral("7800"), QStringLiteral("8000")}));
    f.DBGrid2TitleClick(resistance);
    EXPECT_EQ(Column(*f.ADOQuery1, resistance).first(), QStringLiteral("8000"));
    f.DBGrid2TitleClick(resistance);
    EXPECT_EQ(Column(*f.ADOQuery1, resistance).first(), QStringLiteral("6500"));

    click(f.FInclinedCrackNode);
    EXPECT_EQ(f.ResultPages().ComboBox2->currentText(), QStringLiteral("跨中截面"));
    EXPECT_FALSE(f.ResultPages().ComboBox2->isHidden());
    EXPECT_TRUE(f.ResultPages().ComboBox3->isHidden());
    EXPECT_EQ(f.ADOQuery1->columnCount(), 2);
    EXPECT_EQ(Column(*f.ADOQuery1, 1),
              (QStringList{QStringLiteral("-0.1"), QStringLiteral("-0.3"), QStringLiteral("-0.2"),
                           QStringLiteral("-0.8")}));
    f.ResultPages().ComboBox2->setCurrentText(QStringLiteral("1/4截面"));  // raises ComboBox2Change
    EXPECT_EQ(f.ADOQuery1->columnCount(), 4);
    EXPECT_EQ(Column(*f.ADOQuery1, 3),
              (QStringList{QStringLiteral("-0.3"), QStringLiteral("-0.5"), QStringLiteral("-0.4"),
                           QStringLiteral("-0.9")}));

    click(f.FPersistentStressNode);
    EXPECT_FALSE(f.ResultPages().ComboBox3->isHidden());
    EXPECT_EQ(f.ADOQuery1->rowCount(), 20);  // the edge girder's four node lines of five sections
    // The selector names no section while the table holds all of them.
    EXPECT_EQ(f.ResultPages().ComboBox2->currentIndex(), -1);
    f.ResultPages().ComboBox3->setCurrentText(QStringLiteral("砼主拉应力"));
    EXPECT_EQ(f.ADOQuery1->rowCount(), 20);
    EXPECT_EQ(f.ADOQuery1->record().fieldName(3), QStringLiteral("砼主拉应力"));
    f.ResultPages().ComboBox2->setCurrentText(QStringLiteral("跨中截面"));
    f.ResultPages().ComboBox3->setCurrentText(QStringLiteral("砼主压应力"));
    f.ResultPages().ComboBox3->setCurrentText(QStringLiteral("砼主拉应力"));
    EXPECT_EQ(f.ADOQuery1->record().fieldName(3), QStringLiteral("砼主拉应力"));
    // The grid's title carries the unit; the stored name stays.
    EXPECT_EQ(f.ADOQuery1->headerData(3, Qt::Horizontal).toString(),
              QStringLiteral("砼主拉应力 (MPa)"));
    EXPECT_EQ(Column(*f.ADOQuery1, 3),
              (QStringList{QStringLiteral("-0.2"), QStringLiteral("-0.4"), QStringLiteral("-0.1"),
                           QStringLiteral("-0.3")}));
    f.ResultPages().ComboBox2->setCurrentText(QStringLiteral("1/4截面"));
    EXPECT_EQ(f.ADOQuery1->columnCount(), 2);
    EXPECT_EQ(Column(*f.ADOQuery1, 1),
              (QStringList{QStringLiteral("-0.6"), QStringLiteral("-0.5"), QStringLiteral("-0.7"),
                           QStringLiteral("-0.8")}));
    screenshot("result-page-stress.png");

    // The menu jump shows the node as a click does.
    f.NN2Click();
    EXPECT_EQ(f.TreeView2->currentItem(), f.FBendingCheckNode);
    EXPECT_EQ(f.ResultPages().LabelOut->text(), QStringLiteral("正截面抗弯验算表"));

    click(FindNode(f.TreeView2, QStringLiteral("钢束应力表"), group));
    EXPECT_EQ(f.ADOQuery1->rowCount(), 2);
    EXPECT_EQ(f.ADOQuery1->headerData(6, Qt::Horizontal).toString(),
              QStringLiteral("最大应力 (MPa)"));
    EXPECT_EQ(f.ADOQuery1->record().fieldName(6), QStringLiteral("最大应力"));
    screenshot("result-page-tendon-stress.png");
    EXPECT_TRUE(f.ResultPages().Panel6->isHidden());
    // 预应力钢束抗拉强度标准值 of the example: 1860 MPa; 1209 = 0.65 × 1860 is red.
    EXPECT_DOUBLE_EQ(f.FTendonFpk, 1860);
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
}

TEST_F(ResultViews, SlabAfterComputingEveryNodeShowsItsTableReportAndExport) {
    const fs::path forsel = fs::path(LARKSPAN_BIN_DIR) / "Forsel.dll";
    const fs::path armaton = fs::path(LARKSPAN_BIN_DIR) / "Armaton.dll";
    ASSERT_TRUE(fs::exists(forsel) && fs::exists(armaton));
    TFrm_Main& f = openExample("slab10");
    fs::copy_file(forsel, programDir_ / "Forsel.dll");
    fs::copy_file(armaton, programDir_ / "Armaton.dll");
    f.Menu_Compute->trigger();
    ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();

    // After the run the first girder's moments are on show.
    EXPECT_EQ(f.ResultPages().LabelOut->text(), QStringLiteral("1号梁基本组合最大弯矩表"));
    EXPECT_EQ(f.ADOQuery1->rowCount(), 5);
    f.ResultPages().ComboBox1->setCurrentText(QStringLiteral("汽车"));
    EXPECT_EQ(f.ResultPages().LabelOut->text(), QStringLiteral("1号梁汽车最大弯矩表"));
    EXPECT_EQ(f.ADOQuery1->record().fieldName(1), QStringLiteral("汽车"));
    EXPECT_EQ(f.ADOQuery1->headerData(1, Qt::Horizontal).toString(), QStringLiteral("汽车 (kN·m)"));
    // The column is as wide as its title.
    EXPECT_GE(f.ResultPages().DBGrid2->columnWidth(1),
              f.ResultPages().DBGrid2->horizontalHeader()->sectionSizeHint(1));
    screenshot("result-page-forces.png");

    // Every node: a leaf shows a table with its title.
    int shown = 0;
    for (QTreeWidgetItemIterator it(f.TreeView2); *it; ++it) {
        click(*it);
        f.Panel6Resize();  // the redraw of the node's diagram runs on every kind of node
        if ((*it)->parent() && (*it)->parent()->text(0) == QStringLiteral("内力计算结果")) {
            EXPECT_GE(f.ResultPages().DBGrid2->columnWidth(1), 86);  // the force kinds' column
        }
        if ((*it)->childCount() == 0) {
            SCOPED_TRACE((*it)->text(0).toStdString());
            EXPECT_FALSE(f.ResultPages().LabelOut->text().isEmpty());
            EXPECT_GT(f.ADOQuery1->rowCount(), 0);
            ++shown;
        }
    }
    EXPECT_GT(shown, 10);
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();

    // The export of the shown grid: the design rows of the slab, numbers as numbers.
    click(f.FBendingDesignNode);
    const int rows = f.ADOQuery1->rowCount();
    const QString xlsx = QString::fromStdString((dir_.path() / "design").string());
    files_.queueAnswer(xlsx + QStringLiteral(".xlsx"));
    f.Excel1Click();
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
    f.GenResultForceClick();
    EXPECT_EQ(f.PageControl2->currentIndex(), 3);
    // The report's columns line up: every line ends where its GBK bytes say, a Chinese
    // character taking two cells of the fixed-pitch font.
    const qreal cell =
        QFontMetricsF(f.ResultPages().Redt->font()).horizontalAdvance(QLatin1Char('0'));
    int checked = 0;
    for (QTextBlock b = f.ResultPages().Redt->document()->begin(); b.isValid() && checked < 40;
         b = b.next()) {
        const QString line = b.text();
        if (line.toLatin1() == line.toUtf8() || line.size() > 60)
            continue;  // lines without Chinese, or beyond the page's width
        QTextCursor c(b);
        const int left = f.ResultPages().Redt->cursorRect(c).x();
        c.movePosition(QTextCursor::EndOfBlock);
        const qreal bytes = static_cast<qreal>(vantry::Utf8ToGbk(line.toStdString()).size());
        EXPECT_NEAR(f.ResultPages().Redt->cursorRect(c).x() - left, bytes * cell, 2.0)
            << line.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 5);
    const std::string report = ReadBytes(programDir_ / "slab10内力计算结果.txt");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(f.ResultPages().Redt->toPlainText().left(20),
              QString::fromStdString(vantry::GbkToUtf8Lossy(report)).left(20));
    EXPECT_TRUE(f.ResultPages().Redt->toPlainText().contains(QStringLiteral("弯矩")));
    screenshot("report-page.png");
    const fs::path saved = dir_.path() / "saved";
    files_.queueAnswer(QString::fromStdString(saved.string()) + QStringLiteral(".txt"));
    f.SaveResultClick();
    EXPECT_EQ(files_.requests().back().initialFile, QStringLiteral("slab10内力计算结果.txt"));
    EXPECT_EQ(ReadBytes(dir_.path() / "saved.txt"), report);
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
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
        QAction* TFrm_Main::*item;
        QTreeWidgetItem* TFrm_Main::*node;
        const char* nodeText;
        const char* label;
        int rows;
    } cases[] = {
        {"tgirder30", &TFrm_Main::NN1, &TFrm_Main::FMomentNode, "最大弯矩",
         "1号梁基本组合最大弯矩表", 5},
        {"tgirder30", &TFrm_Main::NN2, &TFrm_Main::FBendingCheckNode, "正截面抗弯验算",
         "正截面抗弯验算表", 5},
        {"tgirder30", &TFrm_Main::NN3, &TFrm_Main::FCrackCheckNode, "正截面抗裂验算",
         "正截面抗裂验算", 5},
        {"tgirder30", &TFrm_Main::NN4, &TFrm_Main::FInclinedCrackNode, "斜截面抗裂验算",
         "斜截面抗裂验算表", 4},
        {"tgirder30", &TFrm_Main::NN5, &TFrm_Main::FPersistentStressNode, "持久状况应力验算",
         "持久状况应力验算", 20},
        {"tgirder30", &TFrm_Main::NN6, &TFrm_Main::FTransientStressNode, "短暂状况应力验算",
         "短暂状况应力验算", 15},
        {"slab10", &TFrm_Main::Menu_JZLKW, &TFrm_Main::FBendingDesignNode, "正截面抗弯设计",
         "正截面抗弯设计", 1},
        {"slab10", &TFrm_Main::Menu_JZLKL, &TFrm_Main::FCrackDesignNode, "抗裂设计", "抗裂设计", 1},
        {"slab10", &TFrm_Main::Menu_JZLKJ, &TFrm_Main::FShearDesignNode, "抗剪设计", "抗剪设计", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TFrm_Main& f = openExample(c.example, kResultRows + kDesignRows);
        f.BuildResultTree();
        f.PageControl1->setCurrentIndex(0);
        f.PageControl2->setCurrentIndex(3);
        ASSERT_NE(f.*c.node, nullptr);

        (f.*c.item)->trigger();

        EXPECT_EQ(f.TreeView2->currentItem(), f.*c.node);
        EXPECT_EQ(f.TreeView2->currentItem()->text(0), QString::fromUtf8(c.nodeText));
        EXPECT_EQ(f.PageControl1->currentIndex(), 1);
        EXPECT_EQ(f.PageControl2->currentIndex(), 1);
        EXPECT_EQ(f.ResultPages().LabelOut->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(f.ADOQuery1->rowCount(), c.rows);
        EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
        messages_.clear();
        form_.reset();
        fs::remove(project_);
    }
}

TEST_F(ResultViews, AJumpWithoutResultTablesEndsInTheErrorBoxAndEnvelopeItemsShowAnEmptyPage) {
    TFrm_Main& f = openExample("slab10");
    f.BuildResultTree();
    // Never computed: the node is selected, its table is missing, the grid stays closed.
    f.Menu_JZLKW->trigger();
    EXPECT_EQ(f.TreeView2->currentItem(), f.FBendingDesignNode);
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_TRUE(messages_.texts().first().contains(QStringLiteral("正截面抗弯设计")));
    EXPECT_EQ(f.ADOQuery1->columnCount(), 0);
    messages_.clear();

    f.BuildResultTree();
    for (QAction* TFrm_Main::*item :
         {&TFrm_Main::N14, &TFrm_Main::N22, &TFrm_Main::N3, &TFrm_Main::KangLiePeiJinBaoLuoTu,
          &TFrm_Main::ZongHePeiJinBaoLuoTu, &TFrm_Main::N6}) {
        SCOPED_TRACE((f.*item)->text().toStdString());
        f.TreeView2->setCurrentItem(f.TreeView2->topLevelItem(0));
        f.PageControl1->setCurrentIndex(0);
        (f.*item)->trigger();
        EXPECT_EQ(f.PageControl1->currentIndex(), 1);
        EXPECT_EQ(f.PageControl2->currentIndex(), 2);
        EXPECT_EQ(f.TreeView2->currentItem(), nullptr);
        EXPECT_TRUE(f.TreeView2->selectedItems().isEmpty());
    }
    // A resize of the diagram panel now: no result node is selected in the tree and no
    // table is open, nothing is drawn and no box is raised.
    f.PageControl2->setCurrentIndex(1);
    f.Panel6Resize();
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
}

// On the shown window the layout of a node resizes the diagram panel, whose redraw used to
// run before the node's table was opened and again on later resizes: a project never
// computed then gave one error box per redraw. The click shows its one box, resizes none.
TEST_F(ResultViews, AMissingTableGivesOneErrorBoxOnTheShownWindow) {
    TFrm_Main& f = openExample("tgirder30");
    f.show();
    QApplication::processEvents();
    f.BuildResultTree();
    ASSERT_NE(f.FBendingCheckNode, nullptr);
    const auto clickAsTheUserDoes = [&](QTreeWidgetItem* node) {
        f.TreeView2->setCurrentItem(node);
        emit f.TreeView2->itemClicked(node, 0);
        QApplication::processEvents();
    };
    // A grid-only node first: the diagram panel is hidden and the next node shows it.
    clickAsTheUserDoes(FindNode(f.TreeView2, QStringLiteral("截面特性表"),
                                f.FBendingCheckNode->parent()->text(0)));
    ASSERT_TRUE(f.ResultPages().Panel6->isHidden());
    messages_.clear();
    clickAsTheUserDoes(f.FBendingCheckNode);
    ASSERT_EQ(messages_.messages().size(), 1u) << messages_.texts().join('\n').toStdString();
    EXPECT_TRUE(messages_.texts().first().contains(QStringLiteral("承载能力极限状态抗弯验算表")));
    f.resize(f.width() + 40, f.height() + 30);
    QApplication::processEvents();
    EXPECT_EQ(messages_.messages().size(), 1u) << messages_.texts().join('\n').toStdString();
}

TEST_F(ResultViews, SavedPictureHasTheFormatItsNameSays) {
    TFrm_Main& f = openExample("slab10");
    QImage& picture = f.ResultPages().Image1->picture();
    picture = QImage(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixelColor(7, 5, QColor(200, 10, 30));
    for (const char* suffix : {"png", "bmp"}) {
        SCOPED_TRACE(suffix);
        const QString path =
            QString::fromStdString((dir_.path() / "picture").string()) + '.' + suffix;
        files_.queueAnswer(path);
        f.SaveImageClick();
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
    f.SaveImageClick();
    EXPECT_EQ(messages_.messages().size(), 1u);
    EXPECT_FALSE(fs::exists(wmf));
    messages_.clear();
    files_.queueAnswer(QString());
    f.SaveImageClick();
    EXPECT_TRUE(messages_.messages().empty());
}

// A narrow window (no window manager: the program's own width) with long node texts in the
// result tree: the tree pane widens for them, yet the work area beside it stays usable.
TEST_F(ResultViews, TheWorkAreaKeepsAUsableWidthBesideAWideResultTree) {
    TFrm_Main& f = openExample("tgirder30", kResultRows);
    f.resize(807, 637);
    f.show();
    QApplication::processEvents();
    f.BuildResultTree();
    f.PageControl1->setCurrentIndex(1);
    f.TreeView2->topLevelItem(0)->addChild(new QTreeWidgetItem(QStringList{
        QStringLiteral("一个很长很长很长很长很长很长很长很长很长很长很长很长的结果节点")}));
    f.TreeView2->expandAll();
    f.FitTreePane();
    click(f.FBendingCheckNode);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_GE(f.Panel4->width(), 400);
    EXPECT_GT(f.Panel3->width(), 185);  // widened for the long text, up to half the window
    EXPECT_EQ(f.Panel3->width() + f.Panel4->width() + f.Splitter1->handleWidth(),
              f.Splitter1->width());
}

TEST_F(ResultViews, AMissingReportShowsAMessageAndKeepsThePage) {
    TFrm_Main& f = openExample("tgirder30");
    f.ResultPages().Redt->setPlainText(QStringLiteral("前一计算书"));
    f.GenResultClick();
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_TRUE(messages_.texts().first().contains(QStringLiteral("tgirder30配筋计算结果.txt")));
    EXPECT_EQ(f.ResultPages().Redt->toPlainText(), QStringLiteral("前一计算书"));
    EXPECT_EQ(f.PageControl2->currentIndex(), 3);
}

TEST_F(ResultViews, KeysMoveTheResultViewAndANewProjectOpensWithTheFirstSelectors) {
    TFrm_Main& f = openExample("tgirder30", kResultRows);
    f.resize(930, 637);
    f.show();
    f.PageControl1->setCurrentIndex(1);
    click(f.FMomentNode);
    f.ResultPages().ComboBox1->setCurrentText(QStringLiteral("汽车"));
    QStringList labels;
    for (int i = 0; i < 2; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(f.TreeView2, &down);
        EXPECT_EQ(f.FLastResultNode, f.TreeView2->currentItem());
        labels << f.ResultPages().LabelOut->text();
    }
    EXPECT_EQ(labels.first(), QStringLiteral("1号梁汽车最大剪力表"))
        << labels.join('|').toStdString();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(f.TreeView2, &up);
    EXPECT_EQ(f.ResultPages().LabelOut->text(), QStringLiteral("1号梁汽车最大剪力表"));
    messages_.clear();  // the fixture's rows: a few nodes lack theirs

    // The next project opened starts from the selectors' first state.
    openExample("slab10");
    EXPECT_EQ(form_->ResultPages().ComboBox1->currentText(), QStringLiteral("基本组合"));
    EXPECT_EQ(form_->ResultPages().ComboBox3->currentIndex(), 0);
}

}  // namespace
