// Reading the result rows the check diagrams draw: short-lived queries with bound values.
#include "main/views/CheckDiagramData.h"

#include <QSqlRecord>
#include <algorithm>

#include "engines/common/ResultCatalogue.h"
#include "main/project/ProjectDb.h"
#include "main/project/SettingsRows.h"
#include "main/views/ResultNodes.h"

namespace vantry::views {
namespace {

namespace results = engine::results;

// The five section names in the order every per-section loader reads them. Index 0 through 4 of
// each returned array follows this order, which the mirrored drawings place at stations 0 through
// 4.
const QStringList kSections{QStringLiteral("支点截面"), QStringLiteral("1/8截面"),
                            QStringLiteral("1/4截面"), QStringLiteral("3/8截面"),
                            QStringLiteral("跨中截面")};

// Converts the UTF-8 column literal to a QString and reads that field as a number through
// DoubleField.
double real(const QSqlRecord& r, const char* column) {
    return DoubleField(r, QString::fromUtf8(column));
}

// The rows a diagram needs are not there: the message names the table and what it lacks.
[[noreturn]] void missing(const QString& message) {
    // Because this is [[noreturn]], a loader that calls it never goes on to index rows it does not
    // have.
    throw DatabaseError(message);
}

// Only the values are bound. The table name cannot be bound, so it is quoted into the text. No
// ORDER BY is given, so callers that pick rows by position rely on the order the database returns.
std::vector<QSqlRecord> sectionRows(QSqlDatabase db, const QString& table, const QString& section,
                                    int kind) {
    return SelectAll(
        db,
        QStringLiteral("Select * From %1 where [截面]=? and [梁号]=?").arg(QuoteIdentifier(table)),
        {section, GirderKindKey(kind)});
}

// The bound values follow the placeholder order, so the girder key comes first and the section
// second, the reverse of sectionRows.
std::vector<QSqlRecord> nodeLineRows(QSqlDatabase db, const QString& section, int kind) {
    return SelectAll(db,
                     QStringLiteral("Select * From %1 where [梁号]=? and [截面位置]=?")
                         .arg(QuoteIdentifier(ResultTableName(results::kNodeLineTable))),
                     {GirderKindKey(kind), section});
}

// Pairs n rows of geometry and stresses; a shorter list repeats its last row.
std::vector<ProfilePoint> pair(const std::vector<QSqlRecord>& lines,
                               const std::vector<QSqlRecord>& stresses, size_t n,
                               const QString& column) {
    // Builds n points. For example, with 4 line rows, 6 stress rows and n = 6, points 4 and 5
    // reuse line row 3. If a list is empty, its fields keep the ProfilePoint defaults.
    std::vector<ProfilePoint> pts;
    for (size_t i = 0; i < n; ++i) {
        ProfilePoint p;
        if (!lines.empty()) {
            const QSqlRecord& g = lines[std::min(i, lines.size() - 1)];
            p.height = real(g, "节线高");
            p.width = real(g, "节线宽");
        }
        if (!stresses.empty())
            p.stress = DoubleField(stresses[std::min(i, stresses.size() - 1)], column);
        pts.push_back(p);
    }
    return pts;
}

// The two stress check tables, of the persistent and the transient situation.
bool IsStressCheckTable(const QString& table) {
    // Only these two result tables pass. The stress loaders throw for any other name before they
    // query.
    return table == ResultTableName(results::kServiceStressTable) ||
           table == ResultTableName(results::kTransientStressTable);
}

}  // namespace

QString GirderKindKey(int kind) {
    // Only kind 1 maps to the first key. Every other value, 0 and 3 included, gets the second.
    return kind == 1 ? QStringLiteral("边梁") : QStringLiteral("中梁");
}

double LoadSpan(QSqlDatabase db) {
    // A span text that is not a number reads as 0. The drawing functions then return false,
    // because they require span > 0.
    return ReadLongitudinalRow(db).span.toDouble();
}

std::optional<ForceDiagramData> LoadForceDiagram(QSqlDatabase db, const QString& node,
                                                 const QString& girder, const QString& column) {
    ForceDiagramData d;
    QString kind;
    // Each accepted node text selects both the diagram kind and the force-kind value bound in the
    // query. Any other text returns nullopt before the database is touched.
    if (node == QStringLiteral("最大弯矩")) {
        d.kind = ForceDiagramKind::Moment;
        kind = QStringLiteral("弯矩");
    } else if (node == QStringLiteral("最大剪力")) {
        d.kind = ForceDiagramKind::Shear;
        kind = QStringLiteral("剪力");
    } else if (node == QStringLiteral("最大剪力相应弯矩")) {
        d.kind = ForceDiagramKind::MomentWithShear;
        kind = QStringLiteral("剪力相应弯矩");
    } else {
        return std::nullopt;
    }
    const QString table = ResultTableName(results::kInternalForceTable);
    const auto rows = SelectAll(db,
                                QStringLiteral("SELECT * FROM %1 where [内力种类]=? and [梁号]=?")
                                    .arg(QuoteIdentifier(table)),
                                {kind, girder});
    // Fewer than five rows throws. Rows past the fifth are ignored.
    if (rows.size() < 5)
        missing(QStringLiteral("%1中%2的%3不足五行").arg(table, girder, kind));
    // The column is checked on the first row only, so a misspelt column throws instead of reading
    // as a default.
    if (rows.front().indexOf(column) < 0)
        missing(QStringLiteral("%1中没有%2列").arg(table, column));
    for (int i = 0; i < 5; ++i)
        d.values[i] = DoubleField(rows[i], column);
    d.span = LoadSpan(db);
    return d;
}

// The rows are taken in returned order, and only the first five are used.
FlexureDiagramData LoadFlexureDiagram(QSqlDatabase db, int kind) {
    const QString table = ResultTableName(results::kBendingCheckTable);
    const auto rows =
        SelectAll(db, QStringLiteral("SELECT * FROM %1 where [梁号]=?").arg(QuoteIdentifier(table)),
                  {GirderKindKey(kind)});
    if (rows.size() < 5)
        missing(QStringLiteral("%1中%2的数据不足五行").arg(table, GirderKindKey(kind)));
    FlexureDiagramData d;
    for (int i = 0; i < 5; ++i) {
        d.effect[i] = real(rows[i], "作用效应");
        d.resistance[i] = real(rows[i], "结构抗力");
    }
    d.span = LoadSpan(db);
    return d;
}

CrackDiagramData LoadCrackDiagram(QSqlDatabase db, int kind, double ftk) {
    const QString table = ResultTableName(results::kNormalCrackTable);
    CrackDiagramData d;
    // The member class read here later picks the 0.85 prestress factor and decides whether the
    // allowable-tension line is drawn.
    d.fullyPrestressed = MemberClassOf(ReadControlRow(db).member) == MemberClass::FullyPrestressed;
    for (int i = 0; i < 5; ++i) {
        // Runs one query per section, five in all. Only the first row of each is read.
        const auto rows = sectionRows(db, table, kSections[i], kind);
        if (rows.empty())
            missing(
                QStringLiteral("%1中%2的%3无数据").arg(table, GirderKindKey(kind), kSections[i]));
        d.shortTerm[i] = real(rows[0], "作用短期效应组合应力");
        d.longTerm[i] = real(rows[0], "作用长期效应组合应力");
        d.prestress[i] = real(rows[0], "预加力产生应力");
    }
    d.ftk = ftk;
    d.span = LoadSpan(db);
    return d;
}

StressDiagramData LoadStressDiagram(QSqlDatabase db, const QString& table, int kind) {
    if (!IsStressCheckTable(table))
        missing(QStringLiteral("%1不是应力验算表").arg(table));
    StressDiagramData d;
    d.table = table;
    for (int i = 0; i < 5; ++i) {
        const auto rows = sectionRows(db, table, kSections[i], kind);
        if (rows.size() < 3)
            missing(QStringLiteral("%1中%2的%3节线少于三条")
                        .arg(table, GirderKindKey(kind), kSections[i]));
        // Needs at least three rows per section. With 7 rows, for example, the bottom value comes
        // from row 0 and the top from row 4.
        d.bottom[i] = real(rows.front(), "砼正应力");
        d.top[i] = real(rows[rows.size() - 3], "砼正应力");
    }
    d.span = LoadSpan(db);
    return d;
}

std::vector<ProfilePoint> LoadStressProfile(QSqlDatabase db, const QString& node,
                                            const QString& section, const QString& column,
                                            int kind) {
    // The table name is built from the node text. The same guard as LoadStressDiagram then rejects
    // other nodes.
    const QString table = node + QStringLiteral("表");
    if (!IsStressCheckTable(table))
        missing(QStringLiteral("%1不是应力验算表").arg(table));
    static const QStringList kColumns{QStringLiteral("砼正应力"), QStringLiteral("砼剪应力"),
                                      QStringLiteral("砼主拉应力"), QStringLiteral("砼主压应力")};
    // Only the four stress columns pass. A column outside this list throws before any query runs.
    if (!kColumns.contains(column))
        missing(QStringLiteral("%1中没有应力类别%2").arg(table, column));
    const auto stresses = sectionRows(db, table, section, kind);
    // The profile has one point per stress row. Extra node lines are dropped, and missing ones
    // repeat the last line.
    return pair(nodeLineRows(db, section, kind), stresses, stresses.size(), column);
}

std::vector<ProfilePoint> LoadPrincipalTensionProfile(QSqlDatabase db, const QString& section,
                                                      int kind) {
    const auto lines = nodeLineRows(db, section, kind);
    // Here the node lines set the length, so stress rows are repeated or dropped to match them.
    return pair(lines,
                sectionRows(db, ResultTableName(results::kInclinedCrackTable), section, kind),
                lines.size(), QStringLiteral("主拉应力"));
}

InfluenceLineData LoadInfluenceLine(QSqlDatabase db, const QString& girderKey) {
    InfluenceLineData d;
    // Ascending 横坐标 gives the points in drawing order from left to right.
    for (const QSqlRecord& r :
         SelectAll(db,
                   QStringLiteral("select * from %1 where [梁号]=? order by [横坐标]")
                       .arg(QuoteIdentifier(ResultTableName(results::kInfluenceLineTable))),
                   {girderKey}))
        d.points.push_back({real(r, "横坐标"), real(r, "影响线值")});
    d.shape = ReadTorsionRow(db).shape;
    // The count is read as a number and truncated, so "7.0" gives 7.
    d.girders = static_cast<int>(ReadTransverseInfoRow(db).girderCount.toDouble());
    return d;
}

}  // namespace vantry::views
