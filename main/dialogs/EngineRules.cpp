#include "EngineRules.h"

#include <QSqlRecord>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engines/common/DeckLayout.h"
#include "engines/common/SectionGeometry.h"
#include "main/dialogs/DialogConventions.h"
#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectTrees.h"
#include "main/project/SettingsRows.h"
#include "main/project/StoredChoices.h"
#include "main/project/TendonGuidePoints.h"
#include "main/tables/InputTables.h"
#include "platform/NumberText.h"

namespace vantry {

namespace {

using engine::deck::EnteredValue;
using engine::deck::EnteredWhen;

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The stations' list of a section block, as the engines' bounds name it.
constexpr std::string_view kStationList = "截面变化点位置";

// A whole number or a finite real as the driver reads it: its text reads back as the same
// number, so it is taken as it stands (the checks before a computation read every value).
std::optional<double> numberAsStored(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            return static_cast<double>(v.toLongLong());
        case QMetaType::Double: {
            const double d = v.toDouble();
            return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

bool isBlank(const QVariant& v) {
    if (v.isNull())
        return true;
    if (numberAsStored(v))
        return false;
    return v.toString().trimmed().isEmpty();
}

// The stored first rows of the settings tables a rule's condition reads, each read once, and
// each condition decided once.
class Lookup {
  public:
    explicit Lookup(QSqlDatabase db) : db_(db) {}

    QVariant value(const QString& table, const QString& column) const {
        auto found = rows_.find(table);
        if (found == rows_.end())
            found =
                rows_.emplace(table, TableExists(db_, table) ? FirstRow(db_, table) : QSqlRecord())
                    .first;
        const QSqlRecord& r = found->second;
        return r.indexOf(column) < 0 ? QVariant() : r.value(column);
    }

    bool applies(EnteredWhen when) const {
        auto found = decided_.find(when);
        if (found == decided_.end())
            found = decided_.emplace(when, decide(when)).first;
        return found->second;
    }

  private:
    bool decide(EnteredWhen when) const {
        const auto control = [&](const char* column) {
            return value(ControlTable(), QString::fromUtf8(column)).toString();
        };
        const bool prestressed = control("结构类型") == kPrestressed;
        switch (when) {
            case EnteredWhen::Always:
                return true;
            case EnteredWhen::Prestressed:
                return prestressed;
            case EnteredWhen::Pretensioned:
                return prestressed && control("预应力工艺") == kPretensioned;
            case EnteredWhen::PostTensioned:
                return prestressed && control("预应力工艺") == kPostTensioned;
            case EnteredWhen::ReinforcedConcrete:
                return control("结构类型") == kReinforcedConcrete;
            case EnteredWhen::PartlyCast:
                return value(LoadTable(), QStringLiteral("安装方式")).toInt() == 50;
            case EnteredWhen::SpecialVehicle:
                return value(SpecialVehicleTable(), QStringLiteral("特载轴位个数")).toDouble() > 0;
            case EnteredWhen::TwoGirders:
                return value(TransverseTable(), QStringLiteral("主梁片数")).toDouble() >= 2;
            case EnteredWhen::ThreeGirders:
                return value(TransverseTable(), QStringLiteral("主梁片数")).toDouble() >= 3;
            case EnteredWhen::PostTensionedCheck:
            case EnteredWhen::PretensionedCheck:
            case EnteredWhen::PostTensionedMiddleCheck:
            case EnteredWhen::PretensionedMiddleCheck: {
                const bool post = when == EnteredWhen::PostTensionedCheck ||
                                  when == EnteredWhen::PostTensionedMiddleCheck;
                const bool middle = when == EnteredWhen::PostTensionedMiddleCheck ||
                                    when == EnteredWhen::PretensionedMiddleCheck;
                return prestressed && control("计算信息") == kTendonCheck &&
                       control("预应力工艺") == (post ? kPostTensioned : kPretensioned) &&
                       (!middle || control("边中梁配筋是否相同") == kDifferent);
            }
            case EnteredWhen::PostTensionedDesign:
            case EnteredWhen::PretensionedDesign:
            case EnteredWhen::PostTensionedMiddleDesign:
            case EnteredWhen::PretensionedMiddleDesign: {
                const bool post = when == EnteredWhen::PostTensionedDesign ||
                                  when == EnteredWhen::PostTensionedMiddleDesign;
                const bool middle = when == EnteredWhen::PostTensionedMiddleDesign ||
                                    when == EnteredWhen::PretensionedMiddleDesign;
                if (!prestressed || control("计算信息") != kTendonDesign ||
                    control("预应力工艺") != (post ? kPostTensioned : kPretensioned))
                    return false;
                return !middle ||
                       (control("边中梁配筋是否相同") == kDifferent &&
                        value(PrestressDesignTable(), QStringLiteral("边中梁钢束预估信息"))
                                .toString() == kDifferent);
            }
        }
        return false;
    }

    QSqlDatabase db_;
    mutable std::map<QString, QSqlRecord> rows_;
    mutable std::map<EnteredWhen, bool> decided_;
};

bool matches(std::string_view pattern, const QString& table) {
    return engine::deck::TableMatches(pattern, table.toStdString());
}

// "…应在low到high之间，而不是shown" in the entered units (deck value = entered × scale), with
// the rule's note where it explains the breach; none inside the rule.
std::optional<QString> rangeBreach(const engine::DeckValueRule& rule, double scale, double entered,
                                   const QString& what, const QString& name, const QString& shown) {
    const double deck = entered * scale;
    if (engine::deck::InRange(rule, deck))
        return std::nullopt;
    // A negated value (scale −1) swaps the ends; + 0.0 shows −0 as 0.
    const double low = std::min(rule.low / scale, rule.high / scale) + 0.0;
    const double high = std::max(rule.low / scale, rule.high / scale) + 0.0;
    QString message = QStringLiteral("%1%2应在%3到%4之间，而不是%5")
                          .arg(what, name, RuleNumber(low), RuleNumber(high), shown);
    if (engine::deck::NoteExplains(rule, deck))
        message += QStringLiteral("（%1）").arg(text(rule.note));
    return message;
}

QString nameOf(const EnteredValue& e) {
    return text(e.name.empty() ? e.rule->name : e.name);
}

// Why an entered value breaks its rule, or none. what() names the row of an item table. The
// words are made only for a value that breaks its rule: the checks before a computation ask
// this of every value of the tables.
template <typename What>
std::optional<QString> breach(const EnteredValue& e, const QVariant& stored, const What& what) {
    const bool blank = isBlank(stored);
    double entered = 0;
    if (!blank) {
        const auto n = StoredNumber(stored);
        if (!n)
            return std::nullopt;  // the deck's own check names a text that is no number
        entered = *n;
    }
    const auto shown = [&] { return blank ? QStringLiteral("空值") : RuleNumber(entered); };
    const double deck = entered * e.scale;
    if (!engine::deck::InRange(*e.rule, deck))
        return rangeBreach(*e.rule, e.scale, entered, what(), nameOf(e), shown());
    if (!e.record.empty())
        for (const auto bound : engine::deck::PhysicalBoundsOf(e.record, e.list, e.value)) {
            if (bound == engine::deck::PhysicalBound::AboveZero && !(deck > 0))
                return QStringLiteral("%1%2应大于0，而不是%3").arg(what(), nameOf(e), shown());
            if (bound == engine::deck::PhysicalBound::NotNegative && !(deck >= 0))
                return QStringLiteral("%1%2不应小于0，而不是%3").arg(what(), nameOf(e), shown());
        }
    return std::nullopt;
}

}  // namespace

namespace {

// A stored value as an engine reads it from the deck: an empty value as the deck's 0; none
// for a text that is no number or a value beyond single precision, which the deck's check of
// its numbers names.
std::optional<float> deckValue(const QVariant& v) {
    if (isBlank(v))
        return 0.0f;
    const auto number = StoredNumber(v);
    if (!number)
        return std::nullopt;
    const float f = DeckFloat(*number);
    return std::isfinite(f) ? std::optional<float>(f) : std::nullopt;
}

// The node layout the deck gives the distribution engine, none for a girder count outside its
// range, an unknown girder shape or a value the deck's check of its numbers names.
std::optional<engine::rules::DeckNodeLayout> nodeLayout(const ControlRow& control,
                                                        const TransverseInfoRow& t,
                                                        const TorsionRow& torsion) {
    const int girders = t.girderCount.toInt();
    const int nodes = GirderNodeCount(torsion.shape);
    if (nodes == 0 || girders < 1 || girders > engine::deck::kMaxGirders)
        return std::nullopt;
    const auto sm = deckValue(t.middleAxes), ee = deckValue(t.edgeAxisToLeftEdge),
               se = deckValue(t.edgeToMiddleAxes), edgeCell = deckValue(torsion.edge[2]),
               middleCell = deckValue(control.sectionsAlike == kDifferent ? torsion.middle[2]
                                                                          : torsion.edge[2]);
    if (!sm || !ee || !se || !edgeCell || !middleCell)
        return std::nullopt;
    engine::rules::DeckNodeLayout layout;
    layout.girderCount = girders;
    layout.nodesPerGirder = nodes;
    layout.equalSidewalks = SidewalksAlike(t);
    layout.middleSpacing = *sm;
    layout.edgeOverhang = *ee;
    layout.edgeSpacing = *se;
    layout.edgeCellWidth = *edgeCell;  // HBT3
    // Alike sections give the middle girders the edge girder's dimensions.
    layout.middleCellWidth = *middleCell;
    return layout;
}

// A girder's section block as the deck gives it to the distribution engine: its change points
// in order, the first taken from the support on, each with the node-line counts of its type's
// 截面信息 row and its node lines. None where the deck would not be written (a type without
// its node-line table, node lines other than its count) or holds a value the deck's check of
// its numbers names.
std::optional<engine::SectionBlock> deckSectionBlock(QSqlDatabase db, const QString& stationTable,
                                                     const SectionInfoRows& infos,
                                                     float jointWidth) {
    if (!TableExists(db, stationTable))
        return std::nullopt;
    engine::SectionBlock block;
    block.jointWidth = jointWidth;
    for (const QSqlRecord& point : ChangePointsInOrder(db, stationTable)) {
        const int type = IntField(point, QStringLiteral("截面类型号"));
        const QString nodeTable = QString::fromStdString(SectionNodeTableName(type));
        if (!TableExists(db, nodeTable))
            return std::nullopt;
        const QSqlRecord* info = infos.of(type);
        const QSqlRecord none;
        const QSqlRecord& row = info != nullptr ? *info : none;
        engine::SectionStation station;
        const auto x = deckValue(point.value(QStringLiteral("距左支点的距离")));
        if (!x)
            return std::nullopt;
        station.x = block.stations.empty() ? engine::kFirstStationAbscissa : *x;
        station.compositeNodeCount = IntField(row, QStringLiteral("组合后节线数"));
        station.precastNodeCount =
            TextField(row, QStringLiteral("组合截面")) == QStringLiteral("否")
                ? station.compositeNodeCount
                : IntField(row, QStringLiteral("组合前节线数"));
        for (const QSqlRecord& line : NodeLinesInOrder(db, type)) {
            const auto h = deckValue(line.value(QStringLiteral("至下缘高度")));
            const auto w = deckValue(line.value(QStringLiteral("初始宽度")));
            if (!h || !w)
                return std::nullopt;
            station.heights.push_back(*h);
            station.widths.push_back(*w);
        }
        if (station.compositeNodeCount < 0 ||
            static_cast<size_t>(station.compositeNodeCount) != station.heights.size())
            return std::nullopt;
        block.stations.push_back(std::move(station));
    }
    return block;
}

}  // namespace

std::optional<QString> CarriagewayBeyondGirders(const ControlRow& control,
                                                const TransverseInfoRow& t,
                                                const TorsionRow& torsion) {
    const auto layout = nodeLayout(control, t, torsion);
    const auto width = deckValue(t.carriagewayWidth);
    if (!layout || !width)
        return std::nullopt;
    const std::string refusal = engine::rules::CarriagewayBeyondLayout(*width, *layout);
    if (refusal.empty())
        return std::nullopt;
    return QString::fromStdString(refusal);
}

std::optional<QString> GirderWithoutTorsionStiffness(QSqlDatabase db, const ControlRow& control) {
    const TransverseInfoRow t = ReadTransverseInfoRow(db);
    const TorsionRow torsion = ReadTorsionRow(db);
    const MaterialRow material = ReadMaterialRow(db);
    const LongitudinalRow longitudinal = ReadLongitudinalRow(db);
    const bool differ = control.sectionsAlike == kDifferent;
    const auto code = SectionCodeOf(torsion.shape, differ);
    const auto layout = nodeLayout(control, t, torsion);
    const auto span = deckValue(longitudinal.span);
    const auto modulus = deckValue(material.precastModulus);
    const auto castModulus = deckValue(material.castModulus);
    const auto edgeJoint = deckValue(t.edgeJoint), middleJoint = deckValue(t.middleJoint);
    if (!code || !layout || !span || !modulus || !castModulus || !edgeJoint || !middleJoint)
        return std::nullopt;
    // The torsion dimensions as the deck gives them, each girder's web as the engine takes it.
    const auto dimensions =
        [&](const std::array<QVariant, 8>& stored) -> std::optional<std::array<float, 8>> {
        std::array<float, 8> d{};
        for (size_t i = 0; i < d.size(); ++i) {
            const auto v = deckValue(stored[i]);
            if (!v)
                return std::nullopt;
            d[i] = *v;
        }
        d[5] = engine::rules::WebAsTaken(layout->middleSpacing, d[2], d[5]);
        return d;
    };
    const auto edge = dimensions(torsion.edge);
    const auto middle = dimensions(differ ? torsion.middle : torsion.edge);
    if (!edge || !middle)
        return std::nullopt;
    // The sections at mid-span, as the engine finds them along the change points.
    const SectionInfoRows infos(db);
    auto edgeBlock = deckSectionBlock(db, EdgeStationsTable(), infos, *edgeJoint);
    auto middleBlock =
        deckSectionBlock(db, ListedStationTable(2, control.sectionsAlike), infos, *middleJoint);
    if (!edgeBlock || !middleBlock)
        return std::nullopt;
    std::array<engine::MidSpanSection, 2> midSpan;
    try {
        engine::GirderSections sections(std::move(*edgeBlock), std::move(*middleBlock),
                                        layout->girderCount, *castModulus / *modulus);
        midSpan = engine::MidSpanSections(sections, *span);
    } catch (const engine::SectionGeometryError&) {
        return std::nullopt;  // the engines name sections they cannot compute
    }
    // A deck of one girder has no girder 2.
    for (int girder = 1; girder <= std::min(2, layout->girderCount); ++girder) {
        const engine::rules::GirderMember member =
            engine::rules::MemberOf(*layout, *edge, *middle, girder);
        const float constant = engine::rules::GirderTorsionConstant(
            *code, member.dimensions, midSpan[static_cast<size_t>(girder - 1)].topHeight);
        if (engine::rules::HasTorsionalStiffness(constant, *modulus, *span))
            continue;
        // The middle girders take the edge girder's dimensions where the sections are alike.
        const bool middleDimensions = member.kind == 2 && differ;
        return QStringLiteral(
                   "%1（%2）的抗扭尺寸%3得不出抗扭刚度（算得抗扭惯性矩为%4m4），"
                   "横向分配影响线无法计算，请检查%5")
            .arg(member.kind == 1 ? QStringLiteral("边梁") : QStringLiteral("中梁"), torsion.shape,
                 middleDimensions ? QStringLiteral("ZHBT1至ZHBT8") : QStringLiteral("HBT1至HBT8"),
                 QString::number(constant, 'g', 6), TorsionTable());
    }
    return std::nullopt;
}

std::optional<double> StoredNumber(const QVariant& v) {
    if (const auto number = numberAsStored(v))
        return number;
    if (isBlank(v))
        return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

std::optional<QString> ChangePointOrder(double previous, double distance, const QString& what,
                                        const QString& before) {
    using engine::deck::PhysicalBound;
    const auto bounds =
        engine::deck::PhysicalBoundsOf(engine::deck::kEdgeSectionBlock, kStationList);
    const bool ascending =
        std::find(bounds.begin(), bounds.end(), PhysicalBound::Ascending) != bounds.end();
    if (!ascending || distance > previous)
        return std::nullopt;
    return QStringLiteral("%1%2应大于%3的%4，而不是%5")
        .arg(what, text(engine::deck::kStationAbscissaRule.name), before, RuleNumber(previous),
             RuleNumber(distance));
}

namespace {

// The bounds of a list (PhysicalBound::NotDescending, Ascending, Rises) over the column's
// values in the rows' order: an empty value is the deck's 0; a text that is no number is the
// deck's own check's to name.
void orderProblems(const EnteredValue& e, const std::vector<QSqlRecord>& rows, const QString& table,
                   std::vector<EnteredValueProblem>& problems) {
    using engine::deck::PhysicalBound;
    if (e.list.empty())
        return;
    const QString column = text(e.column);
    const QString name = nameOf(e);
    struct Entry {
        size_t row;
        double value;
    };
    std::vector<Entry> list;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].indexOf(column) < 0)
            continue;
        const QVariant stored = rows[i].value(column);
        if (const auto v = StoredNumber(stored))
            list.push_back({i + 1, *v});
        else if (isBlank(stored))
            list.push_back({i + 1, 0.0});  // the deck's 0
    }
    const auto add = [&](const Entry& at, const QString& message) {
        problems.push_back({column, static_cast<int>(at.row), at.value, false, message, true});
    };
    for (const auto bound : engine::deck::PhysicalBoundsOf(e.record, e.list, e.value)) {
        if (bound == PhysicalBound::NotDescending || bound == PhysicalBound::Ascending) {
            const bool strict = bound == PhysicalBound::Ascending;
            for (size_t k = 1; k < list.size(); ++k) {
                const Entry &before = list[k - 1], &at = list[k];
                if (strict ? at.value > before.value : at.value >= before.value)
                    continue;
                add(at,
                    QStringLiteral("%1第%2行的%3%4第%5行的%6，而不是%7")
                        .arg(table)
                        .arg(at.row)
                        .arg(name, strict ? QStringLiteral("应大于") : QStringLiteral("不应小于"))
                        .arg(before.row)
                        .arg(RuleNumber(before.value), RuleNumber(at.value)));
            }
        } else if (bound == PhysicalBound::Rises && !list.empty() &&
                   !(list.back().value > list.front().value)) {
            add(list.back(),
                QStringLiteral("%1第%2行（最后一行）的%3应大于第%4行的%5，而不是%6")
                    .arg(table)
                    .arg(list.back().row)
                    .arg(name)
                    .arg(list.front().row)
                    .arg(RuleNumber(list.front().value), RuleNumber(list.back().value)));
        }
    }
}

// The totals of an item table's rows (kEnteredSums: the tendons of a girder, its levels)
// against the rule the engine reads them by, named with row 0.
void totalProblems(const Lookup& lookup, const std::vector<QSqlRecord>& rows, const QString& table,
                   std::vector<EnteredValueProblem>& problems) {
    for (const engine::deck::EnteredSum& s : engine::deck::kEnteredSums) {
        if (!matches(s.table, table) || !lookup.applies(s.when))
            continue;
        const QString column = text(s.column);
        if (!column.isEmpty() && !rows.empty() && rows.front().indexOf(column) < 0)
            continue;
        double total = 0;
        if (s.total == engine::deck::EnteredTotal::Sum) {
            // An empty count is the deck's 0.
            for (const QSqlRecord& r : rows)
                total += StoredNumber(r.value(column)).value_or(0.0);
        } else if (column.isEmpty()) {
            total = static_cast<double>(rows.size());
        } else {
            QStringList seen;
            for (const QSqlRecord& r : rows) {
                // A level of its own for every Y2 the deck tells apart; empty is its 0.
                const QString key =
                    QString::number(StoredNumber(r.value(column)).value_or(0.0), 'g', 17);
                if (!seen.contains(key))
                    seen << key;
            }
            total = static_cast<double>(seen.size());
        }
        const QString name = text(s.name.empty() ? s.rule->name : s.name);
        if (auto m = rangeBreach(*s.rule, 1, total, table + u'的', name, RuleNumber(total)))
            problems.push_back({column, 0, total, false, *m});
    }
}

// The guide points the deck gives a tendon of a post-tensioned check, as the engine reads them:
// the anchor, the start and the end of the arc, mid-span and the vertex.
std::array<float, 5> guidePoints(double x1, double y1, double x2, double y2, double radius,
                                 double span) {
    const GuidePoints g =
        BentTendonGuidePoints(x1, y1, x2, y2, radius, BendAngleDegrees(x1, y1, x2, y2), span);
    std::array<float, 5> x{};
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = DeckFloat(g.x[i]);
    return x;
}

// The bend angle θ = atan((Y1 − Y2) / (X2 − X1)) the deck writes for every tendon of a
// post-tensioned check, which the prestressed engine takes from 0° to 90° only: a tendon whose
// anchor Y1 lies on the wrong side of its level Y2 (an empty Y1 is the deck's 0) is named by
// its row and Y1. X1 equal to X2 gives no angle, which the deck writer names; a text that is
// no number is the deck's own check's to name. e is the rule of Y1 that applies. Then the arc
// of a tendon the deck writes (根数 above 0) between its anchor and mid-span, where the engine
// takes the guide points in their order along the girder: the arc's start not before X1, its
// end not beyond mid-span.
void bendProblems(const Lookup& lookup, const EnteredValue& e, const std::vector<QSqlRecord>& rows,
                  const QString& table, std::vector<EnteredValueProblem>& problems) {
    const QString y1Column = text(e.column);
    const QString y1Name = nameOf(e);
    // The deck's span, an empty one its 0; one outside its rule has its own line.
    const double span =
        lookup.value(LongitudinalTable(), QStringLiteral("主梁计算跨径")).toDouble();
    for (size_t i = 0; i < rows.size(); ++i) {
        const QSqlRecord& r = rows[i];
        std::array<double, 4> v{};  // X1, Y1, X2, Y2
        const QStringList columns = {QStringLiteral("X1"), QStringLiteral("Y1"),
                                     QStringLiteral("X2"), QStringLiteral("Y2")};
        bool numbers = true;
        for (size_t k = 0; k < v.size(); ++k) {
            const QString& column = columns[static_cast<qsizetype>(k)];
            if (r.indexOf(column) < 0)
                return;
            const QVariant stored = r.value(column);
            const auto n = StoredNumber(stored);
            numbers = numbers && (n || isBlank(stored));
            v[k] = n.value_or(0.0);
        }
        const auto [x1, y1, x2, y2] = v;
        if (!numbers || x1 == x2)
            continue;
        // A value outside its own rule has its line already.
        const int row = static_cast<int>(i) + 1;
        const auto named = [&](const QStringList& these) {
            return std::any_of(problems.begin(), problems.end(), [&](const EnteredValueProblem& p) {
                return p.row == row && !p.order && these.contains(p.column);
            });
        };
        if ((y1 - y2) / (x2 - x1) >= 0) {
            const QString radiusColumn = QStringLiteral("半径"),
                          countColumn = QStringLiteral("根数");
            if (r.indexOf(radiusColumn) < 0 || r.indexOf(countColumn) < 0)
                continue;
            const QVariant radius = r.value(radiusColumn);
            if ((!isBlank(radius) && !StoredNumber(radius)) ||
                StoredNumber(r.value(countColumn)).value_or(0.0) < 1 ||
                named(columns + QStringList{radiusColumn}))
                continue;
            const auto g = guidePoints(x1, y1, x2, y2, StoredNumber(radius).value_or(0.0), span);
            const auto shown = [](float f) { return QString::number(f, 'g', 6); };
            const QString order = QStringLiteral(
                "，请检查X2(m)和半径(m)（导线点应自锚点经弯起点、"
                "顶点向跨中排列）");
            if (g[1] < g[0])
                problems.push_back({QStringLiteral("X2"), row, x2, false,
                                    QStringLiteral("%1第%2行的钢束弯起点%3在X1(m)%4之前%5")
                                        .arg(table)
                                        .arg(row)
                                        .arg(shown(g[1]), shown(g[0]), order),
                                    true});
            else if (g[3] < g[2])
                problems.push_back({QStringLiteral("X2"), row, x2, false,
                                    QStringLiteral("%1第%2行的钢束弯曲段终点%3超过跨中%4%5")
                                        .arg(table)
                                        .arg(row)
                                        .arg(shown(g[2]), shown(g[3]), order),
                                    true});
            continue;
        }
        if (named(columns))
            continue;
        const QVariant stored = r.value(y1Column);
        problems.push_back(
            {y1Column, row, y1, isBlank(stored),
             QStringLiteral("%1第%2行的%3应%4Y2(m)的%5，而不是%6（钢束的起弯角应在0到90度之间）")
                 .arg(table)
                 .arg(i + 1)
                 .arg(y1Name, x2 > x1 ? QStringLiteral("不小于") : QStringLiteral("不大于"),
                      RuleNumber(y2), isBlank(stored) ? QStringLiteral("空值") : RuleNumber(y1)),
             true});
    }
}

}  // namespace

std::vector<EnteredValueProblem> StoredValueProblems(QSqlDatabase db, const QString& table) {
    std::vector<EnteredValueProblem> problems;
    if (!TableExists(db, table))
        return problems;
    const Lookup lookup(db);
    const TableDef* def = FindInputTable(table.toStdString());
    // The dialogs' own tables: the special vehicle has one row, the axle table one per axle.
    const bool items =
        def != nullptr ? def->kind == TableKind::Items : table != SpecialVehicleTable();
    const auto rows = SelectAll(db, ItemsInGridOrder(db, table));
    // The rules of this table that apply to the project, in their order, sought once.
    std::vector<const EnteredValue*> rules;
    const std::string name = table.toStdString();
    for (const EnteredValue& e : engine::deck::kEnteredValues)
        if (engine::deck::TableMatches(e.table, name) && lookup.applies(e.when))
            rules.push_back(&e);
    for (size_t i = 0; i < rows.size() && (items || i == 0); ++i)
        for (const EnteredValue* rule : rules) {
            const EnteredValue& e = *rule;
            const QString column = text(e.column);
            if (rows[i].indexOf(column) < 0)
                continue;
            const QVariant v = rows[i].value(column);
            const auto what = [&] {
                return items ? QStringLiteral("%1第%2行的").arg(table).arg(i + 1) : QString();
            };
            if (auto m = breach(e, v, what)) {
                const double entered = StoredNumber(v).value_or(0.0);
                problems.push_back(
                    {column, items ? static_cast<int>(i) + 1 : 0, entered, isBlank(v), *m});
            }
        }
    if (items) {
        for (const EnteredValue* rule : rules) {
            orderProblems(*rule, rows, table, problems);
            if (rule->rule == &engine::deck::kGuideOrdinateRule && table.startsWith(u"后张法"))
                bendProblems(lookup, *rule, rows, table, problems);
        }
        totalProblems(lookup, rows, table, problems);
    }
    return problems;
}

float DeckFloat(double value) {
    // Beyond single precision the engine reads an infinity (strtof's answer), which no rule
    // takes: no exception for a value typed a million times too large.
    const std::string text = NumberToText(value + 0.0, 6);
    return std::strtof(text.c_str(), nullptr);
}

std::vector<EnteredValueProblem> SectionRowProblems(QSqlDatabase db,
                                                    const std::vector<int>& types) {
    using engine::deck::kChordWidthList;
    using engine::deck::kEdgeSectionBlock;
    // The node-line counts every engine reads the section blocks by; then the rules of the
    // engine that designs the girder: the prestressed engine's shear and stirrup checks need
    // widths above 0, the reinforced-concrete engine its own least width.
    const QString table = SectionsTable();
    const QString afterColumn = QStringLiteral("组合后节线数");
    const QString beforeColumn = QStringLiteral("组合前节线数");
    const std::array<EnteredValue, 6> rules = {{
        {"截面信息", "组合后节线数", &engine::deck::kNodeCountRules[0]},
        {"截面信息", "组合前节线数", &engine::deck::kNodeCountRules[1]},
        {"截面信息",
         "上缘计算宽度",
         &engine::deck::kChordWidthRules[0],
         EnteredWhen::Prestressed,
         1,
         {},
         kEdgeSectionBlock,
         0,
         kChordWidthList},
        {"截面信息",
         "下缘计算宽度",
         &engine::deck::kChordWidthRules[1],
         EnteredWhen::Prestressed,
         1,
         {},
         kEdgeSectionBlock,
         0,
         kChordWidthList},
        {"截面信息", "上缘计算宽度", &engine::deck::kRcChordWidthRules[0],
         EnteredWhen::ReinforcedConcrete},
        {"截面信息", "下缘计算宽度", &engine::deck::kRcChordWidthRules[1],
         EnteredWhen::ReinforcedConcrete},
    }};
    std::vector<EnteredValueProblem> problems;
    if (!TableExists(db, table))
        return problems;
    const Lookup lookup(db);
    const QString key = QStringLiteral("截面类型编号");
    std::vector<int> seen;  // the deck takes a type's first row
    const auto rows = SelectAll(db, ItemsInGridOrder(db, table));
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto type = StoredNumber(rows[i].value(key));
        if (!type || *type != std::floor(*type))
            continue;
        const int t = static_cast<int>(*type);
        if (std::find(types.begin(), types.end(), t) == types.end() ||
            std::find(seen.begin(), seen.end(), t) != seen.end())
            continue;
        seen.push_back(t);
        for (const EnteredValue& e : rules) {
            const QString column = text(e.column);
            if (!lookup.applies(e.when) || rows[i].indexOf(column) < 0)
                continue;
            const QVariant v = rows[i].value(column);
            // A count after compositing that is not the number of the type's node lines the
            // deck writer names itself, by the node-line table; a section that is not composite
            // has its count after compositing written twice.
            if (column == afterColumn) {
                const QString nodes = QString::fromStdString(SectionNodeTableName(t));
                if (!TableExists(db, nodes) ||
                    StoredNumber(v).value_or(0.0) != static_cast<double>(RecordCount(db, nodes)))
                    continue;
            } else if (column == beforeColumn &&
                       (rows[i].indexOf(QStringLiteral("组合截面")) < 0 ||
                        rows[i].value(QStringLiteral("组合截面")).toString() ==
                            QStringLiteral("否"))) {
                continue;
            }
            if (auto m = breach(e, v,
                                [&] { return QStringLiteral("%1第%2行的").arg(table).arg(i + 1); }))
                problems.push_back({column, static_cast<int>(i) + 1, StoredNumber(v).value_or(0.0),
                                    isBlank(v), *m});
        }
    }
    return problems;
}

}  // namespace vantry
