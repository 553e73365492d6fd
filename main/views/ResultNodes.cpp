/*
 * Decides, from a result tree node's text and its parent's text, which stored result table a page
 * queries, the query text, the page layout and the diagram. It also builds the follow-up queries
 * of the section and stress selectors and of a title-click sort. ResolveResultNode is the core: it
 * tries, in order, the per-girder influence-line nodes, the computed-beam nodes, the distribution
 * nodes and the whole-table nodes. Last come the children of a check group, whose girder kind
 * picks the 梁号 key. Table names come from the engines' catalogue through ResultTableName, so each
 * query spells them as the catalogue does.
 */
#include "ResultNodes.h"

#include "engines/common/ResultCatalogue.h"
#include "main/project/StoredChoices.h"

namespace vantry::views {

namespace {

namespace results = engine::results;

// Doubles each single quote so a text can sit inside a '...' SQL literal: "a'b" becomes "a''b".
QString Quoted(const QString& text) {
    QString t = text;
    return t.replace(QLatin1Char('\''), QStringLiteral("''"));
}

// A parent is a check group exactly when it names a girder kind, so this test stays in step with
// GirderKindOfGroup.
bool IsCheckGroup(const QString& parent) {
    return GirderKindOfGroup(parent) != 0;
}

}  // namespace

// Only the two stress check texts map to a table. The empty result for any other text is how node
// resolution and the selector queries tell a stress node from the rest.
QString StressTableOfNode(const QString& text) {
    if (text == QStringLiteral("持久状况应力验算"))
        return ResultTableName(results::kServiceStressTable);
    if (text == QStringLiteral("短暂状况应力验算"))
        return ResultTableName(results::kTransientStressTable);
    return {};
}

// A fresh list on each call. Membership in it is what IsLoadCombination tests before a text may
// stand as a column name in a query.
QStringList LoadCombinations() {
    return {QStringLiteral("桥面"),
            QStringLiteral("预制砼梁"),
            QStringLiteral("现浇砼"),
            QStringLiteral("全部恒载组合"),
            QStringLiteral("汽车"),
            QStringLiteral("特载"),
            QStringLiteral("步道人群"),
            QStringLiteral("满桥人群"),
            QStringLiteral("特载组合"),
            QStringLiteral("基本组合"),
            QStringLiteral("正常使用状态标准值组合"),
            QStringLiteral("作用短期效应组合"),
            QStringLiteral("作用长期效应组合")};
}

QStringList StressKinds() {
    return {QStringLiteral("砼正应力"), QStringLiteral("砼剪应力"), QStringLiteral("砼主拉应力"),
            QStringLiteral("砼主压应力")};
}

bool IsLoadCombination(const QString& text) {
    return LoadCombinations().contains(text);
}
bool IsStressKind(const QString& text) {
    return StressKinds().contains(text);
}

// Every table name the views query passes through stored::ToQString, so it is spelled as the
// catalogue holds it.
QString ResultTableName(std::string_view catalogueName) {
    return stored::ToQString(catalogueName);
}

bool IsTendonStressNode(const QString& nodeText) {
    return nodeText == ResultTableName(results::kTendonStressTable);
}

// Both the node and the field must match. A 最大应力 column under any other node is not coloured.
bool IsTendonMaxStressColumn(const QString& nodeText, const QString& field) {
    return IsTendonStressNode(nodeText) && field == QStringLiteral("最大应力");
}

// Built once, on the first call. The list mixes fixed node texts with catalogue table names.
ResultLayout LayoutOfNode(const QString& text) {
    // Nodes named as their table show the grid alone.
    static const QStringList gridOnly = {QStringLiteral("跨中"),
                                         QStringLiteral("支点"),
                                         ResultTableName(results::kTendonStressTable),
                                         ResultTableName(results::kTendonCentroidTable),
                                         ResultTableName(results::kGuidePointTable),
                                         ResultTableName(results::kSectionPropertyTable),
                                         QStringLiteral("斜截面抗剪验算"),
                                         ResultTableName(results::kDeflectionTable),
                                         ResultTableName(results::kFlexureDesignTable),
                                         ResultTableName(results::kCrackDesignTable),
                                         ResultTableName(results::kShearDesignTable),
                                         ResultTableName(results::kMaterialTable)};
    // GridOnly is tested first, so a listed text never reaches the selector layouts. Any text
    // matched by none of the tests, groups included, gets the grid above a diagram.
    if (gridOnly.contains(text))
        return ResultLayout::GridOnly;
    if (text == QStringLiteral("斜截面抗裂验算"))
        return ResultLayout::SectionSelector;
    if (text == QStringLiteral("持久状况应力验算") || text == QStringLiteral("短暂状况应力验算"))
        return ResultLayout::SectionAndStress;
    return ResultLayout::GridAboveDiagram;
}

int GirderKindOfGroup(const QString& parentText) {
    if (parentText == QStringLiteral("主梁验算结果") ||
        parentText == QStringLiteral("边梁验算结果"))
        return 1;
    if (parentText == QStringLiteral("中梁验算结果"))
        return 2;
    return 0;
}

// Any kind other than 2, 0 included, gives 边梁.
QString GirderKeyOfKind(int kind) {
    return kind == 2 ? QStringLiteral("中梁") : QStringLiteral("边梁");
}

ResultNodeView ResolveResultNode(const QString& text, const QString& parent, int girderCount,
                                 int computeBeamCount) {
    ResultNodeView v;
    // Influence-line nodes come first because both loops match texts such as "2号梁", and only the
    // parent tells the influence-line table's children from those of 内力计算结果. With girderCount 5,
    // "2号梁" under the influence-line node matches at i = 2. A count of 0 or less skips the loop
    // entirely.
    for (int i = 1; i <= girderCount; ++i) {
        if (text == QStringLiteral("%1号梁").arg(i) &&
            parent == ResultTableName(results::kInfluenceLineTable)) {
            v.matched = true;
            v.table = ResultTableName(results::kInfluenceLineTable);
            v.sql = QStringLiteral("SELECT 横坐标,影响线值 FROM %1 where 梁号='%2' order by 横坐标")
                        .arg(ResultTableName(results::kInfluenceLineTable), Quoted(text));
            v.label = text + QStringLiteral("横向分配影响线表");
            v.diagram = ResultDiagram::InfluenceLine;
            return v;
        }
    }
    // Girders are numbered up to computeBeamCount. The grid fills the page, and the diagram stays
    // None.
    for (int i = 1; i <= computeBeamCount; ++i) {
        if (text == QStringLiteral("%1号梁").arg(i) && parent == QStringLiteral("内力计算结果")) {
            v.matched = true;
            v.gridFillsPage = true;
            v.table = ResultTableName(results::kInternalForceTable);
            v.sql = QStringLiteral(
                        "SELECT 截面位置,内力种类,全部恒载组合,汽车,基本组合,"
                        "正常使用状态标准值组合,作用短期效应组合,作用长期效应组合 FROM "
                        "%1 where 梁号='%2'")
                        .arg(ResultTableName(results::kInternalForceTable), Quoted(text));
            v.label = text + parent;
            return v;
        }
    }
    // Only these two fixed texts reach this query, so the text goes in without quoting.
    if (text == QStringLiteral("跨中") || text == QStringLiteral("支点")) {
        v.matched = true;
        v.gridFillsPage = true;
        v.table = ResultTableName(results::kDistributionTable);
        v.sql = QStringLiteral("SELECT * FROM %1 where 位置='%2'")
                    .arg(ResultTableName(results::kDistributionTable), text);
        v.label = text + QStringLiteral("横向分配系数数据表");
        return v;
    }
    // Nodes named as their table, all girders at once.
    static const QStringList whole = {
        ResultTableName(results::kFlexureDesignTable), ResultTableName(results::kShearDesignTable),
        ResultTableName(results::kCrackDesignTable), ResultTableName(results::kDeflectionTable),
        ResultTableName(results::kMaterialTable)};
    if (whole.contains(text)) {
        v.matched = true;
        v.table = text;
        v.sql = QStringLiteral("SELECT * FROM %1").arg(text);
        v.label = text;
        return v;
    }
    // From here on, only children of a check group resolve. Any other unmatched text returns the
    // default view, with matched false.
    if (!IsCheckGroup(parent))
        return v;
    const int kind = GirderKindOfGroup(parent);
    const QString key = GirderKeyOfKind(kind);
    // Sets v.table as a side effect and returns a query for every row of the group's girder key.
    // For kind 2 it gives "SELECT * FROM t where 梁号='中梁'".
    auto all = [&](const QString& table) {
        v.table = table;
        return QStringLiteral("SELECT * FROM %1 where 梁号='%2'").arg(table, key);
    };
    // Set before the branches. The final else discards them by returning a fresh view, so an
    // unknown child of a check group stays unmatched.
    v.girderKind = kind;
    v.matched = true;
    v.label = text;
    if (text == QStringLiteral("斜截面抗剪验算")) {
        v.sql = all(ResultTableName(results::kShearCheckTable));
        v.label = text + QStringLiteral("表");
    } else if (text == QStringLiteral("正截面抗弯验算")) {
        v.sql = all(ResultTableName(results::kBendingCheckTable));
        v.label = text + QStringLiteral("表");
        v.diagram = ResultDiagram::BendingCapacity;
    } else if (text == QStringLiteral("斜截面抗裂验算")) {
        v.fillSections = true;
        v.table = ResultTableName(results::kInclinedCrackTable);
        v.sql = QStringLiteral("SELECT 节线号,主拉应力 FROM %1 where 梁号='%2' and 截面='%3'")
                    .arg(ResultTableName(results::kInclinedCrackTable), key, QStringLiteral("%1"));
        v.label = text + QStringLiteral("表");
        v.diagram = ResultDiagram::PrincipalTension;
    } else if (text == QStringLiteral("正截面抗裂验算")) {
        v.sql = all(ResultTableName(results::kNormalCrackTable));
        v.diagram = ResultDiagram::CrackCheck;
    } else if (const QString stressTable = StressTableOfNode(text); !stressTable.isEmpty()) {
        v.fillSections = true;
        v.sql = all(stressTable);
        v.diagram = ResultDiagram::StressCheck;
        v.diagramTable = stressTable;
    } else if (text == ResultTableName(results::kTendonCentroidTable) ||
               text == ResultTableName(results::kSectionPropertyTable)) {
        v.sql = all(text);
    } else if (text == ResultTableName(results::kTendonStressTable)) {
        v.sql = all(text);
        // This node's grid is the one whose 最大应力 column is coloured by TendonStressIsLow against
        // fpk.
        v.readTendonFpk = true;
    } else if (text == ResultTableName(results::kGuidePointTable)) {
        v.sql = all(text);
        v.titleTendonPoints = true;
    } else {
        return ResultNodeView{};
    }
    return v;
}

QString ResultNodeTable(const QString& text, const QString& parentText, int girderCount,
                        int computeBeamCount) {
    // Force nodes are tested first because ResolveResultNode matches none of them and would give
    // an empty table.
    if (!ForceKindOfNode(text).kind.isEmpty())
        return ResultTableName(results::kInternalForceTable);
    return ResolveResultNode(text, parentText, girderCount, computeBeamCount).table;
}

QString ForceTableName() {
    return ResultTableName(results::kInternalForceTable);
}

QString NotComputedCaption(const QString& nodeText) {
    return QStringLiteral("%1：本项目尚未算出这项结果，请先进行简支梁计算（F5）").arg(nodeText);
}

// Gives the kind as stored in 内力种类, together with the label suffix. Any other text gives both
// empty, which is the test ResultNodeTable relies on.
ForceKind ForceKindOfNode(const QString& text) {
    if (text == QStringLiteral("最大弯矩"))
        return {QStringLiteral("弯矩"), QStringLiteral("最大弯矩表")};
    if (text == QStringLiteral("最大剪力"))
        return {QStringLiteral("剪力"), QStringLiteral("最大剪力表")};
    if (text == QStringLiteral("最大剪力相应弯矩"))
        return {QStringLiteral("剪力相应弯矩"), QStringLiteral("最大剪力相应弯矩表")};
    return {};
}

// Only the girder is quoted here. The combination goes in as a column name and the kind as
// written.
QString ForceTableSql(const QString& combination, const QString& kind, const QString& girder) {
    return QStringLiteral("SELECT 截面位置,%1 FROM %2 where 内力种类='%3' and 梁号='%4'")
        .arg(combination, ResultTableName(results::kInternalForceTable), kind, Quoted(girder));
}

// Five fixed sections come first, then one 变截面 item for each row beyond two. With rows 5 that adds
// 变截面1 to 变截面3, eight items in all; 2 or fewer rows give the five alone.
QStringList SectionItems(int rows) {
    QStringList items = {QStringLiteral("跨中截面"), QStringLiteral("3/8截面"),
                         QStringLiteral("1/4截面"), QStringLiteral("1/8截面"),
                         QStringLiteral("支点截面")};
    for (int i = 1; i <= rows - 2; ++i)
        items << QStringLiteral("变截面%1").arg(i);
    return items;
}

QString NextSort(const QString& currentSort, const QString& field) {
    // Only the presence of "ASC" in the whole current text decides the direction. An empty sort or
    // "x DESC" gives field ASC, and "x ASC" gives field DESC.
    return currentSort.contains(QStringLiteral("ASC")) ? field + QStringLiteral(" DESC")
                                                       : field + QStringLiteral(" ASC");
}

QString SortedSql(const QString& sql, const QString& sort) {
    if (sort.isEmpty())
        return sql;
    // The sort field is quoted as an identifier: a column title is a name, never SQL.
    const int space = sort.lastIndexOf(QLatin1Char(' '));
    QString field = sort.left(space);
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    // Wrapping the query as a subquery leaves its own WHERE untouched. The outer ORDER BY then
    // sorts its result.
    return QStringLiteral("SELECT * FROM (%1) ORDER BY \"%2\" %3")
        .arg(sql, field, sort.mid(space + 1));
}

QString SectionChangeSql(const QString& nodeText, int kind, const QString& section,
                         const QString& stress) {
    const QString key = GirderKeyOfKind(kind);
    // The inclined crack node needs only a section. A stress node also needs a kind that
    // IsStressKind accepts, because the kind goes in unquoted as a column name.
    if (nodeText == QStringLiteral("斜截面抗裂验算"))
        return QStringLiteral("SELECT * FROM %1 where 梁号='%2' and 截面='%3'")
            .arg(ResultTableName(results::kInclinedCrackTable), key, Quoted(section));
    const QString stressTable = StressTableOfNode(nodeText);
    if (!stressTable.isEmpty() && IsStressKind(stress))
        return QStringLiteral("SELECT 节线,%1 FROM %2 where 梁号='%3' and 截面='%4'")
            .arg(stress, stressTable, key, Quoted(section));
    return {};
}

QString StressChangeSql(const QString& nodeText, int kind, const QString& section,
                        const QString& stress) {
    const QString stressTable = StressTableOfNode(nodeText);
    // Both the node and the stress kind are checked before any text is built. A miss on either
    // gives an empty query.
    if (stressTable.isEmpty() || !IsStressKind(stress))
        return {};
    // No section chosen yet: the stress kind of every section.
    if (section.isEmpty())
        return QStringLiteral("SELECT 梁号,截面,节线,%1 FROM %2 where 梁号='%3'")
            .arg(stress, stressTable, GirderKeyOfKind(kind));
    return QStringLiteral("SELECT 梁号,截面,节线,%1 FROM %2 where 梁号='%3' and 截面='%4'")
        .arg(stress, stressTable, GirderKeyOfKind(kind), Quoted(section));
}

}  // namespace vantry::views
