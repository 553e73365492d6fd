#pragma once
// Records 1 to 10 of the input deck input.dat, which every engine reads the same way, and
// their shared readers. The engines read each value through its named accessor; value(i),
// the i-th value of a record (i from 1), is for the readers that fill a record in the
// deck's order. Lengths in m, forces in kN, unit weights in kN/m³, moduli in MPa.
//
// Each reader reads its record as the deck writer lays it out and checks every value
// against its rule (DeckRecords.h); a deck that does not fit throws DeckError naming the
// record, the value and the line. The readers change nothing: what an engine makes of a
// value (a node count of 0 taken as 1, the first station set to 0.0) is its own.

#include <array>
#include <cstddef>
#include <span>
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

// Record 2: 16 integers and the importance factor, a real (value 17). The accessors name
// the values as the input forms do; the few that an engine changes after reading (a count
// of 0 read as 1, the stages to run) have a writable form as well.
struct ControlRecord : DeckValues<int, 16> {
    int firstStage() const { return value(1); }  // 首计算阶段
    int& firstStage() { return value(1); }
    int lastStage() const { return value(2); }  // 末计算阶段
    // 截面代号: 10/15 box, 20/25 T, 40/45 solid slab, 50/55 hollow slab
    int sectionCode() const { return value(3); }
    // 两侧人行道等宽标志: 1 when both sidewalks are equally wide
    int equalSidewalkFlag() const { return value(4); }
    // 预应力筋验算标志: 0 tendon design, 1 tendon check
    int checkModeFlag() const { return value(5); }
    int laneCount() const { return value(6); }    // 行车道数
    int girderCount() const { return value(7); }  // 主梁片数 n
    // 边中梁配筋组数: 1 edge and middle girders alike, 2 they differ
    int reinforcementGroups() const { return value(8); }
    // 每片梁节点数 m (0 read as 1)
    int girderNodeCount() const { return value(9); }
    int& girderNodeCount() { return value(9); }
    int edgeStationCount() const { return value(10); }    // 边梁截面变化点数
    int middleStationCount() const { return value(11); }  // 中梁截面变化点数
    // Value 12 is value 11 less 1; no engine reads it.
    // 预应力构件类别标志: 0 class A, 1 otherwise
    int memberClass() const { return value(13); }
    // 每片梁的中横隔板数 (0 read as 1)
    int diaphragmCount() const { return value(14); }
    int& diaphragmCount() { return value(14); }
    // 城市桥梁标志: 0 highway, 1 urban or old code
    int vehicleFamilyFlag() const { return value(15); }
    // 特载轴位个数 (below 2 read as 1)
    int specialAxleCount() const { return value(16); }
    int& specialAxleCount() { return value(16); }
    // 结构重要性系数 × 100 (105.5 for γ0 1.055): γ0 is this over 100
    float importanceFactorTimes100() const { return importanceTimes100; }
    float importanceTimes100 = 100.0F;  // value 17
};

// Record 3: 18 reals, lengths in m from the left edge of the deck where they are
// coordinates. Values 14 and 15 are always 50 and no engine reads them.
struct GeometryRecord : DeckValues<float, 18> {
    float span() const { return value(1); }                // 主梁计算跨径
    float carriagewayWidth() const { return value(2); }    // 车行道宽度
    float leftSidewalkWidth() const { return value(3); }   // 左侧人行道宽度 (0.001 for none)
    float rightSidewalkWidth() const { return value(4); }  // 右侧人行道宽度 (0.001 for none)
    float middleGirderSpacing() const { return value(5); }   // 中梁中轴线之间的距离
    float edgeGirderToLeftEdge() const { return value(6); }  // 边梁中轴线至左边缘的距离
    float edgeToMiddleSpacing() const { return value(7); }   // 边中梁中轴线之间的距离
    float leftRailingCoordinate() const { return value(8); }  // 左栏杆内侧坐标
    // Right railing: the left railing plus the widths of both sidewalks and the carriageway.
    float rightRailingCoordinate() const { return value(9); }
    // 主梁支点与跨中横向分配系数变化点到左支点距离
    float coefficientChangeDistance() const { return value(10); }
    float kerbSurfacingThickness() const { return value(11); }    // 路缘石处铺装层厚度
    float centreSurfacingThickness() const { return value(12); }  // 车行道中央处铺装层厚度
    // 左栏杆内侧坐标, written a second time
    float leftRailingCoordinateAgain() const { return value(13); }
    float edgeJointWidth() const { return value(16); }    // 边梁现浇接缝宽
    float middleJointWidth() const { return value(17); }  // 中梁现浇接缝宽
    // Diaphragm stiffness term (m³); exactly 1 leaves the diaphragm moments out.
    float diaphragmStiffness() const { return value(18); }
    float& diaphragmStiffness() { return value(18); }
};

