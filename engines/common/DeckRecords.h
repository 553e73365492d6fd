#pragma once
// Records 1 to 10 of the input deck as every engine reads them: the title of each record
// in the words of the report, and the range of each value. A value outside its range ends
// the engine with a message naming the record, the value and the line (DeckReader).
//
// The ranges reject values no bridge can have (a negative width, no lanes, a count far
// beyond any bridge) and values that would make an engine size or loop without bound; they
// do not judge values that are merely unusual. Zeros that the deck writer writes for
// something absent stay allowed: no sidewalk, no railing or diaphragm load, no cast joint,
// no surfacing, no special vehicle, no diaphragm.

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engines/common/DeckReader.h"
#include "engines/common/RebarLayout.h"

namespace engine::deck {

// Limits of the counts, far above any simply supported girder bridge.
inline constexpr int kMaxGirders = 60;
inline constexpr int kMaxLanes = 20;
inline constexpr int kMaxGirderNodes = 4;
inline constexpr int kMaxStations = 50;
inline constexpr int kMaxNodeLines = 100;
inline constexpr int kMaxDiaphragms = 50;
inline constexpr int kMaxSpecialAxles = 100;

inline constexpr std::string_view kBeyondAnyBridge = "实际桥梁不会超过此数";
// A value the deck writer always writes as the same literal: any other value is no deck of
// the main program's (a low equal to its high).
inline constexpr std::string_view kWriterFixed = "此值由程序写入,不应改动";

// The modulus of elasticity of concrete (MPa): C15 has about 2.2e4, C80 3.8e4; an order of
// magnitude either side is no concrete.
inline constexpr double kLeastConcreteModulus = 1e4;
inline constexpr double kGreatestConcreteModulus = 1e5;
// The area of one set of stirrups (m²): four legs of 32 mm hold about 32 cm²; 100 cm² is far
// above any girder's.
inline constexpr double kGreatestStirrupArea = 0.01;

// Lengths across the deck (m): widths, spacings and the railing coordinates, measured from
// the left edge of the deck (a railing may stand left of it, at a negative coordinate).
inline constexpr double kMaxDeckWidth = 100.0;
inline constexpr double kMaxCoordinate = 300.0;
inline constexpr double kMaxSpan = 300.0;

// Record 1: five title lines.
inline constexpr std::string_view kTitleLines = "标题行";

// Record 2: 17 integers (value 17 may be written as an integral real).
inline constexpr std::string_view kControlRecord = "控制数据";
extern const std::array<DeckValueRule, 17> kControlRules;

// Record 3: 18 reals.
inline constexpr std::string_view kGeometryRecord = "几何数据";
extern const std::array<DeckValueRule, 18> kGeometryRules;
// Spacings between girders (values 7 and 5) may be 0 where there is nothing to space; with
// two girders or more the edge spacing, with three or more the middle spacing must be
// above 0.
extern const DeckValueRule kEdgeSpacingRule;
extern const DeckValueRule kMiddleSpacingRule;

// Record 4: 6 reals.
inline constexpr std::string_view kMaterialRecord = "材料数据";
extern const std::array<DeckValueRule, 6> kMaterialRules;

// Records 5 and 6: the section blocks of the edge and the middle girder; one rule for all
// values of a group.
inline constexpr std::string_view kEdgeSectionBlock = "边梁截面数据";
inline constexpr std::string_view kMiddleSectionBlock = "中梁截面数据";
extern const DeckValueRule kStationAbscissaRule;
// The first station may lie before the support: the girder's end overhang, at most
// kMaxOverhang.
inline constexpr double kMaxOverhang = 10.0;
extern const DeckValueRule kFirstStationAbscissaRule;
extern const std::array<DeckValueRule, 2> kNodeCountRules;  // per station: after, before
extern const std::array<DeckValueRule, 2> kChordWidthRules;
extern const DeckValueRule kNodeHeightRule;
extern const DeckValueRule kNodeWidthRule;

// Records 7 and 8: 8 torsion dimensions each.
inline constexpr std::string_view kEdgeTorsionRecord = "边梁抗扭尺寸";
inline constexpr std::string_view kMiddleTorsionRecord = "中梁抗扭尺寸";
extern const DeckValueRule kTorsionRule;

// Record 9: 10 reals.
inline constexpr std::string_view kLoadRecord = "荷载数据";
extern const std::array<DeckValueRule, 10> kLoadRules;

// Record 10: the special vehicle GT1..GT7, then one load and one position per axle.
inline constexpr std::string_view kSpecialVehicleRecords = "特载数据";
extern const std::array<DeckValueRule, 7> kSpecialVehicleRules;
extern const DeckValueRule kAxleLoadRule;
extern const DeckValueRule kAxlePositionRule;

// ---------------------------------------------------------------- records 11 to 20
// Read by the prestressed engine only. Tendon counts are limited by what the engine holds.
inline constexpr int kMaxTendons = 40;
// Layers of a design layer table or Y2 levels of a check table.
inline constexpr int kMaxTendonLayers = 20;
// Check sections of a girder: the five fixed ones and the variable ones, labelled up to
// "变截面15".
inline constexpr int kMaxCheckSections = 20;
inline constexpr std::string_view kEngineLimit = "超出本程序的容量";

// Record 11: 11 integers on two lines (7 and 4).
inline constexpr std::string_view kPrestressControlRecords = "预应力控制数据";
extern const std::array<DeckValueRule, 11> kPrestressControlRules;

// Record 12: 23 reals.
inline constexpr std::string_view kPrestressMaterialRecord = "预应力材料数据";
extern const std::array<DeckValueRule, 23> kPrestressMaterialRules;
// Value 2 of record 12: above kAreaLineMarkAbove it announces the tendon blocks' area lines
// (the deck writer writes 10 there); at or below it, it is the area of every tendon (within
// kTendonAreaRule) and the edge girder's block has no area line. Its entry in
// kPrestressMaterialRules only holds the place; PrestressMaterialRules gives the rules of a
// record whose value 2 is value2, and is what a reader of record 12 checks it with.
inline constexpr float kAreaLineMarkAbove = 5.0f;
std::array<DeckValueRule, 23> PrestressMaterialRules(float value2);
// The anchor spacing lists that value 9 or 11 of record 12, when it is 100, announces.
inline constexpr std::string_view kAnchorSpacingList = "锚头间距表";
extern const DeckValueRule kAnchorSpacingCountRule;
extern const DeckValueRule kAnchorSpacingRule;

// Record 13: 15 reals.
inline constexpr std::string_view kStrengthRecord = "强度数据";
extern const std::array<DeckValueRule, 15> kStrengthRules;

// Record 14: one girder kind per computed girder.
inline constexpr std::string_view kGirderKindRecord = "梁类型数据";
extern const DeckValueRule kGirderKindRule;

// Records 15 and 19: the tendon layer table (six lines, one value per layer), the anchor
// line and the area line (one value per tendon).
inline constexpr std::string_view kEdgeTendonBlock = "边梁钢束数据";
inline constexpr std::string_view kMiddleTendonBlock = "中梁钢束数据";
extern const std::array<DeckValueRule, 6> kTendonLayerRules;  // per line of the table
extern const DeckValueRule kTendonAnchorRule;
extern const DeckValueRule kTendonAreaRule;

// Record 16: one real, the distance between the supports of adjacent spans negated. No
// engine computes with it; it bounds where a tendon may be anchored: no anchor lies beyond
// the next span's support.
inline constexpr std::string_view kSpanGapRecord = "相邻跨支座间距";
extern const DeckValueRule kSpanGapRule;

// Records 17 and 20: the tendons as the user entered them for checking.
inline constexpr std::string_view kEdgeTendonGeometryBlock = "边梁钢束验算数据";
inline constexpr std::string_view kMiddleTendonGeometryBlock = "中梁钢束验算数据";
extern const DeckValueRule kTendonCountRule;
extern const DeckValueRule kLevelHeightRule;  // m
extern const DeckValueRule kBendAngleRule;    // degrees
extern const DeckValueRule kBendRadiusRule;   // m
extern const DeckValueRule kGuideAbscissaRule;
extern const DeckValueRule kGuideOrdinateRule;
extern const DeckValueRule kCheckSectionCountRule;
extern const DeckValueRule kShearPositionCountRule;
extern const DeckValueRule kCheckAbscissaRule;
extern const DeckValueRule kStrandAreaRule;

// Record 18: the middle girder's anchor spacing lists and layer count.
inline constexpr std::string_view kMiddleTendonHeader = "中梁钢束说明";
extern const DeckValueRule kTendonLayerCountRule;

// Results given in the deck instead of computed (first stage 2 or 3, and Tendra's forces
// with first stage 4 or more): any finite value of a sensible size.
extern const DeckValueRule kGivenResultRule;

// ------------------------------------------------------ the rules where values are entered
// The main program's dialogs and data check hold what the user types against the same
// rules, so a value the engines would refuse is refused where it is entered, named as the
// rule names it. Plain C++ without the reader: main links only these tables.

// Whether the rule asks for one value only (a low equal to its high: kWriterFixed).
inline bool IsFixed(const DeckValueRule& rule) {
    return rule.low == rule.high;
}
// Whether a value keeps its rule, for the engines' reader and the data check alike: a fixed
// value compared as the single-precision number the deck read gives (0.3 is no float), any
// other finite and in the range, both ends included (never for a NaN).
inline bool InRange(const DeckValueRule& rule, double value) {
    if (IsFixed(rule))
        return static_cast<float>(value) == static_cast<float>(rule.low);
    return std::isfinite(value) && value >= rule.low && value <= rule.high;
}
// Whether the rule's note belongs to the refusal of a value outside it: a note on the upper
// limit (kBeyondAnyBridge, kEngineLimit) explains only a value above the upper one, not one
// below the lower one nor a NaN (a stored "nan" the data check reads as a number).
inline bool NoteExplains(const DeckValueRule& rule, double value) {
    const bool upperNote = rule.note == kBeyondAnyBridge || rule.note == kEngineLimit;
    return !rule.note.empty() && (!upperNote || value > rule.high);
}
// 主梁计算跨径 of the longitudinal layout (record 3, value 1).
inline const DeckValueRule& SpanRule() {
    return kGeometryRules[0];
}
// 主梁支点与跨中横向分配系数变化点到左支点距离 (record 3, value 10).
inline const DeckValueRule& DistributionChangeRule() {
    return kGeometryRules[9];
}
// 距左支点的距离 of a section change point: the first one may lie before the support.
inline const DeckValueRule& ChangePointRule(bool first) {
    return first ? kFirstStationAbscissaRule : kStationAbscissaRule;
}

// The values the input dialogs enter, each with the rule an engine holds it to where it
// reads it: a column of a one-row settings table (or of every row of an item table), the
// deck value's rule, and the factor the deck writer applies (deck value = entered × scale).
// Some values reach an engine only in some projects; `when` says in which.
enum class EnteredWhen {
    Always,
    Prestressed,         // 结构类型 预应力混凝土结构: read by the prestressed engine
    Pretensioned,        // and 预应力工艺 先张法
    PostTensioned,       // and 预应力工艺 后张法
    ReinforcedConcrete,  // 结构类型 钢筋混凝土结构: input1.dat
    PartlyCast,          // 安装方式 50: the cast weight
    SpecialVehicle,      // 特载轴位个数 above 0
    TwoGirders,          // 主梁片数 2 or more
    ThreeGirders,        // 主梁片数 3 or more
    // The tendon estimate of a design (计算信息 预应力筋设计), by 预应力工艺: the edge
    // girder's, and the middle girder's own when 边中梁配筋是否相同 and 边中梁钢束预估信息
    // are both 不同.
    PostTensionedDesign,
    PretensionedDesign,
    PostTensionedMiddleDesign,
    PretensionedMiddleDesign,
    // The tendons of a check (计算信息 预应力筋验算), by 预应力工艺: the edge girder's, and
    // the middle girder's when 边中梁配筋是否相同 is 不同.
    PostTensionedCheck,
    PretensionedCheck,
    PostTensionedMiddleCheck,
    PretensionedMiddleCheck,
};

struct EnteredValue {
    // The project table; "%d" in it stands for the number of a table made from a number
    // ("第%d类截面参数": the node lines of every section type).
    std::string_view table;
    std::string_view column;  // its column
    const DeckValueRule* rule;
    EnteredWhen when = EnteredWhen::Always;
    double scale = 1;
    // The name in messages when the rule names the deck's value in other units or words.
    std::string_view name = {};
    // The record and value (from 1) of the physical bounds (PhysicalBoundsOf) the value has
    // besides its range; empty for none.
    std::string_view record = {};
    int value = 0;
    // For a value of a list of the record (every row of an item table), the list's name.
    std::string_view list = {};
};

extern const std::span<const EnteredValue> kEnteredValues;

// Whether `table` is the table `pattern` names: the same text, a "%d" of the pattern standing
// for a number from 1 up written without leading zeros.
bool TableMatches(std::string_view pattern, std::string_view table);

// What the rows of an item table add up to where an engine reads them as one list: the sum
// of a column (the tendons of a girder, Σ 根数), or the number of rows (column empty) or of
// distinct values of a column (the levels of a check table, one per Y2).
enum class EnteredTotal { Sum, Count };

struct EnteredSum {
    std::string_view table;
    std::string_view column;
    EnteredTotal total;
    const DeckValueRule* rule;
    EnteredWhen when;
    std::string_view name;  // of the total in messages ("根数之和")
};

extern const std::span<const EnteredSum> kEnteredSums;

// ================================================================ Armaton's own input
// The reinforced-concrete engine's file input1.dat (one value a line: the concrete and the
// steel grade, then the numbers of RebarFile, each within its rule), the widths its outline
// needs and the forces of DR it designs with. A width of 0 leaves the outline without
// concrete, a bar centroid at the very bottom has no cover, and DR's F9.2 fields hold no
// force of 1e6 or more.
inline constexpr std::string_view kRebarFile = "input1.dat";

// input1.dat as read, each line a named field (columns of 上构材料信息 and 普通钢筋信息).
struct RebarFile {
    std::string concreteGrade;   // 预制梁混凝土强度等级 ("C30"), trimmed of blanks
    std::string steelGrade;      // 纵向受拉钢筋等级 ("HRB335"), trimmed of blanks
    float barDiameter = 0.0f;    // 纵向受拉钢筋直径 (mm)
    float tensionCover = 0.0f;   // 重心至梁底的距离 (m)
    float shearShare = 0.0f;     // 混凝土箍筋承担剪力比
    float maxCrackWidth = 0.0f;  // 最大裂缝宽度 (mm)
    float bentOverlap = 0.0f;    // 剪力筋重叠宽 (mm, as entered)
    float stirrupArea = 0.0f;    // 箍筋面积 (cm²)
    float stirrupFsv = 0.0f;     // 箍筋抗拉强度设计值 (MPa), written as 195
};

// One line of input1.dat: a grade, or a number within its rule.
struct RebarLine {
    std::string_view gradeName;               // the grade in messages
    std::string RebarFile::*grade = nullptr;  // a grade line
    float RebarFile::*value = nullptr;        // or a number line
    const DeckValueRule* rule = nullptr;      // of the number, whose name names it in messages
};

// The lines of input1.dat in the order of kRebarLayout (RebarLayout.h), which the main
// program writes the file by: the one layout its reader, its checks and their messages take
// the lines from.
extern const std::array<RebarLine, kRebarValueCount> kRebarLines;
// The rules of its numbers, in the order of their lines.
extern const std::array<DeckValueRule, 7> kRebarRules;
// The line (from 1) of input1.dat that holds a number, and the number's name in messages.
std::size_t RebarLineOf(float RebarFile::*value);
std::string_view RebarNameOf(float RebarFile::*value);
extern const DeckValueRule kRcNodeWidthRule;
extern const std::array<DeckValueRule, 2> kRcChordWidthRules;
// The range of a force in DR's F9.2 fields, held by the force-file reader of every engine.
extern const DeckValueRule kRcForceRule;

// Checks every value of the last read of `deck` against its rule (values[i] against
// rules[i], or every value against one rule).
template <class T>
void CheckValues(const DeckReader& deck, std::string_view record, std::span<const T> values,
                 std::span<const DeckValueRule> rules) {
    for (std::size_t i = 0; i < values.size() && i < rules.size(); ++i)
        deck.checkValue(record, i, static_cast<double>(values[i]), rules[i]);
}

template <class T>
void CheckValues(const DeckReader& deck, std::string_view record, std::span<const T> values,
                 const DeckValueRule& rule) {
    for (std::size_t i = 0; i < values.size(); ++i)
        deck.checkValue(record, i, static_cast<double>(values[i]), rule);
}

// Reads a record of N values on one line (integers or reals as T) and checks each value
// against its rule: the one read of records 2, 3, 4, 7, 8 and 9 in every engine.
template <class T, std::size_t N>
std::vector<T> ReadCheckedRecord(DeckReader& deck, std::string_view title,
                                 const std::array<DeckValueRule, N>& rules) {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>);
    std::vector<T> values;
    if constexpr (std::is_same_v<T, int>)
        values = deck.readIntegers(N, title);
    else
        values = deck.readReals(N, title);
    CheckValues<T>(deck, title, values, rules);
    return values;
}

