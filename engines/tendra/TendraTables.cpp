#include "engines/tendra/TendraTables.h"

#include <functional>

namespace tendra {

using engine::ParamKind;

namespace {

constexpr const char* kKey = "varchar(10)";
constexpr const char* kReal = "double";
constexpr const char* kInt = "integer";

engine::TableDefinition Table(std::string_view name,
                              std::vector<engine::ColumnDefinition> columns) {
    return {std::string(name), std::move(columns)};
}

std::vector<engine::ColumnDefinition> StressColumns() {
    return {{"梁号", kKey},      {"截面", kKey},        {"节线", kKey},       {"砼正应力", kReal},
            {"砼剪应力", kReal}, {"砼主拉应力", kReal}, {"砼主压应力", kReal}};
}

// Parameter kinds: `texts` keys, then `integers` integers, then `reals` reals.
std::vector<ParamKind> Kinds(int texts, int integers, int reals) {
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
    engine::PreparedInsert insert(db, table, std::move(kinds), decimals);
    for (const Row& row : rows) {
        fill(insert, row);
        insert.execute();
    }
    insert.finish();
}

void SetReals(engine::PreparedInsert& insert, int first, std::initializer_list<float> values) {
    int p = first;
    for (float v : values)
        insert.setReal(p++, v);
}

}  // namespace

const engine::ResultCatalogue& TendraCatalogue() {
    static const engine::ResultCatalogue catalogue = {
        Table(kNodeLineTable, {{"梁号", kKey},
                               {"截面位置", kKey},
                               {"节线号", kReal},
                               {"节线高", kReal},
                               {"节线宽", kReal}}),
        Table(kSectionPropertyTable, {{"梁号", kKey},
                                      {"截面位置", kKey},
                                      {"截面特性类别", kKey},
                                      {"毛截面", kReal},
                                      {"净截面", kReal},
                                      {"换算截面", kReal},
                                      {"全净截面", kReal},
                                      {"全换算截面", kReal}}),
        Table(kTendonCentroidTable, {{"梁号", kKey}, {"截面位置", kKey}, {"钢束重心", kReal}}),
        Table(kBendingCheckTable, {{"梁号", kKey},
                                   {"截面", kKey},
                                   {"结构抗力", kReal},
                                   {"作用效应", kReal},
                                   {"受压区高度", kReal}}),
        Table(kNormalCrackTable, {{"梁号", kKey},
                                  {"截面", kKey},
                                  {"作用短期效应组合应力", kReal},
                                  {"作用长期效应组合应力", kReal},
                                  {"预加力产生应力", kReal}}),
        Table(kInclinedCrackTable,
              {{"梁号", kKey}, {"截面", kKey}, {"节线号", kInt}, {"主拉应力", kReal}}),
        Table(kServiceStressTable, StressColumns()),
        Table(kStirrupSpacingTable, {{"梁号", kKey}, {"截面", kKey}, {"箍筋间距", kReal}}),
        Table(kTendonStressTable, {{"梁号", kKey},
                                   {"截面", kKey},
                                   {"束号", kKey},
                                   {"控制应力", kReal},
                                   {"锚固应力", kReal},
                                   {"永存应力", kReal},
                                   {"最大应力", kReal}}),
        Table(kTransientStressTable, StressColumns()),
        Table(kGuidePointTable, {{"梁号", kKey},
                                 {"束号", kKey},
                                 {"X1", kReal},
                                 {"Y1", kReal},
                                 {"X2", kReal},
                                 {"Y2", kReal},
                                 {"X3", kReal},
                                 {"Y3", kReal},
                                 {"X4", kReal},
                                 {"Y4", kReal},
                                 {"X5", kReal},
                                 {"Y5", kReal}}),
        Table(kShearCheckTable, {{"梁号", kKey},
                                 {"截面位置", kReal},
                                 {"抗剪承载力", kReal},
                                 {"剪力设计值", kReal},
                                 {"箍筋间距", kReal},
                                 {"箍筋面积", kReal}}),
        Table(kDeflectionTable, {{"梁号", kKey},
                                 {"预制梁自重", kReal},
                                 {"初始预应力", kReal},
                                 {"有效预应力", kReal},
                                 {"现浇砼部分", kReal},
                                 {"桥面系", kReal},
                                 {"徐变", kReal},
                                 {"作用短期组合", kReal},
                                 {"作用长期组合", kReal},
                                 {"特载", kReal},
                                 {"预制梁及初始应力", kReal},
                                 {"全部恒载及有效应力", kReal}}),
        Table(kMaterialTable,
              {{"梁号", kKey}, {"预制梁砼", kReal}, {"现浇砼", kReal}, {"预应力钢束重", kReal}}),
    };
    return catalogue;
}

void DefineResultTable(engine::Database& db, std::string_view tableName) {
    engine::DefineResultTable(db, TendraCatalogue(), tableName);
}

void InsertNodeLines(engine::Database& db, const std::vector<NodeLineRow>& rows) {
    InsertRows<NodeLineRow>(db, kNodeLineTable, Kinds(2, 1, 2), 3, rows,
                            [](engine::PreparedInsert& in, const NodeLineRow& r) {
                                in.setText(1, r.girderKey);
                                in.setText(2, r.section);
                                in.setInteger(3, r.nodeLine);
                                SetReals(in, 4, {r.height, r.width});
                            });
}

void InsertSectionProperties(engine::Database& db, const std::vector<SectionPropertyRow>& rows) {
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
    InsertRows<TendonCentroidRow>(db, kTendonCentroidTable, Kinds(2, 0, 1), 3, rows,
                                  [](engine::PreparedInsert& in, const TendonCentroidRow& r) {
                                      in.setText(1, r.girderKey);
                                      in.setText(2, r.section);
                                      in.setReal(3, r.centroid);
                                  });
}

void InsertBendingCheck(engine::Database& db, const std::vector<BendingCheckRow>& rows) {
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
    InsertRows<InclinedCrackRow>(db, kInclinedCrackTable, Kinds(2, 1, 1), 3, rows,
                                 [](engine::PreparedInsert& in, const InclinedCrackRow& r) {
                                     in.setText(1, r.girderKey);
                                     in.setText(2, r.section);
                                     in.setInteger(3, r.nodeLine);
                                     in.setReal(4, r.principalTension);
                                 });
}

namespace {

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
    InsertRows<GuidePointRow>(db, kGuidePointTable, Kinds(1, 1, 10), 3, rows,
                              [](engine::PreparedInsert& in, const GuidePointRow& r) {
                                  in.setText(1, r.girderKey);
                                  in.setInteger(2, r.tendon);
                                  for (int c = 0; c < 10; ++c)
                                      in.setReal(3 + c, r.value[static_cast<std::size_t>(c)]);
                              });
}

void InsertShearCheck(engine::Database& db, const std::vector<ShearCheckRow>& rows) {
    InsertRows<ShearCheckRow>(
        db, kShearCheckTable, Kinds(1, 0, 5), 3, rows,
        [](engine::PreparedInsert& in, const ShearCheckRow& r) {
            in.setText(1, r.girderKey);
            SetReals(in, 2,
                     {r.position, r.resistance, r.designShear, r.stirrupSpacing, r.stirrupArea});
        });
}

void InsertDeflections(engine::Database& db, const std::vector<DeflectionRow>& rows) {
    InsertRows<DeflectionRow>(db, kDeflectionTable, Kinds(1, 0, 11), 3, rows,
                              [](engine::PreparedInsert& in, const DeflectionRow& r) {
                                  in.setText(1, r.girderKey);
                                  for (int c = 0; c < 11; ++c)
                                      in.setReal(2 + c, r.value[static_cast<std::size_t>(c)]);
                              });
}

void InsertMaterialQuantities(engine::Database& db, const std::vector<MaterialRow>& rows) {
    InsertRows<MaterialRow>(
        db, kMaterialTable, Kinds(1, 0, 3), 4, rows,
        [](engine::PreparedInsert& in, const MaterialRow& r) {
            in.setText(1, r.girderKey);
            SetReals(in, 2, {r.precastConcrete, r.castConcrete, r.tendonWeight});
        });
}

void WriteNodeLineTable(engine::Database& db, const RowStore& rows) {
    DefineResultTable(db, kNodeLineTable);
    InsertNodeLines(db, rows.nodeLines);
}

void WriteResultTables(engine::Database& db, const RowStore& rows) {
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
