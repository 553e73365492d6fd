/*
 * Turns the text of an input-tree node into an InputView, and loads grid statements into a
 * QSqlQueryModel. DescribeInputNode first asks whether the text names a section type's node-line
 * table. It then compares the text with each fixed node text in turn. One-row settings tables
 * become label/value lists, read through the Read…Row helpers and formatted by DisplayText. Item
 * tables become grids that carry a table name and a SELECT with quoted identifiers. LoadWholeQuery
 * and CloseQuery both drop the former column titles first, so a model moved between tables never
 * shows another table's headers.
 */
#include "InputBrowser.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectTrees.h"
#include "main/project/QuantityText.h"
#include "main/project/SettingsRows.h"
#include "main/project/StoredChoices.h"
#include "platform/NumberText.h"

namespace vantry {

// Null gives an empty text. Only values typed Double or Float go through NumberToText, asking for
// 15 significant digits. Integers and stored texts print through toString, so a text "0.30" keeps
// its trailing zero.
QString DisplayText(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return QString::fromStdString(NumberToText(value.toDouble(), 15));
        default:
            return value.toString();
    }
}

// A value that does not read as a number, or a null one, falls through to DisplayText unchanged.
// Only a numeric value at or above kFrequencyBeyondField shows "≥" followed by that bound.
QString FrequencyText(const QVariant& value) {
    bool number = false;
    const double hz = value.toDouble(&number);
    if (!value.isNull() && number && hz >= kFrequencyBeyondField)
        return QStringLiteral("≥") + DisplayText(kFrequencyBeyondField);
    return DisplayText(value);
}

