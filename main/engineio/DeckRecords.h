#pragma once
// Writers of the deck's records below the general ones: section blocks, torsion, load and
// special-vehicle records, the prestress and strength records, the tendon records and
// input1.dat. The deck writer calls them in the deck's record order.

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "main/project/ConcreteStrength.h"
#include "main/project/SettingsRows.h"

namespace vantry::engineio {

class DeckText;

// One section block from the station table of a girder (EdgeStationsTable() or
// MiddleStationsTable()): stations, node counts, chord widths, node heights and widths.
void WriteSectionBlock(QSqlDatabase db, const QString& stationTable, DeckText& deck);

// The node-line table of a section type (第%d类截面参数); DeckError when it does not exist,
// saying the deck cannot write `what` without it.
QString SectionNodeTable(QSqlDatabase db, int sectionType, const QString& what);

// The edge and middle torsion records, by the control row's 边中梁截面是否相同.
void WriteTorsionRecords(const ControlRow& control, const TorsionRow& torsion, DeckText& deck);

// The traffic, crowd and dead-load record.
void WriteLoadRecord(const ControlRow& control, const LoadRow& load, DeckText& deck);

// The axle count of the special vehicle: 特载信息.特载轴位个数, or 0 without that table.
int SpecialVehicleAxleCount(QSqlDatabase db);
// The three special-vehicle lines, when a vehicle with axles is defined.
void WriteSpecialVehicleRecords(QSqlDatabase db, DeckText& deck);

// ξb, the relative compression depth limit of a concrete grade: the grade text compared
// byte by byte with "C50", "C60", "C70", "C80". A text that sorts after "C80" throws
// DeckError.
double RelativeDepthLimit(const QString& grade);
// Design strength (MPa) of a reinforcing-bar grade ("R235", "HRB335", "HRB400", "KL400") by
// the code's bar table (engines/common/MaterialTables.h); any other text throws DeckError
// naming the field.
int BarDesignStrength(const QString& grade, const QString& field);

// The prestressing records of a project: records 11 to 13 and the tendon records 15 and
// 17 to 20. Girder kind 1 is the edge girder, 2 a middle girder.
class TendonRecords {
  public:
    // Reads 预应力筋设计. Throws DeckError when the control
    // row's 预应力工艺 is neither "后张法" nor "先张法".
    TendonRecords(QSqlDatabase db, ControlRow control, LongitudinalRow longitudinal);

    void writePrestressControlRecords(DeckText& deck) const;  // record 11
    void writePrestressMaterialRecord(const MaterialRow& material, DeckText& deck) const;  // 12
    void writeStrengthRecord(const ConcreteStrength& concrete, DeckText& deck) const;      // 13
    // A layer table with its anchor and area lines (records 15 and 19).
    void writeTendonLayers(int kind, DeckText& deck) const;
    // The guide points of the checked tendons (records 17 and 20, check mode).
    void writeTendonGeometry(int kind, DeckText& deck) const;
    // Records 18 to 20 with their closing empty line.
    void writeMiddleTendonRecords(DeckText& deck) const;

    // Anchor rows of a girder kind from its post-tensioned layer table (AnchorRowCount, which
    // the design drawing takes too); a 预应力钢束每次起弯数 below 1 throws DeckError.
    int anchorCount(int kind) const;
    // Mean area of one tendon of the edge girder (m²): 0 for reinforced concrete.
    double meanTendonArea() const;
    // Levels of the edge girder's tendons: design, its layers; check, its distinct Y2.
    int edgeLayerCount() const;

  private:
    struct CheckRow {
        int number = 0;         // 钢束编号
        double x1 = 0, y1 = 0;  // anchor (m)
        double x2 = 0, y2 = 0;  // vertex (m)
        double radius = 0;      // 半径 (m, post-tensioned)
        double area = 0;        // 钢束面积 (m²)
        double duct = 0;        // 孔道面积 (m², post-tensioned)
        int count = 0;          // 根数
    };
    struct Level {
        double height = 0;  // Y2 (m)
        int count = 0;      // Σ 根数 of its rows
        size_t firstRow = 0;
    };

    bool design() const;
    bool check() const;
    bool postTensioned() const;
    QString layerTable(int kind) const;
    QString checkTable(int kind) const;
    std::vector<QSqlRecord> layers(int kind) const;  // rows of the layer table by 层数
    std::vector<QSqlRecord> layerTendons(int kind, int layer) const;  // by 本层钢束编号
    std::vector<CheckRow> checkRows(int kind) const;                  // by Y2, then 钢束编号
    // Levels of check rows; an empty table has none (the records then write one level of
    // count 0 and no height).
    static std::vector<Level> levels(const std::vector<CheckRow>& rows);
    // Bend angle θ of a check row (degrees).
    double bendAngle(const CheckRow& row, int kind) const;
    void writeLayersDesign(int kind, DeckText& deck) const;
    void writeLayersCheck(int kind, DeckText& deck) const;

    QSqlDatabase db_;
    ControlRow control_;
    LongitudinalRow longitudinal_;
    PrestressDesignRow design_;
    QString mode_, method_;
};

// The nine lines of input1.dat (GBK, CR LF) for a reinforced-concrete project, in the order
// of engine::deck::kRebarLayout.
std::string ReinforcedConcreteFileText(const MaterialRow& material, const RebarRow& bars);

// Section-profile aid: two profiles of (height, width) merged onto their common heights.
struct ProfilePoint {
    double height = 0, width = 0;
};
struct MergedProfiles {
    std::vector<ProfilePoint> first, second;  // each sorted by height
};
MergedProfiles MergeSectionProfiles(const std::vector<ProfilePoint>& first,
                                    const std::vector<ProfilePoint>& second);
// The text lines the aid appends to the deck: merged profile 2, then merged profile 1.
std::string SectionProfileText(const MergedProfiles& merged);
// Reads the node lines of section types 1 and 2 and appends their merged profiles to
// programDir/input.dat (created when missing). A missing node-line table throws before
// anything is written; a deck that cannot be written throws DeckError.
void AppendSectionProfiles(QSqlDatabase db, const std::filesystem::path& programDir);

}  // namespace vantry::engineio
