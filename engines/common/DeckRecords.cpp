/*
 * Defines the rules that deck values are checked against: the value's name as the input forms give
 * it, an inclusive range, and an optional note for the message. Each rule array holds a record's
 * values in order, as PrestressMaterialRules shows by replacing entry 1 for value 2. kRebarLines
 * is built at compile time from kRebarLayout, and RebarLineOf and RebarNameOf search it by member
 * pointer. kEntered and kSums tie the tables and columns of entered values to these rules, each
 * with a condition. TableMatches compares a table name with a pattern that may hold %d, and
 * PhysicalBoundsOf gathers a value's bounds from kPhysicalRules.
 */
#include "engines/common/DeckRecords.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine::deck {

// Names as the input forms call the values; units in brackets where the forms give them.
const std::array<DeckValueRule, 17> kControlRules = {{
    {"首计算阶段", 1, 6},
    {"末计算阶段", 1, 6},
    {"截面代号", 10, 55},
    {"两侧人行道等宽标志", 0, 1},
    {"预应力筋验算标志", 0, 1},
    {"行车道数", 1, kMaxLanes, kBeyondAnyBridge},
    {"主梁片数", 1, kMaxGirders, kBeyondAnyBridge},
    {"边中梁配筋组数", 1, 2},
    {"每片梁节点数", 0, kMaxGirderNodes, kBeyondAnyBridge},
    {"边梁截面变化点数", 1, kMaxStations, kBeyondAnyBridge},
    {"中梁截面变化点数", 1, kMaxStations, kBeyondAnyBridge},
    {"中梁截面变化点数减1", 0, kMaxStations - 1},
    {"预应力构件类别标志", 0, 1},
    {"每片梁的中横隔板数", 0, kMaxDiaphragms, kBeyondAnyBridge},
    {"城市桥梁标志", 0, 1},
    {"特载轴位个数", 0, kMaxSpecialAxles, kBeyondAnyBridge},
    {"结构重要性系数×100", 50, 200},
}};

// Entries 13 and 14 have no name and admit only 50, the value the writer always writes. A rule
// whose low and high are equal admits exactly one value. 左栏杆内侧坐标 appears at both 7 and 12.
const std::array<DeckValueRule, 18> kGeometryRules = {{
    {"主梁计算跨径(m)", 0.5, kMaxSpan},
    {"车行道宽度(m)", 0.5, kMaxDeckWidth},
    {"左侧人行道宽度(m)", 0, kMaxDeckWidth},
    {"右侧人行道宽度(m)", 0, kMaxDeckWidth},
    {"中梁中轴线之间的距离(m)", 0, kMaxDeckWidth},
    {"边梁中轴线至左边缘的距离(m)", 0, kMaxDeckWidth},
    {"边中梁中轴线之间的距离(m)", 0, kMaxDeckWidth},
    {"左栏杆内侧坐标(m)", -kMaxCoordinate, kMaxCoordinate},
    {"右栏杆坐标(m)", -kMaxCoordinate, kMaxCoordinate},
    {"横向分配系数变化点到左支点距离(m)", 0, kMaxSpan},
    {"路缘石处铺装层厚度(m)", 0, 5},
    {"车行道中央处铺装层厚度(m)", 0, 5},
    {"左栏杆内侧坐标(m)", -kMaxCoordinate, kMaxCoordinate},
    {"", 50, 50, kWriterFixed},
    {"", 50, 50, kWriterFixed},
    {"边梁现浇接缝宽(m)", 0, 10},
    {"中梁现浇接缝宽(m)", 0, 10},
    {"横隔板刚度项(m3)", 0, 1000},
}};

// The input forms take 0 for a spacing; the message says why it is wanted here.
const DeckValueRule kMiddleSpacingRule = {"中梁中轴线之间的距离(m)", 0.05, kMaxDeckWidth,
                                          "主梁为三片及以上时须给出"};
// As with the middle spacing, 0 passes kGeometryRules[6], but this stricter rule refuses it where
// kEntered requires the spacing (W::TwoGirders).
const DeckValueRule kEdgeSpacingRule = {"边中梁中轴线之间的距离(m)", 0.05, kMaxDeckWidth,
                                        "主梁为两片及以上时须给出"};

// Both moduli share the concrete bounds; the reduction factor may lie anywhere from 0.05 to 2.
const std::array<DeckValueRule, 6> kMaterialRules = {{
    {"预制梁容重(kN/m3)", 1, 200},
    {"现浇部分容重(kN/m3)", 1, 200},
    {"桥面铺装容重(kN/m3)", 1, 200},
    {"预制梁弹性模量(MPa)", kLeastConcreteModulus, kGreatestConcreteModulus},
    {"现浇部分弹性模量(MPa)", kLeastConcreteModulus, kGreatestConcreteModulus},
    {"抗弯弹性模量折减系数", 0.05, 2},
}};

// Every station's abscissa lies from the left support to the span's bound.
const DeckValueRule kStationAbscissaRule = {"距左支点的距离(m)", 0, kMaxSpan};
// The first station may lie left of the support, as far as an overhang.
const DeckValueRule kFirstStationAbscissaRule = {"距左支点的距离(m)", -kMaxOverhang, kMaxSpan};
// After combining there must be at least two node lines; before combining, none is allowed.
const std::array<DeckValueRule, 2> kNodeCountRules = {{
    {"组合后节线数", 2, kMaxNodeLines, kBeyondAnyBridge},
    {"组合前节线数", 0, kMaxNodeLines, kBeyondAnyBridge},
}};
// Zero widths pass here; kRcChordWidthRules requires them for reinforced-concrete designs.
const std::array<DeckValueRule, 2> kChordWidthRules = {{
    {"上缘计算宽度(m)", 0, kMaxDeckWidth},
    {"下缘计算宽度(m)", 0, kMaxDeckWidth},
}};
const DeckValueRule kNodeHeightRule = {"至下缘高度(m)", 0, 50};
const DeckValueRule kNodeWidthRule = {"初始宽度(m)", 0, kMaxDeckWidth};

