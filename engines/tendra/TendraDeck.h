#pragma once
// The whole input deck input.dat as Tendra reads it: records 1 to 10 as every engine reads
// them (engines/common/GeneralRecords.h) and records 11 to 20, the prestress, strength and
// tendon records. Values keep the numbering of the deck (value(i), i from 1) and the deck's
// units: lengths in m, forces in kN, stresses and moduli in MPa, the tendon layer table in
// millimetres and hundredths of a degree, the check-mode geometry in metres and degrees.
// PrepareRun (PrestressedBeamMain.h) converts them to the engine's units once.

#include <optional>
#include <vector>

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

// Record 11: 11 integers.
//  1 1 pre-tensioned (先张法), 0 post-tensioned (后张法)   2 cut-off rate of strands, %
//  3 0 (bending spread along the span)                   4 strands cut off each time
//  5 0                                                   6 tendons bent up together
//  7 layers of the edge girder's layer table (check mode: Y2 levels)
//  8 0 (radius equalisation)   9 0   10 least bend radius × 100 (400)   11 1
struct PrestressControlRecords : DeckValues<int, 11> {
    bool pretensioned() const { return value(1) == 1; }
    int layerCount() const { return value(7); }
};

// Record 12: 23 reals.
//  1 mean tendon area (m²)   2 10: the area line of the tendon block is present when > 5
//  3 tendon modulus (MPa)   4 relaxation   5 friction   6 deviation   7 anchor slip (m)
//  8 least distance from anchor to girder top (m)   9 vertical anchor spacing, edge (m)
// 10 0.3   11 0.25   12 creep coefficient   13 shrinkage strain   14 ξb
// 15 bar area ×0.0001 (m²)   16 bar centroid height (m)   17 bar strength (MPa)
// 18-20 again   21 stirrup area ×0.0001 (m²)   22 stirrup strength (MPa)   23 6.08
// Value 9 or 11 of 100 (cut to an integer) announces an anchor spacing list.
struct PrestressMaterialRecord : DeckValues<float, 23> {
    bool areaLinePresent() const { return value(2) > 5.0f; }
};

// Record 13: 15 reals, MPa except value 2 (the concrete grade number) and value 12 (°C).
//  1 fck  2 grade  3 fck  4 fcd  5 fcd  6-9 ftk  10 fpd  11 σcon  12 bed temperature
//  difference  13 390  14 0.65·fpk  15 fpk
struct StrengthRecord : DeckValues<float, 15> {};

// Records 15 and 19: the tendon layer table and the tendons' anchors and areas.
// Rows of the table: 1 layer height (mm), 2 tendons of the layer, 3 tendons bent up,
// 4 parity rule (0 none, 1 odd, 2 even), 5 bend angle (0.01°), 6 second bend angle (0.01°).
// In check mode a layer is a Y2 level of the check table.
struct TendonBlock {
    int layerCount = 0;
    engine::RealArray2 layers;  // (row 1..6, layer 1..layerCount)
    int tendonCount = 0;        // NT: the sum of row 2
    engine::RealArray1 anchor;  // left anchor to support of tendon 1..NT (m)
    engine::RealArray1 area;    // area of tendon 1..NT (m²); empty without the area line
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
