/*
 * Reads, converts and saves the special vehicle's transverse arrangement and axle count, keeps a
 * copy of its two tables so they can be written back, and draws the dialog's picture.
 * LoadSpecialVehicle turns the one stored row into texts. SaveSpecialVehicle converts all eight
 * texts before it opens a transaction that rebuilds 特载信息 and sizes the axle table to the count.
 * TakeStoredSpecialVehicle and RestoreStoredSpecialVehicle work as a pair: the first records each
 * table's Create statement and rows, the second drops whatever is there now and replays that
 * record.
 */
#include "SpecialVehicle.h"

#include <QPainter>
#include <QSqlRecord>

#include "ChildTable.h"
#include "DialogConventions.h"
#include "main/dialogs/DialogFont.h"
#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "main/project/SettingsRows.h"
#include "main/tables/InputTables.h"

namespace vantry {

namespace {

// Stored column of entry i: 0..6 give GT1..GT7 and any other index gives the axle count column,
// e.g. column(3) is GT4 and column(7) is 特载轴位个数.
QString column(int i) {
    return i < 7 ? QStringLiteral("GT%1").arg(i + 1) : QStringLiteral("特载轴位个数");
}

// The dialog's captions of the entries, which it takes from here.
const std::array<const char*, kSpecialVehicleFieldCount> kNames = {"一根轴上左右外轮中距GT(1)",
                                                                   "一根轴上的轮数GT(2)",
                                                                   "一个轮子的着地宽度GT(3)",
                                                                   "相邻车辆间的轮距GT(4)",
                                                                   "左边轮中心至左缘石距离GT(5)",
                                                                   "右边轮中心至右缘石距离GT(6)",
                                                                   "车道数GT(7)",
                                                                   "特载轴位个数"};

// Caption of entry i, passed to the conversions so that a refused text is reported under the name
// the dialog shows.
QString name(int i) {
    return SpecialVehicleFieldName(i);
}

}  // namespace

// Indexes kNames directly, so field must lie in 0..7.
QString SpecialVehicleFieldName(int field) {
    return QString::fromUtf8(kNames[static_cast<size_t>(field)]);
}

// A missing table shows every entry as 0. Otherwise stored numbers are formatted by FloatToText, a
// null stays empty, and the axle count fills the entry right after the GT values.
SpecialVehicleTexts LoadSpecialVehicle(QSqlDatabase db) {
    SpecialVehicleTexts texts;
    const SpecialVehicleRow vehicle = ReadSpecialVehicleRow(db);
    if (!vehicle.tableExists) {
        texts.fill(QStringLiteral("0"));
        return texts;
    }
    const auto shown = [](const QVariant& stored) {
        return stored.isNull() ? QString() : FloatToText(stored.toDouble());
    };
    for (size_t i = 0; i < vehicle.gt.size(); ++i)
        texts[i] = shown(vehicle.gt[i]);
    texts[vehicle.gt.size()] = shown(vehicle.axleCount);
    return texts;
}

// The text is converted under the axle count's caption, so a non-integer throws under that name; a
// count of 0 or below disables the button.
bool AxleButtonEnabled(const QString& countText) {
    return TextToInt(countText, name(7)) > 0;
}

// Every text is converted before the transaction opens, so a ConversionError or a negative count
// leaves both tables untouched. The count is stored as a double alongside GT1..GT7 because all
// eight go into the one Insert as bound values.
void SaveSpecialVehicle(QSqlDatabase db, const SpecialVehicleTexts& texts) {
    QVariantList values;
    for (int i = 0; i < 7; ++i)
        values << TextToFloat(texts[i], name(i));
    // The axle count numbers the rows of the axle table: a whole number, 0 for none.
    const int axles = TextToInt(texts[7], name(7));
    if (axles < 0)
        throw DialogError(kAxleCountNegative);
    values << static_cast<double>(axles);

    const ChildTableLayout axleTable = ChildTableFor(AxleTable(), 1, 1);
    const QString t = QuoteIdentifier(CheckedTableName(SpecialVehicleTable()));
    InTransaction(db, [&] {
        // Dropping and recreating, rather than updating, leaves exactly one row laid out by
        // kSpecialVehicleColumns, whatever columns the old table had.
        if (TableExists(db, SpecialVehicleTable()))
            Exec(db, QStringLiteral("Drop Table %1").arg(t));
        Exec(db,
             QStringLiteral("Create Table %1 %2")
                 .arg(t, QString::fromUtf8(kSpecialVehicleColumns.data(),
                                           static_cast<qsizetype>(kSpecialVehicleColumns.size()))));
        // Columns and placeholders are built in field order, so the i-th entry of values lands in
        // column(i).
        QStringList columns, marks;
        for (int i = 0; i < kSpecialVehicleFieldCount; ++i) {
            columns << QuoteIdentifier(column(i));
            marks << QStringLiteral("?");
        }
        Exec(db,
             QStringLiteral("Insert Into %1 (%2) Values (%3)")
                 .arg(t, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             values);
        // The axle rows follow the count the computation will read, in the same transaction:
        // a failure leaves the old vehicle and its rows as they were.
        PrepareChildTableInTransaction(db, axleTable, axles);
    });
}

// Takes the vehicle table first, then the axle table. For each existing table the Create text
// comes from sqlite_master (empty if no entry is found) and the rows are read in rowid order; a
// missing table is recorded only with exists false.
StoredSpecialVehicle TakeStoredSpecialVehicle(QSqlDatabase db) {
    StoredSpecialVehicle stored;
    for (const QString& name : {SpecialVehicleTable(), AxleTable()}) {
        StoredSpecialVehicle::Table t;
        t.name = CheckedTableName(name);
        t.exists = TableExists(db, t.name);
        if (t.exists) {
            const auto sql = SelectAll(
                db,
                QStringLiteral("Select sql From sqlite_master Where type = 'table' And name = ?"),
                {t.name});
            t.definition = sql.empty() ? QString() : sql.front().value(0).toString();
            t.rows = SelectAll(
                db, QStringLiteral("Select * From %1 Order By rowid").arg(QuoteIdentifier(t.name)));
        }
        stored.tables.push_back(std::move(t));
    }
    return stored;
}

// Each table is dropped if present. Only when it existed at take time is it recreated from its
// saved Create statement and refilled row by row, each field bound under its own column name. A
// table that was missing when taken ends up missing again, and one failure rolls the whole restore
// back.
void RestoreStoredSpecialVehicle(QSqlDatabase db, const StoredSpecialVehicle& stored) {
    InTransaction(db, [&] {
        for (const auto& t : stored.tables) {
            const QString name = QuoteIdentifier(CheckedTableName(t.name));
            if (TableExists(db, t.name))
                Exec(db, QStringLiteral("Drop Table %1").arg(name));
            if (!t.exists)
                continue;
            Exec(db, t.definition);
            for (const QSqlRecord& r : t.rows) {
                QStringList columns, marks;
                QVariantList values;
                for (int c = 0; c < r.count(); ++c) {
                    columns << QuoteIdentifier(r.fieldName(c));
                    marks << QStringLiteral("?");
                    values << r.value(c);
                }
                Exec(db,
                     QStringLiteral("Insert Into %1 (%2) Values (%3)")
                         .arg(name, columns.join(QStringLiteral(", ")),
                              marks.join(QStringLiteral(", "))),
                     values);
            }
        }
    });
}

// ---- Picture --------------------------------------------------------------------------------

namespace {

// A horizontal dimension from x1 to x2 at height y, with ticks and the label centred
// above (or below) the line.
void dimension(QPainter& p, int x1, int x2, int y, const QString& label, bool labelAbove) {
    // The ticks are short 45° slashes through each end. A label above has its baseline 3 px over
    // the line, and a label below has its top just under it. Labels are centred by advance width:
    // x1 = 20, x2 = 60 and width 30 put the label at x = 25.
    p.drawLine(x1, y, x2, y);
    for (int x : {x1, x2})
        p.drawLine(x - 3, y + 3, x + 3, y - 3);
    const QFontMetrics m(p.font());
    const int w = m.horizontalAdvance(label);
    const int baseline = labelAbove ? y - 3 : y + m.ascent() + 1;
    p.drawText((x1 + x2 - w) / 2, baseline, label);
}

}  // namespace

// The image must already have its size. It is filled white and drawn at fixed pixel positions that
// fit the 533 x 117 picture, with the wheel detail reaching x = 508.
void DrawSpecialCar(QImage& image) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(image.rect(), Qt::white);
    p.setFont(vantry::DialogFont(11));
    const QPen black(Qt::black, 1);
    p.setPen(black);

    // Pavement between the two curbs, wheel centres of the two vehicles.
    const int road = 78, leftCurb = 20, rightCurb = 410;
    // The pavement line is at y = 78. Each curb is a grey block 12 px wide outside its end, from
    // 10 px above the line to 14 px below it.
    p.drawLine(leftCurb, road, rightCurb, road);
    p.fillRect(leftCurb - 12, road - 10, 12, 24, QColor(190, 190, 190));
    p.drawRect(leftCurb - 12, road - 10, 12, 24);
    p.fillRect(rightCurb, road - 10, 12, 24, QColor(190, 190, 190));
    p.drawRect(rightCurb, road - 10, 12, 24);
    // Left vehicle wheels at 60 and 170, right vehicle at 250 and 360.
    const int wheels[] = {60, 170, 250, 360};
    // Each vehicle's body spans a - 8 to b + 8 between y = 26 and 52, with the axle along its
    // bottom. Each end has two 8-px wheels from x - 9 and x + 1, so the wheel centre falls in the
    // 2-px gap between them.
    for (int v = 0; v < 2; ++v) {
        const int a = wheels[2 * v], b = wheels[2 * v + 1];
        // Body and axle in cross-section.
        p.setBrush(QColor(255, 200, 120));
        p.drawRect(a - 8, road - 52, b - a + 16, 26);
        p.setBrush(Qt::NoBrush);
        p.drawLine(a, road - 26, b, road - 26);
        // Twin wheels at each end.
        p.setBrush(QColor(60, 60, 60));
        for (int x : {a, b}) {
            p.drawRect(x - 9, road - 22, 8, 22);
            p.drawRect(x + 1, road - 22, 8, 22);
        }
        p.setBrush(Qt::NoBrush);
    }
    // Dimensions above the vehicles.
    const int top = 14;
    // Dotted extension lines run from just above the dimension line down to the body tops at road
    // - 52, one for each curb and each wheel centre.
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    for (int x : {leftCurb, wheels[0], wheels[1], wheels[2], wheels[3], rightCurb})
        p.drawLine(x, top - 4, x, road - 52);
    p.setPen(black);
    // The chain reads curb, wheel, wheel, wheel, wheel, curb, so GT(1) shows for both vehicles and
    // GT(4) is the gap between them.
    dimension(p, leftCurb, wheels[0], top, QStringLiteral("GT(5)"), true);
    dimension(p, wheels[0], wheels[1], top, QStringLiteral("GT(1)"), true);
    dimension(p, wheels[1], wheels[2], top, QStringLiteral("GT(4)"), true);
    dimension(p, wheels[2], wheels[3], top, QStringLiteral("GT(1)"), true);
    dimension(p, wheels[3], rightCurb, top, QStringLiteral("GT(6)"), true);
    // Dimensions below the pavement.
    const int bottom = road + 22;
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // Below the pavement only the left side is repeated, so GT(6) appears only in the upper chain.
    for (int x : {leftCurb, wheels[0], wheels[1], wheels[2]})
        p.drawLine(x, road + 2, x, bottom + 4);
    p.setPen(black);
    dimension(p, leftCurb, wheels[0], bottom, QStringLiteral("GT(5)"), false);
    dimension(p, wheels[0], wheels[1], bottom, QStringLiteral("GT(1)"), false);
    dimension(p, wheels[1], wheels[2], bottom, QStringLiteral("GT(4)"), false);
    // Leaders from the wheels of the right vehicle to GT(2).
    const QPoint label(300, road + 30);
    // Both leaders meet at (310, road + 20), just above and right of where the GT(2) label starts.
    for (int x : {wheels[2], wheels[3]})
        p.drawLine(x, road - 6, label.x() + 10, label.y() - 10);
    p.drawText(label.x(), label.y() + 4, QStringLiteral("GT(2)"));

    // Detail of one wheel on the pavement: its contact width GT(3).
    const int dx = 440, dw = 60;
    // The detail sits right of the right curb at a larger scale. It shows one wheel 60 px wide,
    // its contact width dimensioned under the pavement and a leader up to the caption.
    p.drawLine(dx - 8, road, dx + dw + 8, road);
    p.setBrush(QColor(60, 60, 60));
    p.drawRoundedRect(dx, road - 44, dw, 44, 6, 6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawLine(dx, road, dx, road + 14);
    p.drawLine(dx + dw, road, dx + dw, road + 14);
    p.setPen(black);
    dimension(p, dx, dx + dw, road + 12, QStringLiteral("GT(3)"), false);
    p.drawLine(dx + dw / 2, road - 2, dx + dw / 2 + 18, road - 56);
    p.drawText(dx + dw / 2 - 4, road - 60, QStringLiteral("车轮着地宽"));
}

}  // namespace vantry