// One rule serves all sixteen torsion dimensions, the edge girder's HBT1..8 and the middle
// girder's ZHBT1..8.
const DeckValueRule kTorsionRule = {"抗扭尺寸(m)", 0, kMaxDeckWidth};

// Index 9 checks either the erection method or the cast weight; kEntered uses it only as 现浇重量
// under W::PartlyCast.
const std::array<DeckValueRule, 10> kLoadRules = {{
    {"汽车荷载等级代号", 1, 55},
    {"验算荷载等级代号", 0, 250},
    {"履带车代号", 0, 50},
    {"人行道人群集度(kN/m2)", 0, 100},
    {"全桥满布人群集度(kN/m2)", 0, 100},
    {"人行道恒载(kN/m2)", 0, 1000},
    {"栏杆恒载(kN/m)", 0, 1000},
    {"边主梁一块横隔板重(kN)", 0, 1e5},
    {"中主梁一块横隔板重(kN)", 0, 1e5},
    {"安装方式或现浇重量", 0, 1e5},
}};

// The spacing to the next vehicle and the kerb distances may be negative, down to −50 m.
const std::array<DeckValueRule, 7> kSpecialVehicleRules = {{
    {"外侧车轮中距(m)", 0, 50},
    {"每轴车轮数", 1, 50},
    {"车轮着地宽度(m)", 0, 10},
    {"相邻车辆轮距(m)", -50, 50},
    {"左轮中心至左路缘石距离(m)", -50, 50},
    {"右轮中心至右路缘石距离(m)", -50, 50},
    {"车道数", 0, kMaxLanes},
}};
const DeckValueRule kAxleLoadRule = {"轴重(kN)", 0, 1e5};
const DeckValueRule kAxlePositionRule = {"轴位坐标(m)", -1000, 1000};

// Entries 2, 4, 7, 8, 9 and 10 admit only the value the writer fixes; the tendon counts are
// bounded by the engine's limit.
const std::array<DeckValueRule, 11> kPrestressControlRules = {{
    {"先张法标志", 0, 1},
    {"先张法钢束切断率(%)", 0, 100},
    {"分散弯起标志", 0, 0, kWriterFixed},
    {"先张法每次切断钢束的束数", 0, kMaxTendons, kEngineLimit},
    {"", 0, 0, kWriterFixed},
    {"预应力钢束每次起弯数", 0, kMaxTendons, kEngineLimit},
    {"钢束层数", 0, kMaxTendonLayers, kEngineLimit},
    {"半径均衡标志", 0, 0, kWriterFixed},
    {"", 0, 0, kWriterFixed},
    {"最小弯曲半径(cm)", 400, 400, kWriterFixed},
    {"每次增加钢束数", 1, 1, kWriterFixed},
}};

const std::array<DeckValueRule, 23> kPrestressMaterialRules = {{
    {"平均钢束面积(m2)", 0, 1},
    // The area of every tendon or the area line's mark: no reader uses this entry, as
    // PrestressMaterialRules puts the rule of the value read in its place.
    {"钢束面积或钢束面积标志", 0, 10},
    {"预应力钢束弹性模量(MPa)", 1000, 1e7},
    {"预应力钢束松弛系数", 0, 1},
    {"孔道摩阻系数", 0, 2},
    {"孔道偏差系数", 0, 1},
    {"锚具变形(m)", 0, 1},
    {"锚头至梁顶最小距离(m)", 0, 50},
    {"边梁锚头中心竖向最小间距(m)", 0, 100},
    {"", 0.3, 0.3, kWriterFixed},
    {"", 0.25, 0.25, kWriterFixed},
    {"徐变系数终值", 0, 10},
    {"收缩应变终值", 0, 1},
    {"相对界限受压区高度", 0, 1},
    {"纵向受拉钢筋面积或直径", 0, 1000},
    {"纵向钢筋重心至梁底的距离(m)", 0, 50},
    {"纵向钢筋抗拉强度设计值(MPa)", 0, 1e4},
    {"纵向受拉钢筋面积", 0, 1000},
    {"纵向钢筋重心至梁底的距离(m)", 0, 50},
    {"纵向钢筋抗拉强度设计值(MPa)", 0, 1e4},
    {"箍筋面积", 0, kGreatestStirrupArea},
    {"箍筋抗拉强度设计值(MPa)", 0, 1e4},
    {"钢筋弹性模量比", 6.08, 6.08, kWriterFixed},
}};
namespace {
// The area line's mark must be exactly 10.
const DeckValueRule kAreaLineMarkRule = {"钢束面积标志", 10, 10, kWriterFixed};
}  // namespace

// Works on a copy, so the shared table keeps its entry 1. Value 2 above kAreaLineMarkAbove is read
// as the area line's mark and must equal 10; otherwise it is one tendon's area, from 0 to 1 m².
std::array<DeckValueRule, 23> PrestressMaterialRules(float value2) {
    std::array<DeckValueRule, 23> rules = kPrestressMaterialRules;
    rules[1] = value2 > kAreaLineMarkAbove ? kAreaLineMarkRule : kTendonAreaRule;
    return rules;
}