// Record 4: 6 reals.
struct MaterialRecord : DeckValues<float, 6> {
    float precastUnitWeight() const { return value(1); }    // 预制梁容重 (kN/m³)
    float castUnitWeight() const { return value(2); }       // 现浇部分容重 (kN/m³)
    float surfacingUnitWeight() const { return value(3); }  // 桥面铺装容重 (kN/m³)
    float precastModulus() const { return value(4); }       // 预制梁弹性模量 (MPa)
    float& precastModulus() { return value(4); }
    float castModulus() const { return value(5); }  // 现浇部分弹性模量 (MPa)
    float& castModulus() { return value(5); }
    float flexuralModulusReduction() const { return value(6); }  // 抗弯弹性模量折减系数
};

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
    float& dimension(int k) { return value(k); }
};

// Record 9: 10 values. All zero when the deck has no load record to read (Forsel: last
// stage below 2 or first stage above 3).
struct LoadRecord : DeckValues<float, 10> {
    float vehicleClassCode() const { return value(1); }       // 汽车荷载等级代号
    float checkLoadCode() const { return value(2); }          // 验算荷载等级代号
    float crawlerCode() const { return value(3); }            // 履带车代号
    float sidewalkCrowd() const { return value(4); }          // 人行道人群集度 (kN/m²)
    float fullDeckCrowd() const { return value(5); }          // 全桥满布人群集度 (kN/m²)
    float sidewalkDeadLoad() const { return value(6); }       // 人行道恒载 (kN/m²)
    float railingDeadLoad() const { return value(7); }        // 栏杆恒载, one side (kN/m)
    float edgeDiaphragmWeight() const { return value(8); }    // 边主梁一块横隔板重 (kN)
    float middleDiaphragmWeight() const { return value(9); }  // 中主梁一块横隔板重 (kN)
    // 安装方式 (0 or 100) or, for 安装方式 50, 现浇重量
    float installationOrCastWeight() const { return value(10); }
};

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
// What an engine holds a section block to besides the ranges every engine declares. The
// defaults are the internal-force engine's.
struct SectionBlockRules {
    // The first station may lie before the support: the end overhang.
    bool firstStationOverhang = true;
    // The physical bounds of DeckRecords.h: the stations go along the span (GeometryRecord
    // value 1) without passing it, the node lines of a station go upwards and have a width.
    bool physicalBounds = true;
    // The calculation widths held to their physical bound too (above 0), for an engine that
    // computes with them.
    bool chordWidthsAboveZero = false;
    // A design's own rules, refused in their words: each calculation width's (top and bottom
    // in turn) checked right after the value's range, the node widths' after the ranges of
    // all widths of the station. Empty and null for none.
    std::span<const DeckValueRule> chordWidthRules;
    const DeckValueRule* nodeWidthRule = nullptr;
};

// Record 5 or 6 with its station count (ControlRecord value 10 or 11); title is the
// block's record title.
DeckSectionBlock ReadSectionBlock(DeckReader& deck, int stationCount, std::string_view title,
                                  float span, const SectionBlockRules& rules = {});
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

// NB, the girders whose forces are computed (engine::rules::ComputedGirderCount): 主梁片数
// (value 7), or half of them rounded up on a symmetric deck (equal-sidewalk flag 1, left
// sidewalk width not 0 and equal to the right one). DR holds the forces of these girders,
// left edge girder first.
int ComputedGirderCount(const ControlRecord& control, const GeometryRecord& geometry);

}  // namespace deck

}  // namespace engine
