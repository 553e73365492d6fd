#include "CheckDB.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "DialogConventions.h"
#include "EngineRules.h"
#include "PrestressDesign.h"
#include "engines/common/SpecialVehicleRules.h"
#include "main/project/ConcreteStrength.h"
#include "main/project/DeckNumbers.h"
#include "main/project/DiaphragmStiffness.h"
#include "main/project/InputTableNames.h"
#include "main/project/MainFormRules.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectTrees.h"
#include "main/project/SectionRows.h"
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

// Fails for an empty value and a number below the bound; a text that is no number has its
// own line.
bool belowBound(const QVariant& v, double bound) {
    if (isEmpty(v))
        return true;
    const auto d = StoredNumber(v);
    return d && *d < bound;
}

// Fails for the number 0 only; an empty value passes.
bool isZero(const QVariant& v) {
    const auto d = StoredNumber(v);
    return d && *d == 0.0;
}

// Every row of a table in its stored order; a missing table is a database error.
std::vector<QSqlRecord> rowsOf(QSqlDatabase db, const QString& table, const QString& order = {}) {
    const QString name = CheckedTableName(table);
    if (!TableExists(db, name))
        throw DatabaseError(QStringLiteral("数据表 %1 不存在").arg(name));
    return SelectAll(db, QStringLiteral("Select * From %1 Order By %2")
                             .arg(q(name), order.isEmpty() ? QStringLiteral("rowid") : order));
}

bool isNodeTable(const QString& table) {
    static const QRegularExpression nodes(QStringLiteral("^第[1-9][0-9]*类截面参数$"));
    return nodes.match(table).hasMatch();
}

bool isLayerTable(const QString& table) {
    static const QRegularExpression layers(QStringLiteral("^[边中]梁第[1-9][0-9]*层钢束信息$"));
    return layers.match(table).hasMatch();
}