namespace {

// A section dimension, m, to the millimetre: the section designer's formulas leave digits
// no template was entered with (0.299995 for 0.3).
QString DimensionText(const QVariant& value) {
    // Only a real Double or Float is rounded to the millimetre by QuantityText. An integer or a
    // numeric text shows as DisplayText prints it, and so does anything that is not a number.
    bool number = false;
    const double v = value.toDouble(&number);
    if (value.isNull() || !number ||
        (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float))
        return DisplayText(value);
    return QuantityText(v, Quantity::Dimension);
}

// The caption is always the node text plus "表", so the list and grid views of a node title alike.
InputView list(const QString& nodeText, std::vector<ListRow> rows) {
    InputView v;
    v.kind = InputViewKind::List;
    v.caption = nodeText + QStringLiteral("表");
    v.rows = std::move(rows);
    return v;
}

InputView grid(const QString& nodeText, const QString& table, const QString& sql) {
    InputView v;
    v.kind = InputViewKind::Grid;
    v.caption = nodeText + QStringLiteral("表");
    v.table = table;
    v.sql = sql;
    return v;
}

// Both names are quoted as identifiers. If the key column is missing, nothing fails here; the
// error surfaces when LoadWholeQuery runs the statement.
QString orderedSelect(const QString& table, const QString& key) {
    return QStringLiteral("SELECT * FROM %1 order by %2")
        .arg(QuoteIdentifier(table), QuoteIdentifier(key));
}

// A prestressed structure interleaves four more rows (calculation, tendon arrangement, member,
// method) among the common six, ten in all. Any other structure type lists only the six common
// rows.
std::vector<ListRow> controlRows(QSqlDatabase db) {
    const ControlRow c = ReadControlRow(db);
    const ListRow code{QStringLiteral("采用规范"), c.code};
    const ListRow structure{QStringLiteral("结构类型"), c.structureType};
    const ListRow sections{QStringLiteral("边中梁截面是否相同"), c.sectionsAlike};
    const ListRow importance{QStringLiteral("结构重要性系数"), DisplayText(c.importance)};
    const ListRow frequency{QStringLiteral("简支梁结构基频"), FrequencyText(c.frequency)};
    const ListRow impact{QStringLiteral("汽车荷载冲击系数"), DisplayText(c.impact)};
    if (c.structureType == kPrestressed)
        return {code,
                {QStringLiteral("计算信息"), c.calculation},
                structure,
                {QStringLiteral("边中梁预应力钢筋布置"), c.reinforcementAlike},
                sections,
                {QStringLiteral("预应力构件"), c.member},
                {QStringLiteral("预应力工艺"), c.method},
                importance,
                frequency,
                impact};
    return {code, structure, sections, importance, frequency, impact};
}

// One row per stored dimension, labelled from 1. With girder "边梁", index 0 gives "边梁HBT[1]". An
// empty firstLabel falls back to "主梁截面形式"; middle picks the middle girder's dimensions instead of
// the edge girder's.
std::vector<ListRow> torsionRows(QSqlDatabase db, const QString& firstLabel, const QString& girder,
                                 bool middle) {
    const TorsionRow t = ReadTorsionRow(db);
    std::vector<ListRow> rows{
        {firstLabel.isEmpty() ? QStringLiteral("主梁截面形式") : firstLabel, t.shape}};
    const auto& dimensions = middle ? t.middle : t.edge;
    for (size_t i = 0; i < dimensions.size(); ++i)
        rows.push_back(
            {QStringLiteral("%1HBT[%2]").arg(girder).arg(i + 1), DimensionText(dimensions[i])});
    return rows;
}

std::vector<ListRow> loadRows(QSqlDatabase db) {
    const LoadRow load = ReadLoadRow(db);
    std::vector<ListRow> rows = {
        {QStringLiteral("汽车荷载等级"), load.vehicle},
        {QStringLiteral("人行道人群集度"), DisplayText(load.sidewalkCrowd)},
        {QStringLiteral("全桥满布人群集度"), DisplayText(load.deckCrowd)},
        {QStringLiteral("人行道恒载"), DisplayText(load.sidewalkDeadLoad)},
        {QStringLiteral("栏杆恒载"), DisplayText(load.railingDeadLoad)},
        {QStringLiteral("边主梁一块横隔板重"), DisplayText(load.edgeDiaphragm)},
        {QStringLiteral("中主梁一块横隔板重"), DisplayText(load.middleDiaphragm)}};

    // How the diaphragms are installed: 0 precast, 100 cast in place, 50 partly both.
    QString mounting, castWeight;
    // toInt also reads a stored text such as "50". Any value other than 0, 50 or 100 leaves both
    // texts empty, but the two rows are still added below, so the list keeps its length.
    switch (load.erection.toInt()) {
        case 0:
            mounting = QStringLiteral("全部预制");
            castWeight = QStringLiteral("0");
            break;
        case 100:
            mounting = QStringLiteral("全部现浇");
            castWeight = QStringLiteral("全部横隔板重量");
            break;
        case 50:
            mounting = QStringLiteral("部分预制部分现浇");
            castWeight = DisplayText(load.castWeight);
            break;
        default:
            break;
    }
    rows.push_back({QStringLiteral("横隔板安装方式"), mounting});
    rows.push_back({QStringLiteral("横隔板现浇重量"), castWeight});

    // The special vehicle's table is made by its dialog; a project without it has no axles.
    const SpecialVehicleRow vehicle = ReadSpecialVehicleRow(db);
    // The axle count shows "0" rather than an empty value when the special vehicle's table is
    // absent.
    rows.push_back({QStringLiteral("特载轴位个数"),
                    vehicle.tableExists ? DisplayText(vehicle.axleCount) : QStringLiteral("0")});

    if (ReadControlRow(db).code == kCode85) {
        rows.push_back({QStringLiteral("验算荷载等级"), load.checkLoad});
        rows.push_back({QStringLiteral("是否考虑履带车验算荷载"),
                        load.crawler.toInt() == 1 ? QStringLiteral("是") : QStringLiteral("否")});
        // Under this code the list has 7 + 2 + 1 + 2 = 12 rows here. Resizing to 15 pads it with
        // three empty ListRows, since the list view shows every row, empty ones included.
        rows.resize(15);
    }
    return rows;
}

// Design mode orders its estimate table by layer number; check mode orders its check table by
// tendon number. TendonTable picks the table from the stored calculation, the method and the
// girder kind.
InputView tendonView(QSqlDatabase db, const QString& nodeText, int girderKind) {
    const ControlRow control = ReadControlRow(db);
    const QString& calculation = control.calculation;
    const QString& method = control.method;
    const QString table = TendonTable(calculation, method, girderKind);
    const bool design = calculation == kTendonDesign;
    InputView v =
        grid(nodeText, table,
             orderedSelect(table, design ? QStringLiteral("层数") : QStringLiteral("钢束编号")));
    // Only check tables get their own column titles, and the drawing kind follows the same
    // design/check split.
    v.tendonCheckColumns = !design;
    v.drawing = design ? InputDrawing::TendonLayoutDesign : InputDrawing::TendonLayoutCheck;
    v.girderKind = girderKind;
    return v;
}

}  // namespace