// The count of anchor spacings, bounded like the tendons.
const DeckValueRule kAnchorSpacingCountRule = {"间距个数", 0, kMaxTendons, kEngineLimit};
const DeckValueRule kAnchorSpacingRule = {"锚头间距(m)", 0, 100};

// Several entries share a name (the standard strengths at 0 and 2, the tensile ones at 5..8).
// Entry 12 admits only 390, and entry 13 has no name.
const std::array<DeckValueRule, 15> kStrengthRules = {{
    {"混凝土抗压强度标准值(MPa)", 0, 200},
    {"混凝土强度等级", 0, 200},
    {"混凝土抗压强度标准值(MPa)", 0, 200},
    {"混凝土抗压强度设计值(MPa)", 0, 200},
    {"混凝土抗压强度设计值(MPa)", 0, 200},
    {"混凝土抗拉强度标准值(MPa)", 0, 50},
    {"混凝土抗拉强度标准值(MPa)", 0, 50},
    {"混凝土抗拉强度标准值(MPa)", 0, 50},
    {"混凝土抗拉强度标准值(MPa)", 0, 50},
    {"预应力钢束抗拉强度设计值(MPa)", 0, 1e4},
    {"预应力钢束张拉控制应力(MPa)", 0, 1e4},
    {"台座温差(℃)", -200, 200},
    {"受压区预应力钢束抗压强度设计值(MPa)", 390, 390, kWriterFixed},
    {"", 0, 1e4},
    {"预应力钢束抗拉强度标准值(MPa)", 0, 1e4},
}};

// 1 and 2 are the only girder kinds.
const DeckValueRule kGirderKindRule = {"梁类型", 1, 2};

// The deck writes heights in mm and angles in 0.01°; kEntered scales the forms' m and degrees to
// these units.
const std::array<DeckValueRule, 6> kTendonLayerRules = {{
    {"钢束重心至梁底的距离(mm)", 0, 50000},
    {"本层钢束总数", 0, kMaxTendons, kEngineLimit},
    {"本层弯起钢束数", 0, kMaxTendons, kEngineLimit},
    {"奇偶规则", 0, 2},
    {"起弯角(0.01°)", 0, 9000},
    {"第二起弯角(0.01°)", 0, 9000},
}};
// A left anchor may lie up to a span away on either side of the support.
const DeckValueRule kTendonAnchorRule = {"左锚点至支点距离(m)", -kMaxSpan, kMaxSpan};
const DeckValueRule kTendonAreaRule = {"钢束面积(m2)", 0, 1};

// The distance between this span's support and the next one's, written negated: 0 or less,
// and not more than an overhang.
const DeckValueRule kSpanGapRule = {"相邻跨支座之间的距离×(-1)(m)", -kMaxOverhang, 0};

// The tendon counts of a row and their sums in kSums share this bound.
const DeckValueRule kTendonCountRule = {"钢束根数", 0, kMaxTendons, kEngineLimit};
const DeckValueRule kLevelHeightRule = {"钢束重心至梁底的距离(m)", 0, 50};
const DeckValueRule kBendAngleRule = {"起弯角(°)", 0, 90};
const DeckValueRule kBendRadiusRule = {"半径(m)", 0, 1e5};
// A guide point's abscissa has the anchor's bounds, and its ordinate lies within ±50 m.
const DeckValueRule kGuideAbscissaRule = {"导线点横坐标(m)", -kMaxSpan, kMaxSpan};
const DeckValueRule kGuideOrdinateRule = {"导线点纵坐标(m)", -50, 50};
// The counts of check sections and of shear positions are bounded by the engine's limit and by the
// station limit.
const DeckValueRule kCheckSectionCountRule = {"验算截面数", 0, kMaxCheckSections, kEngineLimit};
const DeckValueRule kShearPositionCountRule = {"斜截面验算位置数", 0, kMaxStations,
                                               kBeyondAnyBridge};
const DeckValueRule kCheckAbscissaRule = {"距左支点的距离(m)", -kMaxSpan, kMaxSpan};
const DeckValueRule kStrandAreaRule = {"钢绞线平均面积(m2)", 0, 1};

// The layer count of the middle girder; the edge girder's is kPrestressControlRules[6], and both
// are bounded by kMaxTendonLayers.
const DeckValueRule kTendonLayerCountRule = {"中梁钢束层数", 0, kMaxTendonLayers, kEngineLimit};

// A nameless rule spanning ±1e9.
const DeckValueRule kGivenResultRule = {"", -1e9, 1e9};

// ================================================================ Armaton's own input
const std::array<DeckValueRule, 7> kRebarRules = {{
    {"纵向受拉钢筋直径(mm)", 1, 100},
    {"重心至梁底的距离(m)", 0.01, 10},
    {"混凝土箍筋承担剪力比", 0.01, 10},
    {"最大裂缝宽度(mm)", 0.001, 100},
    {"剪力筋重叠宽(mm)", 0, 100000},
    {"箍筋面积(cm2)", 0.0001, kGreatestStirrupArea * 1e4},
    {"箍筋抗拉强度设计值(MPa)", kStirrupFsv, kStirrupFsv, kWriterFixed},
}};