QString nodeTableOf(int type) {
    return QString::fromStdString(SectionNodeTableName(type));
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
        if (!missingRow(ControlTable())) {
            numberLines(ControlTable());
            ranges(ControlTable());
            memberClass();
        }
        missingRow(LoadTable());
        if (!missingRow(TransverseTable())) {
            numberLines(TransverseTable());
            ranges(TransverseTable());
        }
        sectionsDefined();
        numberLines(SectionsTable());
        numberLines(isNodeTable);
        sectionKeys();
        sectionTypesDefined();
        sectionRanges();
        numberLines(EdgeStationsTable());
        numberLines(MiddleStationsTable());
        changePointKeys();
        changePointSections();
        changePointRanges();
        if (!missingRow(TorsionTable())) {
            numberLines(TorsionTable());
            torsion();
        }
        if (!missingRow(LongitudinalTable())) {
            numberLines(LongitudinalTable());
            longitudinalZeros();
            ranges(LongitudinalTable(), zeroLineColumns(kLongitudinalZeros));
            diaphragmStiffness();
        }
        if (!missingRow(MaterialTable())) {
            numberLines(MaterialTable());
            ranges(MaterialTable(), zeroLineColumns(kMaterialZeros));
        }
        loadRefusals();
        tendonRefusals();
        if (control_.structureType == kPrestressed) {
            anchorsWithinSpan();
            anchorsRightOfSupport();
        }
        remainingNumberLines();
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
    // A red line that names what an engine would refuse: a computation refuses it too. A
    // number that rows of one of `causes` share, or that one lacks, may be why: a computation
    // refuses that first.
    void refuse(const QString& line, std::initializer_list<QString> causes = {}) {
        for (const QString& table : causes) {
            const auto found = causes_.find(table);
            if (found == causes_.end())
                continue;
            for (const QString& cause : found->second)
                refusals_.push_back(cause);
            causes_.erase(found);
        }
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
            if (isNodeTable(table))
                lacking(table, declared(kSectionNodeColumns));
            else if (isLayerTable(table))
                lacking(table, declared(kLayerTableColumns));
        }
    }

    // A settings table the deck reads without its row, which the engines cannot compute
    // without: named as such (its values would read as empty) and refused. False when it has
    // its row (or is missing, which its reader names).
    bool missingRow(const QString& table) {
        if (!TableExists(db_, table) || !FirstRow(db_, table).isEmpty())
            return false;
        refuse(QStringLiteral("没有定义") + table + u'!');
        return true;
    }

    // The values the deck takes as numbers that are none (DeckNumberProblems), read once; each
    // named where its table is checked, refused as the deck writer refuses them.
    const std::vector<DeckNumberProblem>& numberProblems() {
        if (!numbers_) {
            numbers_ = DeckNumberProblems(db_, control_);
            numbersNamed_.assign(numbers_->size(), false);
        }
        return *numbers_;
    }
    // A value that is a number but not a finite one is left to its value rule, whose line
    // shows it; the last call, for every table, names those no rule has named.
    template <typename Match>
    void numberLines(const Match& tables, bool last = false) {
        const auto& problems = numberProblems();
        for (size_t i = 0; i < problems.size(); ++i) {
            const DeckNumberProblem& p = problems[i];
            if (numbersNamed_[i] || !tables(p.table) || (p.notFinite && !last))
                continue;
            numbersNamed_[i] = true;
            if (!p.notFinite || !rangeNamed_.contains({p.table, p.column, p.row}))
                refuse(p.message);
        }
    }
    void numberLines(const QString& table) {
        numberLines([&](const QString& t) { return t == table; });
    }
    // The values no other line has named, after all groups.
    void remainingNumberLines() {
        numberLines([](const QString&) { return true; }, true);
    }
    // Whether a value of the table's column (of its row in the grid's order; 0 any row) is no
    // number the deck could take, and has that line.
    bool noDeckNumber(const QString& table, const QString& column, int row = 0) {
        const auto& problems = numberProblems();
        return std::any_of(problems.begin(), problems.end(), [&](const DeckNumberProblem& p) {
            return p.table == table && p.column == column && (row == 0 || p.row == row);
        });
    }

    // Rows that share their number, or have none, in a table the grids keep numbered 1 to n:
    // the counts, the child tables and the deck go by those numbers. Named each; where the
    // deck writes the rows by their numbers (the change points, the node lines, the section
    // types), a computation refuses them before what an engine would refuse of that table's
    // rows (`asCause`). A table or column the project lacks is named where it is read.
    void keyDamage(const QString& table, const QString& key, bool asCause = false,
                   bool emptyKeys = true) {
        if (!TableExists(db_, table))
            return;
        const auto columns = ColumnNames(db_, table);
        if (std::find(columns.begin(), columns.end(), key) == columns.end())
            return;
        // One read: the numbers two rows or more share, and the rows without one.
        QStringList lines;
        int empty = 0;
        for (const QSqlRecord& r :
             SelectAll(db_, QStringLiteral("Select %1, count(*) From %2 Group By %1 Having "
                                           "count(*) > 1 Or %1 Is Null Or Trim(%1) = '' "
                                           "Order By %1")
                                .arg(q(key), q(CheckedTableName(table))))) {
            if (isEmpty(r.value(0)))
                empty += r.value(1).toInt();
            else
                lines << QStringLiteral("%1中%2为%3的行有%4行，编号不可重复!")
                             .arg(table, key, r.value(0).toString())
                             .arg(r.value(1).toInt());
        }
        if (emptyKeys && empty > 0)
            lines << QStringLiteral("%1中有%2行的%3为空，编号不可为空!")
                         .arg(table)
                         .arg(empty)
                         .arg(key);
        for (const QString& line : lines) {
            if (quiet_ && asCause)
                causes_[table].push_back(line);
            else
                error(line);
        }
    }

    void groupControl() {
        progress(QStringLiteral("开始数据检查......"));
        missingColumns();
        control_ = ReadControlRow(db_);
        progress(QStringLiteral("控制信息数据检查......"));
        if (!missingRow(ControlTable())) {
            numberLines(ControlTable());
            if (belowBound(control_.importance, 0.9))
                error(QStringLiteral("结构重要性系数") + QStringLiteral("数据不能小于0.9!"));
        }
        if (!missingRow(LoadTable())) {
            const QString& code = control_.code;
            const QString car = ReadLoadRow(db_).vehicle;
            if (code == kCode85 && kVehicleGrades2004.contains(car))
                error(QStringLiteral("汽车荷载等级与85桥梁规范不符,请重新选择汽车荷载!"));
            else if (code != kCode85 && !kVehicleGrades2004.contains(car))
                error(QStringLiteral("汽车荷载等级与04桥梁规范不符,请重新选择汽车荷载!"));
        }
        if (!rowMissing(ControlTable())) {
            ranges(ControlTable());
            memberClass();
        }
    }

    bool rowMissing(const QString& table) {
        return TableExists(db_, table) && FirstRow(db_, table).isEmpty();
    }

    // A prestressed project's 预应力构件 other than the two texts the control dialog stores.
    void memberClass() {
        if (const auto refusal = MemberClassRefusal(control_))
            refuse(*refusal);
    }

    void groupTransverse() {
        progress(QStringLiteral("上构横向信息数据检查......"));
        if (missingRow(TransverseTable()))
            return;
        numberLines(TransverseTable());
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
        numberLines(SectionsTable());
        numberLines(isNodeTable);
        sectionKeys();
        sectionTypesDefined();
        sectionRanges();
    }

    // No section types: every station would have a section without node lines.
    void sectionsDefined() {
        if (RecordCount(db_, SectionsTable()) == 0)
            refuse(QStringLiteral("没有定义主梁截面信息!"));
    }

    // The section types' numbers, and the node lines' of each section type listed.
    void sectionKeys() {
        keyDamage(SectionsTable(), QStringLiteral("截面类型编号"), true);
        const SectionInfoRows sections(db_);
        for (const QSqlRecord& r : sections.rows())
            if (const auto type = StoredNumber(field(r, QStringLiteral("截面类型编号")));
                type && *type >= 1 && *type == std::floor(*type) && *type <= 99999)
                keyDamage(nodeTableOf(static_cast<int>(*type)), QStringLiteral("变宽点序号"), true);
    }

    // The section types the change points the deck writes take, each once, in the order of
    // their numbers.
    std::vector<int> changePointTypes() {
        std::vector<int> types;
        for (const int girder : {1, 2}) {
            if (!HasOwnStations(girder, control_.sectionsAlike))
                continue;
            const QString& table = StationTable(girder, control_.sectionsAlike);
            if (!TableExists(db_, table))
                continue;  // the next group names it
            for (const QSqlRecord& r : ChangePointsInOrder(db_, table)) {
                const auto type = StoredNumber(field(r, QStringLiteral("截面类型号")));
                if (type && *type >= 1 && *type == std::floor(*type) &&
                    std::find(types.begin(), types.end(), static_cast<int>(*type)) == types.end())
                    types.push_back(static_cast<int>(*type));
            }
        }
        std::sort(types.begin(), types.end());
        return types;
    }

    // A change point whose section type has no 截面信息 row of its number: the deck would give
    // its section no node lines. Named by the first change point of each girder that takes it.
    void sectionTypesDefined() {
        if (!TableExists(db_, SectionsTable()) || RecordCount(db_, SectionsTable()) == 0)
            return;  // no section types at all has its own line
        const SectionInfoRows infos(db_);
        for (const int girder : {1, 2}) {
            if (!HasOwnStations(girder, control_.sectionsAlike))
                continue;
            const QString& table = StationTable(girder, control_.sectionsAlike);
            if (!TableExists(db_, table))
                continue;
            std::vector<int> named;
            const auto points = ChangePointsInOrder(db_, table);
            for (size_t i = 0; i < points.size(); ++i) {
                const QVariant stored = field(points[i], QStringLiteral("截面类型号"));
                const auto type = StoredNumber(stored);
                if (!type || *type != std::floor(*type) || std::fabs(*type) > 99999 ||
                    infos.of(static_cast<int>(*type)) != nullptr)
                    continue;  // a value that is no whole number has its own line
                const int t = static_cast<int>(*type);
                if (std::find(named.begin(), named.end(), t) != named.end())
                    continue;
                named.push_back(t);
                const QVariant key = field(points[i], QStringLiteral("截面变化点序号"));
                refuse(QStringLiteral("%1第%2号截面变化点的截面类型%3在截面信息中没有定义!")
                           .arg(table, key.isNull() ? QString::number(i + 1) : key.toString())
                           .arg(t),
                       {SectionsTable()});
            }
        }
    }

    void sectionRanges() {
        // The node lines of every section type a change point takes, as the deck reads them.
        const std::vector<int> types = changePointTypes();
        for (const EnteredValueProblem& p : SectionRowProblems(db_, types))
            refuse(p.message, {SectionsTable()});
        for (const int type : types)
            ranges(nodeTableOf(type));
    }

    void groupChangePoints() {
        progress(QStringLiteral("主梁纵向信息检查......"));
        numberLines(EdgeStationsTable());
        numberLines(MiddleStationsTable());
        changePointKeys();
        changePointSections();
        changePointRanges();
    }

    void changePointKeys() {
        for (const int kind : {1, 2})
            if (HasOwnStations(kind, control_.sectionsAlike))
                keyDamage(StationTable(kind, control_.sectionsAlike),
                          QStringLiteral("截面变化点序号"), true);
    }

    // The node lines of a section type by 变宽点序号, bottom to top; none when the table is
    // missing and only the refusals are asked for (the deck names a missing table).
    std::optional<std::vector<QSqlRecord>> nodeLinesOf(int type) {
        const QString table = nodeTableOf(type);
        if (quiet_ && !TableExists(db_, table))
            return std::nullopt;
        if (!TableExists(db_, CheckedTableName(table)))
            throw DatabaseError(QStringLiteral("数据表 %1 不存在").arg(table));
        return NodeLinesInOrder(db_, type);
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
            int type;
        };
        std::vector<Point> points;
        const auto rows = rowsOf(db_, EdgeStationsTable());
        for (const QSqlRecord& r : rows) {
            const int type = static_cast<int>(DoubleField(r, QStringLiteral("截面类型号")));
            const auto lines = nodeLinesOf(type);
            if (!lines)
                points.push_back({std::nullopt, 0, type});
            else
                points.push_back({lines->empty()
                                      ? 0.0
                                      : DoubleField(lines->back(), QStringLiteral("至下缘高度")),
                                  static_cast<int>(lines->size()), type});
        }
        for (size_t k = 1; k < points.size(); ++k)
            if (points[k - 1].height && points[k].height &&
                *points[k - 1].height != *points[k].height &&
                points[k - 1].lines != points[k].lines)
                refuse(QStringLiteral("边梁第%1号截面和第%2号截面高度不相同!").arg(k).arg(k + 1),
                       {EdgeStationsTable(), nodeTableOf(points[k - 1].type),
                        nodeTableOf(points[k].type)});
        if (rows.empty())
            refuse(QStringLiteral("没有定义") + EdgeStationsTable() + u'!');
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
            const auto rows = ChangePointsInOrder(db_, CheckedTableName(table));
            // As many stations as the deck's control record counts; none has its own line.
            const engine::DeckValueRule& count =
                engine::deck::kControlRules[table == EdgeStationsTable() ? 9 : 10];
            if (!rows.empty() && !engine::deck::InRange(count, static_cast<double>(rows.size())))
                refuse(QStringLiteral("%1的截面变化点数应在%2到%3之间，而不是%4（%5）")
                           .arg(table, RuleNumber(count.low), RuleNumber(count.high))
                           .arg(rows.size())
                           .arg(QString::fromUtf8(count.note.data(),
                                                  static_cast<qsizetype>(count.note.size()))),
                       {table});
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
                    refuse(*m, {table});
                else if (before)
                    if (const auto order =
                            ChangePointOrder(before->first, *distance, what, before->second))
                        refuse(*order, {table});
                before = std::pair{*distance, point};
            }
            if (before)
                if (const auto m = shortOfMidSpan(before->first, girder + before->second + u'的'))
                    refuse(*m, {table});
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
        if (missingRow(TorsionTable()))
            return;
        numberLines(TorsionTable());
        torsion();
    }

    // The torsion array: its values against their range first; then, where they are in range,
    // a girder they leave without torsional stiffness, on which the distribution engine stops
    // (named "没有定义主梁抗扭刚度数组!" where the flange thickness HBT5, or ZHBT5 for different
    // sections, is 0 or empty, otherwise by the girder and its dimensions); a flange thickness of
    // 0 with which the girders keep their stiffness is named only. Then the carriageway against
    // the girders' layout.
    void torsion() {
        const QString line = QStringLiteral("没有定义主梁抗扭刚度数组!");
        const size_t before = refusals_.size();
        ranges(TorsionTable());
        const TorsionRow r = ReadTorsionRow(db_);
        const bool differ = control_.sectionsAlike == kDifferent;
        // Zero tests: an empty HBT5 or ZHBT5 is not 0.
        const bool zero = isZero(r.edge[4]) || (differ && isZero(r.middle[4]));
        std::optional<QString> none;
        if (refusals_.size() == before)
            none = GirderWithoutTorsionStiffness(db_, control_);
        if (none) {
            // An empty flange thickness is the deck's 0.
            const bool noFlange = zero || isEmpty(r.edge[4]) || (differ && isEmpty(r.middle[4]));
            refuse(noFlange ? line : *none);
        } else if (zero) {
            error(line);
        }
        carriagewayWithinReach();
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

    // The zero lines of the longitudinal row a 0 of which the engines stop on, though their
    // range takes it: a distance of 0 from the support to where the distribution coefficients
    // change, whose shear the internal-force engine cannot compute; and no distance to the
    // next span's support where a tendon is anchored left of this one, which would then lie
    // beyond that support (each anchor's own line follows). The span's zero line stands for
    // its range line (see ranges()).
    void longitudinalZeros() {
        const LongitudinalRow l = ReadLongitudinalRow(db_);
        if (isZero(l.distributionChange))
            refuse(QStringLiteral("主梁支点与跨中横向分配系数变化点到左支点距离不能为0!"));
        if (isZero(l.supportGap) && !anchorsBeyondNextSupport().empty())
            refuse(QStringLiteral("相邻跨支座之间的距离不能为0!"));
    }

    // The stored values of a table the engines hold to their ranges, as the dialogs do; a 0
    // of a column in `zeroLines` has its own line already.
    void ranges(const QString& table, const QStringList& zeroLines = {}) {
        const std::initializer_list<QString> causes = {table};
        for (const EnteredValueProblem& p : StoredValueProblems(db_, table)) {
            rangeNamed_.insert({table, p.column, std::max(p.row, 1)});
            if (p.empty || p.value != 0.0 || !zeroLines.contains(p.column))
                refuse(p.message, causes);
            else
                refusals_.push_back(p.column + QStringLiteral("不能为0!"));  // its zero line
        }
    }

    void groupLongitudinal() {
        progress(QStringLiteral("上构纵向尺寸检查......"));
        if (missingRow(LongitudinalTable()))
            return;
        numberLines(LongitudinalTable());
        const LongitudinalRow l = ReadLongitudinalRow(db_);
        for (const ZeroTest<LongitudinalRow>& t : kLongitudinalZeros)
            if (isZero(l.*t.value)) {
                const QString zeroLine = QString::fromUtf8(t.column) + QStringLiteral("不能为0!");
                const bool stops = t.value == &LongitudinalRow::distributionChange ||
                                   (t.value == &LongitudinalRow::supportGap &&
                                    !anchorsBeyondNextSupport().empty());
                if (stops)
                    refuse(zeroLine);
                else
                    error(zeroLine);
            }
        ranges(LongitudinalTable(), zeroLineColumns(kLongitudinalZeros));
        diaphragmStiffness();
    }

    // The diaphragms' stiffness term the deck makes of the longitudinal layout and the flange
    // of the section at mid-span, against the engines' range: a height or thickness typed in
    // mm gives a term far beyond it. None where the deck gives a fixed term; a term that is not
    // finite the deck writer names.
    void diaphragmStiffness() {
        const auto flange = DiaphragmFlangeOf(db_, control_, ReadTorsionRow(db_));
        if (!flange)
            return;
        const LongitudinalRow l = ReadLongitudinalRow(db_);
        const double term = DiaphragmStiffnessTerm(
            l.span.toDouble(), l.diaphragmCount.toInt(), l.diaphragmHeight.toDouble(),
            l.diaphragmThickness.toDouble(), flange->thickness);
        const engine::DeckValueRule& rule = engine::deck::kGeometryRules[17];
        if (!std::isfinite(term) || engine::deck::InRange(rule, DeckFloat(term)))
            return;
        const auto shown = [](const QVariant& v) {
            return isEmpty(v) ? QStringLiteral("空值") : v.toString().trimmed();
        };
        const QString flangeText = flange->sectionRow == 0
                                       ? QStringLiteral("翼缘平均厚度0")
                                       : QStringLiteral("截面信息第%1行的翼缘平均厚度%2")
                                             .arg(flange->sectionRow)
                                             .arg(RuleNumber(flange->thickness));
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
        if (missingRow(MaterialTable()))
            return;
        numberLines(MaterialTable());
        const MaterialRow m = ReadMaterialRow(db_);
        if (const auto grade = UnknownGirderGrade(m, control_.structureType == kReinforcedConcrete))
            error(*grade);
        zeroTests(m, kMaterialZeros);
        ranges(MaterialTable(), zeroLineColumns(kMaterialZeros));
    }

    void groupLoads() {
        progress(QStringLiteral("荷载信息检查......"));
        control_ = ReadControlRow(db_);
        if (!rowMissing(LoadTable())) {
            const QString& code = control_.code;
            const QString car = ReadLoadRow(db_).vehicle;
            if ((code == kCode85 && !kVehicleGrades85.contains(car)) ||
                (code == kCode2004 && !kVehicleGrades2004.contains(car)))
                error(QStringLiteral("汽车荷载等级与规范不符!"));
        }
        keyDamage(AxleTable(), QStringLiteral("编号"));
        loadRefusals();
        specialVehicleTaken();
    }

    void loadRefusals() {
        numberLines(LoadTable());
        numberLines(SpecialVehicleTable());
        numberLines(AxleTable());
        if (!rowMissing(LoadTable())) {
            ranges(LoadTable());
            erection();
        }
        ranges(SpecialVehicleTable());
        ranges(AxleTable());
    }

    // The special vehicle the distribution engine computes, where it is not the one entered:
    // one of fewer axles than a vehicle has is computed as none, and on an urban deck the
    // class's standard vehicle is computed in its place. Named only: the engines compute.
    void specialVehicleTaken() {
        const SpecialVehicleRow vehicle = ReadSpecialVehicleRow(db_);
        const int axles = SpecialVehicleAxleCount(vehicle);
        if (!vehicle.tableExists || axles < 1 ||
            noDeckNumber(SpecialVehicleTable(), QStringLiteral("特载轴位个数")))
            return;  // no special vehicle; a count that is no number has its own line
        if (axles < engine::rules::kLeastSpecialVehicleAxles) {
            error(QStringLiteral("特载信息的特载轴位个数为%1：少于%2个轴位的特载计算程序不计，"
                                 "特载内力为0，请输入特载的全部轴位")
                      .arg(axles)
                      .arg(engine::rules::kLeastSpecialVehicleAxles));
            return;
        }
        if (control_.code == kCode85)
            return;
        const QString grade = ReadLoadRow(db_).vehicle;
        const engine::rules::UrbanVehicle* standard = engine::rules::UrbanStandardVehicle(
            UrbanBridgeFlag(grade), static_cast<float>(VehicleClassCode2004(grade)));
        if (standard == nullptr)
            return;
        // The special vehicle as entered: its axles and their total load.
        double total = 0;
        if (TableExists(db_, AxleTable()))
            for (const QSqlRecord& axle : SelectAll(db_, ItemsInGridOrder(db_, AxleTable())))
                total += StoredNumber(axle.value(QStringLiteral("轴重"))).value_or(0.0);
        error(QStringLiteral("汽车荷载等级为%1，计算程序以%1的标准车（%2个轴，共%3kN）计算特载，"
                             "特载信息中的特载（%4个轴，共%5kN）不参与计算")
                  .arg(grade)
                  .arg(standard->axleCount)
                  .arg(RuleNumber(standard->totalLoad()))
                  .arg(axles)
                  .arg(RuleNumber(total)));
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
            const auto number = StoredNumber(j);
            if (!isEmpty(j) && (!number || *number != std::floor(*number))) {
                // Named as the deck's check of its numbers names it, where the deck reads it.
                if (!noDeckNumber(*EstimateTable(kPostTensioned, girder), kLayerKey,
                                  static_cast<int>(i) + 1))
                    unread(QStringLiteral("%1第%2行的层数“%3”不是整数，请检查数据")
                               .arg(TendonTable(kTendonDesign, kPostTensioned, edge ? 1 : 2))
                               .arg(i + 1)
                               .arg(j.toString().trimmed()));
                continue;
            }
            if (isEmpty(j) || *number < 1) {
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
        // A layer without its number has its own line below.
        for (const QString& table : AllTendonTables()) {
            const bool check = table.contains(QStringLiteral("验算"));
            keyDamage(table, check ? QStringLiteral("钢束编号") : kLayerKey, false, check);
        }
        for (const QString& table : TableNames(db_))
            if (isLayerTable(table))
                keyDamage(table, QStringLiteral("本层钢束编号"));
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

    // The prestressing steel and the ordinary bars (their rows where the girder needs them),
    // then the tendon tables.
    void tendonTableRanges() {
        const bool prestressed = control_.structureType == kPrestressed;
        if (prestressed ? !missingRow(PrestressDesignTable())
                        : !rowMissing(PrestressDesignTable())) {
            numberLines(PrestressDesignTable());
            ranges(PrestressDesignTable());
        }
        if (!missingRow(RebarTable())) {
            numberLines(RebarTable());
            ranges(RebarTable());
        }
        numberLines([](const QString& table) {
            return AllTendonTables().contains(table) || isLayerTable(table);
        });
        for (const QString& tendons : AllTendonTables())
            ranges(tendons);
    }

    // What the deck writer refuses of the tendons, in its words: a tensioning batch the
    // batch files cannot take, and a bend-up count below 1 where the deck counts the anchor
    // rows by it (a negative count outside the engine's range has its range line already).
    void deckTendonRefusals() {
        if (const auto batch = DeckBatchRefusal(db_, control_))
            refuse(*batch);
        if (rowMissing(PrestressDesignTable()))
            return;  // named as such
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
            const auto stations = ChangePointsInOrder(db_, CheckedTableName(table));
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
                           .arg(type),
                       {table, nodeTableOf(type)});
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

    // Tendons anchored right of the support, each named by its layer and its place in the
    // layer's table. The design takes a tendon's bend from its anchor only where that lies at
    // or left of the support: its guide points would run out of order, or its bend stand
    // elsewhere than designed. Refused where the deck gives the design the layer (the middle
    // girder's own layers where its estimate differs too).
    void anchors(Girder girder, bool read) {
        const QString message =
            girder == Girder::Edge
                ? QStringLiteral("边梁第%1层第%2号钢束左锚点距支点距离不能大于０!")
                : QStringLiteral("中梁第%1层第%2号钢束左锚点距支点距离不能大于０!");
        for (const auto& [layer, j, name] : existingLayers(girder)) {
            const auto tendons = rowsOf(
                db_, name, QStringLiteral("%1, rowid").arg(q(QStringLiteral("本层钢束编号"))));
            for (size_t k = 0; k < tendons.size(); ++k)
                if (DoubleField(tendons[k], QStringLiteral("左锚点至支点距离")) > 0) {
                    if (read)
                        refuse(message.arg(j).arg(k + 1));
                    else
                        error(message.arg(j).arg(k + 1));
                }
        }
    }

    // Group 11's condition: a post-tensioned prestressed design; and whether the deck reads
    // the middle girder's own layers.
    bool designsAnchors() const {
        return control_.structureType == kPrestressed && control_.method == kPostTensioned &&
               control_.calculation == kTendonDesign;
    }
    bool middleLayersRead() {
        return control_.reinforcementAlike == kDifferent && !rowMissing(PrestressDesignTable()) &&
               ReadPrestressDesignRow(db_).estimateAlike == kDifferent;
    }
    void anchorsRightOfSupport() {
        if (!designsAnchors())
            return;
        anchors(Girder::Edge, true);
        if (control_.reinforcementAlike == kDifferent)
            anchors(Girder::Middle, middleLayersRead());
    }

    // The tendons anchored beyond the next span's support, 相邻跨支座之间的距离 before this
    // one, which the prestressed engine refuses: each anchor's line, named by its table and
    // row as the grid shows them. None for a distance that is empty or no number.
    QStringList anchorsBeyondNextSupport() {
        QStringList lines;
        if (control_.structureType != kPrestressed || rowMissing(LongitudinalTable()))
            return lines;
        const auto gap = StoredNumber(ReadLongitudinalRow(db_).supportGap);
        if (!gap)
            return lines;  // group 8 names an empty distance
        const auto test = [&](const QString& table, const QString& column) {
            if (!TableExists(db_, table))
                return;
            const auto rows = SelectAll(db_, ItemsInGridOrder(db_, CheckedTableName(table)));
            for (size_t k = 0; k < rows.size(); ++k) {
                // One outside its range has its own line.
                const auto anchor = StoredNumber(field(rows[k], column));
                if (anchor && engine::deck::InRange(engine::deck::kTendonAnchorRule, *anchor) &&
                    *anchor < -*gap)
                    lines << QStringLiteral(
                                 "%1第%2行的%3为%4，在相邻跨支座之外（相邻跨支座之间的距离为"
                                 "%5），锚点应在本跨主梁上")
                                 .arg(table)
                                 .arg(k + 1)
                                 .arg(column, RuleNumber(*anchor), RuleNumber(*gap));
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
        return lines;
    }

    // No tendon anchored beyond the next span's support: the prestressed engine refuses it.
    void anchorsWithinSpan() {
        for (const QString& line : anchorsBeyondNextSupport())
            refuse(line);
    }

    void groupAnchors() {
        if (control_.structureType == kPrestressed)
            anchorsWithinSpan();
        anchorsRightOfSupport();
        remainingNumberLines();
    }

    QSqlDatabase db_;
    const CheckSink& sink_;
    ControlRow control_;
    CheckState state_ = CheckState::Ok;
    bool quiet_ = false;  // the refusals only, without lines
    std::vector<QString> refusals_;
    // Key lines of a table, refused before what an engine would refuse of its rows.
    std::map<QString, QStringList> causes_;
    std::optional<std::vector<DeckNumberProblem>> numbers_;
    std::vector<bool> numbersNamed_;  // each of numbers_ named already
    // The values of a table a value rule has named: table, column, row (1 for a settings
    // table).
    std::set<std::tuple<QString, QString, int>> rangeNamed_;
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
