#pragma once
// The check every engine's row writers share: one row of distinct values per result table,
// each column read back by its name with its stored type, and every table of the engine's
// catalogue written. A writer that swaps two columns, or a catalogue column no writer fills,
// fails it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engines/common/EngineDatabase.h"
#include "engines/common/ResultCatalogue.h"
#include "main/testsupport/ProjectFixture.h"

namespace engine::testing {

struct WrittenRow {
    std::string_view table;
    std::function<void(engine::Database&)> write;  // one row
    // Column name, then the stored "type:value", chosen so that the engine's decimal cut
    // keeps it whole.
    std::vector<std::pair<std::string, std::string>> columns;
};

// Re-creates each table with define, writes its row into the project, reads it back.
inline void ExpectWritersFillTheirCatalogue(
    const std::filesystem::path& project, const std::vector<WrittenRow>& rows,
    const std::function<void(engine::Database&, std::string_view)>& define,
    const ResultCatalogue& catalogue) {
    using vantry::testing::QueryText;
    engine::Database db;
    engine::ConnectDatabase(db, project.string());
    for (const WrittenRow& row : rows) {
        define(db, row.table);
        row.write(db);
    }
    engine::DisconnectDatabase(db);

    std::vector<std::string> written;
    for (const WrittenRow& row : rows) {
        const std::string table(row.table);
        SCOPED_TRACE(table);
        written.push_back(table);
        EXPECT_EQ(QueryText(project, "SELECT count(*) FROM [" + table + "]"), "1");
        // Every column of the catalogue is read back, and no other.
        std::vector<std::string> expected, created = engine::results::ColumnNames(table);
        for (const auto& [column, value] : row.columns)
            expected.push_back(column);
        std::sort(expected.begin(), expected.end());
        std::sort(created.begin(), created.end());
        EXPECT_EQ(created, expected);
        for (const auto& [column, value] : row.columns)
            EXPECT_EQ(QueryText(project, "SELECT typeof([" + column + "]) || ':' || [" + column +
                                             "] FROM [" + table + "]"),
                      value)
                << column;
    }
    // Every table of the engine has its writer.
    std::vector<std::string> names;
    for (const TableDefinition& t : catalogue)
        names.push_back(t.name);
    std::sort(names.begin(), names.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, names);
}

}  // namespace engine::testing
