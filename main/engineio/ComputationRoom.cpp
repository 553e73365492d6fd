#include "ComputationRoom.h"

#include <QSqlRecord>
#include <QString>
#include <map>
#include <string>

#include "engines/common/ResultCatalogue.h"
#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"

namespace vantry::engineio {

namespace {

// The disk's block, which every file takes whole.
constexpr std::uintmax_t kBlock = 4096;
// A rollback journal's header takes a sector (SQLite's 4096 bytes on this platform), and
// each page it keeps its number and checksum besides.
constexpr std::uintmax_t kJournalHeader = 4096;
constexpr std::uintmax_t kJournalPageExtra = 8;
// A row of the schema besides its statement: its type, two copies of the name, the root
// page and the record's and cell's headers.
constexpr std::uintmax_t kSchemaRowExtra = 25;

std::uintmax_t WholeBlocks(std::uintmax_t bytes) {
    return (bytes + kBlock - 1) / kBlock * kBlock;
}

std::uintmax_t Pragma(QSqlDatabase db, const char* name) {
    const auto rows = SelectAll(db, QStringLiteral("pragma %1").arg(QLatin1String(name)));
    return rows.empty() ? 0 : rows.front().value(0).toULongLong();
}

// The pages of each table of the file, its indexes and overflow pages counted with it, and
// of the schema ("sqlite_schema"); empty where the library has no page statistics.
std::map<QString, std::uintmax_t> PagesByTable(QSqlDatabase db) {
    std::map<QString, std::uintmax_t> pages;
    try {
        for (const QSqlRecord& r :
             SelectAll(db, QStringLiteral("select coalesce(m.tbl_name, d.name), count(*) "
                                          "from dbstat d left join sqlite_master m "
                                          "on m.name = d.name group by 1")))
            pages[r.value(0).toString()] += r.value(1).toULongLong();
    } catch (const DatabaseError&) {
        pages.clear();
    }
    return pages;
}

// The pages the tables of a run's engines take at the least: one each, and their rows in
// the schema.
std::uintmax_t LeastResultPages(bool prestressed, std::uintmax_t pageSize) {
    std::uintmax_t tables = 0;
    std::uintmax_t schemaBytes = 0;
    for (const engine::ResultCatalogue* catalogue :
         {&engine::results::ForselTables(),
          prestressed ? &engine::results::TendraTables() : &engine::results::ArmatonTables()})
        for (const engine::TableDefinition& table : *catalogue) {
            ++tables;
            schemaBytes +=
                engine::CreateTableSql(table).size() + 2 * table.name.size() + kSchemaRowExtra;
        }
    return tables + (schemaBytes + pageSize - 1) / pageSize;
}

}  // namespace

ComputationRoom ForeseeComputationRoom(QSqlDatabase db, std::uintmax_t projectBytes,
                                       bool prestressed) {
    const std::uintmax_t pageSize = std::max<std::uintmax_t>(Pragma(db, "page_size"), 512);
    const std::uintmax_t pageCount = Pragma(db, "page_count");
    const std::uintmax_t freePages = Pragma(db, "freelist_count");
    const std::map<QString, std::uintmax_t> pages = PagesByTable(db);

    // The pages of the last results, which the drops free; the schema's, which they rewrite,
    // and the notes', which take the date.
    std::uintmax_t lastResults = 0;
    std::uintmax_t rewritten = 0;
    if (pages.empty()) {
        rewritten = pageCount;
    } else {
        for (std::string_view table : engine::results::TablesToDrop()) {
            const auto found = pages.find(QString::fromUtf8(table.data(), table.size()));
            if (found != pages.end())
                lastResults += found->second;
        }
        for (const QString& table :
             {QStringLiteral("sqlite_schema"), QStringLiteral("sqlite_master"), NotesTable()}) {
            const auto found = pages.find(table);
            if (found != pages.end())
                rewritten += found->second;
        }
        // the trunk of the pages already free, which takes the freed ones (page 1, which
        // counts them, is the schema's first)
        rewritten += freePages > 0 ? 1 : 0;
    }
    const std::uintmax_t journalPages = std::min(pageCount, lastResults + rewritten);

    const std::uintmax_t freeAfterDrops = freePages + lastResults;
    const std::uintmax_t usedPages = pageCount - std::min(pageCount, freeAfterDrops);
    // The next results as large as the last; a project never computed has results about
    // as large as its input (the tables of both grow with the sections, node lines and
    // girders), and at least a page for each table.
    const std::uintmax_t resultPages = std::max(lastResults > 0 ? lastResults : usedPages,
                                                LeastResultPages(prestressed, pageSize));
    const std::uintmax_t addedPages =
        resultPages > freeAfterDrops ? resultPages - freeAfterDrops : 0;

    ComputationRoom room;
    room.restoreCopy = WholeBlocks(projectBytes);
    room.journal = WholeBlocks(kJournalHeader + journalPages * (pageSize + kJournalPageExtra));
    room.results = WholeBlocks(addedPages * pageSize);
    room.compactedCopy = WholeBlocks((usedPages + resultPages) * pageSize);
    return room;
}

}  // namespace vantry::engineio
