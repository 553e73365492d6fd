#include "main/project/ProjectTrees.h"

#include <gtest/gtest.h>

#include "TreesTestSupport.h"

namespace vantry {
namespace {

using testing::OpenFixture;

const char* shortcutName(TreeShortcut s) {
    switch (s) {
        case TreeShortcut::None:
            return "";
        case TreeShortcut::Control:
            return "Control";
        case TreeShortcut::Notation:
            return "Notation";
        case TreeShortcut::Section:
            return "Section";
        case TreeShortcut::Torsion:
            return "Torsion";
        case TreeShortcut::Transverse:
            return "Transverse";
        case TreeShortcut::Longitudinal:
            return "Longitudinal";
        case TreeShortcut::Reinforcement:
            return "Reinforcement";
        case TreeShortcut::Material:
            return "Material";
        case TreeShortcut::Load:
            return "Load";
        case TreeShortcut::Moment:
            return "Moment";
        case TreeShortcut::BendingCheck:
            return "BendingCheck";
        case TreeShortcut::CrackCheck:
            return "CrackCheck";
        case TreeShortcut::InclinedCrack:
            return "InclinedCrack";
        case TreeShortcut::PersistentStress:
            return "PersistentStress";
        case TreeShortcut::TransientStress:
            return "TransientStress";
        case TreeShortcut::BendingDesign:
            return "BendingDesign";
        case TreeShortcut::CrackDesign:
            return "CrackDesign";
        case TreeShortcut::ShearDesign:
            return "ShearDesign";
    }
    return "?";
}

// The tree as an indented outline, two blanks a level, "@Name" after a shortcut node.
void outline(const TreeNode& n, int depth, std::string& out) {
    out += std::string(2 * depth, ' ') + n.text.toStdString();
    if (n.shortcut != TreeShortcut::None)
        out += std::string(" @") + shortcutName(n.shortcut);
    out += '\n';
    for (const auto& c : n.children)
        outline(c, depth + 1, out);
}
std::string outline(const TreeNode& n) {
    std::string out;
    outline(n, 0, out);
    return out;
}

TreeNode inputTree(const OpenFixture& p) {
    return BuildInputTreeNodes(QStringLiteral("test"), ReadInputTreeSwitches(p.db()));
}

TEST(InputTree, TemplateProjectWithTwoSectionTypes) {
    OpenFixture p("insert into 截面信息 (截面类型编号) values (1), (2);");
    EXPECT_EQ(outline(inputTree(p)),
              "test\n"
              "  总体信息\n"
              "    主控信息 @Control\n"
              "    注释信息 @Notation\n"
              "  上构信息\n"
              "    主梁截面\n"
              "      第1类截面参数\n"
              "      第2类截面参数 @Section\n"
              "    抗扭刚度\n"
              "      主梁抗扭刚度 @Torsion\n"
              "    横向布置 @Transverse\n"
              "    纵向信息\n"
              "      纵向尺寸 @Longitudinal\n"
              "      主梁截面变化点信息\n"
              "  预应力钢筋信息\n"
              "    预应力钢筋设计信息\n"
              "    主梁预应力钢筋布置图 @Reinforcement\n"
              "  材料信息 @Material\n"
              "  荷载信息 @Load\n");
    const TreeNode tree = inputTree(p);
    EXPECT_EQ(tree.find(TreeShortcut::Section)->table, QStringLiteral("第2类截面参数"));
    EXPECT_EQ(tree.find(TreeShortcut::Reinforcement)->table, QStringLiteral("后张法边梁钢束信息"));
}

TEST(InputTree, ReinforcedConcreteWithDifferentSections) {
    OpenFixture p(
        "update 控制信息 set 结构类型='钢筋混凝土结构', 边中梁截面是否相同='不同';"
        "insert into 截面信息 (截面类型编号) values (1);");
    EXPECT_EQ(outline(inputTree(p)),
              "test\n"
              "  总体信息\n"
              "    主控信息 @Control\n"
              "    注释信息 @Notation\n"
              "  上构信息\n"
              "    主梁截面\n"
              "      第1类截面参数 @Section\n"
              "    抗扭刚度\n"
              "      边梁抗扭刚度 @Torsion\n"
              "      中梁抗扭刚度\n"
              "    横向布置 @Transverse\n"
              "    纵向信息\n"
              "      纵向尺寸 @Longitudinal\n"
              "      边梁截面变化点信息\n"
              "      中梁截面变化点信息\n"
              "  普通钢筋信息 @Reinforcement\n"
              "  材料信息 @Material\n"
              "  荷载信息 @Load\n");
}

// The branch under "预应力钢筋信息" (or the plain-reinforcement node) for each mode.
TEST(InputTree, ReinforcementBranchFollowsModeAndChoices) {
    struct Case {
        const char* name;
        const char* sql;
        const char* branch;
    } cases[] = {
        {"design, alike", "",
         "预应力钢筋信息\n  预应力钢筋设计信息\n  主梁预应力钢筋布置图 @Reinforcement\n"},
        {"check, alike", "update 控制信息 set 计算信息='预应力筋验算';",
         "预应力钢筋信息\n  预应力钢筋设计信息\n  主梁预应力钢筋布置图 @Reinforcement\n"},
        {"check, different",
         "update 控制信息 set 计算信息='预应力筋验算', 边中梁配筋是否相同='不同';",
         "预应力钢筋信息\n  预应力钢筋设计信息\n  边梁预应力钢筋布置图 @Reinforcement\n"
         "  中梁预应力钢筋布置图\n"},
        {"design, different, estimate alike",
         "update 控制信息 set 边中梁配筋是否相同='不同';"
         "update 预应力筋设计 set 边中梁钢束预估信息='相同';",
         "预应力钢筋信息\n  预应力钢筋设计信息\n  主梁预应力钢筋布置图 @Reinforcement\n"},
        {"design, different, estimate different",
         "update 控制信息 set 边中梁配筋是否相同='不同';"
         "update 预应力筋设计 set 边中梁钢束预估信息='不同';",
         "预应力钢筋信息\n  预应力钢筋设计信息\n  边梁预应力钢筋布置图 @Reinforcement\n"
         "  中梁预应力钢筋布置图\n"},
        // An older file whose design table lacks the estimate column reads it as empty.
        {"design, different, estimate column missing",
         "update 控制信息 set 边中梁配筋是否相同='不同';"
         "alter table 预应力筋设计 drop column 边中梁钢束预估信息;",
         "预应力钢筋信息\n  预应力钢筋设计信息\n  主梁预应力钢筋布置图 @Reinforcement\n"},
        {"unknown mode: no layout node", "update 控制信息 set 计算信息='用户输入上构梁重';",
         "预应力钢筋信息\n  预应力钢筋设计信息\n"},
        {"reinforced concrete",
         "update 控制信息 set 结构类型='钢筋混凝土结构', 计算信息='预应力筋验算';",
         "普通钢筋信息 @Reinforcement\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFixture p(c.sql);
        const TreeNode tree = inputTree(p);
        ASSERT_EQ(tree.children.size(), 5u);
        EXPECT_EQ(outline(tree.children[2]), c.branch);
    }
}

TEST(InputTree, LayoutNodesNameTheTendonTableOfModeAndMethod) {
    OpenFixture p(
        "update 控制信息 set 计算信息='预应力筋验算', 边中梁配筋是否相同='不同', "
        "预应力工艺='先张法';");
    const TreeNode tree = inputTree(p);
    EXPECT_EQ(tree.findText(QStringLiteral("边梁预应力钢筋布置图"))->table,
              QStringLiteral("先张法边梁钢束验算信息"));
    EXPECT_EQ(tree.findText(QStringLiteral("中梁预应力钢筋布置图"))->table,
              QStringLiteral("先张法中梁钢束验算信息"));
}

// Each of the eight names from mode, method and girder kind; a method other than 先张法 reads
// as post-tensioned and a mode other than design as check.
TEST(TendonTable, NamesTheTableOfModeMethodAndGirder) {
    const QString design = QStringLiteral("预应力筋设计");
    const QString check = QStringLiteral("预应力筋验算");
    const QString post = QStringLiteral("后张法");
    const QString pre = QStringLiteral("先张法");
    struct Case {
        QString mode, method;
        int kind;
        const char* table;
    } cases[] = {
        {design, post, 1, "后张法边梁钢束信息"},      {design, post, 2, "后张法中梁钢束信息"},
        {design, pre, 1, "先张法边梁钢束信息"},       {design, pre, 2, "先张法中梁钢束信息"},
        {check, post, 1, "后张法边梁钢束验算信息"},   {check, post, 2, "后张法中梁钢束验算信息"},
        {check, pre, 1, "先张法边梁钢束验算信息"},    {check, pre, 2, "先张法中梁钢束验算信息"},
        {design, QString(), 2, "后张法中梁钢束信息"}, {QString(), pre, 1, "先张法边梁钢束验算信息"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TendonTable(c.mode, c.method, c.kind), QString::fromUtf8(c.table)) << c.table;
    EXPECT_EQ(
        AllTendonTables(),
        (QStringList{
            QStringLiteral("后张法边梁钢束信息"), QStringLiteral("后张法中梁钢束信息"),
            QStringLiteral("先张法边梁钢束信息"), QStringLiteral("先张法中梁钢束信息"),
            QStringLiteral("后张法边梁钢束验算信息"), QStringLiteral("后张法中梁钢束验算信息"),
            QStringLiteral("先张法边梁钢束验算信息"), QStringLiteral("先张法中梁钢束验算信息")}));
}

TEST(InputTree, NoSectionRowsLeavesNoSectionShortcut) {
    OpenFixture p;
    const TreeNode tree = inputTree(p);
    const TreeNode* sections = tree.findText(QStringLiteral("主梁截面"));
    ASSERT_NE(sections, nullptr);
    EXPECT_TRUE(sections->children.empty());
    EXPECT_EQ(tree.find(TreeShortcut::Section), nullptr);
}

TEST(InputTree, SectionNodesAreNumberedByRowNotByStoredKey) {
    OpenFixture p("insert into 截面信息 (截面类型编号) values (7), (3), (9);");
    const TreeNode tree = inputTree(p);
    const TreeNode* sections = tree.findText(QStringLiteral("主梁截面"));
    ASSERT_EQ(sections->children.size(), 3u);
    EXPECT_EQ(sections->children[0].text, QStringLiteral("第1类截面参数"));
    EXPECT_EQ(sections->children[2].text, QStringLiteral("第3类截面参数"));
}

TEST(InputTree, ProjectWithoutSettingsRowsStillBuilds) {
    OpenFixture p("delete from 控制信息; delete from 预应力筋设计;");
    const TreeNode tree = inputTree(p);
    // Empty texts: not prestressed, sections alike.
    EXPECT_NE(tree.findText(QStringLiteral("普通钢筋信息")), nullptr);
    EXPECT_NE(tree.findText(QStringLiteral("主梁抗扭刚度")), nullptr);
}

TEST(InputTree, MissingControlTableIsAnError) {
    OpenFixture p("drop table 控制信息;");
    EXPECT_THROW(ReadInputTreeSwitches(p.db()), DatabaseError);
}

TEST(ProjectPath, RootShowsTheBaseName) {
    OpenFixture p;
    const TreeNode tree =
        BuildInputTreeNodes(QStringLiteral("大桥"), ReadInputTreeSwitches(p.db()));
    EXPECT_EQ(tree.text, QStringLiteral("大桥"));
    EXPECT_EQ(tree.kind, TreeNodeKind::Root);
}

TEST(SectionNode, TextMustNameOneOfTheSectionTypes) {
    struct Case {
        const char* text;
        int count;
        int expected;
    } cases[] = {
        {"第1类截面参数", 2, 1},    {"第2类截面参数", 2, 2},  {"第3类截面参数", 2, 0},
        {"第0类截面参数", 2, 0},    {"第01类截面参数", 2, 0}, {"第12类截面参数", 12, 12},
        {"第1类截面参数HBT", 2, 0}, {"第类截面参数", 2, 0},   {"第-1类截面参数", 2, 0},
        {"主控信息", 2, 0},         {"第1类截面参数", 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SectionTypeOfNode(QString::fromUtf8(c.text), c.count), c.expected) << c.text;
}

// Result tree.

TreeNode resultTree(const OpenFixture& p, int computeBeamCount) {
    return BuildResultTreeNodes(ReadResultTreeSwitches(p.db(), computeBeamCount));
}

TEST(ResultTree, SymmetricFiveGirderDeck) {
    // Five girders with equal sidewalks: three girders computed (5 / 2 rounded up).
    OpenFixture p(
        "update 上构主跨横向信息 set 主梁片数=5, 左侧人行道宽度=1.5, 右侧人行道宽度=1.5;");
    EXPECT_EQ(outline(resultTree(p, 3)),
              "计算结果\n"
              "  横向分配影响线\n"
              "    1号梁\n    2号梁\n    3号梁\n    4号梁\n    5号梁\n"
              "  横向分配系数\n"
              "    跨中\n    支点\n"
              "  内力计算结果\n"
              "    1号梁\n"
              "      最大弯矩 @Moment\n      最大剪力\n      最大剪力相应弯矩\n"
              "    2号梁\n"
              "      最大弯矩\n      最大剪力\n      最大剪力相应弯矩\n"
              "    3号梁\n"
              "      最大弯矩\n      最大剪力\n      最大剪力相应弯矩\n"
              "  主梁验算结果\n"
              "    截面特性表\n"
              "    正截面抗弯验算 @BendingCheck\n"
              "    斜截面抗剪验算\n"
              "    正截面抗裂验算 @CrackCheck\n"
              "    斜截面抗裂验算 @InclinedCrack\n"
              "    持久状况应力验算 @PersistentStress\n"
              "    短暂状况应力验算 @TransientStress\n"
              "    钢束重心表\n"
              "    钢束应力表\n"
              "    钢束导线点坐标表\n"
              "  主梁挠度表\n"
              "  材料数量表\n");
}

TEST(ResultTree, ReinforcedConcreteWithDifferentReinforcement) {
    OpenFixture p(
        "update 控制信息 set 结构类型='钢筋混凝土结构', 边中梁配筋是否相同='不同';"
        "update 上构主跨横向信息 set 主梁片数=2;");
    EXPECT_EQ(outline(resultTree(p, 1)),
              "计算结果\n"
              "  横向分配影响线\n"
              "    1号梁\n    2号梁\n"
              "  横向分配系数\n"
              "    跨中\n    支点\n"
              "  内力计算结果\n"
              "    1号梁\n"
              "      最大弯矩 @Moment\n      最大剪力\n      最大剪力相应弯矩\n"
              "  边梁验算结果\n"
              "    正截面抗弯设计 @BendingDesign\n"
              "    抗裂设计 @CrackDesign\n"
              "    抗剪设计 @ShearDesign\n"
              "  中梁验算结果\n"
              "    正截面抗弯设计\n"
              "    抗裂设计\n"
              "    抗剪设计\n");
}

TEST(ResultTree, NoGirdersComputedLeavesNoMomentNode) {
    OpenFixture p("delete from 上构主跨横向信息;");
    const TreeNode tree = resultTree(p, 0);
    EXPECT_TRUE(tree.children[0].children.empty());
    EXPECT_TRUE(tree.children[2].children.empty());
    EXPECT_EQ(tree.find(TreeShortcut::Moment), nullptr);
    // Prestressed template: no design shortcuts.
    EXPECT_EQ(tree.find(TreeShortcut::BendingDesign), nullptr);
    EXPECT_NE(tree.find(TreeShortcut::BendingCheck), nullptr);
}

TEST(ResultTree, PrestressedDifferentReinforcementKeepsShortcutsInFirstGroup) {
    OpenFixture p("update 控制信息 set 边中梁配筋是否相同='不同';");
    const TreeNode tree = resultTree(p, 1);
    ASSERT_EQ(tree.children.size(), 7u);
    EXPECT_EQ(tree.children[3].text, QStringLiteral("边梁验算结果"));
    EXPECT_EQ(tree.children[4].text, QStringLiteral("中梁验算结果"));
    EXPECT_EQ(tree.children[4].find(TreeShortcut::BendingCheck), nullptr);
    EXPECT_EQ(tree.children[3].find(TreeShortcut::BendingCheck)->text,
              QStringLiteral("正截面抗弯验算"));
}

}  // namespace
}  // namespace vantry
