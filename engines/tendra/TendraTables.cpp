/*
 * Writes the rows gathered by the engine into the result tables of the Tendra catalogue. Each
 * table writer builds its parameter kinds with Kinds and calls InsertRows. InsertRows prepares one
 * insert, has a per-table lambda set the parameters of each row, executes it and finally finishes
 * it. Parameters are numbered from 1 in column order: texts first, then integers, then reals.
 * WriteNodeLineTable and WriteResultTables pair each DefineResultTable call with its writer, so
 * every table is re-created before rows go into it.
 */
#include "engines/tendra/TendraTables.h"

#include <functional>

namespace tendra {

using engine::ParamKind;

namespace {

// Parameter kinds: `texts` keys, then `integers` integers, then `reals` reals.
std::vector<ParamKind> Kinds(int texts, int integers, int reals) {
    // Kinds(2, 1, 2), for example, gives Text, Text, Integer, Real, Real. That is the order in
    // which the fill lambdas number their parameters 1 to 5, so the counts here must match the set
    // calls in each lambda.
    std::vector<ParamKind> kinds(static_cast<std::size_t>(texts), ParamKind::Text);
    kinds.insert(kinds.end(), static_cast<std::size_t>(integers), ParamKind::Integer);
    kinds.insert(kinds.end(), static_cast<std::size_t>(reals), ParamKind::Real);
    return kinds;
}

// One prepared insert for all rows; `fill` sets the parameters of a row.
template <class Row>
void InsertRows(engine::Database& db, std::string_view table, std::vector<ParamKind> kinds,
                int decimals, const std::vector<Row>& rows,
                const std::function<void(engine::PreparedInsert&, const Row&)>& fill) {
    // The decimals argument is 3 for every table in this file except the material table, which
    // passes 4.
    engine::PreparedInsert insert(db, table, std::move(kinds), decimals);
    // An empty row vector executes nothing, but the insert is still prepared and finished.
    for (const Row& row : rows) {
        // Fill must set every parameter of the row before execute, because the same prepared
        // insert is reused for the next row.
        fill(insert, row);
        insert.execute();
    }
    // Finish is called once after all rows, never per row.
    insert.finish();
}

// Sets consecutive real parameters starting at first. For example, first 4 with {height, width}
// sets parameters 4 and 5.
void SetReals(engine::PreparedInsert& insert, int first, std::initializer_list<float> values) {
    int p = first;
    for (float v : values)
        insert.setReal(p++, v);
}

}  // namespace

const engine::ResultCatalogue& TendraCatalogue() {
    return engine::results::TendraTables();
}

void DefineResultTable(engine::Database& db, std::string_view tableName) {
    // Passes the Tendra catalogue, so only its table names are accepted here.
    engine::DefineResultTable(db, TendraCatalogue(), tableName);
}

void InsertNodeLines(engine::Database& db, const std::vector<NodeLineRow>& rows) {
    // Five parameters: the two keys, the node line as Integer at 3, then height and width at 4 and
    // 5.
    InsertRows<NodeLineRow>(db, kNodeLineTable, Kinds(2, 1, 2), 3, rows,
                            [](engine::PreparedInsert& in, const NodeLineRow& r) {
                                in.setText(1, r.girderKey);
                                in.setText(2, r.section);
                                in.setInteger(3, r.nodeLine);
                                SetReals(in, 4, {r.height, r.width});
                            });
}

void InsertSectionProperties(engine::Database& db, const std::vector<SectionPropertyRow>& rows) {
    // Three texts (girder, section, kind) and then five reals at parameters 4 to 8. The loop below
    // maps value[c] to parameter 4 + c, and its bound of 5 must equal the reals count given to
    // Kinds.
    InsertRows<SectionPropertyRow>(db, kSectionPropertyTable, Kinds(3, 0, 5), 3, rows,
                                   [](engine::PreparedInsert& in, const SectionPropertyRow& r) {
                                       in.setText(1, r.girderKey);
                                       in.setText(2, r.section);
                                       in.setText(3, r.kind);
                                       for (int c = 0; c < 5; ++c)
                                           in.setReal(4 + c, r.value[static_cast<std::size_t>(c)]);
                                   });
}

void InsertTendonCentroids(engine::Database& db, const std::vector<TendonCentroidRow>& rows) {
    // Two keys and one real: the centroid at parameter 3.
    InsertRows<TendonCentroidRow>(db, kTendonCentroidTable, Kinds(2, 0, 1), 3, rows,
                                  [](engine::PreparedInsert& in, const TendonCentroidRow& r) {
                                      in.setText(1, r.girderKey);
                                      in.setText(2, r.section);
                                      in.setReal(3, r.centroid);
                                  });
}

void InsertBendingCheck(engine::Database& db, const std::vector<BendingCheckRow>& rows) {
    // The three reals go to parameters 3, 4 and 5 in the order resistance, effect, compression
    // depth.
    InsertRows<BendingCheckRow>(db, kBendingCheckTable, Kinds(2, 0, 3), 3, rows,
                                [](engine::PreparedInsert& in, const BendingCheckRow& r) {
                                    in.setText(1, r.girderKey);
                                    in.setText(2, r.section);
                                    SetReals(in, 3, {r.resistance, r.effect, r.compressionDepth});
                                });
}

void InsertNormalCrackCheck(engine::Database& db, const std::vector<NormalCrackRow>& rows) {
    InsertRows<NormalCrackRow>(db, kNormalCrackTable, Kinds(2, 0, 3), 3, rows,
                               [](engine::PreparedInsert& in, const NormalCrackRow& r) {
                                   in.setText(1, r.girderKey);
                                   in.setText(2, r.section);
                                   SetReals(in, 3, {r.shortTerm, r.longTerm, r.prestress});
                               });
}

void InsertInclinedCrackCheck(engine::Database& db, const std::vector<InclinedCrackRow>& rows) {
    // The node line is the only integer, at 3, followed by one real at 4.
    InsertRows<InclinedCrackRow>(db, kInclinedCrackTable, Kinds(2, 1, 1), 3, rows,
                                 [](engine::PreparedInsert& in, const InclinedCrackRow& r) {
                                     in.setText(1, r.girderKey);
                                     in.setText(2, r.section);
                                     in.setInteger(3, r.nodeLine);
                                     in.setReal(4, r.principalTension);
                                 });
}

namespace {

// Shared by the service and transient stress tables, which have the same layout and differ only in
// the table name. Parameters: two keys, the node line as Integer at 3, and four stresses at 4 to
// 7.
void InsertStresses(engine::Database& db, std::string_view table,
                    const std::vector<StressCheckRow>& rows) {
    InsertRows<StressCheckRow>(
        db, table, Kinds(2, 1, 4), 3, rows,
        [](engine::PreparedInsert& in, const StressCheckRow& r) {
            in.setText(1, r.girderKey);
            in.setText(2, r.section);
            in.setInteger(3, r.nodeLine);
            SetReals(in, 4, {r.normal, r.shear, r.principalTension, r.principalCompression});
        });
}

}  // namespace

void InsertServiceStressCheck(engine::Database& db, const std::vector<StressCheckRow>& rows) {
    InsertStresses(db, kServiceStressTable, rows);
}

void InsertStirrupSpacing(engine::Database& db, const std::vector<StirrupSpacingRow>& rows) {
    InsertRows<StirrupSpacingRow>(db, kStirrupSpacingTable, Kinds(2, 0, 1), 3, rows,
                                  [](engine::PreparedInsert& in, const StirrupSpacingRow& r) {
                                      in.setText(1, r.girderKey);
                                      in.setText(2, r.section);
                                      in.setReal(3, r.spacing);
                                  });
}

void InsertTendonStresses(engine::Database& db, const std::vector<TendonStressRow>& rows) {
    // Same layout as the stress tables: the tendon number is the Integer at 3 and the four
    // stresses are at 4 to 7.
    InsertRows<TendonStressRow>(
        db, kTendonStressTable, Kinds(2, 1, 4), 3, rows,
        [](engine::PreparedInsert& in, const TendonStressRow& r) {
            in.setText(1, r.girderKey);
            in.setText(2, r.section);
            in.setInteger(3, r.tendon);
            SetReals(in, 4, {r.control, r.anchored, r.effective, r.maximum});
        });
}

void InsertTransientStressCheck(engine::Database& db, const std::vector<StressCheckRow>& rows) {
    InsertStresses(db, kTransientStressTable, rows);
}

void InsertTendonGuidePoints(engine::Database& db, const std::vector<GuidePointRow>& rows) {
    // Only one text key here, so the tendon number is parameter 2 and the ten values occupy 3 to
    // 12.
    InsertRows<GuidePointRow>(db, kGuidePointTable, Kinds(1, 1, 10), 3, rows,
                              [](engine::PreparedInsert& in, const GuidePointRow& r) {
                                  in.setText(1, r.girderKey);
                                  in.setInteger(2, r.tendon);
                                  for (int c = 0; c < 10; ++c)
                                      in.setReal(3 + c, r.value[static_cast<std::size_t>(c)]);
                              });
}

void InsertShearCheck(engine::Database& db, const std::vector<ShearCheckRow>& rows) {
    // One text key, then five reals at parameters 2 to 6, in the listed order.
    InsertRows<ShearCheckRow>(
        db, kShearCheckTable, Kinds(1, 0, 5), 3, rows,
        [](engine::PreparedInsert& in, const ShearCheckRow& r) {
            in.setText(1, r.girderKey);
            SetReals(in, 2,
                     {r.position, r.resistance, r.designShear, r.stirrupSpacing, r.stirrupArea});
        });
}

void InsertDeflections(engine::Database& db, const std::vector<DeflectionRow>& rows) {
    // One key and eleven reals at 2 to 12. The loop bound of 11 matches Kinds(1, 0, 11) and the
    // array size.
    InsertRows<DeflectionRow>(db, kDeflectionTable, Kinds(1, 0, 11), 3, rows,
                              [](engine::PreparedInsert& in, const DeflectionRow& r) {
                                  in.setText(1, r.girderKey);
                                  for (int c = 0; c < 11; ++c)
                                      in.setReal(2 + c, r.value[static_cast<std::size_t>(c)]);
                              });
}

void InsertMaterialQuantities(engine::Database& db, const std::vector<MaterialRow>& rows) {
    // The only table here written with 4 decimals instead of 3.
    InsertRows<MaterialRow>(
        db, kMaterialTable, Kinds(1, 0, 3), 4, rows,
        [](engine::PreparedInsert& in, const MaterialRow& r) {
            in.setText(1, r.girderKey);
            SetReals(in, 2, {r.precastConcrete, r.castConcrete, r.tendonWeight});
        });
}

// Touches only the node-line table. WriteResultTables never re-creates it, so each of the two
// calls can run without erasing the other's table.
void WriteNodeLineTable(engine::Database& db, const RowStore& rows) {
    DefineResultTable(db, kNodeLineTable);
    InsertNodeLines(db, rows.nodeLines);
}

void WriteResultTables(engine::Database& db, const RowStore& rows) {
    // Each DefineResultTable call comes right before its insert, because it drops and creates the
    // table the insert writes into. Reversing a pair would leave that table empty.
    DefineResultTable(db, kSectionPropertyTable);
    InsertSectionProperties(db, rows.sectionProperties);
    DefineResultTable(db, kTendonCentroidTable);
    InsertTendonCentroids(db, rows.tendonCentroids);
    DefineResultTable(db, kBendingCheckTable);
    InsertBendingCheck(db, rows.bendingChecks);
    DefineResultTable(db, kNormalCrackTable);
    InsertNormalCrackCheck(db, rows.normalCrackChecks);
    DefineResultTable(db, kInclinedCrackTable);
    InsertInclinedCrackCheck(db, rows.inclinedCrackChecks);
    DefineResultTable(db, kServiceStressTable);
    InsertServiceStressCheck(db, rows.serviceStresses);
    DefineResultTable(db, kStirrupSpacingTable);
    InsertStirrupSpacing(db, rows.stirrupSpacings);
    DefineResultTable(db, kTendonStressTable);
    InsertTendonStresses(db, rows.tendonStresses);
    DefineResultTable(db, kTransientStressTable);
    InsertTransientStressCheck(db, rows.transientStresses);
    DefineResultTable(db, kGuidePointTable);
    InsertTendonGuidePoints(db, rows.guidePoints);
    DefineResultTable(db, kShearCheckTable);
    InsertShearCheck(db, rows.shearChecks);
    DefineResultTable(db, kDeflectionTable);
    InsertDeflections(db, rows.deflections);
    DefineResultTable(db, kMaterialTable);
    InsertMaterialQuantities(db, rows.materials);
}

}  // namespace tendra