InputView DescribeInputNode(QSqlDatabase db, const QString& t) {
    // A positive type means the text names one of the project's SectionCount section types, so the
    // fixed node texts below are never reached for it.
    const int sectionType = SectionTypeOfNode(t, SectionCount(db));
    if (sectionType > 0) {
        // The node text names the table; it was checked against the section types above.
        const QString table = SectionNodeTable(sectionType);
        InputView v = grid(t, table, orderedSelect(table, QStringLiteral("变宽点序号")));
        v.sectionLayout = true;
        // Column 1 and column 3 get titles; column 2 is hidden. Positions are zero-based, so the
        // first column keeps its field name.
        v.columns = {{1, QStringLiteral("节线宽度(m)"), false},
                     {2, {}, true},
                     {3, QStringLiteral("至截面下缘高度(m)"), false}};
        v.drawing = InputDrawing::SectionShape;
        return v;
    }

    if (t == QStringLiteral("主控信息"))
        return list(t, controlRows(db));
    if (t == QStringLiteral("注释信息")) {
        const NotesRow n = ReadNotesRow(db);
        return list(t, {{QStringLiteral("桥梁名称"), n.bridgeName},
                        {QStringLiteral("设计单位"), n.designUnit},
                        {QStringLiteral("计算者"), n.computedBy},
                        {QStringLiteral("复核者"), n.checkedBy},
                        {QStringLiteral("计算日期"), n.computeDate}});
    }
    if (t == QStringLiteral("主梁抗扭刚度"))
        return list(
            t, torsionRows(db, QStringLiteral("主跨主梁截面形式"), QStringLiteral("主梁"), false));
    if (t == QStringLiteral("边梁抗扭刚度"))
        return list(t, torsionRows(db, {}, QStringLiteral("边梁"), false));
    if (t == QStringLiteral("中梁抗扭刚度"))
        return list(t, torsionRows(db, {}, QStringLiteral("中梁"), true));
    if (t == QStringLiteral("横向布置")) {
        const TransverseInfoRow r = ReadTransverseInfoRow(db);
        const auto number = [](const char* label, const QVariant& stored) {
            return ListRow{QString::fromUtf8(label), DisplayText(stored)};
        };
        InputView v = list(t, {number("车行道宽度", r.carriagewayWidth),
                               number("左侧人行道宽度", r.leftSidewalk),
                               number("右侧人行道宽度", r.rightSidewalk),
                               number("行车道数", r.laneCount),
                               number("主梁片数", r.girderCount),
                               number("左栏杆内侧坐标", r.leftRailing),
                               number("边梁中轴线至左边缘的距离", r.edgeAxisToLeftEdge),
                               number("边中梁中轴线之间的距离", r.edgeToMiddleAxes),
                               number("中梁中轴线之间的距离", r.middleAxes),
                               number("左边梁至盖梁左端点距离", r.leftGirderToCapEnd),
                               {QStringLiteral("边梁是否对称"), r.edgeSymmetric},
                               {QStringLiteral("边中梁是否相同"), r.edgeMiddleAlike},
                               number("车行道中央处铺装层厚度", r.middleSurfacing),
                               number("路缘石处铺装层厚度", r.kerbSurfacing),
                               number("边梁现浇接缝宽", r.edgeJoint),
                               number("中梁现浇接缝宽", r.middleJoint)});
        if (r.carriagewayWidth.toDouble() != 0 && r.girderCount.toDouble() != 0)
            v.drawing = InputDrawing::TransverseLayout;
        return v;
    }
    if (t == QStringLiteral("纵向尺寸")) {
        const LongitudinalRow l = ReadLongitudinalRow(db);
        InputView v = list(
            t,
            {{QStringLiteral("横向分配系数变化点到左支点距离"), DisplayText(l.distributionChange)},
             {QStringLiteral("主跨支点至伸缩缝中心线的距离"), DisplayText(l.supportGap)},
             {QStringLiteral("主梁计算跨径"), DisplayText(l.span)},
             {QStringLiteral("每片梁的中横隔板数"), DisplayText(l.diaphragmCount)},
             {QStringLiteral("横隔板的高度"), DisplayText(l.diaphragmHeight)},
             {QStringLiteral("横隔板的厚度"), DisplayText(l.diaphragmThickness)}});
        // Widened from the default 160 of InputView.
        v.columnWidth = 200;
        return v;
    }
    if (t == QStringLiteral("普通钢筋信息")) {
        const RebarRow b = ReadRebarRow(db);
        return list(t,
                    {{QStringLiteral("纵向受拉钢筋等级"), b.longGrade},
                     {QStringLiteral("纵向受拉钢筋直径"), DisplayText(b.longDiameter)},
                     {QStringLiteral("重心至梁底的距离"), DisplayText(b.centroidToBottom)},
                     {QStringLiteral("最大裂缝宽度"), DisplayText(b.crackWidth)},
                     {QStringLiteral("箍筋等级"), b.stirrupGrade},
                     {QStringLiteral("箍筋面积"), DisplayText(b.stirrupArea)},
                     {QStringLiteral("剪力筋重叠宽"), DisplayText(b.shearOverlap)},
                     {QStringLiteral("混凝土箍筋承担剪力比"), DisplayText(b.stirrupShearShare)}});
    }
    if (t == QStringLiteral("预应力钢筋设计信息")) {
        const PrestressDesignRow d = ReadPrestressDesignRow(db);
        return list(t,
                    {{QStringLiteral("预应力钢束弹性模量"), DisplayText(d.modulus)},
                     {QStringLiteral("预应力钢束抗拉强度标准值"), DisplayText(d.tensileStandard)},
                     {QStringLiteral("预应力钢束抗拉强度设计值"), DisplayText(d.tensileDesign)},
                     {QStringLiteral("预应力钢束张拉控制应力"), DisplayText(d.controlStress)},
                     {QStringLiteral("预应力钢束松弛系数"), DisplayText(d.relaxation)},
                     {QStringLiteral("徐变系数终值"), DisplayText(d.creep)},
                     {QStringLiteral("收缩应变终值"), DisplayText(d.shrinkage)},
                     {QStringLiteral("边中梁钢束预估信息"), d.estimateAlike}});
    }
    if (t == QStringLiteral("材料信息")) {
        const MaterialRow m = ReadMaterialRow(db);
        return list(t, {{QStringLiteral("预制梁容重"), DisplayText(m.precastWeight)},
                        {QStringLiteral("现浇部分容重"), DisplayText(m.castWeight)},
                        {QStringLiteral("桥面铺装容重"), DisplayText(m.surfacingWeight)},
                        {QStringLiteral("预制梁弹性模量"), DisplayText(m.precastModulus)},
                        {QStringLiteral("现浇部分弹性模量"), DisplayText(m.castModulus)},
                        {QStringLiteral("预制梁混凝土强度等级"), m.concreteGrade}});
    }
    if (t == QStringLiteral("荷载信息"))
        return list(t, loadRows(db));

    // Change points in the order the table holds them, unsorted.
    if (t == QStringLiteral("主梁截面变化点信息") || t == QStringLiteral("边梁截面变化点信息")) {
        const QString& table = EdgeStationsTable();
        return grid(t, table, QStringLiteral("SELECT * FROM %1").arg(QuoteIdentifier(table)));
    }
    if (t == QStringLiteral("中梁截面变化点信息")) {
        const QString& table = MiddleStationsTable();
        return grid(t, table, QStringLiteral("SELECT * FROM %1").arg(QuoteIdentifier(table)));
    }
    // The main girder and the edge girder both map to girder kind 1, the middle girder to kind 2.
    if (t == QStringLiteral("主梁预应力钢筋布置图") || t == QStringLiteral("边梁预应力钢筋布置图"))
        return tendonView(db, t, 1);
    if (t == QStringLiteral("中梁预应力钢筋布置图"))
        return tendonView(db, t, 2);

    // Unknown node text gives a default view: kind None, empty caption, no drawing.
    return {};
}

