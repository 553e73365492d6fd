// The trees, the input browser and the commands in the main window itself.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstdlib>
#include <fstream>

#include "main/forms/FileDialogs.h"
#include "main/forms/ImageCanvas.h"
#include "main/mainform/TFrm_Main.h"
#include "main/project/Commands.h"
#include "main/testsupport/MainFormTestSupport.h"
#include "main/testsupport/ProjectFixture.h"
#include "platform/ProgramDir.h"
#include "platform/ui/MessageBox.h"

namespace {

class TreesForm : public vantry::testing::MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        CreateForm();
    }
    void open(std::string_view sql, std::string_view fileName = "大桥.vty") {
        OpenFixtureProject(sql, fileName);
    }

    // The tree's texts as an indented outline.
    static std::string outline(QTreeWidgetItem* item, int depth = 0) {
        std::string out = std::string(2 * depth, ' ') + item->text(0).toStdString() + "\n";
        for (int i = 0; i < item->childCount(); ++i)
            out += outline(item->child(i), depth + 1);
        return out;
    }
    static QTreeWidgetItem* find(QTreeWidget* tree, const QString& text) {
        const auto items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.front();
    }
    void click(const QString& text) {
        QTreeWidgetItem* item = find(form_->TreeView1, text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        form_->TreeView1->setCurrentItem(item);
        form_->TreeView1Click();
    }
};

constexpr const char* kTwoSections =
    "insert into 截面信息 (截面类型编号) values (1), (2);"
    "create table 第1类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 "
    "double);"
    "insert into 第1类截面参数 values (2, 0.5, 0, 1.2), (1, 1.6, 0, 1.4);"
    "insert into 上构主跨边梁纵向信息 values (2, 12.5, 1), (1, 0, 2);"
    "update 上构主跨横向信息 set 车行道宽度=9, 主梁片数=5, 左侧人行道宽度=1, 右侧人行道宽度=1;";

TEST_F(TreesForm, CommandsWithoutAProjectOnlyShowTheMessage) {
    vantry::ui::FileDialogRecorder files;
    const std::pair<const char*, void (TFrm_Main::*)()> commands[] = {
        {"ControlClick", &TFrm_Main::ControlClick},
        {"NotationClick", &TFrm_Main::NotationClick},
        {"TransverseClick", &TFrm_Main::TransverseClick},
        {"SectionClick", &TFrm_Main::SectionClick},
        {"Menu_BeamSecLocClick", &TFrm_Main::Menu_BeamSecLocClick},
        {"TwistClick", &TFrm_Main::TwistClick},
        {"Menu_PreStressInformationClick", &TFrm_Main::Menu_PreStressInformationClick},
        {"Menu_PreStressClick", &TFrm_Main::Menu_PreStressClick},
        {"MaterialClick", &TFrm_Main::MaterialClick},
        {"LoadClick", &TFrm_Main::LoadClick},
        {"Menu_DataCheckClick", &TFrm_Main::Menu_DataCheckClick},
        {"N11Click", &TFrm_Main::N11Click},
        {"TreeView1Click", &TFrm_Main::TreeView1Click},
    };
    const std::string before = outline(form_->TreeView1->topLevelItem(0));
    for (const auto& [name, handler] : commands) {
        SCOPED_TRACE(name);
        messages_.clear();
        form_->PageControl2->setCurrentIndex(3);
        (form_.get()->*handler)();
        EXPECT_EQ(messages_.texts(), QStringList{vantry::kOpenProjectFirst});
    }
    EXPECT_TRUE(files.requests().empty());
    EXPECT_FALSE(std::filesystem::exists(programDir_ / "input.dat"));
    EXPECT_EQ(outline(form_->TreeView1->topLevelItem(0)), before);
    // The browser still switches to the input page first.
    EXPECT_EQ(form_->PageControl2->currentIndex(), 0);
}

TEST_F(TreesForm, EveryDialogCommandIsEnabled) {
    for (QAction* a :
         {form_->ParameterDesign, form_->N11, form_->Y1, form_->N19, form_->Control,
          form_->Notation, form_->Transverse, form_->Section, form_->N17, form_->Menu_BeamSecLoc,
          form_->Twist, form_->Material, form_->Load, form_->Menu_PreStressInformation,
          form_->Menu_PreStress, form_->Menu_DataCheck})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(TreesForm, MissingSectionDesignerIsReported) {
    // Without an open project the designer is not started.
    form_->ParameterDesignClick();
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].text, vantry::kOpenProjectFirst);
    messages_.clear();
    open("");
    form_->ParameterDesignClick();
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_TRUE(messages_.messages()[0].text.contains(QStringLiteral("section.dll")));
}

