#pragma once
// The whole input deck input.dat as Tendra reads it: records 1 to 10 as every engine reads
// them (engines/common/GeneralRecords.h) and records 11 to 20, the prestress, strength and
// tendon records. The engine reads each value through its named accessor; value(i), the
// i-th value of a record (i from 1), is for the readers. Values keep the deck's units for
// good: lengths in m, forces in kN, stresses and moduli in MPa, the tendon layer table in
// millimetres and hundredths of a degree, the check-mode geometry in metres and degrees.
// PrepareRun (PrestressedBeamMain.h) takes what the stages need in the engine's units into
// TendraRun (the strengths and moduli in t/m², the forces in t, the angles in radians).

#include <optional>
#include <vector>

#include "engines/common/DeckRecords.h"
#include "engines/common/GeneralRecords.h"
#include "engines/common/OneBased.h"

namespace tendra {

using engine::ControlRecord;
using engine::DeckSectionBlock;
using engine::DeckValues;
using engine::GeometryRecord;
using engine::LoadRecord;
using engine::MaterialRecord;
using engine::SpecialVehicleRecords;
using engine::TitleLines;
using engine::TorsionRecord;

// Record 11: 11 integers, read in one read over the record's two lines. The accessors
// name the values as the prestress design form does; the few that Tendra changes after
// reading have a writable form as well.
struct PrestressControlRecords : DeckValues<int, 11> {
    // 预应力工艺: value 1 is 1 for pre-tensioned (先张法), 0 for post-tensioned (后张法)
    bool pretensioned() const { return value(1) == 1; }
    int strandCutRate() const { return value(2); }  // 先张法钢束切断率, %
    // Bending in groups spread along the span when not 0 (0 in every deck the writer makes)
    int spreadBendingFlag() const { return value(3); }
    int strandsCutEachTime() const { return value(4); }  // 先张法每次切断钢束的束数
    // Values 5 and 9 go with the second bend angle (row 6 of the layer table); Tendra has
    // no bending at a second angle. They are 0 in every deck the writer makes; only the test
    // whether the tendons are bent up reads them.
    int secondBendValue5() const { return value(5); }
    int tendonsBentTogether() const { return value(6); }  // 预应力钢束每次起弯数
    // Layers of the edge girder's layer table (check mode: its Y2 levels); the arrangement
    // of a check-mode girder sets it to the layers of that girder.
    int layerCount() const { return value(7); }
    int& layerCount() { return value(7); }
    int radiusEqualisationFlag() const { return value(8); }  // 0
    int secondBendValue9() const { return value(9); }        // see value 5
    // Least bend radius × 100 (400 for 4 m): the radius in m is this over 100
    int leastBendRadiusTimes100() const { return value(10); }
    // Tendons added when a design trial fails its flexural check (1)
    int tendonsAddedPerTrial() const { return value(11); }
};

// Record 12: 23 reals, the tendon, loss and reinforcing-bar values.
struct PrestressMaterialRecord : DeckValues<float, 23> {
    // Mean duct area of a tendon (m²): 孔道面积 post-tensioned, 每根钢束面积 pre-tensioned
    float meanDuctArea() const { return value(1); }
    // Area of every tendon (m²) when the edge girder's block has no area line. The deck
    // writer writes 10 here, which announces the area line; the tendons' mean area is then
    // TendraRun::meanTendonArea.
    float meanTendonArea() const { return value(2); }
    bool areaLinePresent() const { return value(2) > engine::deck::kAreaLineMarkAbove; }
    float tendonModulus() const { return value(3); }          // 预应力钢束弹性模量 (MPa)
    float relaxationCoefficient() const { return value(4); }  // 预应力钢束松弛系数 ζ
    float ductFriction() const { return value(5); }           // 孔道摩阻系数 μ
    float ductWobble() const { return value(6); }             // 孔道偏差系数 κ (1/m)
    float anchorSlip() const { return value(7); }             // 锚具变形 (m)
    float leastAnchorToTop() const { return value(8); }       // 锚头至梁顶最小距离 (m)
    // 边梁锚头中心竖向最小间距 (m); 100 announces the first anchor spacing list instead
    float anchorSpacing() const { return value(9); }
    float& anchorSpacing() { return value(9); }
    bool firstSpacingListPresent() const { return static_cast<int>(value(9)) == 100; }
    // Value 10 is always 0.3 and no engine reads it. Value 11 is 0.25; 100 announces the
    // second anchor spacing list.
    float secondSpacingMark() const { return value(11); }
    float& secondSpacingMark() { return value(11); }
    bool secondSpacingListPresent() const { return static_cast<int>(value(11)) == 100; }
    float creepCoefficient() const { return value(12); }       // 徐变系数终值 φ∞
    float shrinkageStrain() const { return value(13); }        // 收缩应变终值 εcs
    float compressionDepthLimit() const { return value(14); }  // ξb
    float tensionBarArea() const { return value(15); }         // 纵向受拉钢筋面积 As (m²)
    float tensionBarHeight() const { return value(16); }       // 重心至梁底的距离 as (m)
    float tensionBarStrength() const { return value(17); }     // fsd (MPa)
    float compressionBarArea() const { return value(18); }     // A's (m²)
    // a's (m), taken below the top edge (the writer repeats value 16)
    float compressionBarDepth() const { return value(19); }
    float compressionBarStrength() const { return value(20); }  // f'sd (MPa)
    float stirrupArea() const { return value(21); }             // 箍筋面积 Asv (m²)
    float stirrupStrength() const { return value(22); }         // fsv (MPa)
    float barModularRatio() const { return value(23); }         // αEs (6.08)
};

// Record 13: 15 reals, MPa except value 2 (the concrete grade number) and value 12 (°C);
// TendraRun::strengths holds the ones the stages use in t/m², with 0.65 × value 15 in place
// of value 14. Values 3, 5 and 7 to 9 repeat fck, fcd and ftk; no engine reads them.
struct StrengthRecord : DeckValues<float, 15> {
    float concreteFck() const { return value(1); }          // 混凝土抗压强度标准值
    float concreteGradeNumber() const { return value(2); }  // 50 for C50
    float concreteFcd() const { return value(4); }          // 混凝土抗压强度设计值
    float concreteFtk() const { return value(6); }          // 混凝土抗拉强度标准值
    float tendonDesignStrength() const { return value(10); }  // 预应力钢束抗拉强度设计值 fpd
    float controlStress() const { return value(11); }  // 预应力钢束张拉控制应力 σcon
    float bedTemperatureDifference() const { return value(12); }  // 台座温差 Δt (0 post-tensioned)
    // f'pd, the design strength of a tendon in the compression zone (390)
    float compressionTendonStrength() const { return value(13); }
    float tendonStressLimit() const { return value(14); }  // 0.65·fpk as the deck has it
    float tendonFpk() const { return value(15); }  // 预应力钢束抗拉强度标准值 fpk
};

// Records 15 and 19: the tendon layer table and the tendons' anchors and areas.
// Rows of the table: 1 layer height (mm), 2 tendons of the layer, 3 tendons bent up,
// 4 parity rule (0 none, 1 odd, 2 even), 5 bend angle (0.01°), 6 second bend angle (0.01°).
// In check mode a layer is a Y2 level of the check table.
struct TendonBlock {
    int layerCount = 0;
    engine::RealArray2 layers;   // (row 1..6, layer 1..layerCount)
    int tendonCount = 0;         // NT: the sum of row 2
    engine::RealArray1 anchor;   // left anchor to support of tendon 1..NT (m)
    std::size_t anchorLine = 0;  // the deck's line of the anchors, for messages
    engine::RealArray1 area;     // area of tendon 1..NT (m²); empty without the area line

