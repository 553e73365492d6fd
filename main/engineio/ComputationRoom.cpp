#include "ComputationRoom.h"

#include <sys/statvfs.h>

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <string>

#include "engines/common/GirderCount.h"
#include "engines/common/ResultCatalogue.h"
#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "main/project/StoredChoices.h"

namespace vantry::engineio {

namespace {

// A rollback journal's header takes a sector (SQLite's 4096 bytes on this platform), and
// each page it keeps its number and checksum besides.
constexpr std::uintmax_t kJournalHeader = 4096;
constexpr std::uintmax_t kJournalPageExtra = 8;
// The header of a b-tree page: 8 bytes on a leaf, 12 on an interior page.
constexpr std::uintmax_t kLeafHeader = 8;
constexpr std::uintmax_t kInteriorHeader = 12;
// The block the disk allocates where statvfs does not say.
constexpr std::uintmax_t kDefaultBlock = 4096;

// The block the file system of the project's folder allocates files in.
std::uintmax_t DiskBlock(const std::filesystem::path& projectFile) {
    struct statvfs disk {};
    if (::statvfs(projectFile.parent_path().c_str(), &disk) != 0)
        return kDefaultBlock;
    const std::uintmax_t block = disk.f_frsize != 0 ? disk.f_frsize : disk.f_bsize;
    return block != 0 ? block : kDefaultBlock;
}

// Bytes of a varint (SQLite's) holding value.
std::uintmax_t VarintBytes(std::uintmax_t value) {
    std::uintmax_t bytes = 1;
    while (value >= 128 && bytes < 9) {
        value >>= 7;
        ++bytes;
    }
    return bytes;
}

std::uintmax_t Digits(std::uintmax_t value) {
    std::uintmax_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

std::uintmax_t CeilDiv(std::uintmax_t a, std::uintmax_t b) {
    return (a + b - 1) / b;
}

// The counts of a project that size the results of its run.
struct ProjectCounts {
    std::uintmax_t girders = 0;          // 主梁片数 n
    std::uintmax_t computedGirders = 0;  // those the engines compute
    std::uintmax_t girderNodes = 1;      // m, the nodes across a girder of the transverse model
    double span = 0;                     // 主梁计算跨径 L, m
    std::uintmax_t kinds = 1;            // girder kinds Tendra designs: 1, or 2 (edge, middle)
    std::array<std::uintmax_t, 2> stations{};  // change points of each kind's section block
    std::uintmax_t nodeLines = 0;              // the most node lines of their section types
    double lowestTop = 0;                      // the lowest top of their section types, m
    std::array<std::uintmax_t, 2> tendons{};   // each kind's tendons, a design's at the most
    std::uintmax_t strandCuts = 0;             // the check sections 2 each early-ending
                                               // strands add in a pretensioned design
    double steelCentroid = 0;                  // reinforced: 重心至梁底的距离, m
    double bentOverlap = 0;                    // reinforced: 剪力筋重叠宽, m
};

QString Quoted(const QString& name) {
    return QuoteIdentifier(name);
}

// "(select [column] from [table] limit 1)"
QString ScalarOf(const QString& table, const char* column, const char* aggregate = nullptr) {
    const QString value =
        aggregate
            ? QStringLiteral("%1([%2])").arg(QLatin1String(aggregate), QString::fromUtf8(column))
            : QStringLiteral("[%1]").arg(QString::fromUtf8(column));
    return QStringLiteral("(select %1 from %2 limit 1)").arg(value, Quoted(table));
}

// The counts, in two statements: the settings rows' values with the change points', their
// section types' and the tendons' counts, and those types' node lines.
ProjectCounts ReadCounts(QSqlDatabase db, const ControlRow& control) {
    ProjectCounts c;
    const bool prestressed = control.structureType == kPrestressed;
    const bool design = control.calculation == kTendonDesign;
    c.kinds = control.reinforcementAlike == kAlike ? 1 : 2;
    QStringList values = {
        ScalarOf(TransverseTable(), "主梁片数"),
        ScalarOf(TransverseTable(), "左侧人行道宽度"),
        ScalarOf(TransverseTable(), "右侧人行道宽度"),
        ScalarOf(TorsionTable(), "主梁截面形式"),
        ScalarOf(LongitudinalTable(), "主梁计算跨径"),
        QStringLiteral("(select count(*) from %1)")
            .arg(Quoted(ListedStationTable(1, control.sectionsAlike))),
        QStringLiteral("(select count(*) from %1)")
            .arg(Quoted(ListedStationTable(2, control.sectionsAlike))),
        QStringLiteral("(select group_concat([截面类型号]) from (select [截面类型号] from %1 union "
                       "select [截面类型号] from %2))")
            .arg(Quoted(EdgeStationsTable()), Quoted(MiddleStationsTable())),
    };
    if (prestressed) {
        const char* count = design ? "本层钢束总数" : "根数";
        for (int kind = 1; kind <= 2; ++kind)
            values << ScalarOf(TendonTable(control.calculation, control.method, kind), count,
                               "sum");
        values << ScalarOf(PrestressDesignTable(), "先张法钢束切断率")
               << ScalarOf(PrestressDesignTable(), "先张法每次切断钢束的束数");
    } else {
        values << ScalarOf(RebarTable(), "重心至梁底的距离")
               << ScalarOf(RebarTable(), "剪力筋重叠宽");
    }
    try {
        const auto rows = SelectAll(db, QStringLiteral("select ") + values.join(u','));
        if (rows.empty())
            return c;
        const QSqlRecord& r = rows.front();
        const auto count = [&](int i) {
            return static_cast<std::uintmax_t>(std::max<qlonglong>(0, r.value(i).toLongLong()));
        };
        c.girders = count(0);
        c.computedGirders = static_cast<std::uintmax_t>(engine::rules::ComputedGirderCount(
            static_cast<int>(c.girders), r.value(1).toDouble() == r.value(2).toDouble()));
        c.girderNodes =
            static_cast<std::uintmax_t>(std::max(1, GirderNodeCount(r.value(3).toString())));
        c.span = std::max(0.0, r.value(4).toDouble());
        c.stations = {count(5), count(6)};
        if (prestressed) {
            // A design may take one tendon more than the layers hold, to make a layer's count
            // even or odd.
            for (std::size_t kind = 0; kind < 2; ++kind)
                c.tendons[kind] = count(8 + static_cast<int>(kind)) + (design ? 1 : 0);
            const double rate = r.value(10).toDouble();  // %
            const double perCut = r.value(11).toDouble();
            if (design && control.method == kPretensioned && rate > 0 && perCut >= 1)
                c.strandCuts = static_cast<std::uintmax_t>(
                    static_cast<double>(std::max(c.tendons[0], c.tendons[1])) * rate / 100.0 /
                    perCut);
        } else {
            c.steelCentroid = r.value(8).toDouble();
            c.bentOverlap = r.value(9).toDouble() / 1000.0;  // mm
        }

        QStringList types;
        for (const QString& t : r.value(7).toString().split(u',', Qt::SkipEmptyParts)) {
            const int type = t.toInt();
            if (type > 0)
                types << QStringLiteral(
                             "(select count(*) from %1), (select max([至下缘高度]) "
                             "from %1)")
                             .arg(Quoted(SectionNodeTable(type)));
        }
        if (types.isEmpty())
            return c;
        const auto lines = SelectAll(db, QStringLiteral("select ") + types.join(u','));
        if (lines.empty())
            return c;
        for (int i = 0; i < types.size(); ++i) {
            c.nodeLines = std::max<std::uintmax_t>(
                c.nodeLines, static_cast<std::uintmax_t>(
                                 std::max<qlonglong>(0, lines.front().value(2 * i).toLongLong())));
            const double top = lines.front().value(2 * i + 1).toDouble();
            c.lowestTop = i == 0 ? top : std::min(c.lowestTop, top);
        }
    } catch (const DatabaseError&) {
        // A table the deck needs is missing or lacks a column: the deck refuses the run in
        // its own words once it is written; the counts read so far stand.
    }
    return c;
}

// The longest text the engines keep in a key column, in bytes of UTF-8: a girder "%d号梁"
// (Forsel) or "边梁"/"中梁" (Tendra), a section label ("支点截面", "变截面15"), a force
// kind ("剪力相应弯矩"), a property ("面积"), a node line's or a tendon's number.
std::uintmax_t KeyBytes(const engine::ColumnDefinition& column, bool forsel,
                        const ProjectCounts& c) {
    const std::string_view name = column.name;
    if (name == "梁号")
        return forsel ? Digits(c.girders) + 6 : 6;
    if (name == "截面位置" || name == "截面")
        return 12;
    if (name == "内力种类")
        return 18;
    if (name == "位置" || name == "截面特性类别")
        return 6;
    if (name == "节线" || name == "束号")
        return Digits(std::max({c.nodeLines + 2, c.tendons[0], c.tendons[1]}));
    // Any other text: three bytes a character of its width.
    const auto open = column.type.find('(');
    const std::uintmax_t width =
        open == std::string::npos ? 10 : std::stoul(column.type.substr(open + 1));
    return 3 * width;
}

bool IsText(const engine::ColumnDefinition& column) {
    const std::string& type = column.type;
    return type.starts_with("varchar") || type.starts_with("NCHAR");
}

// The bytes of a row of table in a leaf page at the most: the cell's pointer, its payload's
// length and its rowid (a table of `rows` rows), and the record: its header (a byte for its
// length and one per column) and the values, a real in eight bytes, an integer in two, a key
// as long as the engines' longest.
std::uintmax_t CellBytes(const engine::TableDefinition& table, std::uintmax_t rows, bool forsel,
                         const ProjectCounts& c) {
    std::uintmax_t payload = 1 + table.columns.size();
    for (const engine::ColumnDefinition& column : table.columns) {
        if (IsText(column))
            payload += KeyBytes(column, forsel, c);
        else if (column.type == "double")
            payload += 8;
        else
            payload += 2;
    }
    return 2 + VarintBytes(payload) + VarintBytes(std::max<std::uintmax_t>(rows, 1)) + payload;
}

// The pages of a table of rows cells of cellBytes each, appended in rowid order: full leaves
// (an empty table keeps its root page) and the interior pages above them.
std::uintmax_t TablePages(std::uintmax_t rows, std::uintmax_t cellBytes, std::uintmax_t pageSize) {
    const std::uintmax_t perLeaf =
        std::max<std::uintmax_t>(1, (pageSize - kLeafHeader) / cellBytes);
    std::uintmax_t level = std::max<std::uintmax_t>(1, CeilDiv(rows, perLeaf));
    std::uintmax_t pages = level;
    // An interior cell: its pointer, the child's page number and a rowid.
    const std::uintmax_t children =
        (pageSize - kInteriorHeader) / (2 + 4 + VarintBytes(std::max<std::uintmax_t>(rows, 1))) + 1;
    while (level > 1) {
        level = CeilDiv(level, children);
        pages += level;
    }
    return pages;
}

// The rows an engine writes into each of its tables, for the project's counts.
std::uintmax_t RowsOf(std::string_view table, const ProjectCounts& c, bool prestressed) {
    namespace r = engine::results;
    const std::uintmax_t n = c.girders;
    const std::uintmax_t computed = c.computedGirders;
    // Forsel: each girder's influence line at the 2·n·m + 1 points across the deck; two
    // coefficient rows and fifteen force rows (five sections, three forces) a computed girder.
    if (table == r::kInfluenceLineTable)
        return n * (2 * n * c.girderNodes + 1);
    if (table == r::kDistributionTable)
        return 2 * computed;
    if (table == r::kInternalForceTable)
        return 15 * computed;
    if (!prestressed) {
        // Armaton: four sections and a crack row a computed girder, and its bent bars: one
        // every h0 − overlap (at least 0.1 m) from h0/2 to mid-span at the most.
        if (table == r::kFlexureDesignTable)
            return 4 * computed;
        if (table == r::kCrackDesignTable)
            return computed;
        const double step = std::max(0.1, c.lowestTop - c.steelCentroid - c.bentOverlap);
        return computed * (static_cast<std::uintmax_t>(c.span / 2.0 / step) + 1);
    }
    // Tendra, for each girder kind: the five fixed check sections, a variable one at each
    // inner change point and those of early-ending strands (20 at the most); at each the node
    // lines and the two centroid lines, the tendons; the shear checks at the first change
    // point's half height and the inner change points.
    std::uintmax_t rows = 0;
    for (std::size_t kind = 0; kind < c.kinds; ++kind) {
        const std::uintmax_t inner = c.stations[kind] > 2 ? c.stations[kind] - 2 : 0;
        const std::uintmax_t sections = std::min<std::uintmax_t>(20, 5 + inner + 2 * c.strandCuts);
        const std::uintmax_t lines = sections * (c.nodeLines + 2);
        const std::uintmax_t tendons = c.tendons[kind];
        if (table == r::kNodeLineTable || table == r::kInclinedCrackTable ||
            table == r::kServiceStressTable || table == r::kTransientStressTable)
            rows += lines;
        else if (table == r::kSectionPropertyTable)
            rows += 3 * sections;
        else if (table == r::kTendonStressTable)
            rows += sections * tendons;
        else if (table == r::kGuidePointTable)
            rows += tendons;
        else if (table == r::kShearCheckTable)
            rows += 1 + inner;
        else if (table == r::kDeflectionTable || table == r::kMaterialTable)
            rows += 1;
        else
            rows += sections;  // centroid, bending, normal crack, stirrups
    }
    return rows;
}

std::uintmax_t Pragma(const QSqlRecord& r, int i) {
    return static_cast<std::uintmax_t>(std::max<qlonglong>(0, r.value(i).toLongLong()));
}

// The pages of each of the given b-trees, read from SQLite's page statistics for those alone;
// empty where the library has none.
std::map<QString, std::uintmax_t> PagesOf(QSqlDatabase db, const QStringList& names) {
    std::map<QString, std::uintmax_t> pages;
    QStringList marks;
    QVariantList bound;
    for (const QString& name : names) {
        marks << QStringLiteral("?");
        bound << name;
    }
    try {
        for (const QSqlRecord& r :
             SelectAll(db,
                       QStringLiteral("select name, count(*) from dbstat where name in (%1) "
                                      "group by name")
                           .arg(marks.join(u',')),
                       bound))
            pages[r.value(0).toString()] += r.value(1).toULongLong();
    } catch (const DatabaseError&) {
        pages.clear();
    }
    return pages;
}

}  // namespace

std::vector<ForeseenTable> ForeseeResultTables(QSqlDatabase db, const ControlRow& control,
                                               std::uintmax_t pageSize) {
    const bool prestressed = control.structureType == kPrestressed;
    const ProjectCounts counts = ReadCounts(db, control);
    std::vector<ForeseenTable> tables;
    for (const engine::ResultCatalogue* catalogue :
         {&engine::results::ForselTables(),
          prestressed ? &engine::results::TendraTables() : &engine::results::ArmatonTables()}) {
        const bool forsel = catalogue == &engine::results::ForselTables();
        for (const engine::TableDefinition& table : *catalogue) {
            const std::uintmax_t rows = RowsOf(table.name, counts, prestressed);
            tables.push_back({table.name, rows,
                              TablePages(rows, CellBytes(table, rows, forsel, counts), pageSize)});
        }
    }
    return tables;
}

ComputationRoom ForeseeComputationRoom(QSqlDatabase db, const std::filesystem::path& projectFile,
                                       std::uintmax_t projectBytes, const ControlRow& control,
                                       DropPages dropPages) {
    const auto file = SelectAll(db, QStringLiteral("select * from pragma_page_size, "
                                                   "pragma_page_count, pragma_freelist_count"));
    const std::uintmax_t pageSize =
        std::max<std::uintmax_t>(file.empty() ? 0 : Pragma(file.front(), 0), 512);
    const std::uintmax_t pageCount = file.empty() ? 0 : Pragma(file.front(), 1);
    const std::uintmax_t freePages = file.empty() ? 0 : Pragma(file.front(), 2);

    // The page statistics of what the drops free (the last results) and rewrite (the schema
    // and the notes, which take the date).
    QStringList lastTables;
    const QStringList rewrittenTables = {QStringLiteral("sqlite_schema"),
                                         QStringLiteral("sqlite_master"), NotesTable()};
    std::map<QString, std::uintmax_t> pages;
    if (dropPages == DropPages::Read) {
        const std::vector<QString> present = TableNames(db);
        for (std::string_view table : engine::results::TablesToDrop()) {
            const QString name =
                QString::fromUtf8(table.data(), static_cast<qsizetype>(table.size()));
            if (std::find(present.begin(), present.end(), name) != present.end())
                lastTables << name;
        }
        pages = PagesOf(db, lastTables + rewrittenTables);
    }

    std::uintmax_t lastResults = 0;
    std::uintmax_t rewritten = 0;
    if (pages.empty()) {
        rewritten = pageCount;
    } else {
        for (const QString& table : lastTables)
            if (const auto found = pages.find(table); found != pages.end())
                lastResults += found->second;
        for (const QString& table : rewrittenTables)
            if (const auto found = pages.find(table); found != pages.end())
                rewritten += found->second;
        // the trunk of the pages already free, which takes the freed ones (page 1, which
        // counts them, is the schema's first)
        rewritten += freePages > 0 ? 1 : 0;
    }
    const std::uintmax_t journalPages = std::min(pageCount, lastResults + rewritten);

    const std::uintmax_t freeAfterDrops = freePages + lastResults;
    const std::uintmax_t usedPages = pageCount - std::min(pageCount, freeAfterDrops);

    // The next results: every table the engines write, with the rows of the schema that
    // name them, foreseen from the project's counts, or as large as the last results where
    // those took more.
    std::uintmax_t foreseen = 0;
    std::uintmax_t schemaBytes = 0;
    for (const ForeseenTable& table : ForeseeResultTables(db, control, pageSize)) {
        foreseen += table.pages;
        if (const engine::TableDefinition* definition = engine::results::FindTable(table.name)) {
            // type, name, table name, root page and statement, with the record's and the
            // cell's headers
            const std::uintmax_t record = 8 + 5 + 2 * definition->name.size() + 3 +
                                          engine::CreateTableSql(*definition).size();
            schemaBytes += 2 + VarintBytes(record) + 2 + record;
        }
    }
    foreseen += CeilDiv(schemaBytes, pageSize - kLeafHeader);
    const std::uintmax_t resultPages = std::max(foreseen, lastResults);
    const std::uintmax_t addedPages =
        resultPages > freeAfterDrops ? resultPages - freeAfterDrops : 0;

    const std::uintmax_t block = DiskBlock(projectFile);
    const auto wholeBlocks = [block](std::uintmax_t bytes) {
        return CeilDiv(bytes, block) * block;
    };
    ComputationRoom room;
    room.restoreCopy = wholeBlocks(projectBytes);
    room.journal = wholeBlocks(kJournalHeader + journalPages * (pageSize + kJournalPageExtra));
    room.results = wholeBlocks(addedPages * pageSize);
    room.compactedCopy =
        wholeBlocks((usedPages + resultPages) * pageSize) + wholeBlocks(kJournalHeader);
    return room;
}

}  // namespace vantry::engineio