namespace {

// How the reader takes a value of input1.dat: its field and, for a number, its rule.
constexpr RebarLine LineReading(RebarValue value) {
    // A constexpr switch over every RebarValue. The two grades give a name and their field with no
    // rule. Each number gives its float member and its rule, taken by index from kRebarRules, so
    // those indices must follow that array's order.
    switch (value) {
        case RebarValue::ConcreteGrade:
            return {"预制梁混凝土强度等级", &RebarFile::concreteGrade};
        case RebarValue::SteelGrade:
            return {"纵向受拉钢筋等级", &RebarFile::steelGrade};
        case RebarValue::BarDiameter:
            return {{}, nullptr, &RebarFile::barDiameter, &kRebarRules[0]};
        case RebarValue::TensionCover:
            return {{}, nullptr, &RebarFile::tensionCover, &kRebarRules[1]};
        case RebarValue::ShearShare:
            return {{}, nullptr, &RebarFile::shearShare, &kRebarRules[2]};
        case RebarValue::MaxCrackWidth:
            return {{}, nullptr, &RebarFile::maxCrackWidth, &kRebarRules[3]};
        case RebarValue::BentOverlap:
            return {{}, nullptr, &RebarFile::bentOverlap, &kRebarRules[4]};
        case RebarValue::StirrupArea:
            return {{}, nullptr, &RebarFile::stirrupArea, &kRebarRules[5]};
        case RebarValue::StirrupFsv:
            return {{}, nullptr, &RebarFile::stirrupFsv, &kRebarRules[6]};
    }
    // Reached only for a value outside the enumerators. In the constant evaluation of kRebarLines,
    // such a throw stops compilation.
    throw std::logic_error("input1.dat has no such value");
}

// The index pack expands into one LineReading per layout entry, so kRebarLines[k] describes line k
// + 1 of input1.dat.
template <std::size_t... Line>
constexpr std::array<RebarLine, kRebarValueCount> LinesOfLayout(std::index_sequence<Line...>) {
    return {LineReading(kRebarLayout[Line])...};
}

}  // namespace

// constinit makes this a compile-time initialisation: the table is ready before any dynamic
// initialiser reads it, and a layout that LineReading rejects does not compile.
constinit const std::array<RebarLine, kRebarValueCount> kRebarLines =
    LinesOfLayout(std::make_index_sequence<kRebarValueCount>());

namespace {

// A linear search; line comes out 1-based. A member with no line in the layout throws logic_error.
const RebarLine& LineHolding(float RebarFile::*value, std::size_t& line) {
    for (line = 1; line <= kRebarLines.size(); ++line)
        if (kRebarLines[line - 1].value == value)
            return kRebarLines[line - 1];
    throw std::logic_error("input1.dat has no line for this value");
}

}  // namespace

// Only the 1-based line is wanted, so the entry that LineHolding returns is dropped.
std::size_t RebarLineOf(float RebarFile::*value) {
    std::size_t line = 0;
    LineHolding(value, line);
    return line;
}

// Returns the name from the line's rule, such as "纵向受拉钢筋直径(mm)". Only numbers have a rule, and the
// grades' fields are not float members, so the pointer is not null here.
std::string_view RebarNameOf(float RebarFile::*value) {
    std::size_t line = 0;
    return LineHolding(value, line).rule->name;
}
// The least width is 0.001 rather than 0, so a reinforced-concrete section refuses a node line
// with no width.
const DeckValueRule kRcNodeWidthRule = {"初始宽度(m)", 0.001, kMaxDeckWidth,
                                        "普通钢筋混凝土梁的截面各节线须有宽度"};
const std::array<DeckValueRule, 2> kRcChordWidthRules = {{
    {"上缘计算宽度(m)", 0.001, kMaxDeckWidth, "普通钢筋混凝土梁的设计须给出计算宽度"},
    {"下缘计算宽度(m)", 0.001, kMaxDeckWidth, "普通钢筋混凝土梁的设计须给出计算宽度"},
}};
// The bounds are the range the force file's field can hold, as its note says in the message.
const DeckValueRule kRcForceRule = {"内力值", -99999.99, 999999.99, "超出内力文件的字段宽度"};