namespace {
// A new query keeps the titles that setHeaderData gave the former one's columns; they are
// dropped first, so that every table shows its own column names until titled anew.
void ForgetColumnTitles(QSqlQueryModel& model) {
    // This must run before setQuery: columnCount is still the former query's here, which is what
    // reaches every title it set. Both the edit role and the display role are cleared.
    for (int c = 0; c < model.columnCount(); ++c)
        for (const int role : {Qt::EditRole, Qt::DisplayRole})
            model.setHeaderData(c, Qt::Horizontal, QVariant(), role);
}
}  // namespace

void LoadWholeQuery(QSqlQueryModel& model, QSqlDatabase db, const QString& sql) {
    ForgetColumnTitles(model);
    model.setQuery(sql, db);
    if (model.lastError().isValid()) {
        // The driver's own text is preferred for the message, falling back to Qt's text when the
        // driver gave none. The fuller detail pairs Qt's text with the statement.
        const QString why = StatementFailureText(DatabaseFile(db),
                                                 model.lastError().databaseText().isEmpty()
                                                     ? model.lastError().text()
                                                     : model.lastError().databaseText(),
                                                 sql);
        const QString detail = model.lastError().text() + QStringLiteral("\n") + sql;
        // Closing before throwing leaves the model empty, with no failed statement still held.
        CloseQuery(model);
        throw DatabaseError(why, detail);
    }
    // Fetches batch after batch until the driver reports no more rows, so the whole result is held
    // in memory.
    while (model.canFetchMore())
        model.fetchMore();
}

void CloseQuery(QSqlQueryModel& model) {
    ForgetColumnTitles(model);
    // A query without a result of its own runs on Qt's null driver, which lives as long as
    // the program. Replacing the model's query frees the old statement, which is safe after
    // its driver is gone.
    model.setQuery(QSqlQuery(static_cast<QSqlResult*>(nullptr)));
}

}  // namespace vantry