// ================================================================ physical bounds
// The ranges above keep out what would make an engine size or loop without bound. Within
// them lie values that no girder can have and that an engine would still compute with, to a
// row of numbers that means nothing: an area, a strength or a width of 0, node lines that go
// down, stations beyond the span or out of order, a tendon below the soffit, a place before
// the left support. These bounds keep them out, once for the deck readers of every engine
// and for the main program's data check. A value is refused in the words of the range
// messages, naming the record, the value and the line.

enum class PhysicalBound {
    AboveZero,       // more than 0: an area, a strength, a width
    NotNegative,     // 0 or more: an ordinate above the soffit, a place from the left support
    NotDescending,   // no smaller than the value before it in its list (node lines upwards;
                     // equal heights are a step of the outline)
    Ascending,       // larger than the value before it (stations along the girder)
    Rises,           // the last value of the list above its first (a section has a height)
    WithinSpan,      // no larger than the span, GeometryRecord value 1
    ReachesMidSpan,  // the last value of the list at half the span or beyond (the stations
                     // of a section block run from the support to mid-span at least)
};

struct PhysicalRule {
    std::string_view record;  // the record, by its title above (kStrengthRecord, ...)
    // A list of the record by its name in the messages ("初始宽度": the widths of every
    // station), for a bound on every value of the list; empty for one value of a record of
    // fixed length.
    std::string_view list;
    int value;  // that value's number in the record, from 1; 0 for a list
    PhysicalBound bound;
};