// ================================================================ entered values
namespace {

using W = EnteredWhen;
// The table titles that kEntered and kSums share.
constexpr std::string_view kTransverse = "上构主跨横向信息";
constexpr std::string_view kLongitudinal = "上构主跨纵向信息";
constexpr std::string_view kMaterial = "上构材料信息";
constexpr std::string_view kTorsion = "上构主跨抗扭刚度数组";
constexpr std::string_view kLoad = "荷载信息";
constexpr std::string_view kVehicle = "特载信息";
constexpr std::string_view kAxles = "特载轴位个数";
constexpr std::string_view kDesign = "预应力筋设计";
constexpr std::string_view kRebar = "普通钢筋信息";

// Each entry ties a form's table and column to a rule, valid under its EnteredWhen (Always by
// default). The fifth field multiplies the form's value into the deck's units: an importance
// factor of 1.1 × 100 gives 110, within 50..200, and a height of 1.2 m × 1000 gives 1200 mm. The
// sixth field is the name to show, and the last fields name a record or block with a 1-based
// place, for example kStrengthRules[9] at place 10. A column may appear twice, once always and
// once with a stricter rule under a condition.
const EnteredValue kEntered[] = {
    {"控制信息", "结构重要性系数", &kControlRules[16], W::Always, 100, "结构重要性系数"},

    {kTransverse, "车行道宽度", &kGeometryRules[1]},
    {kTransverse, "左侧人行道宽度", &kGeometryRules[2]},
    {kTransverse, "右侧人行道宽度", &kGeometryRules[3]},
    {kTransverse, "行车道数", &kControlRules[5]},
    {kTransverse, "主梁片数", &kControlRules[6]},
    {kTransverse, "左栏杆内侧坐标", &kGeometryRules[7]},
    {kTransverse, "中梁中轴线之间的距离", &kGeometryRules[4]},
    {kTransverse, "中梁中轴线之间的距离", &kMiddleSpacingRule, W::ThreeGirders},
    {kTransverse, "边梁中轴线至左边缘的距离", &kGeometryRules[5]},
    {kTransverse, "边中梁中轴线之间的距离", &kGeometryRules[6]},
    {kTransverse, "边中梁中轴线之间的距离", &kEdgeSpacingRule, W::TwoGirders},
    {kTransverse, "路缘石处铺装层厚度", &kGeometryRules[10]},
    {kTransverse, "车行道中央处铺装层厚度", &kGeometryRules[11]},
    {kTransverse, "边梁现浇接缝宽", &kGeometryRules[15]},
    {kTransverse, "中梁现浇接缝宽", &kGeometryRules[16]},

    {kLongitudinal, "主梁计算跨径", &kGeometryRules[0]},
    {kLongitudinal, "主梁支点与跨中横向分配系数变化点到左支点距离", &kGeometryRules[9]},
    {kLongitudinal, "每片梁的中横隔板数", &kControlRules[13]},
    // The deck writes it negated.
    {kLongitudinal, "相邻跨支座之间的距离", &kSpanGapRule, W::Always, -1,
     "相邻跨支座之间的距离(m)"},

    {kMaterial, "预制梁容重", &kMaterialRules[0]},
    {kMaterial, "现浇部分容重", &kMaterialRules[1]},
    {kMaterial, "桥面铺装容重", &kMaterialRules[2]},
    {kMaterial, "预制梁弹性模量", &kMaterialRules[3]},
    {kMaterial, "现浇部分弹性模量", &kMaterialRules[4]},
    {kMaterial, "抗弯弹性模量折减系数", &kMaterialRules[5]},

    {kTorsion, "HBT1", &kTorsionRule, W::Always, 1, "边梁抗扭尺寸HBT1(m)"},
    {kTorsion, "HBT2", &kTorsionRule, W::Always, 1, "边梁抗扭尺寸HBT2(m)"},
    {kTorsion, "HBT3", &kTorsionRule, W::Always, 1, "边梁抗扭尺寸HBT3(m)"},
    {kTorsion, "HBT4", &kTorsionRule, W::Always, 1, "边梁抗扭尺寸HBT4(m)"},
    {kTorsion, "HBT5", &kTorsionRule, W::Always, 1, "边梁抗扭尺寸HBT5(m)"},
    {kTorsion, "HBT6", &kTorsionRule, W::Always, 1, "边梁抗扭尺寸HBT6(m)"},
    {kTorsion, "HBT7", &kTorsionRule, W::Always, 1, "边梁抗扭尺寸HBT7(m)"},
    {kTorsion, "HBT8", &kTorsionRule, W::Always, 1, "边梁抗扭尺寸HBT8(m)"},
    {kTorsion, "ZHBT1", &kTorsionRule, W::Always, 1, "中梁抗扭尺寸ZHBT1(m)"},
    {kTorsion, "ZHBT2", &kTorsionRule, W::Always, 1, "中梁抗扭尺寸ZHBT2(m)"},
    {kTorsion, "ZHBT3", &kTorsionRule, W::Always, 1, "中梁抗扭尺寸ZHBT3(m)"},
    {kTorsion, "ZHBT4", &kTorsionRule, W::Always, 1, "中梁抗扭尺寸ZHBT4(m)"},
    {kTorsion, "ZHBT5", &kTorsionRule, W::Always, 1, "中梁抗扭尺寸ZHBT5(m)"},
    {kTorsion, "ZHBT6", &kTorsionRule, W::Always, 1, "中梁抗扭尺寸ZHBT6(m)"},
    {kTorsion, "ZHBT7", &kTorsionRule, W::Always, 1, "中梁抗扭尺寸ZHBT7(m)"},
    {kTorsion, "ZHBT8", &kTorsionRule, W::Always, 1, "中梁抗扭尺寸ZHBT8(m)"},

    {kLoad, "人行道人群集度", &kLoadRules[3]},
    {kLoad, "全桥满布人群集度", &kLoadRules[4]},
    {kLoad, "人行道恒载", &kLoadRules[5]},
    {kLoad, "栏杆恒载", &kLoadRules[6]},
    {kLoad, "边主梁一块横隔板重", &kLoadRules[7]},
    {kLoad, "中主梁一块横隔板重", &kLoadRules[8]},
    {kLoad, "现浇重量", &kLoadRules[9], W::PartlyCast, 1, "现浇重量"},

    {kVehicle, "特载轴位个数", &kControlRules[15]},
    {kVehicle, "GT1", &kSpecialVehicleRules[0], W::SpecialVehicle},
    {kVehicle, "GT2", &kSpecialVehicleRules[1], W::SpecialVehicle},
    {kVehicle, "GT3", &kSpecialVehicleRules[2], W::SpecialVehicle},
    {kVehicle, "GT4", &kSpecialVehicleRules[3], W::SpecialVehicle},
    {kVehicle, "GT5", &kSpecialVehicleRules[4], W::SpecialVehicle},
    {kVehicle, "GT6", &kSpecialVehicleRules[5], W::SpecialVehicle},
    {kVehicle, "GT7", &kSpecialVehicleRules[6], W::SpecialVehicle},
    {kAxles, "轴重", &kAxleLoadRule, W::SpecialVehicle},
    {kAxles, "坐标", &kAxlePositionRule, W::SpecialVehicle},

    {kDesign, "先张法钢束切断率", &kPrestressControlRules[1], W::Pretensioned},
    {kDesign, "先张法每次切断钢束的束数", &kPrestressControlRules[3], W::Pretensioned},
    {kDesign, "预应力钢束每次起弯数", &kPrestressControlRules[5], W::Prestressed},
    {kDesign, "预应力钢束弹性模量", &kPrestressMaterialRules[2], W::Prestressed},
    {kDesign, "预应力钢束松弛系数", &kPrestressMaterialRules[3], W::Prestressed},
    {kDesign, "孔道摩阻系数", &kPrestressMaterialRules[4], W::Prestressed},
    {kDesign, "孔道偏差系数", &kPrestressMaterialRules[5], W::Prestressed},
    {kDesign, "锚具变形", &kPrestressMaterialRules[6], W::Prestressed},
    {kDesign, "锚头至梁顶最小距离", &kPrestressMaterialRules[7], W::Prestressed},
    {kDesign, "边梁锚头中心竖向最小间距", &kPrestressMaterialRules[8], W::Prestressed},
    {kDesign, "中梁锚头中心竖向最小间距", &kAnchorSpacingRule, W::PostTensioned, 1,
     "中梁锚头中心竖向最小间距(m)"},
    {kDesign, "徐变系数终值", &kPrestressMaterialRules[11], W::Prestressed},
    {kDesign, "收缩应变终值", &kPrestressMaterialRules[12], W::Prestressed},
    {kDesign,
     "预应力钢束抗拉强度设计值",
     &kStrengthRules[9],
     W::Prestressed,
     1,
     {},
     kStrengthRecord,
     10},
    {kDesign,
     "预应力钢束张拉控制应力",
     &kStrengthRules[10],
     W::Prestressed,
     1,
     {},
     kStrengthRecord,
     11},
    {kDesign, "台座温差", &kStrengthRules[11], W::Pretensioned},
    {kDesign,
     "预应力钢束抗拉强度标准值",
     &kStrengthRules[14],
     W::Prestressed,
     1,
     {},
     kStrengthRecord,
     15},

    // The tendon estimate of a design, one row per layer: heights in m, the deck's in mm;
    // bend angles in degrees, the deck's in 0.01°.
    {"后张法边梁钢束信息", "重心至梁底的距离", &kTendonLayerRules[0], W::PostTensionedDesign, 1000,
     "重心至梁底的距离(m)"},
    {"后张法边梁钢束信息", "本层钢束总数", &kTendonLayerRules[1], W::PostTensionedDesign},
    {"后张法边梁钢束信息", "起弯角°", &kTendonLayerRules[4], W::PostTensionedDesign, 100,
     "起弯角(°)"},
    {"后张法中梁钢束信息", "重心至梁底的距离", &kTendonLayerRules[0], W::PostTensionedMiddleDesign,
     1000, "重心至梁底的距离(m)"},
    {"后张法中梁钢束信息", "本层钢束总数", &kTendonLayerRules[1], W::PostTensionedMiddleDesign},
    {"后张法中梁钢束信息", "起弯角°", &kTendonLayerRules[4], W::PostTensionedMiddleDesign, 100,
     "起弯角(°)"},
    {"先张法边梁钢束信息", "重心至梁底的距离", &kTendonLayerRules[0], W::PretensionedDesign, 1000,
     "重心至梁底的距离(m)"},
    {"先张法边梁钢束信息", "本层钢束总数", &kTendonLayerRules[1], W::PretensionedDesign},
    // Every strand of the layer enters the deck's area line with this area.
    {"先张法边梁钢束信息", "每根钢束面积", &kTendonAreaRule, W::PretensionedDesign, 1,
     "每根钢束面积(m2)", kEdgeTendonBlock, 0, "钢束面积"},
    {"先张法中梁钢束信息", "重心至梁底的距离", &kTendonLayerRules[0], W::PretensionedMiddleDesign,
     1000, "重心至梁底的距离(m)"},
    {"先张法中梁钢束信息", "本层钢束总数", &kTendonLayerRules[1], W::PretensionedMiddleDesign},
    {"先张法中梁钢束信息", "每根钢束面积", &kTendonAreaRule, W::PretensionedMiddleDesign, 1,
     "每根钢束面积(m2)", kMiddleTendonBlock, 0, "钢束面积"},

    // The tendons of one layer of a post-tensioned design, one row per tendon: where its left
    // anchor lies and its area; the deck's anchor and area lines, layer by layer.
    {"边梁第%d层钢束信息", "左锚点至支点距离", &kTendonAnchorRule, W::PostTensionedDesign},
    {"边梁第%d层钢束信息", "钢束面积", &kTendonAreaRule, W::PostTensionedDesign, 1, "钢束面积(m2)",
     kEdgeTendonBlock, 0, "钢束面积"},
    {"中梁第%d层钢束信息", "左锚点至支点距离", &kTendonAnchorRule, W::PostTensionedMiddleDesign},
    {"中梁第%d层钢束信息", "钢束面积", &kTendonAreaRule, W::PostTensionedMiddleDesign, 1,
     "钢束面积(m2)", kMiddleTendonBlock, 0, "钢束面积"},

    // The tendons of a check, one row per tendon or group of alike strands: X1 is the
    // anchor, Y1 the anchor's ordinate above the soffit, Y2 the height of the tendon's level.
    {"后张法边梁钢束验算信息", "X1", &kTendonAnchorRule, W::PostTensionedCheck, 1, "X1(m)"},
    {"后张法边梁钢束验算信息", "Y1", &kGuideOrdinateRule, W::PostTensionedCheck, 1, "Y1(m)",
     kEdgeTendonGeometryBlock, 0, "导线点纵坐标"},
    {"后张法边梁钢束验算信息", "Y2", &kLevelHeightRule, W::PostTensionedCheck, 1, "Y2(m)"},
    {"后张法边梁钢束验算信息", "半径", &kBendRadiusRule, W::PostTensionedCheck, 1, "半径(m)"},
    {"后张法边梁钢束验算信息", "钢束面积", &kTendonAreaRule, W::PostTensionedCheck, 1,
     "钢束面积(m2)", kEdgeTendonBlock, 0, "钢束面积"},
    {"后张法边梁钢束验算信息", "根数", &kTendonCountRule, W::PostTensionedCheck},
    {"后张法中梁钢束验算信息", "X1", &kTendonAnchorRule, W::PostTensionedMiddleCheck, 1, "X1(m)"},
    {"后张法中梁钢束验算信息", "Y1", &kGuideOrdinateRule, W::PostTensionedMiddleCheck, 1, "Y1(m)",
     kMiddleTendonGeometryBlock, 0, "导线点纵坐标"},
    {"后张法中梁钢束验算信息", "Y2", &kLevelHeightRule, W::PostTensionedMiddleCheck, 1, "Y2(m)"},
    {"后张法中梁钢束验算信息", "半径", &kBendRadiusRule, W::PostTensionedMiddleCheck, 1, "半径(m)"},
    {"后张法中梁钢束验算信息", "钢束面积", &kTendonAreaRule, W::PostTensionedMiddleCheck, 1,
     "钢束面积(m2)", kMiddleTendonBlock, 0, "钢束面积"},
    {"后张法中梁钢束验算信息", "根数", &kTendonCountRule, W::PostTensionedMiddleCheck},
    {"先张法边梁钢束验算信息", "X1", &kTendonAnchorRule, W::PretensionedCheck, 1, "X1(m)"},
    {"先张法边梁钢束验算信息", "Y1", &kGuideOrdinateRule, W::PretensionedCheck, 1, "Y1(m)",
     kEdgeTendonGeometryBlock, 0, "导线点纵坐标"},
    {"先张法边梁钢束验算信息", "Y2", &kLevelHeightRule, W::PretensionedCheck, 1, "Y2(m)"},
    {"先张法边梁钢束验算信息", "钢束面积", &kTendonAreaRule, W::PretensionedCheck, 1,
     "钢束面积(m2)", kEdgeTendonBlock, 0, "钢束面积"},
    {"先张法边梁钢束验算信息", "根数", &kTendonCountRule, W::PretensionedCheck},
    {"先张法中梁钢束验算信息", "X1", &kTendonAnchorRule, W::PretensionedMiddleCheck, 1, "X1(m)"},
    {"先张法中梁钢束验算信息", "Y1", &kGuideOrdinateRule, W::PretensionedMiddleCheck, 1, "Y1(m)",
     kMiddleTendonGeometryBlock, 0, "导线点纵坐标"},
    {"先张法中梁钢束验算信息", "Y2", &kLevelHeightRule, W::PretensionedMiddleCheck, 1, "Y2(m)"},
    {"先张法中梁钢束验算信息", "钢束面积", &kTendonAreaRule, W::PretensionedMiddleCheck, 1,
     "钢束面积(m2)", kMiddleTendonBlock, 0, "钢束面积"},
    {"先张法中梁钢束验算信息", "根数", &kTendonCountRule, W::PretensionedMiddleCheck},

    // The node lines of a section type, one row per line from the soffit up: the node heights
    // and widths of the section blocks at every station that takes the type, named as the
    // node-line editor titles them. The edge and the middle girder's blocks share their
    // bounds. Armaton also wants a width it can design with.
    {"第%d类截面参数", "至下缘高度", &kNodeHeightRule, W::Always, 1, "至截面下缘高度(m)",
     kEdgeSectionBlock, 0, "至下缘高度"},
    {"第%d类截面参数", "初始宽度", &kNodeWidthRule, W::Always, 1, "节线宽度(m)", kEdgeSectionBlock,
     0, "初始宽度"},
    {"第%d类截面参数", "初始宽度", &kRcNodeWidthRule, W::ReinforcedConcrete, 1, "节线宽度(m)"},

    // Areas in cm², the deck's in m².
    {kRebar, "纵向受拉钢筋面积", &kPrestressMaterialRules[17], W::Prestressed, 0.0001,
     "纵向受拉钢筋面积(cm2)"},
    {kRebar, "重心至梁底的距离", &kPrestressMaterialRules[15], W::Prestressed},
    {kRebar, "箍筋面积", &kPrestressMaterialRules[20], W::Prestressed, 0.0001, "箍筋面积(cm2)",
     kPrestressMaterialRecord, 21},
    {kRebar, "纵向受拉钢筋直径", &kRebarRules[0], W::ReinforcedConcrete},
    {kRebar, "重心至梁底的距离", &kRebarRules[1], W::ReinforcedConcrete},
    {kRebar, "混凝土箍筋承担剪力比", &kRebarRules[2], W::ReinforcedConcrete},
    {kRebar, "最大裂缝宽度", &kRebarRules[3], W::ReinforcedConcrete},
    {kRebar, "剪力筋重叠宽", &kRebarRules[4], W::ReinforcedConcrete},
    {kRebar, "箍筋面积", &kRebarRules[5], W::ReinforcedConcrete},
};

// A girder's tendons are one list of the deck, at most kMaxTendons long whatever their
// layers (the block's tendon count, and in a check the geometry's); that bounds every
// layer's count too. The layers (a design's rows, a check's distinct Y2) are the deck's
// layer count.
constexpr EnteredTotal kSum = EnteredTotal::Sum;
// A Sum entry adds up a column over the rows; a Count entry counts rows, or for a check the
// distinct Y2.
constexpr EnteredTotal kCount = EnteredTotal::Count;
// Each table's tendon total is checked against kTendonCountRule, and its layer count against the
// layer rule: the edge girders use kPrestressControlRules[6] and the middle girders
// kTendonLayerCountRule. An empty column counts rows.
const EnteredSum kSums[] = {
    {"后张法边梁钢束信息", "本层钢束总数", kSum, &kTendonCountRule, W::PostTensionedDesign,
     "本层钢束总数之和"},
    {"后张法边梁钢束信息", "", kCount, &kPrestressControlRules[6], W::PostTensionedDesign},
    {"后张法中梁钢束信息", "本层钢束总数", kSum, &kTendonCountRule, W::PostTensionedMiddleDesign,
     "本层钢束总数之和"},
    {"后张法中梁钢束信息", "", kCount, &kTendonLayerCountRule, W::PostTensionedMiddleDesign},
    {"先张法边梁钢束信息", "本层钢束总数", kSum, &kTendonCountRule, W::PretensionedDesign,
     "本层钢束总数之和"},
    {"先张法边梁钢束信息", "", kCount, &kPrestressControlRules[6], W::PretensionedDesign},
    {"先张法中梁钢束信息", "本层钢束总数", kSum, &kTendonCountRule, W::PretensionedMiddleDesign,
     "本层钢束总数之和"},
    {"先张法中梁钢束信息", "", kCount, &kTendonLayerCountRule, W::PretensionedMiddleDesign},
    {"后张法边梁钢束验算信息", "根数", kSum, &kTendonCountRule, W::PostTensionedCheck, "根数之和"},
    {"后张法边梁钢束验算信息", "Y2", kCount, &kPrestressControlRules[6], W::PostTensionedCheck},
    {"后张法中梁钢束验算信息", "根数", kSum, &kTendonCountRule, W::PostTensionedMiddleCheck,
     "根数之和"},
    {"后张法中梁钢束验算信息", "Y2", kCount, &kTendonLayerCountRule, W::PostTensionedMiddleCheck},
    {"先张法边梁钢束验算信息", "根数", kSum, &kTendonCountRule, W::PretensionedCheck, "根数之和"},
    {"先张法边梁钢束验算信息", "Y2", kCount, &kPrestressControlRules[6], W::PretensionedCheck},
    {"先张法中梁钢束验算信息", "根数", kSum, &kTendonCountRule, W::PretensionedMiddleCheck,
     "根数之和"},
    {"先张法中梁钢束验算信息", "Y2", kCount, &kTendonLayerCountRule, W::PretensionedMiddleCheck},
};

}  // namespace

