// The tendon records of the deck: the layer tables of the girders' tendons with their
// anchor and area lines, the guide points of checked tendons, and the middle girder's
// header.
//
// Heights on a layer table's first line are in millimetres and angles on its fifth line in
// hundredths of a degree, in design and in check mode alike, one value per layer (design)
// or per Y2 level (check). The geometry blocks keep metres and degrees.

#include <QSqlRecord>
#include <algorithm>

#include "main/engineio/DeckRecords.h"
#include "main/engineio/DeckText.h"
#include "main/engineio/InputDeckWriter.h"
#include "main/engineio/RecordFields.h"
#include "main/project/InputTableNames.h"
#include "main/project/MainFormRules.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectTrees.h"
#include "main/project/StoredChoices.h"
#include "main/project/TendonGuidePoints.h"
#include "main/tables/InputTables.h"

namespace vantry::engineio {
namespace {

// A tendon table the deck reads, refused in the deck's words when the project lacks it.
void RequireTable(QSqlDatabase db, const QString& table) {
    if (!TableExists(db, table))
        throw DeckError(QStringLiteral("表“%1”不存在，无法写入钢束数据").arg(table).toStdString());
}

std::vector<QSqlRecord> ordered(QSqlDatabase db, const QString& table, const QString& order) {
    RequireTable(db, table);
    return SelectAll(
        db, QStringLiteral("select * from %1 order by %2").arg(QuoteIdentifier(table), order));
}

// A line of one value per level; an empty table has one level of count 0.
template <typename Levels, typename Value>
void lineOfLevels(DeckText& deck, const Levels& lv, Value&& value) {
    if (lv.empty())
        deck.integer(0);
    for (const auto& level : lv)
        value(level);
    deck.endLine();
}

}  // namespace

TendonRecords::TendonRecords(QSqlDatabase db, ControlRow control, LongitudinalRow longitudinal)
    : db_(std::move(db)),
      control_(std::move(control)),
      longitudinal_(std::move(longitudinal)),
      design_(ReadPrestressDesignRow(db_)),
      mode_(control_.calculation),
      method_(control_.method) {
    if (method_ != kPostTensioned && method_ != kPretensioned)
        throw DeckError(QStringLiteral("控制信息中的预应力工艺应为“后张法”或“先张法”，而不是“%1”")
                            .arg(method_)
                            .toStdString());
}

bool TendonRecords::design() const {
    return mode_ == kTendonDesign;
}
bool TendonRecords::check() const {
    return mode_ == kTendonCheck;
}
bool TendonRecords::postTensioned() const {
    return method_ == kPostTensioned;
}

QString TendonRecords::layerTable(int kind) const {
    return TendonTable(kTendonDesign, method_, kind);
}

QString TendonRecords::checkTable(int kind) const {
    return TendonTable(kTendonCheck, method_, kind);
}

std::vector<QSqlRecord> TendonRecords::layers(int kind) const {
    return ordered(db_, layerTable(kind), QStringLiteral("[层数]"));
}

std::vector<QSqlRecord> TendonRecords::layerTendons(int kind, int layer) const {
    const std::string name = kind == 1 ? EdgeLayerTableName(layer) : MiddleLayerTableName(layer);
    return ordered(db_, QString::fromStdString(name), QStringLiteral("[本层钢束编号]"));
}

std::vector<TendonRecords::CheckRow> TendonRecords::checkRows(int kind) const {
    std::vector<CheckRow> rows;
    for (const auto& r : ordered(db_, checkTable(kind), QStringLiteral("[Y2], [钢束编号]"))) {
        CheckRow row;
        row.number = integer(r, "钢束编号");
        row.x1 = real(r, "X1");
        row.y1 = real(r, "Y1");
        row.x2 = real(r, "X2");
        row.y2 = real(r, "Y2");
        row.area = real(r, "钢束面积");
        row.count = integer(r, "根数");
        if (postTensioned()) {
            row.radius = real(r, "半径");
            row.duct = real(r, "孔道面积");
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<TendonRecords::Level> TendonRecords::levels(const std::vector<CheckRow>& rows) {
    // A new level at the first row and wherever Y2 differs from the row before.
    std::vector<Level> result;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i == 0 || rows[i].y2 != rows[i - 1].y2)
            result.push_back({rows[i].y2, 0, i});
        result.back().count += rows[i].count;
    }
    return result;
}

double TendonRecords::bendAngle(const CheckRow& row, int kind) const {
    // θ = atan((Y1 − Y2) / (X2 − X1)), in degrees.
    if (row.x2 == row.x1)
        throw DeckError(QStringLiteral("“%1”中钢束编号%2的X1与X2相同，无法计算钢束的弯起角")
                            .arg(checkTable(kind))
                            .arg(row.number)
                            .toStdString());
    return BendAngleDegrees(row.x1, row.y1, row.x2, row.y2);
}

int TendonRecords::anchorCount(int kind) const {
    const int perBend = design_.perBend.toInt();
    if (perBend <= 0)
        throw DeckError(BendCountBelowOneText(design_.perBend).toStdString());
    RequireTable(db_, TendonTable(kTendonDesign, kPostTensioned, kind));
    return AnchorRowCount(db_, kind, perBend);
}

void TendonRecords::writeTendonLayers(int kind, DeckText& deck) const {
    if (design())
        writeLayersDesign(kind, deck);
    else if (check())
        writeLayersCheck(kind, deck);
}

void TendonRecords::writeLayersDesign(int kind, DeckText& deck) const {
    const auto rows = layers(kind);
    const bool post = postTensioned();
    const auto line = [&](auto&& value) {
        for (const auto& row : rows)
            value(row);
        deck.endLine();
    };
    line([&](const QSqlRecord& r) { deck.real(real(r, "重心至梁底的距离") * 1000); });  // mm
    line([&](const QSqlRecord& r) { deck.integer(integer(r, "本层钢束总数")); });
    line([&](const QSqlRecord& r) { deck.integer(post ? integer(r, "本层钢束总数") : 0); });
    line([&](const QSqlRecord&) { deck.integer(0); });
    line([&](const QSqlRecord& r) {  // bend angle, 0.01°
        if (post)
            deck.real(real(r, "起弯角°") * 100);
        else
            deck.integer(0);
    });
    line([&](const QSqlRecord&) { deck.integer(0); });

    // TendonAnchorRecord and TendonAreaRecord: one value per tendon, layer by layer.
    for (const char* column : {"左锚点至支点距离", "钢束面积"}) {
        for (const auto& layer : rows) {
            const int total = integer(layer, "本层钢束总数");
            if (!post) {
                const double value =
                    std::string_view(column) == "钢束面积" ? real(layer, "每根钢束面积") : 0.0;
                for (int i = 0; i < total; ++i)
                    deck.real(value);
                continue;
            }
            const auto tendons = layerTendons(kind, integer(layer, "层数"));
            if (text(layer, "本层钢束类型") == kDifferent) {
                for (const auto& tendon : tendons)
                    deck.real(DoubleField(tendon, QString::fromUtf8(column)));
            } else {
                // Tendons alike: the first one stands for all of the layer.
                const QSqlRecord first = tendons.empty() ? QSqlRecord() : tendons.front();
                for (int i = 0; i < total; ++i)
                    deck.real(DoubleField(first, QString::fromUtf8(column)));
            }
        }
        deck.endLine();
    }
}

void TendonRecords::writeLayersCheck(int kind, DeckText& deck) const {
    const auto rows = checkRows(kind);
    const auto lv = levels(rows);
    const bool post = postTensioned();
    for (const auto& level : lv)
        deck.real(level.height * 1000);  // mm; an empty table has no height
    deck.endLine();
    lineOfLevels(deck, lv, [&](const Level& l) { deck.integer(l.count); });
    lineOfLevels(deck, lv, [&](const Level& l) { deck.integer(post ? l.count : 0); });
    lineOfLevels(deck, lv, [&](const Level&) { deck.integer(0); });
    if (post) {
        // The bend angle of the level's first row, 0.01°.
        for (const auto& level : lv)
            deck.real(bendAngle(rows[level.firstRow], kind) * 100);
        deck.endLine();
    } else {
        lineOfLevels(deck, lv, [&](const Level&) { deck.integer(0); });
    }
    lineOfLevels(deck, lv, [&](const Level&) { deck.integer(0); });

    for (const auto& row : rows)  // anchors (m), each tendon of the row
        for (int i = 0; i < row.count; ++i)
            deck.real(row.x1);
    deck.endLine();
    for (const auto& row : rows)  // areas (m²)
        for (int i = 0; i < row.count; ++i)
            deck.real(row.area);
    deck.endLine();
}

void TendonRecords::writeTendonGeometry(int kind, DeckText& deck) const {
    const auto rows = checkRows(kind);
    const auto lv = levels(rows);
    const bool post = postTensioned();
    const double L = longitudinal_.span.toDouble();  // span, m

    long long tendons = 0;
    for (const auto& row : rows)
        tendons += row.count;
    deck.integer(tendons);
    deck.endLine();
    for (const auto& level : lv)
        deck.real(level.height);  // m
    deck.endLine();
    lineOfLevels(deck, lv, [&](const Level& l) { deck.integer(l.count); });
    lineOfLevels(deck, lv, [&](const Level& l) { deck.integer(post ? l.count : 0); });

    // Per tendon: every row taken 根数 times.
    const auto perTendon = [&](auto&& value) {
        for (const auto& row : rows)
            for (int i = 0; i < row.count; ++i)
                value(row);
    };
    perTendon([&](const CheckRow& r) {  // bend angle θ, degrees
        if (post)
            deck.real(bendAngle(r, kind));
        else
            deck.integer(0);
    });
    deck.endLine();
    perTendon([&](const CheckRow& r) {  // arc radius, m
        if (post)
            deck.real(r.radius);
        else
            deck.integer(0);
    });
    deck.endLine();

    // Guide points: anchor, start and end of the arc, mid-span, vertex; a straight strand of
    // a pretensioned girder runs at its anchor's height.
    const auto guide = [&](const CheckRow& r) {
        if (!post)
            return GuidePoints{{r.x1, L / 2, L / 2, L / 2, L / 2}, {r.y1, r.y1, r.y1, r.y1, r.y1}};
        return BentTendonGuidePoints(r.x1, r.y1, r.x2, r.y2, r.radius, bendAngle(r, kind), L);
    };
    for (const bool xLine : {true, false}) {
        perTendon([&](const CheckRow& r) {
            const GuidePoints g = guide(r);
            for (size_t i = 0; i < 5; ++i)
                deck.real(xLine ? g.x[i] : g.y[i]);
            deck.endLine();
        });
        deck.endLine();
    }

    // Five check sections: the support, L/8, L/4, 3L/8 and mid-span.
    deck.literal("5,");
    deck.endLine();
    deck.literal("0,");
    for (const double x : {L / 8, L / 4, 3 * L / 8, L / 2})
        deck.real(x);
    deck.endLine();

    // Section changes of the edge girder: their count less 1, then half the support
    // section's height followed by the inner change points.
    const auto stations =
        ordered(db_, EdgeStationsTable(), QStringLiteral("[距左支点的距离], [截面变化点序号]"));
    if (stations.empty())
        throw DeckError(QStringLiteral("%1中没有截面变化点，无法写入钢束验算数据")
                            .arg(EdgeStationsTable())
                            .toStdString());
    deck.integer(static_cast<long long>(stations.size()) - 1);
    deck.endLine();
    const int supportType = integer(stations.front(), "截面类型号");
    const QString nodeTable = SectionNodeTable(db_, supportType, QStringLiteral("钢束验算数据"));
    double H = 0;  // height of the support section, m
    const auto nodes =
        SelectAll(db_, QStringLiteral("select * from %1").arg(QuoteIdentifier(nodeTable)));
    for (size_t i = 0; i < nodes.size(); ++i) {
        const double h = real(nodes[i], "至下缘高度");
        H = i == 0 ? h : std::max(H, h);
    }
    deck.real(H / 2);
    for (size_t i = 1; i + 1 < stations.size(); ++i)
        deck.real(real(stations[i], "距左支点的距离"));
    deck.endLine();

    if (post) {
        deck.literal("0,");
        deck.endLine();
        deck.literal("0,");
        deck.endLine();
        return;
    }
    // Pretensioned strands: their number and mean area, in single precision.
    int strands = 0;
    float strandArea = 0.0F;  // Σ 根数 × 钢束面积, m²
    for (const auto& r : ordered(db_, checkTable(kind), QStringLiteral("[钢束编号]"))) {
        strands += integer(r, "根数");
        strandArea +=
            static_cast<float>(integer(r, "根数")) * static_cast<float>(real(r, "钢束面积"));
    }
    if (strands == 0)
        throw DeckError(QStringLiteral("“%1”中没有钢束，无法计算平均钢束面积")
                            .arg(checkTable(kind))
                            .toStdString());
    deck.integer(strands);
    deck.endLine();
    deck.real(static_cast<double>(strandArea / static_cast<float>(strands)));
    deck.endLine();
}

void TendonRecords::writeMiddleTendonRecords(DeckText& deck) const {
    const bool middleEstimate = design_.estimateAlike == kDifferent;
    // MiddleTendonHeader: anchor rows less 1 and their vertical spacing.
    if (postTensioned()) {
        const int n = anchorCount(middleEstimate ? 2 : 1);
        const double spacing =
            (middleEstimate ? design_.middleAnchorSpacing : design_.edgeAnchorSpacing).toDouble();
        // A girder without design layers (a check whose estimate was never entered) has no
        // anchor row: no spacing, written as 0 rather than −1, which Tendra refuses.
        deck.lastInteger(std::max(n - 1, 0));
        deck.endLine();
        for (int i = 0; i < n - 1; ++i)
            deck.real(spacing);
        deck.endLine();
    } else {
        deck.literal("1");
        deck.endLine();
        deck.literal("0");
        deck.endLine();
    }
    deck.literal("1");
    deck.endLine();
    deck.literal("0");
    deck.endLine();
    if (design())
        deck.integer(static_cast<long long>(layers(middleEstimate ? 2 : 1).size()));
    else
        deck.integer(std::max<long long>(1, static_cast<long long>(levels(checkRows(2)).size())));
    deck.endLine();

    // MiddleTendonBlock: the middle girder's own estimate, or the edge girder's.
    writeTendonLayers(middleEstimate ? 2 : 1, deck);
    if (check())
        writeTendonGeometry(2, deck);  // MiddleTendonGeometryBlock
    deck.endLine();
}

}  // namespace vantry::engineio
