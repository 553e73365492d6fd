/*
 * Writes Forsel's three result tables. DefineResultTable re-creates one table from the catalogue.
 * Each Insert function sends a whole vector of rows through one PreparedInsert: it binds columns
 * by 1-based index, executes once per row and calls finish after the loop. GirderKey builds the
 * text that fills every row's first column.
 */
#include "engines/forsel/ForselTables.h"

namespace forsel {

using engine::ParamKind;

const engine::ResultCatalogue& ForselCatalogue() {
    return engine::results::ForselTables();
}

void DefineResultTable(engine::Database& db, std::string_view tableName) {
    engine::DefineResultTable(db, ForselCatalogue(), tableName);
}

std::string GirderKey(int girder) {
    return std::to_string(girder) + "号梁";
}

namespace {

// Column kinds for a PreparedInsert: `texts` Text entries, then `reals` Real entries. Kinds(2, 7)
// gives nine kinds with the reals in slots 3 to 9, matching the setText and setReal indices below.
std::vector<ParamKind> Kinds(int texts, int reals) {
    std::vector<ParamKind> kinds(static_cast<std::size_t>(texts), ParamKind::Text);
    kinds.insert(kinds.end(), static_cast<std::size_t>(reals), ParamKind::Real);
    return kinds;
}

}  // namespace

void InsertInfluenceLines(engine::Database& db, const std::vector<InfluenceLineRow>& rows) {
    engine::PreparedInsert insert(db, kInfluenceLineTable, Kinds(1, 2), 3);
    for (const InfluenceLineRow& row : rows) {
        insert.setText(1, row.girderKey);
        insert.setReal(2, row.abscissa);
        insert.setReal(3, row.ordinate);
        insert.execute();
    }
    insert.finish();
}

void InsertDistributionCoefficients(engine::Database& db,
                                    const std::vector<DistributionCoefficientRow>& rows) {
    engine::PreparedInsert insert(db, kDistributionTable, Kinds(2, 7), 3);
    for (const DistributionCoefficientRow& row : rows) {
        insert.setText(1, row.girderKey);
        insert.setText(2, row.position);
        for (int j = 0; j < 7; ++j)
            insert.setReal(3 + j, row.coefficient[static_cast<std::size_t>(j)]);
        insert.execute();
    }
    insert.finish();
}

void InsertInternalForces(engine::Database& db, const std::vector<InternalForceRow>& rows) {
    // Seventeen columns: three texts, then fourteen reals from index 4. The last argument is 2
    // here but 3 in the other writers, as the header's two-decimal rule for 内力表 has it.
    engine::PreparedInsert insert(db, kInternalForceTable, Kinds(3, 14), 2);
    for (const InternalForceRow& row : rows) {
        insert.setText(1, row.girderKey);
        insert.setText(2, row.section);
        insert.setText(3, row.forceKind);
        for (int j = 0; j < 14; ++j)
            insert.setReal(4 + j, row.value[static_cast<std::size_t>(j)]);
        insert.execute();
    }
    insert.finish();
}

}  // namespace forsel
