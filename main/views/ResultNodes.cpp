#include "ResultNodes.h"

namespace vantry::views {

namespace {

QString Quoted(const QString& text) {
    QString t = text;
    return t.replace(QLatin1Char('\''), QStringLiteral("''"));
}

bool IsCheckGroup(const QString& parent) {
    return GirderKindOfGroup(parent) != 0;
}

}  // namespace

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

ResultLayout LayoutOfNode(const QString& text) {
    static const QStringList gridOnly = {QStringLiteral("跨中"),
                                         QStringLiteral("支点"),
                                         QStringLiteral("钢束应力表"),
                                         QStringLiteral("钢束重心表"),
                                         QStringLiteral("钢束导线点坐标表"),
                                         QStringLiteral("截面特性表"),
                                         QStringLiteral("斜截面抗剪验算"),
                                         QStringLiteral("主梁挠度表"),
                                         QStringLiteral("正截面抗弯设计"),
                                         QStringLiteral("抗裂设计"),
                                         QStringLiteral("抗剪设计"),
                                         QStringLiteral("材料数量表")};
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

QString GirderKeyOfKind(int kind) {
    return kind == 2 ? QStringLiteral("中梁") : QStringLiteral("边梁");
}

ResultNodeView ResolveResultNode(const QString& text, const QString& parent, int girderCount,
                                 int computeBeamCount) {
    ResultNodeView v;
    for (int i = 1; i <= girderCount; ++i) {
        if (text == QStringLiteral("%1号梁").arg(i) && parent == QStringLiteral("横向分配影响线")) {
            v.matched = true;
            v.sql =
                QStringLiteral(
                    "SELECT 横坐标,影响线值 FROM 横向分配影响线 where 梁号='%1' order by 横坐标")
                    .arg(Quoted(text));
            v.label = text + QStringLiteral("横向分配影响线表");
            v.diagram = ResultDiagram::InfluenceLine;
            return v;
        }
    }
    for (int i = 1; i <= computeBeamCount; ++i) {
        if (text == QStringLiteral("%1号梁").arg(i) && parent == QStringLiteral("内力计算结果")) {
            v.matched = true;
            v.gridFillsPage = true;
            v.sql = QStringLiteral(
                        "SELECT 截面位置,内力种类,全部恒载组合,汽车,基本组合,"
                        "正常使用状态标准值组合,作用短期效应组合,作用长期效应组合 FROM "
                        "内力表 where 梁号='%1'")
                        .arg(Quoted(text));
            v.label = text + parent;
            return v;
        }
    }
    if (text == QStringLiteral("跨中") || text == QStringLiteral("支点")) {
        v.matched = true;
        v.gridFillsPage = true;
        v.sql = QStringLiteral("SELECT * FROM 横向分配系数 where 位置='%1'").arg(text);
        v.label = text + QStringLiteral("横向分配系数数据表");
        return v;
    }
    static const QStringList whole = {QStringLiteral("正截面抗弯设计"), QStringLiteral("抗剪设计"),
                                      QStringLiteral("抗裂设计"), QStringLiteral("主梁挠度表"),
                                      QStringLiteral("材料数量表")};
    if (whole.contains(text)) {
        v.matched = true;
        v.sql = QStringLiteral("SELECT * FROM %1").arg(text);
        v.label = text;
        return v;
    }
    if (!IsCheckGroup(parent))
        return v;
    const int kind = GirderKindOfGroup(parent);
    const QString key = GirderKeyOfKind(kind);
    auto all = [&](const QString& table) {
        return QStringLiteral("SELECT * FROM %1 where 梁号='%2'").arg(table, key);
    };
    v.girderKind = kind;
    v.matched = true;
    v.label = text;
    if (text == QStringLiteral("斜截面抗剪验算")) {
        v.sql = all(QStringLiteral("承载能力极限状态斜截面抗剪表"));
        v.label = text + QStringLiteral("表");
    } else if (text == QStringLiteral("正截面抗弯验算")) {
        v.sql = all(QStringLiteral("承载能力极限状态抗弯验算表"));
        v.label = text + QStringLiteral("表");
        v.diagram = ResultDiagram::BendingCapacity;
    } else if (text == QStringLiteral("斜截面抗裂验算")) {
        v.fillSections = true;
        v.sql = QStringLiteral(
                    "SELECT 节线号,主拉应力 FROM 正常使用极限状态斜截面抗裂验算表 "
                    "where 梁号='%1' and 截面='%2'")
                    .arg(key, QStringLiteral("%1"));
        v.label = text + QStringLiteral("表");
        v.diagram = ResultDiagram::PrincipalTension;
    } else if (text == QStringLiteral("正截面抗裂验算")) {
        v.sql = all(QStringLiteral("正常使用极限状态正截面抗裂验算表"));
        v.diagram = ResultDiagram::CrackCheck;
    } else if (text == QStringLiteral("持久状况应力验算") ||
               text == QStringLiteral("短暂状况应力验算")) {
        v.fillSections = true;
        v.sql = all(text + QStringLiteral("表"));
        v.diagram = ResultDiagram::StressCheck;
        v.diagramTable = text + QStringLiteral("表");
    } else if (text == QStringLiteral("钢束重心表") || text == QStringLiteral("截面特性表")) {
        v.sql = all(text);
    } else if (text == QStringLiteral("钢束应力表")) {
        v.sql = all(text);
        v.readTendonFpk = true;
    } else if (text == QStringLiteral("钢束导线点坐标表")) {
        v.sql = all(text);
        v.titleTendonPoints = true;
    } else {
        return ResultNodeView{};
    }
    return v;
}

ForceKind ForceKindOfNode(const QString& text) {
    if (text == QStringLiteral("最大弯矩"))
        return {QStringLiteral("弯矩"), QStringLiteral("最大弯矩表")};
    if (text == QStringLiteral("最大剪力"))
        return {QStringLiteral("剪力"), QStringLiteral("最大剪力表")};
    if (text == QStringLiteral("最大剪力相应弯矩"))
        return {QStringLiteral("剪力相应弯矩"), QStringLiteral("最大剪力相应弯矩表")};
    return {};
}

QString ForceTableSql(const QString& combination, const QString& kind, const QString& girder) {
    return QStringLiteral("SELECT 截面位置,%1 FROM 内力表 where 内力种类='%2' and 梁号='%3'")
        .arg(combination, kind, Quoted(girder));
}

QStringList SectionItems(int rows) {
    QStringList items = {QStringLiteral("跨中截面"), QStringLiteral("3/8截面"),
                         QStringLiteral("1/4截面"), QStringLiteral("1/8截面"),
                         QStringLiteral("支点截面")};
    for (int i = 1; i <= rows - 2; ++i)
        items << QStringLiteral("变截面%1").arg(i);
    return items;
}

QString NextSort(const QString& currentSort, const QString& field) {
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
    return QStringLiteral("SELECT * FROM (%1) ORDER BY \"%2\" %3")
        .arg(sql, field, sort.mid(space + 1));
}

QString SectionChangeSql(const QString& nodeText, int kind, const QString& section,
                         const QString& stress) {
    const QString key = GirderKeyOfKind(kind);
    if (nodeText == QStringLiteral("斜截面抗裂验算"))
        return QStringLiteral(
                   "SELECT * FROM 正常使用极限状态斜截面抗裂验算表 where 梁号='%1' and "
                   "截面='%2'")
            .arg(key, Quoted(section));
    if ((nodeText == QStringLiteral("持久状况应力验算") ||
         nodeText == QStringLiteral("短暂状况应力验算")) &&
        IsStressKind(stress))
        return QStringLiteral("SELECT 节线,%1 FROM %2表 where 梁号='%3' and 截面='%4'")
            .arg(stress, nodeText, key, Quoted(section));
    return {};
}

QString StressChangeSql(const QString& nodeText, int kind, const QString& section,
                        const QString& stress) {
    if ((nodeText != QStringLiteral("持久状况应力验算") &&
         nodeText != QStringLiteral("短暂状况应力验算")) ||
        !IsStressKind(stress))
        return {};
    // No section chosen yet: the stress kind of every section.
    if (section.isEmpty())
        return QStringLiteral("SELECT 梁号,截面,节线,%1 FROM %2表 where 梁号='%3'")
            .arg(stress, nodeText, GirderKeyOfKind(kind));
    return QStringLiteral("SELECT 梁号,截面,节线,%1 FROM %2表 where 梁号='%3' and 截面='%4'")
        .arg(stress, nodeText, GirderKeyOfKind(kind), Quoted(section));
}

}  // namespace vantry::views
