// The input deck input.dat: its skeleton, the order of its records and the general records
// (title lines, control, geometry, material, girder kinds, span gap).

#include "InputDeckWriter.h"

#include <QLocale>
#include <cmath>
#include <system_error>

#include "engines/common/GirderCount.h"
#include "main/engineio/DeckRecords.h"
#include "main/engineio/DeckText.h"
#include "main/engineio/DeckValues.h"
#include "main/engineio/RecordFields.h"
#include "main/project/DiaphragmStiffness.h"
#include "main/project/InputTableNames.h"
#include "main/project/MainFormRules.h"
#include "main/project/ProjectDb.h"
#include "main/project/SectionRows.h"
#include "main/project/StoredChoices.h"

namespace vantry::engineio {
namespace {

int rowCount(QSqlDatabase db, const QString& table) {
    const auto rows =
        SelectAll(db, QStringLiteral("select count(*) from %1").arg(QuoteIdentifier(table)));
    return rows.empty() ? 0 : rows.front().value(0).toInt();
}

// The section code of the girder shape (ControlRecord value 3).
int sectionCode(const QString& shape, bool sectionsDiffer) {
    if (const auto code = SectionCodeOf(shape, sectionsDiffer))
        return *code;
    throw DeckError(
        QStringLiteral("上构主跨抗扭刚度数组中的主梁截面形式“%1”不是箱梁、T梁、实心板或空心板")
            .arg(shape)
            .toStdString());
}

// The text of a title line: the stored text, or the default when it is empty or blank.
QString titleOrDefault(const QString& stored, const char* fallback) {
    return stored.trimmed().isEmpty() ? QString::fromUtf8(fallback) : stored;
}

}  // namespace

InputDeckWriter::InputDeckWriter(QSqlDatabase db, std::filesystem::path programDir,
                                 DeckContext context)
    : db_(std::move(db)), programDir_(std::move(programDir)), context_(std::move(context)) {}

int InputDeckWriter::ComputeBeamCount(int girderCount, double leftSidewalk, double rightSidewalk) {
    // The engines' rule, with the symmetry the deck states in its equal-sidewalk flag.
    TransverseInfoRow sidewalks;
    sidewalks.leftSidewalk = leftSidewalk;
    sidewalks.rightSidewalk = rightSidewalk;
    return engine::rules::ComputedGirderCount(girderCount, SidewalksAlike(sidewalks));
}

int InputDeckWriter::ComputeBeamCount(QSqlDatabase db) {
    const TransverseInfoRow transverse = ReadTransverseInfoRow(db);
    return ComputeBeamCount(transverse.girderCount.toInt(), transverse.leftSidewalk.toDouble(),
                            transverse.rightSidewalk.toDouble());
}

QString InputDeckWriter::ComputeDateText(const QDateTime& moment) {
    return CalculationDateText(moment);
}

DeckSummary InputDeckWriter::write() {
    Settings s;
    s.control = ReadControlRow(db_);
    s.notes = ReadNotesRow(db_);
    s.transverse = ReadTransverseInfoRow(db_);
    s.longitudinal = ReadLongitudinalRow(db_);
    s.torsion = ReadTorsionRow(db_);
    s.material = ReadMaterialRow(db_);
    s.load = ReadLoadRow(db_);
    // The export asks after dozens of tables and creates or drops none.
    const TableNamesSnapshot tables(db_);

    DeckSummary summary;
    try {
        // Refused before anything is stored or written: batches the prestressed engine
        // cannot run, and a value the deck cannot take as the number it needs.
        CheckDeckBatches(db_, s.control);
        if (!context_.numbersChecked)
            CheckDeckNumbers(db_, s.control);
        summary = storeTitle(s);
        // The records below read the same tables many times (the change points, the section
        // types, the layers): from here on the deck only reads, each statement once.
        const ReadSnapshot reads(db_);
        DeckText deck;
        writeTitleLines(summary, deck);  // record 1
        writeControlRecord(s, deck);     // record 2
        writeGeometryRecord(s, deck);    // record 3
        writeMaterialRecord(s, deck);    // record 4
        // With sections alike the middle block repeats the edge stations.
        const QString& middleStations = ListedStationTable(2, s.control.sectionsAlike);
        WriteSectionBlock(db_, EdgeStationsTable(), deck);  // record 5
        WriteSectionBlock(db_, middleStations, deck);       // record 6
        WriteTorsionRecords(s.control, s.torsion, deck);    // records 7, 8
        WriteLoadRecord(s.control, s.load, deck);           // record 9
        WriteSpecialVehicleRecords(db_, deck);              // record 10
        writePrestressControlRecords(s, deck);              // record 11
        writePrestressMaterialRecord(s, deck);              // record 12
        writeStrengthRecord(s, deck);                       // record 13

        summary.computeBeamCount =
            ComputeBeamCount(s.transverse.girderCount.toInt(), s.transverse.leftSidewalk.toDouble(),
                             s.transverse.rightSidewalk.toDouble());
        writeGirderKindRecord(s, summary.computeBeamCount, deck);  // record 14
        writeEdgeTendonBlock(s, deck);                             // record 15
        writeSpanGapRecord(s, deck);                               // record 16
        if (s.control.calculation == kTendonCheck)
            writeEdgeTendonGeometryBlock(s, deck);  // record 17
        deck.endLine();
        if (s.control.reinforcementAlike == kDifferent)
            writeMiddleTendonRecords(s, deck);  // records 18 to 20

        WriteDeckFile(programDir_, "input.dat", deck.bytes());
        if (s.control.structureType == kReinforcedConcrete)
            writeReinforcedConcreteFile(s);
    } catch (...) {
        // The deck of an earlier export must not pass for this project's; for reinforced
        // concrete neither may its second file.
        std::error_code ec;
        std::filesystem::remove(programDir_ / "input.dat", ec);
        if (s.control.structureType == kReinforcedConcrete)
            std::filesystem::remove(programDir_ / "input1.dat", ec);
        throw;
    }
    return summary;
}

DeckSummary InputDeckWriter::storeTitle(const Settings& s) {
    DeckSummary title;
    title.bridgeName = s.notes.bridgeName;
    title.designUnit = s.notes.designUnit;
    title.computedBy = s.notes.computedBy;
    title.checkedBy = s.notes.checkedBy;
    title.computeDate = context_.computeDate.isEmpty()
                            ? ComputeDateText(QDateTime::currentDateTime())
                            : context_.computeDate;

    // The moment of the export goes into the notes (a new row when there is none); the
    // defaults of the empty titles below stay out of the database.
    try {
        if (!s.notes.present)
            Exec(db_,
                 QStringLiteral("insert into %1 (%2) values (?)")
                     .arg(QuoteIdentifier(NotesTable()),
                          QuoteIdentifier(QStringLiteral("计算日期"))),
                 {title.computeDate});
        else
            Exec(db_,
                 QStringLiteral("update %1 set %2=? where rowid=(select min(rowid) from %1)")
                     .arg(QuoteIdentifier(NotesTable()),
                          QuoteIdentifier(QStringLiteral("计算日期"))),
                 {title.computeDate});
    } catch (const ReadOnlyProjectError&) {
        if (!context_.dateUnstoredWhenReadOnly)
            throw;
    }

    title.bridgeName = titleOrDefault(title.bridgeName, "大桥");
    title.designUnit = titleOrDefault(title.designUnit, "kelt");
    title.computedBy = titleOrDefault(title.computedBy, "qeb");
    title.checkedBy = titleOrDefault(title.checkedBy, "ruq");
    return title;
}

void InputDeckWriter::writeTitleLines(const DeckSummary& title, DeckText& deck) const {
    deck.textLine(title.bridgeName, QStringLiteral("桥梁名称"));
    deck.textLine(title.designUnit, QStringLiteral("设计单位"));
    deck.textLine(title.computedBy, QStringLiteral("计算者"));
    deck.textLine(title.checkedBy, QStringLiteral("复核者"));
    deck.textLine(title.computeDate, QStringLiteral("计算日期"));
}

void InputDeckWriter::writeControlRecord(const Settings& s, DeckText& deck) const {
    const QString sameSection = s.control.sectionsAlike;
    const int code = sectionCode(s.torsion.shape, sameSection != kAlike);
    if (sameSection != kAlike && sameSection != kDifferent)
        throw DeckError(
            QStringLiteral("控制信息中的边中梁截面是否相同应为“相同”或“不同”，而不是“%1”")
                .arg(sameSection)
                .toStdString());
    // The deck's flag says two reinforcement groups for anything but 相同, while the middle
    // girder's tables are written only for 不同: any other text would leave Forsel and Tendra
    // looking for a block the deck does not hold.
    const QString sameDesign = s.control.reinforcementAlike;
    if (sameDesign != kAlike && sameDesign != kDifferent)
        throw DeckError(
            QStringLiteral("控制信息中的边中梁配筋是否相同应为“相同”或“不同”，而不是“%1”")
                .arg(sameDesign)
                .toStdString());

    // The member class: a prestressed project's text has one (the class of any other text is
    // nobody's guess); a reinforced-concrete project's engines do not read it, and its deck
    // keeps 1 for any text but A类构件.
    if (const auto refusal = MemberClassRefusal(s.control))
        throw DeckError(refusal->toStdString());

    deck.literal("1,6,");  // first and last stage to run
    deck.integer(code);
    // 两侧人行道等宽标志
    deck.integer(SidewalksAlike(s.transverse) ? 1 : 0);
    deck.literal(s.control.calculation == kTendonDesign ? "0," : "1,");
    deck.integer(s.transverse.laneCount.toInt());
    deck.integer(s.transverse.girderCount.toInt());
    deck.literal(s.control.reinforcementAlike == kAlike ? "1," : "2,");
    deck.integer(GirderNodeCount(s.torsion.shape));  // known: sectionCode names any other
    // Station counts of the two section blocks; the middle block repeats the edge stations
    // when the sections are alike.
    const int edgeStations = rowCount(db_, StationTable(1, sameSection));
    const int middleStations = rowCount(db_, StationTable(2, sameSection));
    deck.integer(edgeStations);
    deck.integer(middleStations);
    deck.integer(middleStations - 1);
    deck.literal(MemberClassOf(s.control.member) == MemberClass::A ? "0," : "1,");
    deck.integer(s.longitudinal.diaphragmCount.toInt());
    deck.integer(UrbanBridgeFlag(s.load.vehicle));
    deck.integer(SpecialVehicleAxleCount(db_));
    deck.lastReal(s.control.importanceFactor() * 100);  // γ0 in percent
    deck.endLine();
}

void InputDeckWriter::writeGeometryRecord(const Settings& s, DeckText& deck) const {
    const TransverseInfoRow& t = s.transverse;
    const LongitudinalRow& l = s.longitudinal;
    // A sidewalk of no width is written as 1 mm: the engines tell a symmetric deck by a
    // non-zero left sidewalk.
    const auto sidewalk = [&](const QVariant& stored) {
        const double width = stored.toDouble();
        if (width == 0.0)
            deck.literal("0.001,");
        else
            deck.real(width);
    };
    deck.real(l.span.toDouble());
    deck.real(t.carriagewayWidth.toDouble());
    sidewalk(t.leftSidewalk);
    sidewalk(t.rightSidewalk);
    deck.real(t.middleAxes.toDouble());
    deck.real(t.edgeAxisToLeftEdge.toDouble());
    deck.real(t.edgeToMiddleAxes.toDouble());
    deck.real(t.leftRailing.toDouble());
    // Inner face of the right railing, from the widths as stored.
    deck.real(t.leftRailing.toDouble() + t.leftSidewalk.toDouble() + t.rightSidewalk.toDouble() +
              t.carriagewayWidth.toDouble());
    deck.real(l.distributionChange.toDouble());
    deck.real(t.kerbSurfacing.toDouble());
    deck.real(t.middleSurfacing.toDouble());
    deck.real(t.leftRailing.toDouble());
    deck.integer(50);
    deck.integer(50);
    deck.real(t.edgeJoint.toDouble());
    deck.real(t.middleJoint.toDouble());
    deck.real(diaphragmStiffnessTerm(s));
    deck.endLine();
}

void InputDeckWriter::writeMaterialRecord(const Settings& s, DeckText& deck) const {
    const MaterialRow& m = s.material;
    for (const QVariant* value : {&m.precastWeight, &m.castWeight, &m.surfacingWeight,
                                  &m.precastModulus, &m.castModulus, &m.bendingReduction})
        deck.real(value->toDouble());
    deck.endLine();
}

double InputDeckWriter::diaphragmStiffnessTerm(const Settings& s) const {
    // A term of exactly 1 tells the engine to leave the diaphragm moments out.
    const auto flange = DiaphragmFlangeOf(db_, s.control, s.torsion);
    if (!flange)
        return 1.0;
    const double term = DiaphragmStiffnessTerm(
        s.longitudinal.span.toDouble(), s.longitudinal.diaphragmCount.toInt(),
        s.longitudinal.diaphragmHeight.toDouble(), s.longitudinal.diaphragmThickness.toDouble(),
        flange->thickness);
    if (!std::isfinite(term))
        throw DeckError(QStringLiteral("无法计算横隔板刚度：请检查主梁计算跨径、横隔板数、"
                                       "横隔板的高度和厚度及跨中截面的翼缘平均厚度")
                            .toStdString());
    return term;
}

void InputDeckWriter::writeGirderKindRecord(const Settings& s, int computeBeamCount,
                                            DeckText& deck) const {
    // 1 for an edge girder, for the others 1 when all girders are reinforced alike, else 2.
    const bool symmetric = SidewalksAlike(s.transverse);
    const int inner = s.control.reinforcementAlike == kAlike ? 1 : 2;
    for (int girder = 1; girder <= computeBeamCount; ++girder) {
        const bool edge = girder == 1 || (!symmetric && girder == computeBeamCount);
        deck.integer(edge ? 1 : inner);
    }
    deck.endLine();
}

void InputDeckWriter::writeSpanGapRecord(const Settings& s, DeckText& deck) const {
    deck.real(s.longitudinal.supportGap.toDouble() * -1);
    deck.endLine();
    deck.endLine();
}

// The prestress, strength and tendon records; input1.dat.

void InputDeckWriter::writePrestressControlRecords(const Settings& s, DeckText& deck) const {
    TendonRecords(db_, s.control, s.longitudinal).writePrestressControlRecords(deck);
}

void InputDeckWriter::writePrestressMaterialRecord(const Settings& s, DeckText& deck) const {
    TendonRecords(db_, s.control, s.longitudinal).writePrestressMaterialRecord(s.material, deck);
}

void InputDeckWriter::writeStrengthRecord(const Settings& s, DeckText& deck) const {
    TendonRecords(db_, s.control, s.longitudinal)
        .writeStrengthRecord(GirderConcreteStrength(s.material), deck);
}

void InputDeckWriter::writeEdgeTendonBlock(const Settings& s, DeckText& deck) const {
    TendonRecords(db_, s.control, s.longitudinal).writeTendonLayers(1, deck);
}

void InputDeckWriter::writeEdgeTendonGeometryBlock(const Settings& s, DeckText& deck) const {
    TendonRecords(db_, s.control, s.longitudinal).writeTendonGeometry(1, deck);
}

void InputDeckWriter::writeMiddleTendonRecords(const Settings& s, DeckText& deck) const {
    TendonRecords(db_, s.control, s.longitudinal).writeMiddleTendonRecords(deck);
}

void InputDeckWriter::writeReinforcedConcreteFile(const Settings& s) const {
    WriteDeckFile(programDir_, "input1.dat",
                  ReinforcedConcreteFileText(s.material, ReadRebarRow(db_)));
}

}  // namespace vantry::engineio
