#include "InputTables.h"

#include <sqlite3.h>

#include <stdexcept>

#include "main/tables/StoredTexts.h"
#include "main/tables/TableNames.h"

namespace vantry {
namespace {

// Column shorthands. Texts hold the longest stored choice; the notes hold free text.
ColumnDef text(std::string name, std::string value = "", int length = 50) {
    return {std::move(name), "NCHAR VARYING(" + std::to_string(length) + ")",
            value.empty() ? "" : "'" + value + "'"};
}
ColumnDef num(std::string name, std::string value = "0") {
    return {std::move(name), "double", std::move(value)};
}
ColumnDef integer(std::string name, std::string value = "0") {
    return {std::move(name), "int", std::move(value)};
}
template <typename T>
T later(T c) {
    c.addedLater = true;
    return c;
}

std::vector<TableDef> define() {
    std::vector<TableDef> t;
    t.push_back(
        {std::string(tables::kControl),
         TableKind::Settings,
         {text("采用规范", std::string(stored::kCode2004)),
          text("结构类型", std::string(stored::kPrestressed)),
          text("计算信息", std::string(stored::kTendonDesign)),
          text("预应力工艺", std::string(stored::kPostTensioned)),
          text("预应力构件", std::string(stored::kMemberA)),
          text("边中梁截面是否相同", std::string(stored::kAlike)),
          text("边中梁配筋是否相同", std::string(stored::kAlike)), num("结构重要性系数", "1.0"),
          later(num("简支梁结构基频")), later(num("汽车荷载冲击系数"))}});
    t.push_back({std::string(tables::kNotes),
                 TableKind::Settings,
                 {text("桥梁名称", "", 255), text("设计单位", "", 255), text("计算者", "", 50),
                  text("复核者", "", 50), text("计算日期", "", 50)}});
    t.push_back(
        {std::string(tables::kTransverse),
         TableKind::Settings,
         {num("车行道宽度"), num("左侧人行道宽度"), num("右侧人行道宽度"), integer("行车道数"),
          integer("主梁片数"), num("左栏杆内侧坐标"), num("边梁中轴线至左边缘的距离"),
          num("边中梁中轴线之间的距离"), num("中梁中轴线之间的距离"), num("左边梁至盖梁左端点距离"),
          text("边梁是否对称", "是", 10), text("边中梁是否相同", "是", 10),
          num("车行道中央处铺装层厚度"), num("路缘石处铺装层厚度"), num("边梁现浇接缝宽"),
          num("中梁现浇接缝宽")}});
    t.push_back({std::string(tables::kLongitudinal),
                 TableKind::Settings,
                 {num("主梁计算跨径"), num("相邻跨支座之间的距离"),
                  num("主梁支点与跨中横向分配系数变化点到左支点距离"),
                  integer("每片梁的中横隔板数"), num("横隔板的高度"), num("横隔板的厚度")}});
    for (const std::string_view name : {tables::kEdgeStations, tables::kMiddleStations})
        t.push_back({std::string(name),
                     TableKind::Items,
                     {integer("截面变化点序号"), num("距左支点的距离"), integer("截面类型号")}});
    {
        std::vector<ColumnDef> cols{text("主梁截面形式", "T梁", 10)};
        for (int i = 1; i <= 8; ++i)
            cols.push_back(num("HBT" + std::to_string(i)));
        for (int i = 1; i <= 8; ++i)
            cols.push_back(num("ZHBT" + std::to_string(i)));
        t.push_back({std::string(tables::kTorsion), TableKind::Settings, cols});
    }
    t.push_back(
        {std::string(tables::kSections),
         TableKind::Items,
         {integer("截面类型编号"), text("组合截面", "", 5), integer("组合前节线数"),
          integer("组合后节线数"), num("上缘计算宽度"), num("下缘计算宽度"), num("翼缘平均厚度")}});
    t.push_back(
        {std::string(tables::kLoad),
         TableKind::Settings,
         {text("汽车荷载等级", std::string(stored::kHighwayI), 20),
          text("验算荷载等级", std::string(stored::kTrailer80), 20), integer("是否考虑履带车"),
          num("人行道人群集度"), num("全桥满布人群集度"), num("人行道恒载"), num("栏杆恒载"),
          num("边主梁一块横隔板重"), num("中主梁一块横隔板重"), integer("安装方式"),
          num("现浇重量"), integer("特载轴位个数")}});
    t.push_back({std::string(tables::kMaterial),
                 TableKind::Settings,
                 {num("预制梁容重"), num("现浇部分容重"), num("桥面铺装容重"),
                  num("预制梁弹性模量"), num("现浇部分弹性模量"), num("抗弯弹性模量折减系数", "1"),
                  text("预制梁混凝土强度等级", "C50", 10)}});
    t.push_back({std::string(tables::kRebar),
                 TableKind::Settings,
                 {text("纵向受拉钢筋等级", "HRB335", 10), integer("纵向受拉钢筋直径"),
                  num("重心至梁底的距离"), text("箍筋等级", "R235", 10), num("箍筋面积"),
                  num("最大裂缝宽度"), num("剪力筋重叠宽"), num("混凝土箍筋承担剪力比"),
                  later(num("纵向受拉钢筋面积"))}});
    {
        ColumnDef estimate{"边中梁钢束预估信息", "varchar(6)",
                           "'" + std::string(stored::kAlike) + "'", true};
        t.push_back(
            {std::string(tables::kPrestressDesign),
             TableKind::Settings,
             {num("预应力钢束抗拉强度标准值"), num("预应力钢束抗拉强度设计值"),
              num("预应力钢束弹性模量"), num("预应力钢束张拉控制应力"),
              integer("预应力钢束每次起弯数", "1"), num("锚头至梁顶最小距离"),
              num("边梁锚头中心竖向最小间距"), num("中梁锚头中心竖向最小间距"),
              integer("先张法钢束切断率"), integer("先张法每次切断钢束的束数"),
              num("预应力钢束松弛系数"), num("台座温差"), num("孔道摩阻系数"), num("锚具变形"),
              num("孔道偏差系数"), num("徐变系数终值"), num("收缩应变终值"), estimate}});
    }
    for (const std::string_view name : {tables::kPostEdgeLayers, tables::kPostMiddleLayers})
        t.push_back({std::string(name),
                     TableKind::Items,
                     {integer("层数"), text("本层钢束类型", "", 10), num("重心至梁底的距离"),
                      integer("本层钢束总数"), num("起弯角°")}});
    for (const std::string_view name : {tables::kPreEdgeLayers, tables::kPreMiddleLayers})
        t.push_back({std::string(name),
                     TableKind::Items,
                     {integer("层数"), num("重心至梁底的距离"), integer("本层钢束总数"),
                      num("每根钢束面积")}});
    for (const std::string_view name : {tables::kPostEdgeTendons, tables::kPostMiddleTendons})
        t.push_back(
            {std::string(name),
             TableKind::Items,
             {integer("钢束编号"), num("X1"), num("Y1"), num("X2"), num("Y2"), num("半径"),
              num("钢束面积"), num("孔道面积"), integer("根数"), later(integer("张拉批次"))}});
    for (const std::string_view name : {tables::kPreEdgeTendons, tables::kPreMiddleTendons})
        t.push_back({std::string(name),
                     TableKind::Items,
                     {integer("钢束编号"), num("X1"), num("Y1"), num("X2"), num("Y2"),
                      num("钢束面积"), integer("根数")}});
    return t;
}

std::string quote(std::string_view name) {
    std::string quoted = "[";
    quoted.append(name).append("]");
    return quoted;
}

}  // namespace

const std::vector<TableDef>& InputTables() {
    static const std::vector<TableDef> tables = define();
    return tables;
}

const TableDef* FindInputTable(std::string_view name) {
    for (const auto& t : InputTables())
        if (t.name == name)
            return &t;
    return nullptr;
}

std::string CreateTableSql(const TableDef& table) {
    std::string sql = "Create Table " + quote(table.name) + " (";
    for (size_t i = 0; i < table.columns.size(); ++i) {
        if (i)
            sql += ", ";
        sql += quote(table.columns[i].name) + " " + table.columns[i].declType;
    }
    return sql + ")";
}

std::string TemplateRowSql(const TableDef& table) {
    if (table.kind != TableKind::Settings)
        return {};
    std::string cols, values;
    for (const auto& c : table.columns) {
        if (c.templateValue.empty())
            continue;
        if (!cols.empty()) {
            cols += ", ";
            values += ", ";
        }
        cols += quote(c.name);
        values += c.templateValue;
    }
    if (cols.empty())
        return "Insert Into " + quote(table.name) + " Default Values";
    return "Insert Into " + quote(table.name) + " (" + cols + ") Values (" + values + ")";
}

void BuildTemplateDatabase(const std::filesystem::path& path) {
    if (std::filesystem::exists(path))
        throw std::runtime_error("template database already exists: " + path.string());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("cannot create " + path.string() + ": " + why);
    }
    auto run = [&](const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string why = err ? err : "?";
            sqlite3_free(err);
            sqlite3_close(db);
            std::filesystem::remove(path);
            throw std::runtime_error("template database: " + why + " in " + sql);
        }
    };
    run("begin");
    for (const auto& t : InputTables()) {
        run(CreateTableSql(t));
        if (t.kind == TableKind::Settings)
            run(TemplateRowSql(t));
    }
    run("commit");
    sqlite3_close(db);
}

}  // namespace vantry