// The spans expose the anonymous arrays with their lengths.
const std::span<const EnteredValue> kEnteredValues = kEntered;
const std::span<const EnteredSum> kEnteredSums = kSums;

// Without %d the names must be equal. With %d the text between the head and the tail must be a
// decimal number with no leading zero. "边梁第%d层钢束信息" matches "边梁第2层钢束信息" and "边梁第12层钢束信息", but not
// "边梁第02层钢束信息", "边梁第0层钢束信息" or "边梁第层钢束信息".
bool TableMatches(std::string_view pattern, std::string_view table) {
    const std::size_t mark = pattern.find("%d");
    if (mark == std::string_view::npos)
        return pattern == table;
    const std::string_view head = pattern.substr(0, mark), tail = pattern.substr(mark + 2);
    // The strict size test leaves at least one byte for the number, so number.front() below is
    // valid, and the head and the tail cannot overlap.
    if (table.size() <= head.size() + tail.size() || table.substr(0, head.size()) != head ||
        table.substr(table.size() - tail.size()) != tail)
        return false;
    const std::string_view number =
        table.substr(head.size(), table.size() - head.size() - tail.size());
    if (number.front() == '0')
        return false;
    for (const char c : number)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// ================================================================ physical bounds

std::vector<PhysicalBound> PhysicalBoundsOf(std::string_view record, std::string_view list,
                                            int value) {
    // Returns the bounds of every rule for the record and list, in table order. A rule for a list
    // is stored with value 0 and matches whatever value is passed. The result is empty when none
    // match.
    std::vector<PhysicalBound> bounds;
    for (const PhysicalRule& r : kPhysicalRules)
        if (r.record == record && r.list == list && r.value == (list.empty() ? value : 0))
            bounds.push_back(r.bound);
    return bounds;
}

}  // namespace engine::deck
