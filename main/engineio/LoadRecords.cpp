// The torsion, load and special-vehicle records of the deck.

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "main/engineio/DeckRecords.h"
#include "main/engineio/DeckText.h"
#include "main/engineio/InputDeckWriter.h"
#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "main/project/StoredChoices.h"

namespace vantry::engineio {
namespace {

// Eight torsion dimensions (m), the last without a comma.
void torsionLine(const std::array<QVariant, 8>& dimensions, DeckText& deck) {
    for (size_t i = 0; i < dimensions.size(); ++i) {
        const double value = dimensions[i].toDouble();
        if (i + 1 < dimensions.size())
            deck.real(value);
        else
            deck.lastReal(value);
    }
    deck.endLine();
}

// The code of a class of the 1985 code: the code at the place of the first equal text of the
// list of classes.
int code85(const QString& text, const QStringList& classes, std::initializer_list<int> codes,
           const QString& field) {
    const qsizetype count = std::min(classes.size(), static_cast<qsizetype>(codes.size()));
    for (qsizetype i = 0; i < count; ++i)
        if (text == classes[i])
            return codes.begin()[i];
    throw DeckError(QStringLiteral("荷载信息中的%1“%2”不属于85桥梁规范，无法写入荷载数据")
                        .arg(field, text)
                        .toStdString());
}

}  // namespace

void WriteTorsionRecords(const ControlRow& control, const TorsionRow& torsion, DeckText& deck) {
    const QString& same = control.sectionsAlike;
    if (same == kAlike) {
        torsionLine(torsion.edge, deck);
        torsionLine(torsion.edge, deck);
    } else if (same == kDifferent) {
        torsionLine(torsion.edge, deck);
        torsionLine(torsion.middle, deck);
    }
}

void WriteLoadRecord(const ControlRow& control, const LoadRow& load, DeckText& deck) {
    const QString& vehicle = load.vehicle;
    if (control.code == kCode85) {
        // 汽车-10级 10, 汽车-15级 15, 汽车-20级 20, 汽车-超20级 55
        deck.integer(
            code85(vehicle, kVehicleGrades85, {10, 15, 20, 55}, QStringLiteral("汽车荷载等级")));
        // 挂车-80 80, 挂车-100 100, 挂车-120 120
        deck.integer(
            code85(load.checkLoad, kCheckLoads85, {80, 100, 120}, QStringLiteral("验算荷载等级")));
        const int crawler = load.crawler.toInt();
        if (crawler != 0 && crawler != 1)
            throw DeckError(QStringLiteral("荷载信息中的是否考虑履带车应为0或1，而不是%1")
                                .arg(crawler)
                                .toStdString());
        deck.integer(crawler == 1 ? 50 : 0);
    } else {
        // The 2004 code: lane load class 1 (公路I级, 城市A级) or 2; no check loads.
        deck.integer(VehicleClassCode2004(vehicle));
        deck.literal("0,0,");
    }
    for (const QVariant* value :
         {&load.sidewalkCrowd, &load.deckCrowd, &load.sidewalkDeadLoad, &load.railingDeadLoad,
          &load.edgeDiaphragm, &load.middleDiaphragm})
        deck.real(value->toDouble());
    // Diaphragm erection: 0 precast, 100 cast in place (the code itself); 50 partly cast in
    // place (the weight of the cast part). Any other value leaves the tenth value out.
    const int erection = load.erection.toInt();
    if (erection == 0 || erection == 100)
        deck.lastInteger(erection);
    else if (erection == 50)
        deck.lastReal(load.castWeight.toDouble());
    deck.endLine();
}

int SpecialVehicleAxleCount(QSqlDatabase db) {
    return vantry::SpecialVehicleAxleCount(ReadSpecialVehicleRow(db));
}

void WriteSpecialVehicleRecords(QSqlDatabase db, DeckText& deck) {
    const SpecialVehicleRow vehicle = ReadSpecialVehicleRow(db);
    if (!vehicle.tableExists || vehicle.axleCount.toDouble() == 0.0)
        return;
    if (!TableExists(db, AxleTable()))
        throw DeckError(QStringLiteral("特载信息定义了轴位，但轴位表“%1”不存在")
                            .arg(AxleTable())
                            .toStdString());
    for (const QVariant& value : vehicle.gt)
        deck.real(value.toDouble());
    deck.endLine();
    // The axles in the order they were entered. The engines read as many as 特载轴位个数
    // says, so the table must hold exactly that many.
    const auto axles = SelectAll(
        db, QStringLiteral("select * from %1 order by rowid").arg(QuoteIdentifier(AxleTable())));
    const double count = vehicle.axleCount.toDouble();
    if (count != static_cast<double>(axles.size()))
        throw DeckError(QStringLiteral("特载信息中的特载轴位个数为%1，而轴位表“%3”有%2行")
                            .arg(QString::fromStdString(DeckReal(count)))
                            .arg(axles.size())
                            .arg(AxleTable())
                            .toStdString());
    for (const auto& axle : axles)
        deck.real(DoubleField(axle, QStringLiteral("轴重")));
    deck.endLine();
    for (const auto& axle : axles)
        deck.real(DoubleField(axle, QStringLiteral("坐标")));
    deck.endLine();
}

}  // namespace vantry::engineio
