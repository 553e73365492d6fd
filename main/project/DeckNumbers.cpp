#include "DeckNumbers.h"

#include <QSqlRecord>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "main/project/SectionRows.h"
#include "main/project/StoredChoices.h"
#include "main/tables/InputTables.h"

namespace vantry {
namespace {

// A stored value as the message shows it: short, and binary data by name only.
QString shown(const QVariant& v) {
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("(二进制数据)");
    QString text = v.toString();
    if (text.size() > 20)
        text = text.left(20) + QStringLiteral("…");
    return QStringLiteral("“%1”").arg(text);
}

const QString kNotFinite = QStringLiteral("不是有限数");

// What is wrong with a value of a number column, empty when the deck can take it.
QString problem(const QVariant& v, bool wholeNumber) {
    if (v.isNull())
        return {};
    double number = 0;
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            number = v.toDouble();
            break;
        case QMetaType::QString: {
            const QString text = v.toString().trimmed();
            if (text.isEmpty())
                return {};  // blanks: an empty cell
            bool ok = false;
            number = text.toDouble(&ok);
            if (!ok)
                return QStringLiteral("不是数值");
            break;
        }
        default:
            return QStringLiteral("不是数值");
    }
    if (!std::isfinite(number))
        return kNotFinite;
    if (wholeNumber && number != std::floor(number))
        return QStringLiteral("不是整数");
    if (wholeNumber && std::fabs(number) > INT_MAX)
        return QStringLiteral("超出整数的范围");
    return {};
}

enum class ColumnKind { Text, Number, WholeNumber };

// The kind of each column by its declared type, as SQLite gives it affinity: "int",
// "integer" and the section designer's "LONG" hold whole numbers, "double", "float", "real"
// and "numeric" numbers.
std::map<QString, ColumnKind> columnKinds(QSqlDatabase db, const QString& table) {
    std::map<QString, ColumnKind> kinds;
    for (const auto& [name, declaredType] : DeclaredColumns(db, table)) {
        const QString type = declaredType.toUpper();
        ColumnKind kind = ColumnKind::Text;
        if (type.contains(QStringLiteral("INT")) || type == QStringLiteral("LONG"))
            kind = ColumnKind::WholeNumber;
        else if (type.contains(QStringLiteral("REAL")) || type.contains(QStringLiteral("FLOA")) ||
                 type.contains(QStringLiteral("DOUB")) ||
                 type.startsWith(QStringLiteral("NUMERIC")))
            kind = ColumnKind::Number;
        kinds[name] = kind;
    }
    return kinds;
}

// The values of a table read whole in the grid's order (the tables of rows by their key, the
// tables of one row as stored), when it exists.
void checkTable(QSqlDatabase db, const QString& table, std::vector<DeckNumberProblem>& problems) {
    if (!TableExists(db, table))
        return;
    const auto kinds = columnKinds(db, table);
    const auto rows = SelectAll(db, ItemsInGridOrder(db, table));
    for (size_t i = 0; i < rows.size(); ++i) {
        const QSqlRecord& r = rows[i];
        for (int c = 0; c < r.count(); ++c) {
            const auto kind = kinds.find(r.fieldName(c));
            if (kind == kinds.end() || kind->second == ColumnKind::Text)
                continue;
            const QString why = problem(r.value(c), kind->second == ColumnKind::WholeNumber);
            if (why.isEmpty())
                continue;
            problems.push_back({table, static_cast<int>(i) + 1, r.fieldName(c),
                                QStringLiteral("表“%1”第%2行的%3的值%4%5，无法写入计算数据文件")
                                    .arg(table)
                                    .arg(i + 1)
                                    .arg(r.fieldName(c), shown(r.value(c)), why),
                                why == kNotFinite});
        }
    }
    // Node lines are numbered from 1 bottom to top: the deck lists them in that order.
    if (table.endsWith(QStringLiteral("类截面参数"))) {
        const QString column = QStringLiteral("变宽点序号");
        for (size_t i = 0; i < rows.size(); ++i) {
            const QVariant number = rows[i].value(column);
            if (!number.isNull() && number.toDouble() < 1)
                problems.push_back(
                    {table, static_cast<int>(i) + 1, column,
                     QStringLiteral(
                         "表“%1”第%2行的变宽点序号的值%3应为从1起的整数，无法写入计算数据文件")
                         .arg(table)
                         .arg(i + 1)
                         .arg(shown(number))});
        }
    }
}

}  // namespace

std::vector<DeckNumberProblem> DeckNumberProblems(QSqlDatabase db, const ControlRow& control) {
    std::vector<DeckNumberProblem> problems;
    for (const QString& table :
         {ControlTable(), TransverseTable(), LongitudinalTable(), MaterialTable(), TorsionTable(),
          LoadTable(), SpecialVehicleTable(), AxleTable(), PrestressDesignTable(), RebarTable(),
          SectionsTable(), EdgeStationsTable()})
        checkTable(db, table, problems);
    if (HasOwnStations(2, control.sectionsAlike))
        checkTable(db, MiddleStationsTable(), problems);

    // The node lines of every section type a change point names.
    std::set<int> types;
    for (const int girder : {1, 2}) {
        const QString& stations = StationTable(girder, control.sectionsAlike);
        if (!HasOwnStations(girder, control.sectionsAlike) || !TableExists(db, stations))
            continue;
        for (const auto& r : ChangePointsInOrder(db, stations))
            types.insert(IntField(r, QStringLiteral("截面类型号")));
    }
    for (const int type : types)
        checkTable(db, QString::fromStdString(SectionNodeTableName(type)), problems);

    // The tendons of the method and mode the deck is written for.
    std::vector<int> girders = {1};
    if (control.reinforcementAlike == kDifferent)
        girders.push_back(2);
    if (control.calculation == kTendonDesign) {
        for (const int girder : girders) {
            const QString layers = TendonTable(kTendonDesign, control.method, girder);
            checkTable(db, layers, problems);
            if (control.method == kPretensioned || !TableExists(db, layers))
                continue;
            for (const auto& r : SelectAll(db, ItemsInGridOrder(db, layers))) {
                const int layer = IntField(r, QStringLiteral("层数"));
                checkTable(db,
                           QString::fromStdString(girder == 1 ? EdgeLayerTableName(layer)
                                                              : MiddleLayerTableName(layer)),
                           problems);
            }
        }
    } else if (control.calculation == kTendonCheck) {
        for (const int girder : girders)
            checkTable(db, TendonTable(kTendonCheck, control.method, girder), problems);
    }
    return problems;
}

}  // namespace vantry