// The strand area of a check table bounds the strands only where there are strands: a
// post-tensioned table writes 0 strands of area 0.
inline constexpr std::string_view kStrandAreaList = "钢绞线平均面积";
// The top and bottom calculation widths of every station of a section block, in pairs.
inline constexpr std::string_view kChordWidthList = "计算宽度";

inline constexpr PhysicalRule kPhysicalRules[] = {
    {kEdgeSectionBlock, "截面变化点位置", 0, PhysicalBound::Ascending},
    {kEdgeSectionBlock, "截面变化点位置", 0, PhysicalBound::WithinSpan},
    {kMiddleSectionBlock, "截面变化点位置", 0, PhysicalBound::Ascending},
    {kMiddleSectionBlock, "截面变化点位置", 0, PhysicalBound::WithinSpan},
    {kEdgeSectionBlock, "截面变化点位置", 0, PhysicalBound::ReachesMidSpan},
    {kMiddleSectionBlock, "截面变化点位置", 0, PhysicalBound::ReachesMidSpan},
    {kEdgeSectionBlock, "至下缘高度", 0, PhysicalBound::NotDescending},
    {kMiddleSectionBlock, "至下缘高度", 0, PhysicalBound::NotDescending},
    {kEdgeSectionBlock, "至下缘高度", 0, PhysicalBound::Rises},
    {kMiddleSectionBlock, "至下缘高度", 0, PhysicalBound::Rises},
    {kEdgeSectionBlock, "初始宽度", 0, PhysicalBound::AboveZero},
    {kMiddleSectionBlock, "初始宽度", 0, PhysicalBound::AboveZero},
    // Held where they are used: the prestressed engine's shear and stirrup checks.
    {kEdgeSectionBlock, kChordWidthList, 0, PhysicalBound::AboveZero},
    {kMiddleSectionBlock, kChordWidthList, 0, PhysicalBound::AboveZero},
    {kPrestressMaterialRecord, "", 1, PhysicalBound::AboveZero},   // mean duct area
    {kPrestressMaterialRecord, "", 2, PhysicalBound::AboveZero},   // mean area or area mark
    {kPrestressMaterialRecord, "", 17, PhysicalBound::AboveZero},  // tension bars fsd
    {kPrestressMaterialRecord, "", 20, PhysicalBound::AboveZero},  // compression bars f'sd
    {kPrestressMaterialRecord, "", 21, PhysicalBound::AboveZero},  // stirrup area Asv
    {kPrestressMaterialRecord, "", 22, PhysicalBound::AboveZero},  // stirrups fsv
    {kStrengthRecord, "", 1, PhysicalBound::AboveZero},            // concrete fck
    {kStrengthRecord, "", 2, PhysicalBound::AboveZero},            // concrete grade
    {kStrengthRecord, "", 3, PhysicalBound::AboveZero},
    {kStrengthRecord, "", 4, PhysicalBound::AboveZero},  // concrete fcd
    {kStrengthRecord, "", 5, PhysicalBound::AboveZero},
    {kStrengthRecord, "", 6, PhysicalBound::AboveZero},  // concrete ftk
    {kStrengthRecord, "", 7, PhysicalBound::AboveZero},
    {kStrengthRecord, "", 8, PhysicalBound::AboveZero},
    {kStrengthRecord, "", 9, PhysicalBound::AboveZero},
    {kStrengthRecord, "", 10, PhysicalBound::AboveZero},  // tendon fpd
    {kStrengthRecord, "", 11, PhysicalBound::AboveZero},  // control stress
    {kStrengthRecord, "", 13, PhysicalBound::AboveZero},  // tendon f'pd
    {kStrengthRecord, "", 15, PhysicalBound::AboveZero},  // tendon fpk
    {kEdgeTendonBlock, "钢束面积", 0, PhysicalBound::AboveZero},
    {kMiddleTendonBlock, "钢束面积", 0, PhysicalBound::AboveZero},
    {kEdgeTendonGeometryBlock, "导线点纵坐标", 0, PhysicalBound::NotNegative},
    {kMiddleTendonGeometryBlock, "导线点纵坐标", 0, PhysicalBound::NotNegative},
    {kEdgeTendonGeometryBlock, "验算截面位置", 0, PhysicalBound::NotNegative},
    {kEdgeTendonGeometryBlock, "验算截面位置", 0, PhysicalBound::WithinSpan},
    {kMiddleTendonGeometryBlock, "验算截面位置", 0, PhysicalBound::NotNegative},
    {kMiddleTendonGeometryBlock, "验算截面位置", 0, PhysicalBound::WithinSpan},
    {kEdgeTendonGeometryBlock, "斜截面验算位置", 0, PhysicalBound::NotNegative},
    {kEdgeTendonGeometryBlock, "斜截面验算位置", 0, PhysicalBound::WithinSpan},
    {kMiddleTendonGeometryBlock, "斜截面验算位置", 0, PhysicalBound::NotNegative},
    {kMiddleTendonGeometryBlock, "斜截面验算位置", 0, PhysicalBound::WithinSpan},
    {kEdgeTendonGeometryBlock, kStrandAreaList, 0, PhysicalBound::AboveZero},
    {kMiddleTendonGeometryBlock, kStrandAreaList, 0, PhysicalBound::AboveZero},
};

// The bounds of value `value` (from 1) of `record`, or of every value of its list `list`.
std::vector<PhysicalBound> PhysicalBoundsOf(std::string_view record, std::string_view list,
                                            int value = 0);

// Checks the values of the last read of `deck` against the physical bounds of their record
// (values[i] is value firstValue + i of the record) or of its list: throws DeckError naming
// `title` (the read's record, as in the range messages), the value, the rule's name and the
// line. span is GeometryRecord value 1.
void CheckPhysicalBounds(const DeckReader& deck, std::string_view title, std::string_view record,
                         std::string_view list, std::span<const float> values,
                         const DeckValueRule& rule, float span, int firstValue = 1);
// The same for a list whose values take turns: rules[i % rules.size()] names values[i].
void CheckPhysicalBounds(const DeckReader& deck, std::string_view title, std::string_view record,
                         std::string_view list, std::span<const float> values,
                         std::span<const DeckValueRule> rules, float span);
// The same for one rule per value of a record of fixed length (rules[i] names values[i]).
void CheckPhysicalBounds(const DeckReader& deck, std::string_view record,
                         std::span<const float> values, std::span<const DeckValueRule> rules,
                         int firstValue = 1);

}  // namespace engine::deck
