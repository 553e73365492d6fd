/*
 * Reads a deck line by line through one DeckReader. ReadTendraDeck reads the head records, hands
 * the partly filled deck to the caller to read the forces, then reads the tail. The tail's
 * prestress, girder-kind and tendon records decide which later blocks exist and how long they are.
 * Each value is checked against a rule from the deck rules namespace, and the first failure throws
 * DeckError with the deck name and a line number. The reader only moves forward, so every read
 * must follow the deck's line order. Some line numbers, such as a tendon block's anchor line, are
 * saved so that checks made later can report them.
 */
#include "engines/common/TendraDeckReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engines/common/DeckRecords.h"

namespace tendra {

namespace rules = engine::deck;
using engine::DeckError;
using engine::DeckReader;
using engine::GeneralNumber;

namespace {

constexpr std::size_t kTitleWidth = 128;  // bytes of a title line

// The values of the last read as a record, each checked against its rule.
template <class Record, std::size_t N>
Record CheckedRecord(const DeckReader& deck, std::string_view title,
                     const std::vector<float>& values,
                     const std::array<engine::DeckValueRule, N>& valueRules) {
    // The rule array and the record's field count must be the same size. A record with three
    // fields and two rules fails to compile, instead of leaving a field unset.
    static_assert(Record::count() == static_cast<int>(N));
    Record record;
    // Each value is checked against its own rule first, then against the physical bounds the rules
    // carry. Either check throws before the record is filled, so a failing deck never yields a
    // half-filled record.
    rules::CheckValues<float>(deck, title, values, valueRules);
    rules::CheckPhysicalBounds(deck, title, values, valueRules);
    // Record fields count from 1 and the read values count from 0. For a three-value record,
    // value(1) to value(3) take values[0] to values[2], so values must hold at least
    // Record::count() entries.
    for (int i = 1; i <= Record::count(); ++i)
        record.value(i) = values[static_cast<std::size_t>(i - 1)];
    return record;
}

template <class Record, std::size_t N>
Record ReadRecord(DeckReader& deck, std::string_view title,
                  const std::array<engine::DeckValueRule, N>& valueRules) {
    // Reads exactly N reals, one per rule, as the values of the record titled `title`.
    return CheckedRecord<Record>(deck, title, deck.readReals(N, title), valueRules);
}

[[noreturn]] void FailAtNextLine(const DeckReader& deck, const std::string& what) {
    // Reports the line the reader will read next, not the one read last. It suits faults found
    // before the offending line is consumed, such as an empty first line or a tendon total found
    // over the limit.
    throw DeckError(deck.name() + " 第" + std::to_string(deck.nextLine()) + "行: " + what);
}

// One value, a whole number within its rule, on a line of its own.
int ReadCount(DeckReader& deck, const std::string& record, const engine::DeckValueRule& rule) {
    const auto value = deck.readIntegers(1, record);
    // Index 0 names this as the record's first value in any error. The value is returned only
    // after its rule passes.
    deck.checkValue(record, 0, value[0], rule);
    return value[0];
}

// A list of `count` values, each within `rule`. A list that has physical bounds names its
// block and itself as the bounds do (PhysicalBounds, DeckRecords.h); span for those within it.
struct ListBounds {
    // An empty list name turns the physical-bounds check off, which is ReadList's default.
    std::string_view block;
    std::string_view list;
    // Stays 0 when the bounds need no span, as for the tendon areas.
    float span = 0.0f;
};

engine::RealArray1 ReadList(DeckReader& deck, const std::string& record, int count,
                            const engine::DeckValueRule& rule,
                            std::size_t perLine = engine::kOneLine, const ListBounds& bounds = {}) {
    // perLine spreads the values over lines. kOneLine keeps them all on one line; 5 puts five on
    // each line, as the guide points do with one tendon per line.
    const auto values = deck.readReals(static_cast<std::size_t>(count), record, perLine);
    rules::CheckValues<float>(deck, record, values, rule);
    if (!bounds.list.empty())
        rules::CheckPhysicalBounds(deck, record, bounds.block, bounds.list, values, rule,
                                   bounds.span);
    // The array is sized to count and filled in read order, so list value k is the k-th value
    // read.
    engine::RealArray1 list(count);
    list.values().assign(values.begin(), values.end());
    return list;
}

// An anchor spacing list: a count on a line of its own, then that many spacings on the next
// line (an empty line when there are none). The deck writer writes no count below 0.
std::vector<float> ReadSpacingList(DeckReader& deck, const std::string& record) {
    const auto count = deck.readIntegers(1, record + "个数");
    // The count passes its rule before it is used as the length of the spacing read below.
    deck.checkValue(record + "个数", 0, count[0], rules::kAnchorSpacingCountRule);
    const int n = count[0];
    const auto values = deck.readReals(static_cast<std::size_t>(n), record);
    // Every spacing is held to the same anchor spacing rule. The list is returned as read, with no
    // bounds check.
    rules::CheckValues<float>(deck, record, values, rules::kAnchorSpacingRule);
    return values;
}

// No tendon is anchored beyond the next span's support: `gap` is the span gap record (the
// distance between the supports negated).
// anchor i is value i·step + 1 of the list, on line `line` (step 1: one line for all) or
// line + i (step 5: a line per tendon).
void CheckAnchorsWithinSpan(const DeckReader& deck, const std::string& record,
                            const std::vector<float>& anchors, std::size_t line, std::size_t step,
                            float gap) {
    // An anchor fails only when it lies below the gap. With a gap of -0.5, an anchor at -0.6
    // throws and one at -0.4 passes. With step 5, anchor i = 2 is reported as value 11 on line
    // line + 2.
    for (std::size_t i = 0; i < anchors.size(); ++i)
        if (anchors[i] < gap)
            throw DeckError(deck.name() + " 第" + std::to_string(step == 1 ? line : line + i) +
                            "行: " + record + "第" + std::to_string(i * step + 1) + "个值(" +
                            std::string(rules::kTendonAnchorRule.name) + ")为" +
                            GeneralNumber(anchors[i]) + ",在相邻跨支座(" + GeneralNumber(gap) +
                            ")之外,锚点应在本跨主梁上");
}

// The record of a tendon block's anchor list.
std::string AnchorRecord(std::string_view block) {
    // The same name is used when the anchors are read in ReadTendonBlock and when they are checked
    // here, so both kinds of error name the record alike.
    return std::string(block) + "的锚点位置";
}

// What follows a girder's tendon block once the span gap is known: its anchors held within
// the span, then, in check mode, its tendon geometry of levelCount levels.
std::optional<TendonGeometryBlock> CheckAnchorsThenReadGeometry(
    DeckReader& deck, const TendonBlock& block, std::string_view blockTitle,
    std::string_view geometryTitle, int levelCount, float span, float spanGap, bool check) {
    // block.anchorLine was saved before the anchors were read. The error can therefore point at
    // the anchor line even though the reader has since moved past the span gap.
    CheckAnchorsWithinSpan(deck, AnchorRecord(blockTitle), block.anchor.values(), block.anchorLine,
                           1, spanGap);
    // Outside check mode the deck holds no geometry block, so nothing more is read.
    if (!check)
        return std::nullopt;
    return ReadTendonGeometry(deck, geometryTitle, levelCount, span, spanGap);
}

}  // namespace

// Head, caller's forces and tail all use one reader. readForces sees the head already filled in
// and must consume exactly the force lines, because the tail starts at whatever line it leaves
// next.
TendraDeck ReadTendraDeck(DeckReader& deck,
                          const std::function<void(const TendraDeck&)>& readForces) {
    TendraDeck out;
    ReadDeckHead(deck, out);
    readForces(out);
    ReadDeckTail(deck, out);
    return out;
}

void ReadDeckHead(DeckReader& deck, TendraDeck& out) {
    // Each reader starts where the previous one stopped, so this order is the deck's line order.
    // The geometry reader needs the control record's girder count. The section blocks take their
    // station counts from the control record and the span from the geometry record.
    out.titles = rules::ReadTitleLines(deck, kTitleWidth);
    out.control = rules::ReadControlRecord(deck);
    out.geometry = rules::ReadGeometryRecord(deck, out.control.girderCount());
    out.material = rules::ReadMaterialRecord(deck);
    // The calculation widths enter the shear and stirrup checks.
    const rules::SectionBlockRules blockRules{.chordWidthsAboveZero = true};
    out.edgeSections =
        rules::ReadSectionBlock(deck, out.control.edgeStationCount(), rules::kEdgeSectionBlock,
                                out.geometry.span(), blockRules);
    out.middleSections =
        rules::ReadSectionBlock(deck, out.control.middleStationCount(), rules::kMiddleSectionBlock,
                                out.geometry.span(), blockRules);
    out.edgeTorsion = rules::ReadTorsionRecord(deck, rules::kEdgeTorsionRecord);
    out.middleTorsion = rules::ReadTorsionRecord(deck, rules::kMiddleTorsionRecord);
    out.load = rules::ReadLoadRecord(deck);
}

void ReadDeckTail(DeckReader& deck, TendraDeck& out) {
    // The special vehicle lines are present only when the control record gives a positive axle
    // count; otherwise record 11 follows directly.
    if (out.control.specialAxleCount() > 0)
        out.specialVehicle = rules::ReadSpecialVehicle(deck, out.control.specialAxleCount());

    // Record 11: seven integers on its first line, four on its second.
    const std::string controlTitle(rules::kPrestressControlRecords);
    auto line1 = deck.readIntegers(7, controlTitle);
    for (std::size_t i = 0; i < line1.size(); ++i)
        deck.checkValue(controlTitle, i, line1[i], rules::kPrestressControlRules[i]);
    const auto line2 = deck.readIntegers(4, controlTitle);
    for (std::size_t i = 0; i < line2.size(); ++i)
        deck.checkValue(controlTitle, i, line2[i], rules::kPrestressControlRules[7 + i], 7);
    // The two lines are joined into one list of eleven, so record values 1 to 11 map to positions
    // 0 to 10.
    line1.insert(line1.end(), line2.begin(), line2.end());
    for (int i = 1; i <= 11; ++i)
        out.prestressControl.value(i) = line1[static_cast<std::size_t>(i - 1)];

    // Value 2 is the area of every tendon or the mark of the area line; its rule follows.
    const auto material =
        deck.readReals(rules::kPrestressMaterialRules.size(), rules::kPrestressMaterialRecord);
    out.prestressMaterial =
        CheckedRecord<PrestressMaterialRecord>(deck, rules::kPrestressMaterialRecord, material,
                                               rules::PrestressMaterialRules(material[1]));
    const std::string spacingTitle(rules::kAnchorSpacingList);
    // Each spacing list is read only when the material record marks it present. When both are
    // present, list 1 comes before list 2.
    if (out.prestressMaterial.firstSpacingListPresent())
        out.firstSpacings = ReadSpacingList(deck, spacingTitle + "1");
    if (out.prestressMaterial.secondSpacingListPresent())
        out.secondSpacings = ReadSpacingList(deck, spacingTitle + "2");

    out.strength = ReadRecord<StrengthRecord>(deck, rules::kStrengthRecord, rules::kStrengthRules);

    // One girder kind is read per computed girder, a count that the control and geometry records
    // set together.
    const int nb = out.computedGirderCount();
    out.girderKind = deck.readIntegers(static_cast<std::size_t>(nb), rules::kGirderKindRecord);
    rules::CheckValues<int>(deck, rules::kGirderKindRecord, out.girderKind, rules::kGirderKindRule);
    // A middle girder reinforced on its own needs a middle girder among those computed: with
    // one or two girders there is none, and its design would run on no forces at all.
    if (out.control.reinforcementGroups() == 2 &&
        std::find(out.girderKind.begin(), out.girderKind.end(), 2) == out.girderKind.end())
        throw DeckError(deck.name() + " 第" + std::to_string(deck.lineOf(0)) +
                        "行: " + std::string(rules::kGirderKindRecord) + "中没有中梁(梁类型2),而" +
                        std::string(rules::kControlRecord) + "第8个值(" +
                        std::string(rules::kControlRules[7].name) + ")为2: 主梁片数为" +
                        std::to_string(out.control.girderCount()) +
                        ",没有中梁,边中梁配筋不同须有三片及以上主梁");

    const bool check = out.checkMode();
    // The layer count comes from the prestress control record. The area line is read only when the
    // prestress material record marks it present.
    out.edgeTendons =
        ReadTendonBlock(deck, rules::kEdgeTendonBlock, out.prestressControl.layerCount(),
                        out.prestressMaterial.areaLinePresent(), check);

    // The span gap lies between the edge tendon block and its geometry. It must be known before
    // the edge anchors can be held within the span.
    const auto gap = deck.readReals(1, rules::kSpanGapRecord);
    deck.checkValue(rules::kSpanGapRecord, 0, gap[0], rules::kSpanGapRule);
    out.spanGap = gap[0];
    out.edgeGeometry = CheckAnchorsThenReadGeometry(
        deck, out.edgeTendons, rules::kEdgeTendonBlock, rules::kEdgeTendonGeometryBlock,
        out.prestressControl.layerCount(), out.geometry.span(), out.spanGap, check);

    if (out.control.reinforcementGroups() == 2) {
        MiddleTendonRecords middle;
        middle.header = ReadMiddleTendonHeader(deck);
        // In check mode the block may repeat the edge girder's layers (see TendonBlock).
        int layers = middle.header.layerCount;
        // In check mode the layer count is the number of values on the block's first line, capped
        // one above the limit. A line with more values than kMaxTendonLayers therefore gives
        // kMaxTendonLayers + 1 and fails the check below.
        if (check)
            layers = static_cast<int>(std::min<std::size_t>(
                deck.valuesOnNextLine(), static_cast<std::size_t>(rules::kMaxTendonLayers) + 1));
        if (check && layers > rules::kMaxTendonLayers)
            FailAtNextLine(deck, std::string(rules::kMiddleTendonBlock) + "的层数" +
                                     std::string(rules::kEngineLimit));
        // The middle girder's block always carries its area line, whatever value 2 says.
        middle.block = ReadTendonBlock(deck, rules::kMiddleTendonBlock,
                                       check && layers == 0 ? 1 : layers, true, check);
        // The geometry takes the header's layer count as its level count, not the count measured
        // from the block's first line.
        middle.geometry = CheckAnchorsThenReadGeometry(
            deck, middle.block, rules::kMiddleTendonBlock, rules::kMiddleTendonGeometryBlock,
            middle.header.layerCount, out.geometry.span(), out.spanGap, check);
        // out.middle is set only when the middle girder is reinforced on its own.
        out.middle = std::move(middle);
    }
}

TendonBlock ReadTendonBlock(DeckReader& deck, std::string_view title, int layerCount, bool areaLine,
                            bool checkMode) {
    const std::string name(title);
    TendonBlock block;
    block.layerCount = layerCount;
    // Six rows, one per kRowNames entry, with layerCount columns: row r of layer i is layers(r,
    // i).
    block.layers = engine::RealArray2(6, layerCount);
    static const char* const kRowNames[6] = {"钢束重心高度", "钢束根数", "弯起钢束数",
                                             "奇偶规则",     "起弯角",   "第二起弯角"};
    for (int r = 1; r <= 6; ++r) {
        const std::string record = name + "的" + kRowNames[r - 1];
        // An empty line where layers are expected fails before any read and names the row. In
        // check mode an empty first row instead means the check table holds no tendons.
        if (layerCount > 0 && deck.valuesOnNextLine() == 0) {
            if (checkMode && r == 1)
                FailAtNextLine(deck, name + "为空: 钢束验算信息中没有钢束");
            FailAtNextLine(deck,
                           record + "一行应有" + std::to_string(layerCount) + "个值,此行为空");
        }
        const auto values = deck.readReals(static_cast<std::size_t>(layerCount), record);
        const engine::DeckValueRule& rule =
            rules::kTendonLayerRules[static_cast<std::size_t>(r - 1)];
        for (std::size_t i = 0; i < values.size(); ++i) {
            deck.checkValue(record, i, values[i], rule);
            // Rows 2 to 4 must hold whole numbers; rows 1, 5 and 6 may be fractional.
            if (r >= 2 && r <= 4)
                deck.checkWholeNumber(record, i, values[i], rule);
            block.layers(r, static_cast<int>(i) + 1) = values[i];
        }
    }
    // The total sums layerTendons over all layers, each truncated to int. It sets the length of
    // the anchor and area lists that follow.
    for (int i = 1; i <= layerCount; ++i)
        block.tendonCount += static_cast<int>(block.layerTendons(i));
    // The error names the next line, where the anchor list for these tendons would begin.
    if (block.tendonCount > rules::kMaxTendons)
        FailAtNextLine(deck, name + "的钢束总数" + std::to_string(block.tendonCount) + "超过" +
                                 std::to_string(rules::kMaxTendons) + "," +
                                 std::string(rules::kEngineLimit));
    // Saved for CheckAnchorsWithinSpan, which can run only after the span gap further on has been
    // read.
    block.anchorLine = deck.nextLine();
    block.anchor = ReadList(deck, AnchorRecord(title), block.tendonCount, rules::kTendonAnchorRule);
    // The area list holds tendonCount values on one line and is bounds-checked under the block's
    // title.
    if (areaLine)
        block.area = ReadList(deck, name + "的钢束面积", block.tendonCount, rules::kTendonAreaRule,
                              engine::kOneLine, {title, "钢束面积"});
    return block;
}

TendonGeometryBlock ReadTendonGeometry(DeckReader& deck, std::string_view title, int levelCount,
                                       float span, float spanGap) {
    const std::string name(title);
    TendonGeometryBlock g;
    // The tendon count n sets the length of the angle, radius and guide point lists below.
    g.tendonCount = ReadCount(deck, name + "的钢束根数", rules::kTendonCountRule);
    if (g.tendonCount == 0)
        FailAtNextLine(deck, name + "为空: 钢束验算信息中没有钢束");
    const int n = g.tendonCount;
    // Heights, counts and bent counts each hold one value per level.
    g.levelHeight = ReadList(deck, name + "的各层高度", levelCount, rules::kLevelHeightRule);
    const std::string countRecord = name + "的各层根数";
    const auto counts = deck.readIntegers(static_cast<std::size_t>(levelCount), countRecord);
    rules::CheckValues<int>(deck, countRecord, counts, rules::kTendonCountRule);
    const std::string bentRecord = name + "的各层弯起根数";
    const auto bent = deck.readIntegers(static_cast<std::size_t>(levelCount), bentRecord);
    rules::CheckValues<int>(deck, bentRecord, bent, rules::kTendonCountRule);
    g.levelCount = engine::IntArray1(levelCount);
    g.levelCount.values().assign(counts.begin(), counts.end());
    g.levelBent = engine::IntArray1(levelCount);
    g.levelBent.values().assign(bent.begin(), bent.end());
    // The level counts must add up to the tendon count. Levels of 2 and 3 with 5 tendons pass;
    // levels of 2 and 2 fail.
    int sum = 0;
    for (int c : counts)
        sum += c;
    if (sum != n)
        throw DeckError(deck.name() + " 第" + std::to_string(deck.lineOf(0)) +
                        "行: " + countRecord + "之和" + std::to_string(sum) + "应等于钢束根数" +
                        std::to_string(n));
    g.angle = ReadList(deck, name + "的起弯角", n, rules::kBendAngleRule);
    g.radius = ReadList(deck, name + "的半径", n, rules::kBendRadiusRule);
    const std::string guideRecord = name + "的导线点横坐标";
    // The guide list has one line per tendon, so tendon t's values start on guideLine + t. The
    // errors below use this.
    const std::size_t guideLine = deck.nextLine();
    const auto xs = ReadList(deck, guideRecord, 5 * n, rules::kGuideAbscissaRule, 5);
    // The guide points of a tendon (anchor, arc start, arc end, mid-span, vertex) run from
    // the anchor towards mid-span, the vertex between the arc's ends; the anchor lies in this
    // span.
    std::vector<float> anchors;
    for (int t = 0; t < n; ++t) {
        const auto at = static_cast<std::size_t>(5 * t);
        // Point 1 of each tendon is its anchor. The anchors are checked against the span gap after
        // all order checks have passed.
        anchors.push_back(xs.values()[at]);
        const auto x = [&](int k) { return xs.values()[at + static_cast<std::size_t>(k - 1)]; };
        // (point, the point it may not lie before)
        const std::pair<int, int> order[] = {{2, 1}, {5, 2}, {3, 5}, {4, 3}};
        for (const auto& [k, before] : order)
            if (x(k) < x(before))
                throw DeckError(deck.name() + " 第" + std::to_string(guideLine + t) +
                                "行: " + guideRecord + "第" + std::to_string(5 * t + k) + "个值(" +
                                std::string(rules::kGuideAbscissaRule.name) + ")为" +
                                GeneralNumber(x(k)) + ",小于第" + std::to_string(5 * t + before) +
                                "个值" + GeneralNumber(x(before)) +
                                ",导线点应自锚点经弯起点、顶点向跨中排列");
    }
    // Step 5 reports tendon t's anchor as value 5t + 1 on line guideLine + t.
    CheckAnchorsWithinSpan(deck, guideRecord, anchors, guideLine, 5, spanGap);
    const auto ys = ReadList(deck, name + "的导线点纵坐标", 5 * n, rules::kGuideOrdinateRule, 5,
                             {title, "导线点纵坐标"});
    // Both 5-by-n arrays take the flat lists as read, five points per tendon.
    g.x = engine::RealArray2(5, n);
    g.x.values() = xs.values();
    g.y = engine::RealArray2(5, n);
    g.y.values() = ys.values();
    // Each count is read on its own line and then sets the length of the list after it. Both
    // position lists are held within the span.
    const int sections = ReadCount(deck, name + "的验算截面数", rules::kCheckSectionCountRule);
    g.checkSection = ReadList(deck, name + "的验算截面位置", sections, rules::kCheckAbscissaRule,
                              engine::kOneLine, {title, "验算截面位置", span});
    const int shear = ReadCount(deck, name + "的斜截面验算位置数", rules::kShearPositionCountRule);
    g.shearPosition = ReadList(deck, name + "的斜截面验算位置", shear, rules::kCheckAbscissaRule,
                               engine::kOneLine, {title, "斜截面验算位置", span});
    g.strandCount = ReadCount(deck, name + "的钢绞线根数", rules::kTendonCountRule);
    const auto area = deck.readReals(1, name + "的钢绞线平均面积");
    deck.checkValue(name + "的钢绞线平均面积", 0, area[0], rules::kStrandAreaRule);
    // The average strand area is bounds-checked only when strands are present; with none, only its
    // own rule applies.
    if (g.strandCount > 0)
        rules::CheckPhysicalBounds(deck, name + "的钢绞线平均面积", title, rules::kStrandAreaList,
                                   area, rules::kStrandAreaRule, span);
    g.strandArea = area[0];
    return g;
}

MiddleTendonHeader ReadMiddleTendonHeader(DeckReader& deck) {
    const std::string name(rules::kMiddleTendonHeader);
    MiddleTendonHeader h;
    // Both spacing lists are always read here, unlike in the tail, where flags in the material
    // record decide.
    h.firstSpacings = ReadSpacingList(deck, name + "的锚头间距表1");
    h.secondSpacings = ReadSpacingList(deck, name + "的锚头间距表2");
    h.layerCount = ReadCount(deck, name + "的钢束层数", rules::kTendonLayerCountRule);
    return h;
}

int TendraDeck::computedGirderCount() const {
    // Derived from the control and geometry records, so it holds only after ReadDeckHead has
    // filled both.
    return rules::ComputedGirderCount(control, geometry);
}

}  // namespace tendra