// The help file and the read-me: a missing file, and under the offscreen platform, which
// has no desktop viewer, a file that nothing opens, each say so.
TEST_F(TreesForm, HelpAndReadMeSayWhenTheyCannotOpen) {
    const struct {
        void (TFrm_Main::*command)();
        const char* file;
    } cases[] = {{&TFrm_Main::N19Click, "Girdova.html"}, {&TFrm_Main::Y1Click, "ReadMe.txt"}};
    for (const auto& c : cases) {
        const QString path = QString::fromStdString((programDir_ / c.file).string());
        (form_.get()->*c.command)();
        EXPECT_EQ(messages_.texts(), QStringList{vantry::kFileMissing.arg(path)}) << c.file;
        messages_.clear();
        if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
            continue;  // a real desktop would open the file
        std::ofstream(programDir_ / c.file) << "text\n";
        (form_.get()->*c.command)();
        EXPECT_EQ(messages_.texts(), QStringList{vantry::kFileNotOpened.arg(path)}) << c.file;
        messages_.clear();
    }
}

TEST_F(TreesForm, OpenedProjectShowsItsTrees) {
    open(kTwoSections);
    EXPECT_EQ(form_->FProjectName, QStringLiteral("大桥"));
    EXPECT_EQ(outline(form_->TreeView1->topLevelItem(0)),
              "大桥\n"
              "  总体信息\n    主控信息\n    注释信息\n"
              "  上构信息\n"
              "    主梁截面\n      第1类截面参数\n      第2类截面参数\n"
              "    抗扭刚度\n      主梁抗扭刚度\n"
              "    横向布置\n"
              "    纵向信息\n      纵向尺寸\n      主梁截面变化点信息\n"
              "  预应力钢筋信息\n    预应力钢筋设计信息\n    主梁预应力钢筋布置图\n"
              "  材料信息\n"
              "  荷载信息\n");
    const std::pair<QTreeWidgetItem*, const char*> shortcuts[] = {
        {form_->FControlNode, "主控信息"},
        {form_->FNotationNode, "注释信息"},
        {form_->FSectionNode, "第2类截面参数"},
        {form_->FTorsionNode, "主梁抗扭刚度"},
        {form_->FTransverseNode, "横向布置"},
        {form_->FLongitudinalNode, "纵向尺寸"},
        {form_->FReinforcementNode, "主梁预应力钢筋布置图"},
        {form_->FMaterialNode, "材料信息"},
        {form_->FLoadNode, "荷载信息"},
        {form_->FBendingCheckNode, "正截面抗弯验算"},
    };
    for (const auto& [node, text] : shortcuts) {
        ASSERT_NE(node, nullptr) << text;
        EXPECT_EQ(node->text(0).toStdString(), text);
    }
    EXPECT_EQ(form_->FReinforcementNode->treeWidget(), form_->TreeView1);
    EXPECT_EQ(form_->FBendingCheckNode->treeWidget(), form_->TreeView2);
    // Five girders with equal sidewalks: three computed.
    ASSERT_NE(form_->FMomentNode, nullptr);
    EXPECT_EQ(form_->FMomentNode->parent()->text(0), QStringLiteral("1号梁"));
    EXPECT_EQ(form_->FForceNodeCount, 3);
    EXPECT_EQ(find(form_->TreeView2, QStringLiteral("横向分配影响线"))->childCount(), 5);
    EXPECT_EQ(form_->FBendingDesignNode, nullptr);
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(TreesForm, ReinforcedConcreteAndCheckModeTrees) {
    open("update 控制信息 set 结构类型='钢筋混凝土结构';");
    ASSERT_NE(form_->FReinforcementNode, nullptr);
    EXPECT_EQ(form_->FReinforcementNode->text(0), QStringLiteral("普通钢筋信息"));
    EXPECT_EQ(find(form_->TreeView1, QStringLiteral("预应力钢筋信息")), nullptr);
    EXPECT_EQ(form_->FSectionNode, nullptr);
    EXPECT_EQ(find(form_->TreeView2, QStringLiteral("主梁验算结果"))->childCount(), 3);
    EXPECT_EQ(find(form_->TreeView2, QStringLiteral("材料数量表")), nullptr);

    open("update 控制信息 set 计算信息='预应力筋验算', 边中梁配筋是否相同='不同';", "验算.vty");
    EXPECT_EQ(form_->FReinforcementNode->text(0), QStringLiteral("边梁预应力钢筋布置图"));
    EXPECT_NE(find(form_->TreeView1, QStringLiteral("中梁预应力钢筋布置图")), nullptr);
    EXPECT_NE(find(form_->TreeView2, QStringLiteral("中梁验算结果")), nullptr);
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(TreesForm, EveryInputNodeShowsItsTable) {
    open(kTwoSections);
    std::vector<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(form_->TreeView1); *it; ++it)
        nodes.push_back(*it);
    for (QTreeWidgetItem* node : nodes) {
        const QString text = node->text(0);
        SCOPED_TRACE(text.toStdString());
        form_->TreeView1->setCurrentItem(node);
        form_->TreeView1Click();
        EXPECT_EQ(form_->FLastInputNode, node);
        EXPECT_EQ(form_->PageControl2->currentIndex(), 0);
        const bool group = node->childCount() > 0;
        EXPECT_EQ(form_->LabelPreOut->text(), group ? QString() : text + QStringLiteral("表"));
        const bool section = text.endsWith(QStringLiteral("类截面参数"));
        EXPECT_EQ(form_->Panel12->isVisibleTo(form_.get()), section);
        if (section) {
            EXPECT_EQ(form_->Panel11->maximumWidth(), 340);
        }
    }
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
}

TEST_F(TreesForm, ListAndGridViews) {
    open(kTwoSections);
    click(QStringLiteral("荷载信息"));
    EXPECT_TRUE(form_->StringGrid1->isVisibleTo(form_.get()));
    EXPECT_FALSE(form_->DBGrid1->isVisibleTo(form_.get()));
    EXPECT_EQ(form_->StringGrid1->rowCount(), 10);
    EXPECT_EQ(form_->StringGrid1->item(0, 0)->text(), QStringLiteral("汽车荷载等级"));
    EXPECT_EQ(form_->StringGrid1->item(0, 1)->text(), QStringLiteral("公路I级"));
    EXPECT_EQ(form_->StringGrid1->columnWidth(0), 160);

    click(QStringLiteral("纵向尺寸"));
    EXPECT_EQ(form_->StringGrid1->rowCount(), 6);
    EXPECT_EQ(form_->StringGrid1->columnWidth(1), 200);

    click(QStringLiteral("第1类截面参数"));
    EXPECT_FALSE(form_->StringGrid1->isVisibleTo(form_.get()));
    EXPECT_TRUE(form_->DBGrid1->isVisibleTo(form_.get()));
    ASSERT_EQ(form_->ADOQuery1->rowCount(), 2);
    EXPECT_EQ(form_->ADOQuery1->index(0, 0).data().toInt(), 1);
    EXPECT_EQ(form_->ADOQuery1->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("节线宽度(m)"));
    EXPECT_TRUE(form_->DBGrid1->isColumnHidden(2));

    click(QStringLiteral("主梁截面变化点信息"));
    ASSERT_EQ(form_->ADOQuery1->rowCount(), 2);
    EXPECT_EQ(form_->ADOQuery1->index(0, 0).data().toInt(), 2);  // as stored, unsorted
    EXPECT_FALSE(form_->DBGrid1->isColumnHidden(2));
    EXPECT_FALSE(form_->Panel12->isVisibleTo(form_.get()));

    // A node-line table the section designer has not written yet: an empty grid.
    click(QStringLiteral("第2类截面参数"));
    EXPECT_EQ(form_->ADOQuery1->rowCount(), 0);
    EXPECT_TRUE(form_->Panel12->isVisibleTo(form_.get()));

    click(QStringLiteral("上构信息"));
    EXPECT_TRUE(form_->LabelPreOut->text().isEmpty());
    EXPECT_EQ(form_->ADOQuery1->columnCount(), 0);
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(TreesForm, ClickDuringAComputationChangesNothing) {
    open(kTwoSections);
    click(QStringLiteral("荷载信息"));
    form_->FComputing = true;
    form_->PageControl2->setCurrentIndex(3);
    click(QStringLiteral("第1类截面参数"));
    EXPECT_EQ(messages_.texts(), QStringList{vantry::kFinishComputationFirst});
    EXPECT_EQ(form_->PageControl2->currentIndex(), 0);
    EXPECT_EQ(form_->LabelPreOut->text(), QStringLiteral("荷载信息表"));
    EXPECT_TRUE(form_->StringGrid1->isVisibleTo(form_.get()));
    EXPECT_EQ(form_->FLastInputNode->text(0), QStringLiteral("荷载信息"));
}

TEST_F(TreesForm, RebuildForgetsTheShownNode) {
    open(kTwoSections);
    click(QStringLiteral("荷载信息"));
    ASSERT_NE(form_->FLastInputNode, nullptr);
    form_->BuildInputTree();
    EXPECT_EQ(form_->FLastInputNode, nullptr);
    ASSERT_NE(form_->FCurrentNode, nullptr);
    EXPECT_EQ(form_->FCurrentNode->treeWidget(), form_->TreeView1);
}

// The section command shows its dialog modally: closed as soon as it is up.
void closeNextDialog() {
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
}

TEST_F(TreesForm, SectionCommandWithoutSectionsSelectsNothing) {
    open("");
    closeNextDialog();
    form_->SectionClick();
    EXPECT_EQ(form_->FSectionNode, nullptr);
    EXPECT_EQ(form_->TreeView1->currentItem(), nullptr);
    EXPECT_EQ(form_->PageControl1->currentIndex(), 0);
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(TreesForm, SectionCommandShowsTheLastSectionType) {
    open(kTwoSections);
    closeNextDialog();
    form_->SectionClick();
    ASSERT_NE(form_->TreeView1->currentItem(), nullptr);
    EXPECT_EQ(form_->TreeView1->currentItem()->text(0), QStringLiteral("第2类截面参数"));
    EXPECT_EQ(form_->LabelPreOut->text(), QStringLiteral("第2类截面参数表"));
}

std::string exampleSql(const char* name) {
    std::ifstream in(std::filesystem::path(LARKSPAN_SOURCE_DIR) / "examples" / name);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(TreesForm, ExportCopiesTheDeckOrStopsOnCancel) {
    const std::string sql = exampleSql("tgirder30.sql");
    ASSERT_FALSE(sql.empty());
    open(sql);
    vantry::ui::FileDialogRecorder files;
    files.queueAnswer(QString());  // cancel
    form_->N11Click();
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].title, QStringLiteral("导出计算数据"));
    EXPECT_EQ(files.requests()[0].defaultSuffix, QStringLiteral("dat"));
    // Cancelled after the deck was written.
    EXPECT_TRUE(std::filesystem::exists(programDir_ / "input.dat"));

    const auto target = dir_ / "导出.dat";
    std::ofstream(target) << "old";
    files.queueAnswer(QString::fromStdString(target.string()));
    form_->N11Click();
    std::ifstream deck(programDir_ / "input.dat", std::ios::binary), copy(target, std::ios::binary);
    const std::string a{std::istreambuf_iterator<char>(deck), {}};
    const std::string b{std::istreambuf_iterator<char>(copy), {}};
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

}  // namespace

namespace {
void PressKey(QWidget* target, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

bool Blank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}
}  // namespace

TEST_F(TreesForm, TheKeysThatMoveTheCurrentNodeShowItAndAPageWithoutAPictureClearsIt) {
    open(kTwoSections);
    form_->resize(930, 637);
    form_->show();
    QTreeWidget* tree = form_->TreeView1;
    click(QStringLiteral("注释信息"));
    QStringList captions;
    // Down through the whole tree: each node reached by a key is the one shown.
    for (int i = 0; i < 30; ++i) {
        QTreeWidgetItem* before = tree->currentItem();
        PressKey(tree, Qt::Key_Down);
        if (tree->currentItem() == before)
            break;
        SCOPED_TRACE(tree->currentItem()->text(0).toStdString());
        EXPECT_EQ(form_->FLastInputNode, tree->currentItem());
        captions << form_->LabelPreOut->text();
    }
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    EXPECT_GE(captions.size(), 8);
    PressKey(tree, Qt::Key_Up);
    EXPECT_EQ(form_->FLastInputNode, tree->currentItem());

    // A drawing of one node does not stay beside a node without one.
    click(QStringLiteral("横向布置"));
    ASSERT_FALSE(Blank(form_->Image3->picture()));
    QTreeWidgetItem* material = find(tree, QStringLiteral("材料信息"));
    ASSERT_NE(material, nullptr);
    tree->setCurrentItem(tree->itemAbove(material));  // selected without being shown
    PressKey(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), material);
    EXPECT_TRUE(Blank(form_->Image3->picture()));
}
