/*
 * Holds the helpers the dialogs share: locale-aware number conversions with field-named errors,
 * and a whitelist that every table name passes before it is quoted into SQL. It also holds writers
 * for single-row settings tables, which treat the row with the smallest rowid as the row.
 * Row-count adjustment comes with a matching query of the keys of rows that would be deleted while
 * holding data, and the warning text built from them. Small helpers decide grid sort order, choice
 * cycling and what a count cell opens. Every writer runs its statements inside InTransaction.
 */
#include "DialogConventions.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlRecord>
#include <cmath>

#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "main/project/SettingsRows.h"
#include "main/tables/InputTables.h"

namespace vantry {

namespace {

// The user's locale without group separators, as the platform's conversions read and write.
QLocale userLocale() {
    QLocale locale;
    // Written numbers carry no thousands separators, and reading rejects any text that contains
    // one instead of skipping it.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

QString q(const QString& identifier) {
    return QuoteIdentifier(identifier);
}

}  // namespace

double TextToFloat(const QString& text) {
    bool ok = false;
    // Surrounding spaces are trimmed, so " 1.5 " converts; inner spaces still fail.
    const double value = userLocale().toDouble(text.trimmed(), &ok);
    // QLocale reads "nan" and "inf" as numbers.
    if (!ok || !std::isfinite(value))
        throw ConversionError(QStringLiteral("“%1”不是有效的数值").arg(text));
    return value;
}

int TextToInt(const QString& text) {
    bool ok = false;
    // Fails for a fraction such as "1.5" and for values outside int.
    const int value = userLocale().toInt(text.trimmed(), &ok);
    if (!ok)
        throw ConversionError(QStringLiteral("“%1”不是有效的整数").arg(text));
    return value;
}

namespace {

template <typename Convert>
auto named(const QString& fieldName, Convert convert) {
    try {
        return convert();
    } catch (const ConversionError& e) {
        throw ConversionError(QStringLiteral("%1：%2").arg(fieldName, e.message()));
    }
}

}  // namespace

double TextToFloat(const QString& text, const QString& fieldName) {
    return named(fieldName, [&] { return TextToFloat(text); });
}

int TextToInt(const QString& text, const QString& fieldName) {
    return named(fieldName, [&] { return TextToInt(text); });
}

QString FloatToText(double value) {
    // 'g' with 15 significant digits writes, in a locale with a decimal point, 1.1 as "1.1" rather
    // than a long binary expansion, and large or tiny values in exponent form.
    return userLocale().toString(value, 'g', 15);
}

QString CheckedTableName(const QString& name) {
    // Checked in order: registered input tables, then three fixed names, then the numbered
    // patterns. For example 第12类截面参数, 第3类截面参数HBT and 边梁第2层钢束信息 pass, while 第0类截面参数 and 第012类截面参数
    // throw DatabaseError.
    if (FindInputTable(name.toStdString()))
        return name;
    if (name == AxleTable() || name == SpecialVehicleTable() || name == QStringLiteral("截面类型"))
        return name;
    // A number from 1 up, written without leading zeros.
    static const QRegularExpression numbered(QStringLiteral(
        "^(第[1-9][0-9]{0,8}类截面参数(HBT)?|[边中]梁第[1-9][0-9]{0,8}层钢束信息)$"));
    if (numbered.match(name).hasMatch())
        return name;
    throw DatabaseError(QStringLiteral("未知的数据表: %1").arg(name));
}

QVariant StoredText(const QString& text) {
    // A null QString binds as NULL.
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// Leaves the table with exactly one row: every row is deleted, and columns not listed take their
// declared defaults.
void ReplaceSettingsRow(QSqlDatabase db, const QString& table, const ColumnValues& values) {
    const QString t = q(CheckedTableName(table));
    QStringList columns, marks;
    QVariantList bound;
    for (const auto& [column, value] : values) {
        columns << q(column);
        marks << QStringLiteral("?");
        bound << value;
    }
    InTransaction(db, [&] {
        Exec(db, QStringLiteral("Delete From %1").arg(t));
        Exec(db,
             QStringLiteral("Insert Into %1 (%2) Values (%3)")
                 .arg(t, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             bound);
    });
}

namespace {

// The rowid of the table's first row, as every reader of a settings table takes it; null
// for an empty table.
QVariant firstRowid(QSqlDatabase db, const QString& quotedTable) {
    // With Having, an empty table returns no row at all; either way the caller gets a null rowid.
    const auto first = SelectAll(
        db, QStringLiteral("Select min(rowid) From %1 Having count(*) > 0").arg(quotedTable));
    return first.empty() ? QVariant() : first.front().value(0);
}

// The body of UpdateSettingsRow, inside a transaction the caller holds.
void updateFirstRow(QSqlDatabase db, const QString& table, const ColumnValues& values);

}  // namespace

// Replaces only the first row, keeping its rowid. The rowid slot binds null on an empty table so
// SQLite assigns one; later rows stay, and unlisted columns of the replaced row take their
// defaults.
void ReplaceFirstSettingsRow(QSqlDatabase db, const QString& table, const ColumnValues& values) {
    const QString t = q(CheckedTableName(table));
    QStringList columns{QStringLiteral("rowid")}, marks{QStringLiteral("?")};
    QVariantList bound{QVariant()};
    for (const auto& [column, value] : values) {
        columns << q(column);
        marks << QStringLiteral("?");
        bound << value;
    }
    InTransaction(db, [&] {
        // Appended behind the other rows, the new row would not be the one read back.
        const QVariant first = firstRowid(db, t);
        if (!first.isNull()) {
            Exec(db, QStringLiteral("Delete From %1 Where rowid = ?").arg(t), {first});
            // Reinserting under the deleted rowid keeps the new row the smallest, so readers of
            // the first row see it.
            bound[0] = first;
        }
        Exec(db,
             QStringLiteral("Insert Into %1 (%2) Values (%3)")
                 .arg(t, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             bound);
    });
}

// Example: with rows at rowids 1 and 2, row 1 is deleted and row 2, now first, is updated. With
// one row or none, a new row is inserted.
void DeleteFirstAndWriteNextSettingsRow(QSqlDatabase db, const QString& table,
                                        const ColumnValues& values) {
    const QString t = q(CheckedTableName(table));
    InTransaction(db, [&] {
        const QVariant first = firstRowid(db, t);
        if (!first.isNull())
            Exec(db, QStringLiteral("Delete From %1 Where rowid = ?").arg(t), {first});
        updateFirstRow(db, table, values);
    });
}

namespace {

// Updates only the listed columns, so the others keep their values; an empty table gets a new row
// instead.
void updateFirstRow(QSqlDatabase db, const QString& table, const ColumnValues& values) {
    const QString t = q(CheckedTableName(table));
    QStringList sets, columns, marks;
    QVariantList bound;
    for (const auto& [column, value] : values) {
        sets << q(column) + QStringLiteral(" = ?");
        columns << q(column);
        marks << QStringLiteral("?");
        bound << value;
    }
    const QVariant first = firstRowid(db, t);
    if (first.isNull()) {
        Exec(db,
             QStringLiteral("Insert Into %1 (%2) Values (%3)")
                 .arg(t, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             bound);
    } else {
        QVariantList withRow = bound;
        withRow << first;
        Exec(db,
             QStringLiteral("Update %1 Set %2 Where rowid = ?")
                 .arg(t, sets.join(QStringLiteral(", "))),
             withRow);
    }
}

}  // namespace

void UpdateSettingsRow(QSqlDatabase db, const QString& table, const ColumnValues& values) {
    UpdateSettingsRows(db, {{table, values}});
}

void UpdateSettingsRows(QSqlDatabase db,
                        const std::vector<std::pair<QString, ColumnValues>>& tables) {
    // Before anything is written: the names.
    for (const auto& [table, values] : tables)
        CheckedTableName(table);
    InTransaction(db, [&] {
        for (const auto& [table, values] : tables)
            updateFirstRow(db, table, values);
    });
}

int RecordCount(QSqlDatabase db, const QString& table) {
    // count(*) always returns one row, so front() is never taken on an empty result.
    return SelectAll(db, QStringLiteral("Select count(*) From %1").arg(q(CheckedTableName(table))))
        .front()
        .value(0)
        .toInt();
}

namespace {

// The rowids of the `surplus` rows a lowered count deletes: those with the largest keys,
// whatever order a grid shows. Rows without a key count as the smallest: they are not what
// the user removes by lowering the count.
QString surplusRows(const QString& t, const QString& key) {
    // Non-null keys come first in descending order, then rows without a key. Example: keys 1, 2,
    // 3, null with two surplus rows select keys 3 and 2, and the keyless row stays.
    return QStringLiteral("Select rowid From %1 Order By %2 Is Null, %2 Desc, rowid Desc Limit ?")
        .arg(t, key);
}

}  // namespace

// Growing appends keys after the largest existing key without renumbering: keys 1, 2, 5 raised to
// five rows add 6 and 7. Shrinking deletes the rows surplusRows picks.
void ApplyRowCount(QSqlDatabase db, const QString& table, const QString& keyColumn, int n) {
    if (n < 0)
        throw DialogError(QStringLiteral("行数不能小于0: %1").arg(n));
    const QString t = q(CheckedTableName(table));
    const QString key = q(keyColumn);
    InTransaction(db, [&] {
        const int count = RecordCount(db, table);
        if (n > count) {
            const int largest = SelectAll(db, QStringLiteral("Select max(%1) From %2").arg(key, t))
                                    .front()
                                    .value(0)
                                    .toInt();  // 0 for an empty table
            for (int i = 1; i <= n - count; ++i)
                Exec(db, QStringLiteral("Insert Into %1 (%2) Values (?)").arg(t, key),
                     {largest + i});
        } else if (n < count) {
            Exec(db,
                 QStringLiteral("Delete From %1 Where rowid In (%2)").arg(t, surplusRows(t, key)),
                 {count - n});
        }
    });
}

QStringList FilledRowsDeletedByCount(QSqlDatabase db, const QString& table,
                                     const QString& keyColumn, int n) {
    const QString t = q(CheckedTableName(table));
    const QString key = q(keyColumn);
    const int count = RecordCount(db, table);
    // Returns nothing when the count is not being lowered, since then no row goes. The listing
    // puts keyless rows first, then ascending keys.
    if (n < 0 || n >= count)
        return {};
    return KeysOfRowsGoingWithValues(
        db, table, keyColumn,
        [&](const QString& holdsValue) {
            return QStringLiteral(
                       "Select %1, %2 From %3 Where rowid In (%4) Order By %1 Is Not Null, %1")
                .arg(key, holdsValue, t, surplusRows(t, key));
        },
        {count - n});
}

QStringList KeysOfRowsGoingWithValues(QSqlDatabase db, const QString& table,
                                      const QString& keyColumn,
                                      const std::function<QString(const QString&)>& select,
                                      const QVariantList& values) {
    // Builds one condition, true when any non-key column holds a non-empty value; the caller's
    // query places it as the second result column.
    QStringList filled;
    for (const QString& column : ColumnNames(db, table))
        if (column != keyColumn)
            filled << QStringLiteral("(%1 Is Not Null And %1 <> '')").arg(q(column));
    if (filled.isEmpty())
        return {};
    QStringList keys;
    bool anyFilled = false;
    // All selected keys are returned once any one of them holds data, so the warning names every
    // row that goes. A null key reads as an empty text.
    for (const auto& r : SelectAll(db, select(filled.join(QStringLiteral(" Or "))), values)) {
        keys << r.value(0).toString();
        anyFilled = anyFilled || r.value(1).toBool();
    }
    return anyFilled ? keys : QStringList{};
}

QString RowsDeletedQuestion(const QString& countName, int n, const QString& keyColumn,
                            const QStringList& keys) {
    // Runs of three or more consecutive whole keys are written "first至last".
    QStringList parts;
    // Example: keys 3, 4, 5, 7 give "3至5、7"; 1, 2 give "1、2", since a run needs three keys; an
    // empty key is written "空". Only a key that reads as an integer can start a run.
    for (qsizetype i = 0; i < keys.size();) {
        bool ok = false;
        const qlonglong first = keys.at(i).toLongLong(&ok);
        qsizetype j = i;
        while (ok && j + 1 < keys.size()) {
            bool nextOk = false;
            if (keys.at(j + 1).toLongLong(&nextOk) != first + (j + 1 - i) || !nextOk)
                break;
            ++j;
        }
        if (j - i >= 2) {
            parts << QStringLiteral("%1至%2").arg(keys.at(i), keys.at(j));
        } else {
            for (qsizetype k = i; k <= j; ++k)
                parts << (keys.at(k).isEmpty() ? QStringLiteral("空") : keys.at(k));
        }
        i = j + 1;
    }
    return QStringLiteral("%1改为%2将删除%3为%4的行，行中的数据随之删除，不能恢复。是否删除？")
        .arg(countName)
        .arg(n)
        .arg(keyColumn, parts.join(QStringLiteral("、")));
}

QString NextSortText(const QString& currentSort, const QString& field) {
    // Any sort text containing ASC flips to DESC on the field; anything else, empty text included,
    // gives ASC.
    return currentSort.contains(QStringLiteral("ASC")) ? QStringLiteral("%1 DESC").arg(field)
                                                       : QStringLiteral("%1 ASC").arg(field);
}

QString NextChoice(const QStringList& items, const QString& text) {
    const int i = items.indexOf(text);
    if (i < 0)
        return text;
    // Wraps around: with 相同, 不同, the text 不同 gives 相同. Text not in the list is returned unchanged.
    return items.at((i + 1) % items.size());
}

CountCellAction CountCellActionFor(const QString& firstColumnText, int rowCount, bool integerField,
                                   int count) {
    // A missing key wins over every other condition: it is reported even when there are no rows.
    if (firstColumnText.isEmpty())
        return CountCellAction::KeyMissing;
    if (rowCount < 1 || !integerField || count == 0)
        return CountCellAction::Nothing;
    return CountCellAction::OpenEditor;
}

// The middle table is rebuilt with only the names and declared types of the edge table's columns.
// Rows are copied by column position.
void CopyEdgeTable(QSqlDatabase db, const QString& edgeTable, const QString& middleTable) {
    const QString edge = q(CheckedTableName(edgeTable));
    const QString middle = q(CheckedTableName(middleTable));
    InTransaction(db, [&] {
        // Drop Table of a missing table fails: the copy needs the middle table.
        Exec(db, QStringLiteral("Drop Table %1").arg(middle));
        // The copy keeps the edge table's declared column types.
        QStringList columns;
        for (const auto& r : SelectAll(
                 db, QStringLiteral("Select name, type From pragma_table_info(?) Order By cid"),
                 {edgeTable}))
            columns << q(r.value(0).toString()) + ' ' + r.value(1).toString();
        Exec(
            db,
            QStringLiteral("Create Table %1 (%2)").arg(middle, columns.join(QStringLiteral(", "))));
        Exec(db, QStringLiteral("Insert Into %1 Select * From %2").arg(middle, edge));
    });
}

bool EnsureColumn(QSqlDatabase db, const QString& table, const QString& column,
                  const QString& declType) {
    // The name passes the whitelist first; the result is AddColumnIfMissing's, passed through.
    return AddColumnIfMissing(db, CheckedTableName(table), column, declType);
}

}  // namespace vantry
