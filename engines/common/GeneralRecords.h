#pragma once
// Records 1 to 10 of the input deck input.dat, which every engine reads the same way, and
// their shared readers. Values keep the numbering of the deck: value(i) of a record is its
// i-th value, i from 1. Lengths in m, forces in kN, unit weights in kN/m³, moduli in MPa.
//
// Each reader reads its record as the deck writer lays it out and checks every value
// against its rule (DeckRecords.h); a deck that does not fit throws DeckError naming the
// record, the value and the line. The readers change nothing: what an engine makes of a
// value (a node count of 0 taken as 1, the first station set to 0.0) is its own.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engines/common/DeckReader.h"
#include "engines/common/OneBased.h"
#include "engines/common/SectionGeometry.h"

namespace engine {

// A record of N numbers read in one free-form read, numbered from 1.
template <class T, std::size_t N>
class DeckValues {
  public:
    T& value(int i) { return values_.at(index(i)); }
    const T& value(int i) const { return values_.at(index(i)); }
    static constexpr int count() { return static_cast<int>(N); }

  private:
    static std::size_t index(int i) {
        if (i < 1 || i > static_cast<int>(N))
            throw std::out_of_range("record value " + std::to_string(i) + " outside 1.." +
                                    std::to_string(N));
        return static_cast<std::size_t>(i - 1);
    }
    std::array<T, N> values_{};
};

// Record 1: five text lines, each a fixed-width text (UTF-8 here, padded with blanks).
struct TitleLines {
    std::array<std::string, 5> lines;  // bridge name, design unit, computed by, checker, date
};

// Record 2: 16 integers and the importance factor, a real (value 17).
struct ControlRecord : DeckValues<int, 16> {
    int firstStage() const { return value(1); }  // 1: first stage to run
    int lastStage() const { return value(2); }   // 2: last stage to run
    int sectionCode() const {
        return value(3);
    }  // 3: 10/15 box, 20/25 T, 40/45 solid, 50/55 hollow
    int equalSidewalkFlag() const { return value(4); }  // 4: 1 when both sidewalks are equally wide
    int checkModeFlag() const { return value(5); }      // 5: 0 tendon design, 1 tendon check
    int laneCount() const { return value(6); }          // 6: 行车道数
    int girderCount() const { return value(7); }        // 7: 主梁片数 n
    int reinforcementGroups() const { return value(8); }  // 8: 1 same, 2 edge and middle differ
    int girderNodeCount() const { return value(9); }      // 9: m, nodes per girder (0 read as 1)
    int edgeStationCount() const { return value(10); }    // 10: stations of the edge block
    int middleStationCount() const { return value(11); }  // 11: stations of the middle block
    // 12: value 11 less 1
    int memberClass() const { return value(13); }        // 13: 0 class A, 1 otherwise
    int diaphragmCount() const { return value(14); }     // 14: diaphragms per girder (0 read as 1)
    int vehicleFamilyFlag() const { return value(15); }  // 15: 0 highway, 1 urban or old code
    int specialAxleCount() const {
        return value(16);
    }  // 16: axles of the special vehicle (<2 read as 1)
    float importanceFactor() const { return importance; }  // 17: importance factor × 100
    float importance = 100.0F;                             // value 17 (105.5 for γ0 1.055)
};

// Record 3: 18 reals.
//  1 span L (m)                      2 carriageway width (m)
//  3 left sidewalk width (m)         4 right sidewalk width (m)
//  5 spacing of middle girders (m)   6 edge girder axis to left deck edge (m)
//  7 spacing of edge and next girder (m)
//  8 inner coordinate of left railing (m)   9 coordinate of right railing (m)
// 10 distance from left support to where the distribution coefficient changes (m)
// 11 surfacing thickness at the kerb (m)   12 at the centre of the carriageway (m)
// 13 inner coordinate of left railing, again (m)   14, 15: 50 and 50
// 16 cast joint width of the edge girder (m)   17 of the middle girders (m)
// 18 diaphragm stiffness term (m³; exactly 1 leaves the diaphragm moments out)
struct GeometryRecord : DeckValues<float, 18> {
    float span() const { return value(1); }
};

// Record 4: 6 reals: unit weights of the precast girder, the cast-in-place part and the
// surfacing (kN/m³); moduli of the precast girder and the cast-in-place part (MPa); the
// reduction factor of the flexural modulus.
struct MaterialRecord : DeckValues<float, 6> {};

// One station of a section block: from its abscissa on the girder has this section.
struct DeckStation {
    float abscissa = 0.0f;          // m from the left support
    int nodeLineCount = 0;          // 组合后节线数: node lines of the station
    int nodeLineCountBefore = 0;    // 组合前节线数 (= 组合后节线数 for a plain section)
    float topChordWidth = 0.0f;     // 上缘计算宽度 (m)
    float bottomChordWidth = 0.0f;  // 下缘计算宽度 (m)
    engine::RealArray1 nodeHeight;  // 至下缘高度 of node line j = 1..nodeLineCount (m)
    engine::RealArray1 nodeWidth;   // 初始宽度 of node line j (m)
};

// Records 5 and 6: the stations of the edge or middle girder, in order along the span.
// The first station's abscissa is read as the deck gives it: a negative one is the end
// overhang beyond the support. Forsel sets it to 0.0; Tendra takes the overhang first.
struct DeckSectionBlock {
    std::vector<DeckStation> stations;
    int stationCount() const { return static_cast<int>(stations.size()); }
    DeckStation& station(int k) { return stations.at(static_cast<std::size_t>(k - 1)); }
    const DeckStation& station(int k) const { return stations.at(static_cast<std::size_t>(k - 1)); }
};

// Records 7 and 8: torsion dimensions T(1..8) of a girder kind (m).
struct TorsionRecord : DeckValues<float, 8> {
    float dimension(int k) const { return value(k); }
};

// Record 9: 10 values: 1 vehicle class code, 2 check-load code, 3 crawler code,
// 4 sidewalk crowd (kN/m²), 5 crowd over the whole deck (kN/m²), 6 sidewalk dead load
// (kN/m²), 7 railing dead load, one side (kN/m), 8 one diaphragm of the edge girder (kN),
// 9 one diaphragm of a middle girder (kN), 10 erection method or cast-in-place weight.
// All zero when the deck has no load record to read (Forsel: ControlRecord value 2 below 2
// or value 1 above 3).
struct LoadRecord : DeckValues<float, 10> {};

// Record 10: the special vehicle GT1..GT7, then one load (kN) and one position (m) per
// axle. Present when ControlRecord value 16 is above 0.
struct SpecialVehicleRecords {
    DeckValues<float, 7> vehicle;     // GT1..GT7
    engine::RealArray1 axleLoad;      // kN, axle 1..count
    engine::RealArray1 axlePosition;  // m, axle 1..count
};

namespace deck {

// Record 1: five text lines of `width` bytes each.
TitleLines ReadTitleLines(DeckReader& deck, std::size_t width);
// Record 2: values 1 to 16 whole numbers, value 17 a real; the last stage not before the
// first.
ControlRecord ReadControlRecord(DeckReader& deck);
// Record 3, with the girder spacings checked against the girder count (ControlRecord
// value 7).
GeometryRecord ReadGeometryRecord(DeckReader& deck, int girderCount);
// Record 4.
MaterialRecord ReadMaterialRecord(DeckReader& deck);
// Record 5 or 6 with its station count (ControlRecord value 10 or 11); title is the
// block's record title.
DeckSectionBlock ReadSectionBlock(DeckReader& deck, int stationCount, std::string_view title);
// Record 7 or 8.
TorsionRecord ReadTorsionRecord(DeckReader& deck, std::string_view title);
// Record 9.
LoadRecord ReadLoadRecord(DeckReader& deck);
// Record 10 with `axles` axles: one read of GT1..GT7, the loads and the positions, broken
// anywhere but ending with the line of the last position.
SpecialVehicleRecords ReadSpecialVehicle(DeckReader& deck, int axles);

// A girder kind's section block as the shared section geometry takes it; jointWidth is the
// width of the cast joint of that kind (geometry value 16 or 17), m.
SectionBlock GeometryBlockOf(const DeckSectionBlock& deckBlock, float jointWidth);

// NB, the girders whose forces are computed: 主梁片数 (value 7), or half of them rounded up
// on a symmetric deck (equal-sidewalk flag 1, left sidewalk width not 0 and equal to the
// right one). DR holds the forces of these girders, left edge girder first.
int ComputedGirderCount(const ControlRecord& control, const GeometryRecord& geometry);

}  // namespace deck

}  // namespace engine