    // The rows of layer i (1..layerCount), as read.
    float layerHeightMm(int i) const { return layers(1, i); }  // 钢束重心高度 (mm; m in check mode)
    float layerTendons(int i) const { return layers(2, i); }     // 钢束根数
    float layerBent(int i) const { return layers(3, i); }        // 弯起钢束数
    float layerParityRule(int i) const { return layers(4, i); }  // 奇偶规则
    float bendAngle(int i) const { return layers(5, i); }        // 起弯角 (0.01°)
    float secondBendAngle(int i) const { return layers(6, i); }  // 第二起弯角 (0.01°)
};

// Records 17 and 20 (check mode only): the tendons as entered, one value per tendon where a
// tendon is every row of the check table taken 根数 times.
struct TendonGeometryBlock {
    int tendonCount = 0;               // N
    engine::RealArray1 levelHeight;    // Y2 of level 1..L (m)
    engine::IntArray1 levelCount;      // tendons of level 1..L
    engine::IntArray1 levelBent;       // bent tendons of level 1..L (0 pre-tensioned)
    engine::RealArray1 angle;          // θ of tendon 1..N, degrees
    engine::RealArray1 radius;         // radius of tendon 1..N, m
    engine::RealArray2 x;              // x(point 1..5, tendon 1..N), m
    engine::RealArray2 y;              // y(point 1..5, tendon 1..N), m
    engine::RealArray1 checkSection;   // the check-section abscissae (0, L/8 .. L/2), m
    engine::RealArray1 shearPosition;  // H/2 and the inner stations, m
    int strandCount = 0;               // pre-tensioned: strands; else 0
    float strandArea = 0.0f;           // pre-tensioned: mean strand area (m²); else 0
};

// Record 18: the middle girder's anchor spacing lists and its layer count.
struct MiddleTendonHeader {
    std::vector<float> firstSpacings;   // m
    std::vector<float> secondSpacings;  // m
    int layerCount = 0;                 // layers (check mode: levels of its check table)
};

// Records 18 to 20, present when the middle girder is reinforced on its own (ControlRecord
// value 8 = 2).
struct MiddleTendonRecords {
    MiddleTendonHeader header;
    // Record 19. In check mode, when the two girder kinds share their estimated tendons, the
    // deck repeats the edge girder's block here, so its layer count is that of its own
    // lines; the middle girder's levels are then those of the header and record 20.
    TendonBlock block;
    std::optional<TendonGeometryBlock> geometry;  // record 20, check mode
};

struct TendraDeck {
    TitleLines titles;  // record 1, read and dropped
    ControlRecord control;
    GeometryRecord geometry;
    MaterialRecord material;
    DeckSectionBlock edgeSections;  // first station abscissa as read (the overhang)
    DeckSectionBlock middleSections;
    TorsionRecord edgeTorsion;                            // read and dropped
    TorsionRecord middleTorsion;                          // read and dropped
    LoadRecord load;                                      // read and dropped
    std::optional<SpecialVehicleRecords> specialVehicle;  // when value 16 > 0; dropped
    PrestressControlRecords prestressControl;
    PrestressMaterialRecord prestressMaterial;
    std::vector<float> firstSpacings;   // when value 9 of record 12 is 100 (m)
    std::vector<float> secondSpacings;  // when value 11 of record 12 is 100 (m)
    StrengthRecord strength;
    std::vector<int> girderKind;                      // record 14: 1 or 2 per computed girder
    TendonBlock edgeTendons;                          // record 15
    float spanGap = 0.0f;                             // record 16, dropped
    std::optional<TendonGeometryBlock> edgeGeometry;  // record 17, check mode
    std::optional<MiddleTendonRecords> middle;        // records 18 to 20

    bool checkMode() const { return control.checkModeFlag() == 1; }
    // NB, the girders of DR.
    int computedGirderCount() const;
};

}  // namespace tendra
