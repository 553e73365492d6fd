// The prestress and strength records of the deck (records 11 to 13), the material lookups
// they need, and input1.dat for reinforced concrete.

#include <QByteArray>
#include <algorithm>

#include "engines/common/MaterialTables.h"
#include "engines/common/RebarLayout.h"
#include "main/engineio/DeckRecords.h"
#include "main/engineio/DeckText.h"
#include "main/engineio/InputDeckWriter.h"
#include "main/engineio/RecordFields.h"
#include "main/project/ProjectDb.h"
#include "main/project/StoredChoices.h"

namespace vantry::engineio {
namespace {

[[noreturn]] void noTendons(const QString& table) {
    throw DeckError(QStringLiteral("“%1”中没有钢束，无法计算平均钢束面积：请先输入边梁的钢束")
                        .arg(table)
                        .toStdString());
}

}  // namespace

double RelativeDepthLimit(const QString& grade) {
    // Compared as bytes, as the grade list is ordered: "C15" .. "C50" sort before "C50".
    const QByteArray bytes = grade.toUtf8();
    if (bytes <= "C50")
        return 0.40;
    if (bytes <= "C60")
        return 0.38;
    if (bytes <= "C70")
        return 0.36;
    if (bytes <= "C80")
        return 0.35;
    throw DeckError(QStringLiteral("上构材料信息中的预制梁混凝土强度等级“%1”高于C80，"
                                   "没有相对界限受压区高度ξb")
                        .arg(grade)
                        .toStdString());
}

int BarDesignStrength(const QString& grade, const QString& field) {
    if (const auto* row = engine::rules::FindBarGrade(grade.toStdString()))
        return row->fsd;
    throw DeckError(QStringLiteral("普通钢筋信息中的%1“%2”不是%3")
                        .arg(field, grade, QString::fromStdString(engine::rules::BarGradeList()))
                        .toStdString());
}

int TendonRecords::edgeLayerCount() const {
    if (design())
        return static_cast<int>(layers(1).size());
    // Distinct Y2 levels; an empty table counts as one level.
    return std::max<int>(1, static_cast<int>(levels(checkRows(1)).size()));
}

double TendonRecords::meanTendonArea() const {
    if (control_.structureType == kReinforcedConcrete)
        return 0.0;  // no tendons at all
    if (!postTensioned()) {
        if (design()) {
            const auto rows = layers(1);
            if (rows.empty())
                noTendons(layerTable(1));
            return real(rows.front(), "每根钢束面积");
        }
        const auto rows = checkRows(1);
        if (rows.empty())
            noTendons(checkTable(1));
        return rows.front().area;
    }
    // Post-tensioned: mean duct area over all tendons.
    double sum = 0;
    long long count = 0;
    if (design()) {
        for (const auto& layer : layers(1)) {
            const int total = integer(layer, "本层钢束总数");
            const auto tendons = layerTendons(1, integer(layer, "层数"));
            if (text(layer, "本层钢束类型") == kDifferent) {
                for (const auto& tendon : tendons) {
                    sum += real(tendon, "孔道面积");
                    ++count;
                }
            } else {
                const QSqlRecord first = tendons.empty() ? QSqlRecord() : tendons.front();
                sum += real(first, "孔道面积") * total;
                count += total;
            }
        }
        if (count == 0)
            noTendons(layerTable(1));
    } else {
        for (const auto& row : checkRows(1)) {
            sum += row.count * row.duct;
            count += row.count;
        }
        if (count == 0)
            noTendons(checkTable(1));
    }
    return sum / static_cast<double>(count);
}

void TendonRecords::writePrestressControlRecords(DeckText& deck) const {
    if (postTensioned()) {
        deck.literal("0,0,0,0,");
    } else {
        deck.integer(1);
        deck.integer(design_.cutRate.toInt());
        deck.integer(0);
        deck.integer(design_.cutPerStep.toInt());
    }
    deck.integer(0);
    deck.integer(design_.perBend.toInt());
    deck.integer(edgeLayerCount());
    deck.endLine();
    deck.literal("0,0,400,1,");
    deck.endLine();
}

void TendonRecords::writePrestressMaterialRecord(const MaterialRow& material,
                                                 DeckText& deck) const {
    const RebarRow bars = ReadRebarRow(db_);
    // Check the texts first, so that a refusal names the field before anything is computed.
    const double xib = RelativeDepthLimit(material.concreteGrade);
    const int barStrength = BarDesignStrength(bars.longGrade, QStringLiteral("纵向受拉钢筋等级"));
    const int stirrupStrength = BarDesignStrength(bars.stirrupGrade, QStringLiteral("箍筋等级"));

    if (design() || check())
        deck.real(meanTendonArea());  // m²
    deck.literal("10,");
    for (const QVariant* value :
         {&design_.modulus, &design_.relaxation, &design_.ductFriction, &design_.ductDeviation,
          &design_.anchorSlip, &design_.anchorToTop, &design_.edgeAnchorSpacing})
        deck.real(value->toDouble());
    deck.literal("0.3,0.25,");
    deck.real(design_.creep.toDouble());
    deck.real(design_.shrinkage.toDouble());
    deck.real(xib);
    // Bottom bars: their area (cm² to m²) for a prestressed girder, their diameter (mm) for
    // a reinforced-concrete one.
    const QString& structure = control_.structureType;
    if (structure == kPrestressed)
        deck.real(bars.longArea.toDouble() * 0.0001);
    else if (structure == kReinforcedConcrete)
        deck.real(bars.longDiameter.toDouble());
    deck.real(bars.centroidToBottom.toDouble());
    deck.integer(barStrength);
    deck.real(bars.longArea.toDouble() * 0.0001);
    deck.real(bars.centroidToBottom.toDouble());
    deck.integer(barStrength);
    deck.real(bars.stirrupArea.toDouble() * 0.0001);
    deck.lastInteger(stirrupStrength);
    deck.literal(",6.08");
    deck.endLine();
}

void TendonRecords::writeStrengthRecord(const ConcreteStrength& concrete, DeckText& deck) const {
    deck.real(concrete.fck);
    deck.real(concrete.grade);
    deck.real(concrete.fck);
    deck.real(concrete.fcd);
    deck.real(concrete.fcd);
    for (int i = 0; i < 4; ++i)
        deck.real(concrete.ftk);
    deck.real(design_.tensileDesign.toDouble());
    deck.real(design_.controlStress.toDouble());
    // Temperature difference of the pretensioning bed (°C).
    if (postTensioned())
        deck.literal("0,");
    else
        deck.real(design_.bedTemperature.toDouble());
    deck.literal("390,");
    deck.real(design_.tensileStandard.toDouble() * 0.65);
    deck.real(design_.tensileStandard.toDouble());
    deck.endLine();
}

std::string ReinforcedConcreteFileText(const MaterialRow& material, const RebarRow& bars) {
    using engine::deck::RebarValue;
    DeckText file;
    const auto number = [&file](const QVariant& value) {
        file.lastReal(value.toDouble());
        file.endLine();
    };
    // As stored: 箍筋面积 in cm², 剪力筋重叠宽 in mm (Armaton reads millimetres).
    for (const RebarValue value : engine::deck::kRebarLayout) {
        switch (value) {
            case RebarValue::ConcreteGrade:
                file.textLine(material.concreteGrade, QStringLiteral("预制梁混凝土强度等级"));
                break;
            case RebarValue::SteelGrade:
                file.textLine(bars.longGrade, QStringLiteral("纵向受拉钢筋等级"));
                break;
            case RebarValue::BarDiameter:
                number(bars.longDiameter);
                break;
            case RebarValue::TensionCover:
                number(bars.centroidToBottom);
                break;
            case RebarValue::ShearShare:
                number(bars.stirrupShearShare);
                break;
            case RebarValue::MaxCrackWidth:
                number(bars.crackWidth);
                break;
            case RebarValue::BentOverlap:
                number(bars.shearOverlap);
                break;
            case RebarValue::StirrupArea:
                number(bars.stirrupArea);
                break;
            case RebarValue::StirrupFsv:
                file.lastInteger(engine::deck::kStirrupFsv);
                file.endLine();
                break;
        }
    }
    return file.bytes();
}

}  // namespace vantry::engineio
