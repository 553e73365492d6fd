#include "ProjectTrees.h"

#include <string_view>

#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "main/project/SettingsRows.h"
#include "main/tables/InputTables.h"
#include "main/tables/TableNames.h"

namespace vantry {

const TreeNode* TreeNode::find(TreeShortcut s) const {
    if (shortcut == s)
        return this;
    for (const auto& c : children)
        if (const TreeNode* n = c.find(s))
            return n;
    return nullptr;
}

const TreeNode* TreeNode::findText(const QString& t) const {
    if (text == t)
        return this;
    for (const auto& c : children)
        if (const TreeNode* n = c.findText(t))
            return n;
    return nullptr;
}

int SectionTypeOfNode(const QString& text, int sectionCount) {
    static const QString head = QStringLiteral("第");
    static const QString tail = QStringLiteral("类截面参数");
    if (!text.startsWith(head) || !text.endsWith(tail))
        return 0;
    const QString digits = text.mid(head.size(), text.size() - head.size() - tail.size());
    if (digits.isEmpty() || digits.front() == QLatin1Char('0'))
        return 0;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    bool ok = false;
    const int i = digits.toInt(&ok);
    return ok && i >= 1 && i <= sectionCount ? i : 0;
}

namespace {

TreeNode node(const QString& text, TreeNodeKind kind, const QString& table = {},
              TreeShortcut shortcut = TreeShortcut::None) {
    return TreeNode{text, kind, table, shortcut, {}};
}

TreeNode group(const QString& text, TreeShortcut shortcut = TreeShortcut::None) {
    return node(text, TreeNodeKind::Group, {}, shortcut);
}

TreeNode result(const QString& text, TreeShortcut shortcut = TreeShortcut::None) {
    return node(text, TreeNodeKind::Result, {}, shortcut);
}

// The tendon-layout nodes of a prestressed project, in tree order: empty when the mode
// has no layout.
std::vector<TreeNode> tendonLayoutNodes(const InputTreeSwitches& s) {
    auto layout = [&](const QString& text, int kind) {
        return node(text, TreeNodeKind::Grid, TendonTable(s.calculation, s.method, kind));
    };
    const auto main = [&] { return layout(QStringLiteral("主梁预应力钢筋布置图"), 1); };
    const auto edgeAndMiddle = [&] {
        return std::vector<TreeNode>{layout(QStringLiteral("边梁预应力钢筋布置图"), 1),
                                     layout(QStringLiteral("中梁预应力钢筋布置图"), 2)};
    };
    if (s.calculation == kTendonCheck) {
        if (s.reinforcementAlike == kAlike)
            return {main()};
        return edgeAndMiddle();
    }
    if (s.calculation == kTendonDesign) {
        if (s.reinforcementAlike == kAlike)
            return {main()};
        // Edge and middle girders reinforced differently but estimated alike: one layout.
        if (s.estimateAlike == kDifferent)
            return edgeAndMiddle();
        return {main()};
    }
    return {};
}

}  // namespace

TreeNode BuildInputTreeNodes(const QString& projectName, const InputTreeSwitches& s) {
    const bool sectionsDiffer = s.sectionsAlike == kDifferent;
    TreeNode root = node(projectName, TreeNodeKind::Root);

    TreeNode general = group(QStringLiteral("总体信息"));
    general.children.push_back(node(QStringLiteral("主控信息"), TreeNodeKind::List, ControlTable(),
                                    TreeShortcut::Control));
    general.children.push_back(
        node(QStringLiteral("注释信息"), TreeNodeKind::List, NotesTable(), TreeShortcut::Notation));
    root.children.push_back(std::move(general));

    TreeNode super = group(QStringLiteral("上构信息"));
    {
        TreeNode sections = group(QStringLiteral("主梁截面"));
        for (int i = 1; i <= s.sectionCount; ++i) {
            const QString table = SectionNodeTable(i);
            sections.children.push_back(
                node(table, TreeNodeKind::Grid, table,
                     i == s.sectionCount ? TreeShortcut::Section : TreeShortcut::None));
        }
        super.children.push_back(std::move(sections));

        const QString& torsionTable = TorsionTable();
        TreeNode torsion = group(QStringLiteral("抗扭刚度"));
        if (sectionsDiffer) {
            torsion.children.push_back(node(QStringLiteral("边梁抗扭刚度"), TreeNodeKind::List,
                                            torsionTable, TreeShortcut::Torsion));
            torsion.children.push_back(
                node(QStringLiteral("中梁抗扭刚度"), TreeNodeKind::List, torsionTable));
        } else {
            torsion.children.push_back(node(QStringLiteral("主梁抗扭刚度"), TreeNodeKind::List,
                                            torsionTable, TreeShortcut::Torsion));
        }
        super.children.push_back(std::move(torsion));

        super.children.push_back(node(QStringLiteral("横向布置"), TreeNodeKind::List,
                                      TransverseTable(), TreeShortcut::Transverse));

        const QString& edgeStations = EdgeStationsTable();
        TreeNode longitudinal = group(QStringLiteral("纵向信息"));
        longitudinal.children.push_back(node(QStringLiteral("纵向尺寸"), TreeNodeKind::List,
                                             LongitudinalTable(), TreeShortcut::Longitudinal));
        if (sectionsDiffer) {
            longitudinal.children.push_back(
                node(QStringLiteral("边梁截面变化点信息"), TreeNodeKind::Grid, edgeStations));
            longitudinal.children.push_back(node(QStringLiteral("中梁截面变化点信息"),
                                                 TreeNodeKind::Grid, MiddleStationsTable()));
        } else {
            longitudinal.children.push_back(
                node(QStringLiteral("主梁截面变化点信息"), TreeNodeKind::Grid, edgeStations));
        }
        super.children.push_back(std::move(longitudinal));
    }
    root.children.push_back(std::move(super));

    if (s.structureType == kPrestressed) {
        TreeNode prestress = group(QStringLiteral("预应力钢筋信息"));
        prestress.children.push_back(
            node(QStringLiteral("预应力钢筋设计信息"), TreeNodeKind::List, PrestressDesignTable()));
        std::vector<TreeNode> layouts = tendonLayoutNodes(s);
        if (!layouts.empty())
            layouts.front().shortcut = TreeShortcut::Reinforcement;
        for (auto& l : layouts)
            prestress.children.push_back(std::move(l));
        root.children.push_back(std::move(prestress));
    } else {
        root.children.push_back(node(QStringLiteral("普通钢筋信息"), TreeNodeKind::List,
                                     RebarTable(), TreeShortcut::Reinforcement));
    }

    root.children.push_back(node(QStringLiteral("材料信息"), TreeNodeKind::List, MaterialTable(),
                                 TreeShortcut::Material));
    root.children.push_back(
        node(QStringLiteral("荷载信息"), TreeNodeKind::List, LoadTable(), TreeShortcut::Load));
    return root;
}

namespace {

// The children of a check group; the shortcuts only in the first group.
TreeNode checkGroup(const QString& text, bool prestressed, bool first) {
    auto sc = [first](TreeShortcut s) { return first ? s : TreeShortcut::None; };
    TreeNode g = group(text);
    if (prestressed) {
        g.children = {
            result(QStringLiteral("截面特性表")),
            result(QStringLiteral("正截面抗弯验算"), sc(TreeShortcut::BendingCheck)),
            result(QStringLiteral("斜截面抗剪验算")),
            result(QStringLiteral("正截面抗裂验算"), sc(TreeShortcut::CrackCheck)),
            result(QStringLiteral("斜截面抗裂验算"), sc(TreeShortcut::InclinedCrack)),
            result(QStringLiteral("持久状况应力验算"), sc(TreeShortcut::PersistentStress)),
            result(QStringLiteral("短暂状况应力验算"), sc(TreeShortcut::TransientStress)),
            result(QStringLiteral("钢束重心表")),
            result(QStringLiteral("钢束应力表")),
            result(QStringLiteral("钢束导线点坐标表"))};
    } else {
        g.children = {result(QStringLiteral("正截面抗弯设计"), sc(TreeShortcut::BendingDesign)),
                      result(QStringLiteral("抗裂设计"), sc(TreeShortcut::CrackDesign)),
                      result(QStringLiteral("抗剪设计"), sc(TreeShortcut::ShearDesign))};
    }
    return g;
}

QString girderText(int i) {
    return QStringLiteral("%1号梁").arg(i);
}

}  // namespace

TreeNode BuildResultTreeNodes(const ResultTreeSwitches& s) {
    const bool prestressed = s.structureType == kPrestressed;
    TreeNode root = node(QStringLiteral("计算结果"), TreeNodeKind::Root);

    TreeNode lines = group(QStringLiteral("横向分配影响线"));
    for (int i = 1; i <= s.girderCount; ++i)
        lines.children.push_back(result(girderText(i)));
    root.children.push_back(std::move(lines));

    TreeNode coefficients = group(QStringLiteral("横向分配系数"));
    coefficients.children = {result(QStringLiteral("跨中")), result(QStringLiteral("支点"))};
    root.children.push_back(std::move(coefficients));

    TreeNode forces = group(QStringLiteral("内力计算结果"));
    for (int i = 1; i <= s.computeBeamCount; ++i) {
        TreeNode girder = group(girderText(i));
        girder.children = {
            result(QStringLiteral("最大弯矩"), i == 1 ? TreeShortcut::Moment : TreeShortcut::None),
            result(QStringLiteral("最大剪力")), result(QStringLiteral("最大剪力相应弯矩"))};
        forces.children.push_back(std::move(girder));
    }
    root.children.push_back(std::move(forces));

    const bool alike = s.reinforcementAlike == kAlike;
    root.children.push_back(
        checkGroup(alike ? QStringLiteral("主梁验算结果") : QStringLiteral("边梁验算结果"),
                   prestressed, true));
    if (s.reinforcementAlike == kDifferent)
        root.children.push_back(checkGroup(QStringLiteral("中梁验算结果"), prestressed, false));

    if (prestressed) {
        root.children.push_back(result(QStringLiteral("主梁挠度表")));
        root.children.push_back(result(QStringLiteral("材料数量表")));
    }
    return root;
}

QVariant FieldValue(const QSqlRecord& row, const QString& table, const QString& column) {
    if (row.isEmpty())
        return {};
    const int i = row.indexOf(column);
    if (i >= 0)
        return row.value(i);
    throw DatabaseError(MissingColumnText(table, column));
}

QVariant LaterFieldValue(const QSqlRecord& row, const QString& table, const QString& column) {
    return row.isEmpty() || row.indexOf(column) >= 0 ? FieldValue(row, table, column) : QVariant();
}

int SectionCount(QSqlDatabase db) {
    const auto rows = SelectAll(
        db, QStringLiteral("select count(*) from %1").arg(QuoteIdentifier(SectionsTable())));
    return rows.empty() ? 0 : rows.front().value(0).toInt();
}

InputTreeSwitches ReadInputTreeSwitches(QSqlDatabase db) {
    const ControlRow c = ReadControlRow(db);
    InputTreeSwitches s;
    s.structureType = c.structureType;
    s.calculation = c.calculation;
    s.method = c.method;
    s.sectionsAlike = c.sectionsAlike;
    s.reinforcementAlike = c.reinforcementAlike;
    s.sectionCount = SectionCount(db);
    // Only this case looks at the estimate choice.
    if (s.structureType == kPrestressed && s.calculation == kTendonDesign &&
        s.reinforcementAlike != kAlike) {
        s.estimateAlike = ReadEstimateChoiceForLoad(db);
    }
    return s;
}

ResultTreeSwitches ReadResultTreeSwitches(QSqlDatabase db, int computeBeamCount) {
    const ControlRow c = ReadControlRow(db);
    ResultTreeSwitches s;
    s.structureType = c.structureType;
    s.reinforcementAlike = c.reinforcementAlike;
    s.girderCount = ReadTransverseInfoRow(db).girderCount.toInt();
    s.computeBeamCount = computeBeamCount;
    return s;
}

}  // namespace vantry
