#include "CheckDB.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "DialogConventions.h"
#include "EngineRules.h"
#include "PrestressDesign.h"
#include "main/project/ConcreteStrength.h"
#include "main/project/DiaphragmStiffness.h"
#include "main/project/InputTableNames.h"
#include "main/project/MainFormRules.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectTrees.h"
#include "main/project/SettingsRows.h"
#include "main/project/StoredChoices.h"
#include "main/project/TensioningBatch.h"
#include "main/tables/InputTables.h"

namespace vantry {

namespace {

QString q(const QString& identifier) {
    return QuoteIdentifier(identifier);
}

// A column of a row read by name; an empty record (a table without rows) reads as empty, a
// column the table lacks is a database error.
QVariant field(const QSqlRecord& r, const QString& column) {
    if (r.isEmpty())
        return {};
    if (r.indexOf(column) < 0)
        throw DatabaseError(QStringLiteral("字段 %1 不存在").arg(column));
    return r.value(column);
}

bool isEmpty(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// Fails for an empty value, a value that is no number, and a number below the bound.
bool belowBound(const QVariant& v, double bound) {
    if (isEmpty(v))
        return true;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return !ok || d < bound;
}

// Fails for the number 0 only; an empty value passes.
bool isZero(const QVariant& v) {
    if (isEmpty(v))
        return false;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && d == 0.0;
}

// Every row of a table in its stored order; a missing table is a database error.
std::vector<QSqlRecord> rowsOf(QSqlDatabase db, const QString& table, const QString& order = {}) {
    const QString name = CheckedTableName(table);
    if (!TableExists(db, name))
        throw DatabaseError(QStringLiteral("数据表 %1 不存在").arg(name));
    return SelectAll(db, QStringLiteral("Select * From %1 Order By %2")
                             .arg(q(name), order.isEmpty() ? QStringLiteral("rowid") : order));
}

class Run {
  public:
    Run(QSqlDatabase db, const CheckSink& sink) : db_(db), sink_(sink) {}

    CheckState all() {
        groupControl();
        groupTransverse();
        groupSections();
        groupChangePoints();
        groupTendonStarts();
        groupTorsion();
        groupLongitudinal();
        groupMaterials();
        groupLoads();
        groupLayers();
        groupAnchors();
        sink_(state_, kDataCheckDone);
        return state_;
    }

    // Only the checks of what an engine would refuse, without lines: their red lines.
    std::vector<QString> engineRefusals() {
        quiet_ = true;
        missingColumns();
        if (!refusals_.empty())
            return refusals_;  // the checks below would read the missing columns
        control_ = ReadControlRow(db_);
        ranges(ControlTable());
        memberClass();
        ranges(TransverseTable());
        sectionsDefined();
        sectionRanges();
        changePointSections();
        changePointRanges();
        torsionStiffness();
        ranges(TorsionTable());
        carriagewayWithinReach();
        ranges(LongitudinalTable(), zeroLineColumns(kLongitudinalZeros));
        diaphragmStiffness();
        ranges(MaterialTable(), zeroLineColumns(kMaterialZeros));
        loadRefusals();
        tendonRefusals();
        if (control_.structureType == kPrestressed)
            anchorsWithinSpan();
        return refusals_;
    }

  private:
    void progress(const QString& line) {
        state_ = CheckState::Ok;
        sink_(state_, line + '\n');
    }
    void error(const QString& line) {
        state_ = CheckState::Error;
        if (!quiet_)
            sink_(state_, line + '\n');
    }
    // A red line that names what an engine would refuse: a computation refuses it too.
    void refuse(const QString& line) {
        refusals_.push_back(line);
        error(line);
    }

    // The columns a table of the project lacks, of those the deck and the engines read,
    // also those older files lack until the reinforcement dialog adds them (the deck writes
    // them whatever the project); the check tables' 张拉批次, which the tendon check dialog
    // adds, is a database error where the batch rule reads it. A table the project lacks is
    // named where it is read.
    void missingColumns() {
        const auto lacking = [&](const QString& table, const QStringList& columns) {
            if (!TableExists(db_, table))
                return;
            const auto present = ColumnNames(db_, table);
            for (const QString& column : columns)
                if (std::find(present.begin(), present.end(), column) == present.end())
                    refuse(MissingColumnText(table, column));
        };
        for (const TableDef& def : InputTables()) {
            QStringList columns;
            for (const ColumnDef& c : def.columns)
                if (!c.addedLater || def.kind == TableKind::Settings)
                    columns << QString::fromStdString(c.name);
            lacking(QString::fromStdString(def.name), columns);
        }
        const auto declared = [](std::string_view list) {
            QStringList names;
            for (const QString& part :
                 QString::fromUtf8(list.data(), static_cast<qsizetype>(list.size()))
                     .remove(u'(')
                     .remove(u')')
                     .split(u','))
                names << part.trimmed().section(u' ', 0, 0);
            return names;
        };
        lacking(SpecialVehicleTable(), declared(kSpecialVehicleColumns));
        lacking(AxleTable(), declared(kAxleTableColumns));
        for (const QString& table : TableNames(db_)) {
            static const QRegularExpression nodes(QStringLiteral("^第[1-9][0-9]*类截面参数$"));
            static const QRegularExpression layers(
                QStringLiteral("^[边中]梁第[1-9][0-9]*层钢束信息$"));
            if (nodes.match(table).hasMatch())
                lacking(table, declared(kSectionNodeColumns));
            else if (layers.match(table).hasMatch())
                lacking(table, declared(kLayerTableColumns));
        }
    }
    void groupControl() {
        progress(QStringLiteral("开始数据检查......"));
        missingColumns();
        control_ = ReadControlRow(db_);
        progress(QStringLiteral("控制信息数据检查......"));
        if (belowBound(control_.importance, 0.9))
            error(QStringLiteral("结构重要性系数") + QStringLiteral("数据不能小于0.9!"));
        const QString& code = control_.code;
        const QString car = ReadLoadRow(db_).vehicle;
        if (code == kCode85 && kVehicleGrades2004.contains(car))
            error(QStringLiteral("汽车荷载等级与85桥梁规范不符,请重新选择汽车荷载!"));
        else if (code != kCode85 && !kVehicleGrades2004.contains(car))
            error(QStringLiteral("汽车荷载等级与04桥梁规范不符,请重新选择汽车荷载!"));
        ranges(ControlTable());
        memberClass();
    }

    // A prestressed project's 预应力构件 other than the two texts the control dialog stores.
    void memberClass() {
        if (const auto refusal = MemberClassRefusal(control_))
            refuse(*refusal);
    }

    void groupTransverse() {
        progress(QStringLiteral("上构横向信息数据检查......"));
        const TransverseInfoRow r = ReadTransverseInfoRow(db_);
        const std::pair<const char*, const QVariant*> values[] = {
            {"车行道宽度", &r.carriagewayWidth},
            {"主梁片数", &r.girderCount},
            {"行车道数", &r.laneCount},
            {"边中梁中轴线之间的距离", &r.edgeToMiddleAxes},
            {"中梁中轴线之间的距离", &r.middleAxes},
            {"边梁中轴线至左边缘的距离", &r.edgeAxisToLeftEdge}};
        for (const auto& [column, value] : values)
            if (belowBound(*value, 0))
                error(QString::fromUtf8(column) + QStringLiteral("数据不能小于0!"));
        ranges(TransverseTable());
        if (const auto missing = MissingMiddleGirder(control_, r))
            error(*missing);
    }

    void groupSections() {
        progress(QStringLiteral("主梁截面信息检查......"));
        sectionsDefined();
        sectionKeys();
        sectionRanges();
    }

    // No section types: every station would have a section without node lines.
    void sectionsDefined() {
        if (RecordCount(db_, SectionsTable()) == 0)
            refuse(QStringLiteral("没有定义主梁截面信息!"));
    }

    // The section types' numbers, and the node lines' of each section type listed.
    void sectionKeys() {
        duplicateKeys(SectionsTable(), QStringLiteral("截面类型编号"));
        for (const QSqlRecord& r :
             rowsOf(db_, SectionsTable(), q(QStringLiteral("截面类型编号")) + ", rowid"))
            if (const auto type = StoredNumber(field(r, QStringLiteral("截面类型编号")));
                type && *type >= 1 && *type == std::floor(*type) && *type <= 99999)
                duplicateKeys(QString::fromStdString(SectionNodeTableName(static_cast<int>(*type))),
                              QStringLiteral("变宽点序号"));
    }

    // Rows that share their number in a table the grids keep numbered 1 to n: the counts, the
    // child tables and the deck go by those numbers. A table or column the project lacks is
    // named where it is read.
    void duplicateKeys(const QString& table, const QString& key) {
        if (!TableExists(db_, table))
            return;
        const auto columns = ColumnNames(db_, table);
        if (std::find(columns.begin(), columns.end(), key) == columns.end())
            return;
        for (const QSqlRecord& r :
             SelectAll(db_, QStringLiteral("Select %1, count(*) From %2 Where %1 Is Not Null "
                                           "Group By %1 Having count(*) > 1 Order By %1")
                                .arg(q(key), q(CheckedTableName(table)))))
            error(QStringLiteral("%1中%2为%3的行有%4行，编号不可重复!")
                      .arg(table, key, r.value(0).toString())
                      .arg(r.value(1).toInt()));
    }

    void sectionRanges() {
        // The node lines of every section type a change point takes, as the deck reads them.
        std::vector<int> types;
        for (const int girder : {1, 2}) {
            if (!HasOwnStations(girder, control_.sectionsAlike))
                continue;
            const QString& table = StationTable(girder, control_.sectionsAlike);
            if (!TableExists(db_, table))
                continue;  // the next group names it
            for (const QSqlRecord& r : rowsOf(db_, table)) {
                const auto type = StoredNumber(field(r, QStringLiteral("截面类型号")));
                if (type && *type >= 1 && *type == std::floor(*type) &&
                    std::find(types.begin(), types.end(), static_cast<int>(*type)) == types.end())
                    types.push_back(static_cast<int>(*type));
            }
        }
        std::sort(types.begin(), types.end());
        for (const EnteredValueProblem& p : SectionRowProblems(db_, types))
            refuse(p.message);
        for (const int type : types)
            ranges(QString::fromStdString(SectionNodeTableName(type)));
    }

    void groupChangePoints() {
        progress(QStringLiteral("主梁纵向信息检查......"));
        changePointSections();
        for (const int kind : {1, 2})
            if (HasOwnStations(kind, control_.sectionsAlike))
                duplicateKeys(StationTable(kind, control_.sectionsAlike),
                              QStringLiteral("截面变化点序号"));
        changePointRanges();
    }

    // The node lines of a section type by 变宽点序号, bottom to top; none when the table is
    // missing and only the refusals are asked for (the deck names a missing table).
    std::optional<std::vector<QSqlRecord>> nodeLinesOf(int type) {
        const QString table = QString::fromStdString(SectionNodeTableName(type));
        if (quiet_ && !TableExists(db_, table))
            return std::nullopt;
        return rowsOf(db_, table, QStringLiteral("%1, rowid").arg(q(QStringLiteral("变宽点序号"))));
    }

    // The edge girder's change points: one after another whose sections differ in height
    // and node-line count, whose node lines the engines cannot carry over from one to the
    // other; and a girder without change points.
    void changePointSections() {
        // Height and node-line count of each change point's section type; as many change
        // points as the girder has.
        struct Point {
            std::optional<double> height;
            int lines;
        };
        std::vector<Point> points;
        const auto rows = rowsOf(db_, EdgeStationsTable());
        for (const QSqlRecord& r : rows) {
            const int type = static_cast<int>(DoubleField(r, QStringLiteral("截面类型号")));
            const auto lines = nodeLinesOf(type);
            if (!lines)
                points.push_back({std::nullopt, 0});
            else
                points.push_back({lines->empty()
                                      ? 0.0
                                      : DoubleField(lines->back(), QStringLiteral("至下缘高度")),
                                  static_cast<int>(lines->size())});
        }
        for (size_t k = 1; k < points.size(); ++k)
            if (points[k - 1].height && points[k].height &&
                *points[k - 1].height != *points[k].height &&
                points[k - 1].lines != points[k].lines)
                refuse(QStringLiteral("边梁第%1号截面和第%2号截面高度不相同!").arg(k).arg(k + 1));
        if (rows.empty())
            refuse(QStringLiteral("没有定义主梁纵向信息!"));
        // The middle girder's own change points, where the deck gives it a block of its own.
        const QString& middle = ListedStationTable(2, control_.sectionsAlike);
        if (middle != EdgeStationsTable() && TableExists(db_, middle) &&
            RecordCount(db_, middle) == 0)
            refuse(QStringLiteral("没有定义") + middle + u'!');
    }

    // Each change point's distance within the engines' range, in the order of the points'
    // numbers; the middle girder's only when its sections differ.
    void changePointRanges() {
        std::vector<std::pair<QString, QString>> girders;
        for (const int kind : {1, 2})
            if (HasOwnStations(kind, control_.sectionsAlike))
                girders.push_back({StationTable(kind, control_.sectionsAlike),
                                   kind == 1 ? QStringLiteral("边梁") : QStringLiteral("中梁")});
        for (const auto& [table, girder] : girders) {
            const auto rows = rowsOf(
                db_, table, QStringLiteral("%1, rowid").arg(q(QStringLiteral("截面变化点序号"))));
            // As many stations as the deck's control record counts; none has its own line.
            const engine::DeckValueRule& count =
                engine::deck::kControlRules[table == EdgeStationsTable() ? 9 : 10];
            if (!rows.empty() && !engine::deck::InRange(count, static_cast<double>(rows.size())))
                refuse(QStringLiteral("%1的截面变化点数应在%2到%3之间，而不是%4（%5）")
                           .arg(table, RuleNumber(count.low), RuleNumber(count.high))
                           .arg(rows.size())
                           .arg(QString::fromUtf8(count.note.data(),
                                                  static_cast<qsizetype>(count.note.size()))));
            // The point before, as a distance and a name, for the order along the girder.
            std::optional<std::pair<double, QString>> before;
            for (size_t i = 0; i < rows.size(); ++i) {
                const QVariant stored = field(rows[i], QStringLiteral("距左支点的距离"));
                // An empty distance is the deck's 0; a text that is no number is the deck's to
                // name.
                const auto distance =
                    isEmpty(stored) ? std::optional<double>(0.0) : StoredNumber(stored);
                if (!distance)
                    continue;
                const QVariant key = field(rows[i], QStringLiteral("截面变化点序号"));
                const QString point =
                    QStringLiteral("第%1号截面变化点")
                        .arg(key.isNull() ? QString::number(i + 1) : key.toString());
                const QString what = girder + point + u'的';
                if (const auto m =
                        OutsideRule(engine::deck::ChangePointRule(i == 0), *distance, what))
                    refuse(*m);
                else if (before)
                    if (const auto order =
                            ChangePointOrder(before->first, *distance, what, before->second))
                        refuse(*order);
                before = std::pair{*distance, point};
            }
            if (before)
                if (const auto m = shortOfMidSpan(before->first, girder + before->second + u'的'))
                    refuse(*m);
        }
    }

    // The last change point against mid-span, as the engines hold the stations: a girder
    // whose sections stop short of it has no section to distribute the load by.
    std::optional<QString> shortOfMidSpan(double last, const QString& what) {
        using engine::deck::PhysicalBound;
        const auto bounds =
            engine::deck::PhysicalBoundsOf(engine::deck::kEdgeSectionBlock, "截面变化点位置");
        // A span outside its range has its own line.
        const auto span = StoredNumber(ReadLongitudinalRow(db_).span);
        if (!span || !engine::deck::InRange(engine::deck::SpanRule(), *span) ||
            std::find(bounds.begin(), bounds.end(), PhysicalBound::ReachesMidSpan) ==
                bounds.end() ||
            last >= *span / 2)
            return std::nullopt;
        return QStringLiteral("%1距左支点的距离%2未到跨中%3，截面变化点应输入到主梁跨中")
            .arg(what, RuleNumber(last), RuleNumber(*span / 2));
    }

    // The smallest of 0 and the left ends of the girder's tendons.
    double tendonStart(Girder girder) {
        double start = 0;
        if (control_.structureType != kPrestressed)
            return start;
        const bool post = control_.method == kPostTensioned;
        const bool design = control_.calculation == kTendonDesign;
        const bool edge = girder == Girder::Edge;
        if (post && design) {
            for (const QSqlRecord& layer : rowsOf(db_, *EstimateTable(kPostTensioned, girder))) {
                const QVariant j = field(layer, kLayerKey);
                if (j.isNull())
                    continue;  // group 10 reports a layer without its number
                const QString name = LayerTable(girder, j.toInt());
                if (!TableExists(db_, name))
                    continue;  // and one without its table
                const auto tendons = rowsOf(db_, name);
                if (!tendons.empty())
                    start = std::min(
                        start, DoubleField(tendons.front(), QStringLiteral("左锚点至支点距离")));
            }
        } else if (post || !design) {
            const QString table =
                TendonTable(kTendonCheck, post ? kPostTensioned : kPretensioned, edge ? 1 : 2);
            for (const QSqlRecord& r : rowsOf(db_, table))
                start = std::min(start, DoubleField(r, QStringLiteral("X1")));
        }
        return start;
    }

    void groupTendonStarts() {
        progress(QStringLiteral("主梁截面钢束信息检查......"));
        const double edge = tendonStart(Girder::Edge);
        const double middle = tendonStart(Girder::Middle);
        const auto inner = [&](const QString& table, double start, const QString& message) {
            const auto rows = rowsOf(db_, table);
            for (size_t i = 1; i + 1 < rows.size(); ++i)
                if (DoubleField(rows[i], QStringLiteral("距左支点的距离")) < start)
                    error(message.arg(i));
        };
        inner(EdgeStationsTable(), edge, QStringLiteral("边梁变截面%1没有钢束通过，请检查数据"));
        inner(MiddleStationsTable(), middle,
              QStringLiteral("中梁变截面%1没有钢束通过，请检查数据"));
    }

    void groupTorsion() {
        progress(QStringLiteral("主梁抗扭刚度数组检查......"));
        torsionStiffness();
        ranges(TorsionTable());
        carriagewayWithinReach();
    }

    // The torsion array: a flange thickness (HBT5, ZHBT5 for different sections) of 0 is
    // named, and refused where it, or another dimension, leaves a girder without torsional
    // stiffness, where the distribution engine stops.
    void torsionStiffness() {
        const QString line = QStringLiteral("没有定义主梁抗扭刚度数组!");
        const TorsionRow r = ReadTorsionRow(db_);
        if (GirderWithoutTorsionStiffness(
                control_, ReadTransverseInfoRow(db_), r,
                {midSpanTop(EdgeStationsTable()),
                 midSpanTop(ListedStationTable(2, control_.sectionsAlike))})) {
            refuse(line);
            return;
        }
        // Zero tests: an empty HBT5 or ZHBT5 is not 0.
        bool missing = isZero(r.edge[4]);  // HBT5
        if (control_.sectionsAlike == kDifferent)
            missing = missing || isZero(r.middle[4]);  // ZHBT5
        if (missing)
            error(line);
    }

    // The height of the top node line of a girder's section at mid-span: that of the last
    // change point up to mid-span (the first when none is); 0 where a table or a value is
    // missing, which other lines name.
    double midSpanTop(const QString& stationTable) {
        if (!TableExists(db_, stationTable))
            return 0;
        const auto stations =
            rowsOf(db_, stationTable,
                   QStringLiteral("%1, rowid").arg(q(QStringLiteral("截面变化点序号"))));
        if (stations.empty())
            return 0;
        const double midSpan = ReadLongitudinalRow(db_).span.toDouble() / 2;
        const QSqlRecord* station = &stations.front();
        for (const QSqlRecord& r : stations)
            if (DoubleField(r, QStringLiteral("距左支点的距离")) <= midSpan)
                station = &r;
        const QString table = QString::fromStdString(SectionNodeTableName(
            static_cast<int>(DoubleField(*station, QStringLiteral("截面类型号")))));
        if (!TableExists(db_, table))
            return 0;
        const auto lines =
            rowsOf(db_, table, QStringLiteral("%1, rowid").arg(q(QStringLiteral("变宽点序号"))));
        return lines.empty() ? 0 : DoubleField(lines.back(), QStringLiteral("至下缘高度"));
    }

    // A carriageway far wider than the girders' layout, which the distribution engine's
    // wheel search refuses.
    void carriagewayWithinReach() {
        if (const auto refusal =
                CarriagewayBeyondGirders(control_, ReadTransverseInfoRow(db_), ReadTorsionRow(db_)))
            refuse(*refusal);
    }

    // The zero tests of a settings row, in the order of their lines ("…不能为0!"). A column's
    // zero line stands for the range line a 0 of it would give (see ranges()).
    template <typename Row>
    struct ZeroTest {
        const char* column;
        QVariant Row::*value;
    };
    inline static const ZeroTest<LongitudinalRow> kLongitudinalZeros[] = {
        {"主梁支点与跨中横向分配系数变化点到左支点距离", &LongitudinalRow::distributionChange},
        {"相邻跨支座之间的距离", &LongitudinalRow::supportGap},
        {"主梁计算跨径", &LongitudinalRow::span}};
    inline static const ZeroTest<MaterialRow> kMaterialZeros[] = {
        {"预制梁容重", &MaterialRow::precastWeight},
        {"现浇部分容重", &MaterialRow::castWeight},
        {"桥面铺装容重", &MaterialRow::surfacingWeight},
        {"预制梁弹性模量", &MaterialRow::precastModulus},
        {"现浇部分弹性模量", &MaterialRow::castModulus},
        {"抗弯弹性模量折减系数", &MaterialRow::bendingReduction}};

    template <typename Row, size_t N>
    void zeroTests(const Row& row, const ZeroTest<Row> (&tests)[N]) {
        for (const ZeroTest<Row>& t : tests)
            if (isZero(row.*t.value))
                error(QString::fromUtf8(t.column) + QStringLiteral("不能为0!"));
    }
    template <typename Row, size_t N>
    static QStringList zeroLineColumns(const ZeroTest<Row> (&tests)[N]) {
        QStringList columns;
        for (const ZeroTest<Row>& t : tests)
            columns << QString::fromUtf8(t.column);
        return columns;
    }

    // The stored values of a table the engines hold to their ranges, as the dialogs do; a 0
    // of a column in `zeroLines` has its own line already.
    void ranges(const QString& table, const QStringList& zeroLines = {}) {
        for (const EnteredValueProblem& p : StoredValueProblems(db_, table)) {
            if (p.empty || p.value != 0.0 || !zeroLines.contains(p.column))
                refuse(p.message);
            else
                refusals_.push_back(p.column + QStringLiteral("不能为0!"));  // its zero line
        }
    }

    void groupLongitudinal() {
        progress(QStringLiteral("上构纵向尺寸检查......"));
        zeroTests(ReadLongitudinalRow(db_), kLongitudinalZeros);
        ranges(LongitudinalTable(), zeroLineColumns(kLongitudinalZeros));
        diaphragmStiffness();
    }

    // The diaphragms' stiffness term the deck makes of the longitudinal layout and the flange
    // of the section at mid-span (the last edge change point's type), against the engines'
    // range: a height or thickness typed in mm gives a term far beyond it. None for hollow
    // slabs and given girder weights, whose term is fixed; a term that is not finite the deck
    // writer names.
    void diaphragmStiffness() {
        if (ReadTorsionRow(db_).shape == QStringLiteral("空心板") ||
            control_.calculation == QStringLiteral("用户输入上构梁重"))
            return;
        const LongitudinalRow l = ReadLongitudinalRow(db_);
        // The 截面信息 row the deck takes the flange from, none without one (the deck's 0).
        double flange = 0;
        QString flangeText = QStringLiteral("翼缘平均厚度0");
        const auto stations =
            rowsOf(db_, EdgeStationsTable(),
                   QStringLiteral("%1, rowid").arg(q(QStringLiteral("截面变化点序号"))));
        if (!stations.empty()) {
            const int type = IntField(stations.back(), QStringLiteral("截面类型号"));
            const auto rows = SelectAll(db_, ItemsInGridOrder(db_, SectionsTable()));
            for (size_t i = 0; i < rows.size(); ++i)
                if (StoredNumber(rows[i].value(QStringLiteral("截面类型编号"))) == type) {
                    flange = DoubleField(rows[i], QStringLiteral("翼缘平均厚度"));
                    flangeText = QStringLiteral("截面信息第%1行的翼缘平均厚度%2")
                                     .arg(i + 1)
                                     .arg(RuleNumber(flange));
                    break;
                }
        }
        const double term = DiaphragmStiffnessTerm(l.span.toDouble(), l.diaphragmCount.toInt(),
                                                   l.diaphragmHeight.toDouble(),
                                                   l.diaphragmThickness.toDouble(), flange);
        const engine::DeckValueRule& rule = engine::deck::kGeometryRules[17];
        if (!std::isfinite(term) || engine::deck::InRange(rule, DeckFloat(term)))
            return;
        const auto shown = [](const QVariant& v) {
            return isEmpty(v) ? QStringLiteral("空值") : v.toString().trimmed();
        };
        refuse(QStringLiteral("%1的横隔板刚度项(m3)应在%2到%3之间，而不是%4（由横隔板的高度%5、"
                              "横隔板的厚度%6、主梁计算跨径%7、每片梁的中横隔板数%8及%9算得，"
                              "请检查这些值，长度以m计）")
                   .arg(LongitudinalTable(), RuleNumber(rule.low), RuleNumber(rule.high),
                        QString::number(term, 'g', 6), shown(l.diaphragmHeight),
                        shown(l.diaphragmThickness), shown(l.span), shown(l.diaphragmCount),
                        flangeText));
    }

    void groupMaterials() {
        progress(QStringLiteral("材料信息检查......"));
        const MaterialRow m = ReadMaterialRow(db_);
        if (const auto grade = UnknownGirderGrade(m, control_.structureType == kReinforcedConcrete))
            error(*grade);
        zeroTests(m, kMaterialZeros);
        ranges(MaterialTable(), zeroLineColumns(kMaterialZeros));
    }

    void groupLoads() {
        progress(QStringLiteral("荷载信息检查......"));
        control_ = ReadControlRow(db_);
        const QString& code = control_.code;
        const QString car = ReadLoadRow(db_).vehicle;
        if ((code == kCode85 && !kVehicleGrades85.contains(car)) ||
            (code == kCode2004 && !kVehicleGrades2004.contains(car)))
            error(QStringLiteral("汽车荷载等级与规范不符!"));
        duplicateKeys(AxleTable(), QStringLiteral("编号"));
        loadRefusals();
    }

    void loadRefusals() {
        ranges(LoadTable());
        erection();
        ranges(SpecialVehicleTable());
        ranges(AxleTable());
    }

    // The diaphragms' erection: the deck has a value for precast (0), cast in place (100)
    // and partly cast (50) only.
    void erection() {
        const QVariant stored = ReadLoadRow(db_).erection;
        const auto code = StoredNumber(stored);
        if (code && (*code == 0 || *code == 50 || *code == 100))
            return;
        if (!code && isEmpty(stored))
            return;  // the deck's 0, precast
        refuse(
            QStringLiteral("荷载信息的安装方式应为0（预制）、100（现浇）或50（部分现浇），而不是%1")
                .arg(stored.toString()));
    }

    // The tendon lists a computation of a prestressed girder cannot do without, as F5 reads
    // them: the mean tendon area comes from the edge girder's list (the layers of a design,
    // the tendons of a check), and a check also draws the middle girder's own tendons when
    // its reinforcement differs. An empty list is named as F5 names it.
    void missingTendons() {
        if (control_.structureType != kPrestressed)
            return;
        const bool design = control_.calculation == kTendonDesign;
        const QString mode = design ? kTendonDesign : kTendonCheck;
        std::vector<int> girders = {1};
        if (!design && control_.reinforcementAlike == kDifferent)
            girders.push_back(2);
        for (const int girder : girders) {
            const QString table = TendonTable(mode, control_.method, girder);
            if (rowsOf(db_, table).empty())
                refuse(QStringLiteral("没有定义") + table + '!');
        }
    }

    static QString incompleteLayer(const QString& layerTable) {
        return layerTable + QStringLiteral("数据定义不全，请检查数据");
    }
    // A layer of distinct tendons whose table holds more or fewer rows than its 本层钢束总数:
    // the deck lists the table's tendons after the count, and the engine would give the
    // layers after it other layers' tendons, or stop on a line of the wrong length.
    static bool tendonsMiscounted(const QSqlRecord& layer, const std::vector<QSqlRecord>& tendons) {
        return TextField(layer, kLayerTypeColumn) == kDifferent &&
               static_cast<int>(DoubleField(layer, kLayerCountColumn)) !=
                   static_cast<int>(tendons.size());
    }

    // The layer tables of one girder against its estimate rows, each by its 层数.
    // In design mode the deck reads every layer, whatever the structure type: a layer
    // without its number or its table stops the deck and is refused. The prestressed engine
    // designs with the layers' tendons: a layer without tendons stops the design and is
    // refused too. A check reads no layer.
    void layers(Girder girder) {
        const bool read = control_.calculation == kTendonDesign;
        const bool designed = read && control_.structureType == kPrestressed;
        const auto lineOf = [&](bool refused) {
            return [this, refused](const QString& line) {
                if (refused)
                    refuse(line);
                else
                    error(line);
            };
        };
        const auto unread = lineOf(read);
        const auto problem = lineOf(designed);
        // In the order the grid shows them: by 层数.
        const auto estimate = rowsOf(db_, *EstimateTable(kPostTensioned, girder),
                                     QStringLiteral("%1, rowid").arg(q(kLayerKey)));
        const bool edge = girder == Girder::Edge;
        for (size_t i = 0; i < estimate.size(); ++i) {
            const QSqlRecord& layer = estimate[i];
            const QVariant j = field(layer, kLayerKey);
            if (j.isNull() || j.toInt() < 1) {
                unread(QStringLiteral("%1第%2行的层数没有定义，请检查数据")
                           .arg(TendonTable(kTendonDesign, kPostTensioned, edge ? 1 : 2))
                           .arg(i + 1));
                continue;
            }
            const QString name = LayerTable(girder, j.toInt());
            if (!TableExists(db_, name)) {
                unread(QStringLiteral("没有定义") + name);
                continue;
            }
            const auto tendons = rowsOf(db_, name);
            const double lastArea =
                tendons.empty() ? 0.0 : DoubleField(tendons.back(), QStringLiteral("钢束面积"));
            // A tendon area of 0 or less in a table that holds tendons has its range line.
            if (TextField(layer, kLayerTypeColumn) == kDifferent) {
                if (tendonsMiscounted(layer, tendons))
                    refuse(incompleteLayer(name));
                else if (tendons.empty())
                    problem(incompleteLayer(name));
                else if (lastArea <= 0)
                    error(incompleteLayer(name));
            } else if (tendons.empty()) {
                problem(QStringLiteral("没有定义") + name + QStringLiteral("数据"));
            } else if (edge && lastArea <= 0) {
                error(QStringLiteral("没有定义") + name + QStringLiteral("数据"));
            }
            // The tendons' values, each named by its row.
            ranges(name);
        }
    }

    void groupLayers() {
        progress(QStringLiteral("预应力钢束信息检查......"));
        for (const QString& table : AllTendonTables())
            duplicateKeys(table, table.contains(QStringLiteral("验算")) ? QStringLiteral("钢束编号")
                                                                        : kLayerKey);
        for (const QString& table : TableNames(db_)) {
            static const QRegularExpression layerTables(
                QStringLiteral("^[边中]梁第[1-9][0-9]*层钢束信息$"));
            if (layerTables.match(table).hasMatch())
                duplicateKeys(table, QStringLiteral("本层钢束编号"));
        }
        tendonTableRanges();
        tensionSteelWithinSections();
        missingTendons();
        deckTendonRefusals();
        if (control_.method != kPostTensioned)
            return;
        layers(Girder::Edge);
        if (control_.reinforcementAlike == kDifferent)
            layers(Girder::Middle);
    }

    void tendonTableRanges() {
        ranges(PrestressDesignTable());
        ranges(RebarTable());
        for (const QString& tendons : AllTendonTables())
            ranges(tendons);
    }

    // What the deck writer refuses of the tendons, in its words: a tensioning batch the
    // batch files cannot take, and a bend-up count below 1 where the deck counts the anchor
    // rows by it (a negative count outside the engine's range has its range line already).
    void deckTendonRefusals() {
        if (const auto batch = DeckBatchRefusal(db_, control_))
            refuse(*batch);
        const QVariant perBend = ReadPrestressDesignRow(db_).perBend;
        if (const auto bends = BendCountRefusal(control_, perBend)) {
            const auto ranged = StoredValueProblems(db_, PrestressDesignTable());
            if (std::none_of(ranged.begin(), ranged.end(), [](const EnteredValueProblem& p) {
                    return p.column == QStringLiteral("预应力钢束每次起弯数");
                }))
                refuse(*bends);
        }
    }

    // The tension steel's centroid (重心至梁底的距离 of the reinforcement) inside every section
    // the reinforced-concrete engine designs: below the top node line of the section at each
    // change point of the edge girder, and of the middle girder where there are three girders
    // or more. The first station that fails is named, as the engine names it; a centroid
    // outside its range and a section without node lines have their own lines.
    void tensionSteelWithinSections() {
        if (control_.structureType != kReinforcedConcrete)
            return;
        const QVariant stored = ReadRebarRow(db_).centroidToBottom;
        const auto cover = StoredNumber(stored);
        if (!cover || !engine::deck::InRange(engine::deck::kRebarRules[1], *cover))
            return;
        std::vector<std::pair<QString, QString>> blocks = {
            {EdgeStationsTable(), QStringLiteral("边梁")}};
        if (ReadTransverseInfoRow(db_).girderCount.toInt() >= 3)
            blocks.push_back(
                {ListedStationTable(2, control_.sectionsAlike), QStringLiteral("中梁")});
        for (const auto& [table, girder] : blocks) {
            if (!TableExists(db_, table))
                continue;
            const auto stations = rowsOf(
                db_, table, QStringLiteral("%1, rowid").arg(q(QStringLiteral("截面变化点序号"))));
            for (size_t k = 0; k < stations.size(); ++k) {
                const QSqlRecord& station = stations[k];
                const QVariant key = field(station, QStringLiteral("截面变化点序号"));
                const int type =
                    static_cast<int>(DoubleField(station, QStringLiteral("截面类型号")));
                const auto lines = nodeLinesOf(type);
                if (!lines || lines->empty())
                    continue;
                const double top = DoubleField(lines->back(), QStringLiteral("至下缘高度"));
                if (DeckFloat(*cover) < DeckFloat(top))
                    continue;
                refuse(QStringLiteral("%1的重心至梁底的距离%2不小于%3第%4号截面变化点的截面高度%5"
                                      "（第%6类截面参数），钢筋不在截面之内")
                           .arg(RebarTable(), RuleNumber(*cover), girder,
                                key.isNull() ? QString::number(k + 1) : key.toString(),
                                RuleNumber(top))
                           .arg(type));
                return;
            }
        }
    }

    // The tendons' refusals: the tendon tables against their rules, and the layers of a
    // post-tensioned project as the layer check refuses them.
    void tendonRefusals() {
        tendonTableRanges();
        tensionSteelWithinSections();
        missingTendons();
        deckTendonRefusals();
        if (control_.method != kPostTensioned)
            return;
        layers(Girder::Edge);
        if (control_.reinforcementAlike == kDifferent)
            layers(Girder::Middle);
    }

    struct ExistingLayer {
        QSqlRecord row;  // the layer's estimate row
        int number;      // its 层数
        QString table;   // its layer table
    };

    // The girder's estimate rows with a 层数 of 1 or more whose layer table exists, in `order`;
    // the others are reported by layers().
    std::vector<ExistingLayer> existingLayers(Girder girder, const QString& order = {}) {
        std::vector<ExistingLayer> found;
        for (const QSqlRecord& layer : rowsOf(db_, *EstimateTable(kPostTensioned, girder), order)) {
            const QVariant j = field(layer, kLayerKey);
            if (j.isNull() || j.toInt() < 1)
                continue;
            QString name = LayerTable(girder, j.toInt());
            if (TableExists(db_, name))
                found.push_back({layer, j.toInt(), std::move(name)});
        }
        return found;
    }

    void anchors(Girder girder) {
        const QString message =
            girder == Girder::Edge
                ? QStringLiteral("边梁第%1层第%2号钢束左锚点距支点距离不能大于０!")
                : QStringLiteral("中梁第%1层第%2号钢束左锚点距支点距离不能大于０!");
        for (const auto& [layer, j, name] : existingLayers(girder)) {
            const auto tendons = rowsOf(
                db_, name, QStringLiteral("%1, rowid").arg(q(QStringLiteral("本层钢束编号"))));
            for (size_t k = 0; k < tendons.size(); ++k)
                if (DoubleField(tendons[k], QStringLiteral("左锚点至支点距离")) > 0)
                    error(message.arg(j).arg(k + 1));
        }
    }

    // No tendon anchored beyond the next span's support, 相邻跨支座之间的距离 before this
    // one: the prestressed engine refuses it. Each anchor named by its table and row as the
    // grid shows them.
    void anchorsWithinSpan() {
        const auto gap = StoredNumber(ReadLongitudinalRow(db_).supportGap);
        if (!gap)
            return;  // group 8 names an empty distance
        const auto test = [&](const QString& table, const QString& column) {
            if (!TableExists(db_, table))
                return;
            const auto rows = SelectAll(db_, ItemsInGridOrder(db_, table));
            for (size_t k = 0; k < rows.size(); ++k) {
                // One outside its range has its own line.
                const auto anchor = StoredNumber(field(rows[k], column));
                if (anchor && engine::deck::InRange(engine::deck::kTendonAnchorRule, *anchor) &&
                    *anchor < -*gap)
                    refuse(
                        QStringLiteral("%1第%2行的%3为%4，在相邻跨支座之外（相邻跨支座之间的距离为"
                                       "%5），锚点应在本跨主梁上")
                            .arg(table)
                            .arg(k + 1)
                            .arg(column, RuleNumber(*anchor), RuleNumber(*gap)));
            }
        };
        const bool post = control_.method == kPostTensioned;
        std::vector<Girder> girders = {Girder::Edge};
        if (control_.reinforcementAlike == kDifferent)
            girders.push_back(Girder::Middle);
        for (const Girder girder : girders) {
            if (control_.calculation == kTendonDesign && post) {
                for (const QSqlRecord& layer :
                     rowsOf(db_, *EstimateTable(kPostTensioned, girder))) {
                    const QVariant j = field(layer, kLayerKey);
                    if (!j.isNull() && j.toInt() >= 1)
                        test(LayerTable(girder, j.toInt()), QStringLiteral("左锚点至支点距离"));
                }
            } else if (control_.calculation != kTendonDesign) {
                test(TendonTable(kTendonCheck, post ? kPostTensioned : kPretensioned,
                                 girder == Girder::Edge ? 1 : 2),
                     QStringLiteral("X1"));
            }
        }
    }

    void groupAnchors() {
        if (control_.structureType != kPrestressed)
            return;
        anchorsWithinSpan();
        if (control_.method != kPostTensioned || control_.calculation != kTendonDesign)
            return;
        anchors(Girder::Edge);
        if (control_.reinforcementAlike == kDifferent)
            anchors(Girder::Middle);
    }

    QSqlDatabase db_;
    const CheckSink& sink_;
    ControlRow control_;
    CheckState state_ = CheckState::Ok;
    bool quiet_ = false;  // the refusals only, without lines
    std::vector<QString> refusals_;
};

}  // namespace

// Both runs read inside one read transaction, each statement once: the checks ask after the
// same tables and rows many times, and each statement on its own would take and release the
// file's lock. The transaction ends with the run, before anything is written.
CheckState RunDataCheck(QSqlDatabase db, const CheckSink& append) {
    const ReadSnapshot reads(db);
    return Run(db, append).all();
}

std::vector<QString> EngineRefusals(QSqlDatabase db) {
    const ReadSnapshot reads(db);
    const CheckSink none = [](CheckState, const QString&) {};
    return Run(db, none).engineRefusals();
}

std::optional<QString> FirstEngineRefusal(QSqlDatabase db) {
    const std::vector<QString> refusals = EngineRefusals(db);
    if (refusals.empty())
        return std::nullopt;
    return refusals.front();
}

}  // namespace vantry
