// The section tables of the project database: read once when the project is opened; what
// changed in the designer written in one transaction when the user leaves the program.

#include <sqlite3.h>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <type_traits>
#include <unordered_map>

#include "platform/FileLock.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "section/SectionDoc.h"
#include "templates/TemplateMessages.h"

namespace section {
namespace {

std::string Numbered(const char* pattern, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

std::string NodeLineTable(int n) {
    return Numbered("第%d类截面参数", n);
}

std::string HbtTable(int n) {
    return Numbered("第%d类截面参数HBT", n);
}

std::string Quoted(const std::string& name) {
    return "[" + name + "]";
}

// Reads the rows of a query into memory, calling `row` on each (up to the first that returns
// false, where it returns a bool); false when it cannot be opened (a missing table, for one).
template <class F>
bool ForEachRow(CAdoRecordSet& rs, const std::string& sql, F row) {
    if (!rs.Open(sql, adCmdText, adOpenStatic, adLockOptimistic))
        return false;
    while (!rs.IsEOF()) {
        if constexpr (std::is_same_v<decltype(row()), bool>) {
            if (!row())
                break;
        } else {
            row();
        }
        rs.MoveNext();
    }
    rs.Close();
    return true;
}

long LongField(CAdoRecordSet& rs, const char* name) {
    long v = 0;
    rs.GetCollect(name, v);
    return v;
}

double DoubleField(CAdoRecordSet& rs, const char* name) {
    double v = 0.0;
    rs.GetCollect(name, v);
    return v;
}

std::string TextField(CAdoRecordSet& rs, const char* name) {
    CString v;
    rs.GetCollect(name, v);
    return v;
}

// The tables of the database by name; false when the schema cannot be read.
bool TableNames(CAdoRecordSet& rs, std::set<std::string>& names) {
    names.clear();
    return ForEachRow(rs, "select name from sqlite_master where type='table'",
                      [&] { names.insert(TextField(rs, "name")); });
}

bool IsNodeLineTable(const std::string& name, int* number = nullptr, bool* hbt = nullptr) {
    static const std::regex pattern("^第([1-9][0-9]{0,8})类截面参数(HBT)?$");
    std::smatch m;
    if (!std::regex_match(name, m, pattern))
        return false;
    if (number)
        *number = std::stoi(m[1].str());
    if (hbt)
        *hbt = m[2].matched;
    return true;
}

// What a column of the section tables must hold. A cell that does not is refused at
// opening: read as 0 (or as nothing), it would be written back so at 退出.
enum class Holds {
    // 截面信息: a row the main program's section dialog added holds only its number, so a
    // cell may be empty (nothing, or a blank text); the table is the main program's own,
    // with every column.
    NumberOrEmpty,
    // Node-line tables: the column must be there; a cell may be empty, as the rows the main
    // program's node-line editor adds hold only their key (and 加浇宽度 it never shows). Also
    // 截面编号 of 截面类型 and 截面坐标: a row without one is of no section and is skipped.
    NumberOrEmptyCell,
    // The other number columns of 截面类型 and 截面坐标, in rows of a listed section: this
    // program writes them always with a number.
    Number,
    // A column that must be there, whatever its rows hold (字段名称).
    Present,
    // A text or nothing (组合截面 of 截面信息, 字段名称 in rows of a listed section), the
    // column missing as in Holds::NumberOrEmpty: a blob would be read as the text "[BLOB]"
    // and written back so.
    Text,
};

bool IsBlob(const CVariant& v) {
    return v.vt == (VT_ARRAY | VT_UI1) || v.vt == VT_BLOB || v.vt == VT_BLOB_OBJECT;
}

// "" when the column of the current row holds what `holds` allows; else what is wrong,
// naming table, row and column. A text that is no number, an infinity or a blob would be
// read as 0 or go on into the sections, and the save at the end would fail on it or write
// a 0 in its place.
std::string CellFault(CAdoRecordSet& rs, const std::string& table, int row, const char* column,
                      Holds holds) {
    const FieldPtr field = rs.GetField(column);
    if (!field) {
        if (holds == Holds::NumberOrEmpty || holds == Holds::Text)
            return "";
        return "表 " + table + " 缺少列 " + column;
    }
    if (holds == Holds::Present)
        return "";
    const CVariant v = field->Value();
    if (holds == Holds::Text) {
        if (!IsBlob(v))
            return "";
        char text[320];
        std::snprintf(text, sizeof text, "表 %s 第 %d 行：%s 存有二进制数据，应为文本",
                      table.c_str(), row, column);
        return text;
    }
    const bool mayBeEmpty = holds != Holds::Number;
    std::string shown;
    switch (v.vt) {
        case VT_NULL:
        case VT_EMPTY:
            if (mayBeEmpty)
                return "";
            break;
        case VT_BSTR:
        case VT_LPSTR:
        case VT_LPWSTR: {
            shown = v.strVal;
            // A number stored as text, blanks around it or not, reads as that number.
            const std::size_t first = shown.find_first_not_of(" \t\r\n");
            if (first == std::string::npos) {
                if (mayBeEmpty)
                    return "";
                break;
            }
            const std::string number =
                shown.substr(first, shown.find_last_not_of(" \t\r\n") + 1 - first);
            char* end = nullptr;
            const double d = std::strtod(number.c_str(), &end);
            if (end == number.c_str() + number.size() && std::isfinite(d))
                return "";
            break;
        }
        case VT_ARRAY | VT_UI1:
        case VT_BLOB:
        case VT_BLOB_OBJECT: {
            char text[320];
            std::snprintf(text, sizeof text, "表 %s 第 %d 行：%s 存有二进制数据，应为有限的数值",
                          table.c_str(), row, column);
            return text;
        }
        default: {
            const double d = VariantToDouble(v);
            if (std::isfinite(d))
                return "";
            shown = std::isnan(d) ? "NaN" : (d > 0 ? "Inf" : "-Inf");
            break;
        }
    }
    char head[256];
    std::snprintf(head, sizeof head, "表 %s 第 %d 行：%s ", table.c_str(), row, column);
    return head + ("\"" + shown + "\" 应为有限的数值");
}

// The first fault of `columns` in the current row; "" when there is none.
std::string RowFault(CAdoRecordSet& rs, const std::string& table, int row,
                     std::initializer_list<const char*> columns, Holds holds) {
    for (const char* column : columns)
        if (std::string fault = CellFault(rs, table, row, column, holds); !fault.empty())
            return fault;
    return "";
}

// Whether the cell holds a number (it has passed CellFault: else it is empty or blank).
bool HasNumber(CAdoRecordSet& rs, const char* column) {
    return CellFault(rs, "", 0, column, Holds::Number).empty();
}

std::optional<long> StoredLong(CAdoRecordSet& rs, const char* column) {
    if (!HasNumber(rs, column))
        return std::nullopt;
    return LongField(rs, column);
}

std::string Utf8(const std::string& gbk) {
    return vantry::GbkToUtf8Lossy(gbk);
}

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// A row of 截面类型 without a section number, with what it stores of its template.
struct LooseParameter {
    int row = 0;
    std::optional<long> type1;
    std::optional<long> type2;
    std::string name;  // GBK bytes; blank when the row has none
};

// A row of 截面坐标 without a section number.
struct LoosePoint {
    int row = 0;
    std::optional<long> polygon;
    std::optional<long> point;
};

// What reading 截面类型 and 截面坐标 kept aside, and where each row went.
struct LostRows {
    std::vector<LooseParameter> parameters;
    std::vector<LoosePoint> points;
    // The rows (1-based, in table order) of every section's parameters, in list order.
    std::unordered_map<const COrnavObj*, std::vector<int>> parameterRows;
    // The points every section took from 截面坐标.
    std::unordered_map<const COrnavObj*, int> pointCount;
};

// Whether the section's 截面信息 row and node lines are what a polygon gives
// (NodeLinesFromPolygons): not composite, 组合前节线数 0, 组合后节线数 the number of node
// lines, no added widths.
bool PolygonCouldGive(const COrnavObj& s) {
    if (s.m_strComposite == "是" || s.m_nNodeCountBefore != 0 ||
        s.m_nNodeCountAfter != static_cast<int>(s.m_listNodeLines.size()))
        return false;
    for (const CNodeLine& line : s.m_listNodeLines)
        if (line.m_dAddedWidth != 0.0)
            return false;
    return true;
}

// Whether the section's 截面信息 row and node lines are what the designer writes for a
// template section (DeriveTemplateNodeLines): "否", 组合前节线数 0, no added widths. A row the
// main program just added holds only its key, and one entered there by hand mostly counts
// its node lines before composition too: with an HBT table left by a deleted section of
// their number, neither lost parameters.
bool TemplateCouldGive(const COrnavObj& s) {
    if (s.m_strComposite != "否" || s.m_nNodeCountBefore != 0)
        return false;
    for (const CNodeLine& line : s.m_listNodeLines)
        if (line.m_dAddedWidth != 0.0)
            return false;
    return true;
}

bool HasParameter(const COrnavObj& s, const std::string& name) {
    for (const CCrossParam& p : s.m_listParam)
        if (p.m_strName == name)
            return true;
    return false;
}

// Whether the template a row stores (where it stores one) is the section's.
bool SameTemplate(const LooseParameter& r, const COrnavObj& s) {
    return (!r.type1 || *r.type1 == static_cast<long>(s.m_nType1)) &&
           (!r.type2 || *r.type2 == static_cast<long>(s.m_nType2));
}

// Follows a refusal of a template section whose parameters are not its template's: the
// rows may have been damaged, or the library changed since the section was made.
std::string LibraryChanged(const CSectionDoc& doc, const COrnavObj& t) {
    return "\n截面参数与模板不符：项目数据可能已损坏，或截面模板库 " + doc.m_strLibraryPath +
           " 在建立该截面后已更改（模板 " + Utf8(t.m_strName) +
           " 的参数被改名或删除，或其前面的模板被删除而使模板编号改变）。";
}

// A stored number in its shortest form ("-1", "2.5").
std::string ShortestNumber(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

// The category's name (箱形, T形, 空心板, 其它), else its number.
std::string CategoryName(long category) {
    static const char* const names[] = {"箱形", "T形", "空心板", "其它"};
    if (category >= 1 && category <= 4)
        return names[category - 1];
    return "类别 " + std::to_string(category);
}

// Sections that lost a row of 截面类型 or 截面坐标 (its section number emptied, its field
// name emptied or changed, the row deleted) would be written back without it at 退出: a
// template section recomputed with the missing dimension as −1.0 (a negative torsion
// dimension among its HBT), a polygon section without a vertex. What is stored tells them:
//
// - A template section whose template the library holds must hold every parameter of that
//   template, and only those, each under its name: the designer writes a section's whole
//   parameter list, copied from its template. A row with a field name the template does not
//   have (an empty or blank one included: a template may have an empty one) is refused, as
//   is a parameter missing; the message names the row without a section number that carries
//   that parameter's name, when there is one.
// - A row of 截面类型 without a section number could be one of:
//   * a template section whose template the library lacks (its list cannot be checked),
//     unless the row stores another template or a name the section already has;
//   * a section without rows in 截面类型 and 截面坐标 that has a table 第N类截面参数HBT:
//     the designer writes that table only for sections with parameters, so this may be a
//     template section whose every row lost its number.
//   A template section whose template the library holds and which is complete lost none
//   (the row would repeat one of its names); a polygon section has no parameters.
// - A section without rows in 截面类型 and 截面坐标 that has a table 第N类截面参数HBT and
//   whose 截面信息 row and node lines are what the designer writes for a template section
//   (TemplateCouldGive) lost every row of its parameters (deleted, or their numbers
//   emptied): read as it stands it is a section of node lines, whose flange thickness 退出
//   would write afresh from them. A file of an older designer keeps the HBT table of a
//   deleted section: a section added under its number in the main program, holding only
//   its key or entered there by hand, is no template section.
// - A polygon section numbers the vertices of each polygon 1, 2, ... (the closing point
//   repeating the first takes the next number): a number missing is a vertex lost.
// - A row of 截面坐标 without a section number could be a vertex of any polygon section,
//   unless the row stores a polygon and point number that polygon already has; or of a
//   section without rows in 截面类型 and 截面坐标 whose 截面信息 row and node lines are what
//   a polygon gives (PolygonCouldGive): a polygon section whose every vertex lost its
//   number.
// Rows that could be no listed section's, and rows of section numbers not listed, are of no
// section: they stay in the project as they are. Returns the first fault, "" when there is
// none.
std::string LostRowsFault(const CSectionDoc& doc, const LostRows& lost,
                          const std::set<std::string>& tables) {
    const auto rowsOf = [&](const COrnavObj* s) -> const std::vector<int>& {
        static const std::vector<int> none;
        const auto it = lost.parameterRows.find(s);
        return it == lost.parameterRows.end() ? none : it->second;
    };
    const auto pointsOf = [&](const COrnavObj* s) {
        const auto it = lost.pointCount.find(s);
        return it == lost.pointCount.end() ? 0 : it->second;
    };
    const auto templateOf = [&](const COrnavObj& s) {
        return doc.FindTemplate(static_cast<int>(s.m_nType1), static_cast<int>(s.m_nType2));
    };
    const auto number = [](const char* format, auto... values) {
        char text[512];
        std::snprintf(text, sizeof text, format, values...);
        return std::string(text);
    };

    for (const auto& owned : doc.m_listSections) {
        const COrnavObj& s = *owned;
        if (s.m_nKind != kKindTemplate)
            continue;
        const std::vector<int>& rows = rowsOf(&s);
        const COrnavObj* t = templateOf(s);
        for (std::size_t i = 0; i < s.m_listParam.size() && i < rows.size(); ++i) {
            const std::string& name = s.m_listParam[i].m_strName;
            // A template may name a parameter with an empty text (the template editor takes
            // one): its sections store it so.
            if (t && HasParameter(*t, name))
                continue;
            if (IsBlank(name))
                return number("表 截面类型 第 %d 行：截面 %d 的参数没有字段名称", rows[i],
                              s.m_nSectionNo);
            if (t)
                return number(
                           "表 截面类型 第 %d 行：截面 %d 的字段名称 \"%s\" 不是其模板 %s 的参数",
                           rows[i], s.m_nSectionNo, Utf8(name).c_str(),
                           Utf8(t->m_strName).c_str()) +
                       LibraryChanged(doc, *t);
        }
        if (!t)
            continue;
        for (const CCrossParam& p : t->m_listParam) {
            if (HasParameter(s, p.m_strName))
                continue;
            for (const LooseParameter& r : lost.parameters)
                if (r.name == p.m_strName && SameTemplate(r, s))
                    return number("表 截面类型 第 %d 行：没有截面编号，截面 %d 因此缺少参数 %s",
                                  r.row, s.m_nSectionNo, Utf8(p.m_strName).c_str());
            return number("表 截面类型：截面 %d 缺少其模板 %s 的参数 %s", s.m_nSectionNo,
                          Utf8(t->m_strName).c_str(), Utf8(p.m_strName).c_str()) +
                   LibraryChanged(doc, *t);
        }
    }

    // The sections that could have lost a row without a section number, found once: the work
    // is the loose rows times these few sections at most.
    std::vector<const COrnavObj*> parameterOwners;
    std::vector<const COrnavObj*> pointOwners;
    // The parameter names of every template section among them, and the (polygon, point)
    // numbers every polygon section holds.
    std::unordered_map<const COrnavObj*, std::set<std::string>> names;
    std::unordered_map<const COrnavObj*, std::set<std::pair<long, long>>> vertices;
    for (const auto& owned : doc.m_listSections) {
        const COrnavObj& s = *owned;
        if (s.m_nKind == kKindTemplate) {
            if (!templateOf(s)) {
                parameterOwners.push_back(&s);
                auto& held = names[&s];
                for (const CCrossParam& p : s.m_listParam)
                    held.insert(p.m_strName);
            }
            continue;
        }
        if (s.m_nKind == kKindPolygon) {
            pointOwners.push_back(&s);
            auto& held = vertices[&s];
            for (const CPolygonGeometry& polygon : s.m_listPolygonGeo)
                for (const CGeoPoint& p : polygon.m_listGeoPoint)
                    held.emplace(polygon.m_nPolygonNo, p.m_nNo);
            continue;
        }
        if (pointsOf(&s) != 0)
            continue;
        if (tables.count(HbtTable(s.m_nSectionNo)))
            parameterOwners.push_back(&s);
        if (PolygonCouldGive(s))
            pointOwners.push_back(&s);
    }
    for (const LooseParameter& r : lost.parameters)
        for (const COrnavObj* s : parameterOwners)
            if (s->m_nKind != kKindTemplate ||
                (SameTemplate(r, *s) && (IsBlank(r.name) || !names[s].count(r.name))))
                return number("表 截面类型 第 %d 行：没有截面编号，可能是截面 %d 的参数", r.row,
                              s->m_nSectionNo);
    // A section without rows that has a table 第N类截面参数HBT and is what the designer
    // leaves of a template section, none of the rows without a number being its own: it
    // lost them all the same.
    for (const COrnavObj* s : parameterOwners)
        if (s->m_nKind != kKindTemplate && TemplateCouldGive(*s))
            return number(
                "表 截面类型：截面 %d 没有参数，而表 %s 存有其抗扭尺寸，其参数可能已被删除",
                s->m_nSectionNo, HbtTable(s->m_nSectionNo).c_str());
    for (const LoosePoint& r : lost.points)
        for (const COrnavObj* s : pointOwners)
            if (s->m_nKind != kKindPolygon || !r.polygon || !r.point ||
                !vertices[s].count({*r.polygon, *r.point}))
                return number("表 截面坐标 第 %d 行：没有截面编号，可能是截面 %d 的坐标点", r.row,
                              s->m_nSectionNo);

    for (const auto& owned : doc.m_listSections) {
        const COrnavObj& s = *owned;
        if (s.m_nKind != kKindPolygon)
            continue;
        for (const CPolygonGeometry& polygon : s.m_listPolygonGeo) {
            std::vector<int> numbers;
            for (const CGeoPoint& p : polygon.m_listGeoPoint)
                numbers.push_back(p.m_nNo);
            std::sort(numbers.begin(), numbers.end());
            int expected = 1;
            for (const int n : numbers) {
                if (n > expected)
                    return number("表 截面坐标：截面 %d 的多边形 %d 缺少坐标点 %d", s.m_nSectionNo,
                                  polygon.m_nPolygonNo, expected);
                expected = std::max(expected, n + 1);
            }
        }
    }

    return "";
}

}  // namespace

std::optional<double> StoredDecimals(double value, int decimals) {
    if (!std::isfinite(value))
        return std::nullopt;
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    double back = 0.0;
    std::from_chars(buf, r.ptr, back);
    return back;
}

std::string WithPath(const char* format, const std::string& path) {
    std::string text = format;
    const auto at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, path);
    return text;
}

std::string ProjectDatabasePassword() {
    return vantry::Registry().read("\\Software\\Vantry", "DatabasePassword", "marigold");
}

bool CSectionDoc::OpenConnection(const std::string& path) {
    if (!m_adoConnection.OpenAccess(path, ProjectDatabasePassword(), adConnectUnspecified))
        return false;
    m_adoRecordSet.AttachConnection(&m_adoConnection);
    m_adoRecordSet.PutCursorLocation(adUseClient);
    m_adoCommand.SetConnection(&m_adoConnection);
    return true;
}

bool CSectionDoc::LoadFromDatabase(const std::string& path) {
    // A file that is there but opens as no database (or whose tables cannot be listed) is
    // named: the bare connection message would send the user looking for a missing file.
    const auto notProject = [&] {
        templates::ShowMessage(
            "", std::string(kConnectFailedMessage) + "\n" + WithPath(kNotProjectFormat, path));
        return false;
    };
    std::error_code ec;
    if (!OpenConnection(path)) {
        if (std::filesystem::exists(path, ec))
            return notProject();
        templates::ShowMessage("", kConnectFailedMessage);
        return false;
    }
    if (std::set<std::string> names; !TableNames(m_adoRecordSet, names))
        return notProject();
    // One state of the file: what is read of each section (CStoredRows) is what the sections
    // are made from. A read transaction, so that another program's pending write does not
    // keep the designer from opening.
    std::string fault;
    const bool begun = Run("BEGIN");
    const bool read = ReadSectionTables(fault);
    if (begun)
        Run("ROLLBACK");
    if (!read) {
        templates::ShowMessage("", WithPath(kSectionTableFaultFormat, path) + "\n" + fault);
        return false;
    }
    return true;
}

bool CSectionDoc::Run(const std::string& sql, const std::vector<CVariant>& values) {
    if (values.empty()) {
        if (!m_adoCommand.PutCommandText(sql.c_str()))
            return false;
        return m_adoCommand.Execute(adCmdText) != nullptr;
    }
    CAdoCommand command(&m_adoConnection, sql, adCmdText);
    for (const CVariant& v : values)
        if (command.Append(command.CreateParameter("", adEmpty, adParamInput, 0, v)) != S_OK)
            return false;
    return command.Execute(adCmdText) != nullptr;
}

bool CSectionDoc::DropTable(const std::string& name) {
    return Run("drop table if exists " + Quoted(name));
}

namespace {

// The columns the designer writes of the shared tables, in the order of their CREATE
// statements, with their declared types.
struct ColumnDef {
    const char* name;
    const char* type;
};
const std::vector<ColumnDef> kInfoColumns = {
    {"截面类型编号", "int"},   {"组合截面", "NCHAR VARYING(5)"}, {"组合前节线数", "int"},
    {"组合后节线数", "int"},   {"上缘计算宽度", "double"},       {"下缘计算宽度", "double"},
    {"翼缘平均厚度", "double"}};
const std::vector<ColumnDef> kParameterColumns = {{"ID", "LONG"},
                                                  {"截面编号", "long"},
                                                  {"截面类型1", "long"},
                                                  {"截面类型2", "long"},
                                                  {"字段名称", "NCHAR VARYING(50)"},
                                                  {"字段值", "float"}};
const std::vector<ColumnDef> kPointColumns = {{"截面编号", "int"},
                                              {"多边形编号", "int"},
                                              {"坐标点编号", "int"},
                                              {"X", "double"},
                                              {"Y", "double"}};

std::vector<std::string> Names(const std::vector<ColumnDef>& columns, std::size_t from = 0) {
    std::vector<std::string> names;
    for (std::size_t i = from; i < columns.size(); ++i)
        names.emplace_back(columns[i].name);
    return names;
}

// The section number of the current row of 截面信息, as ReadSectionTables takes it; 0 for
// none.
int InfoRowNumber(CAdoRecordSet& rs) {
    double number = 0.0;
    if (!rs.GetCollect("截面类型编号", number) || !(number >= 1.0 && number <= kMaxSectionNo) ||
        number != std::floor(number))
        return 0;
    return static_cast<int>(number);
}

// The same for 截面类型 and 截面坐标 (their column 截面编号).
int ShapeRowNumber(CAdoRecordSet& rs) {
    if (!HasNumber(rs, "截面编号"))
        return 0;
    const long number = LongField(rs, "截面编号");
    return number >= 1 && number <= kMaxSectionNo ? static_cast<int>(number) : 0;
}

// The values of the current row after its first column (the rowid the query puts there).
std::vector<CVariant> RowValues(CAdoRecordSet& rs) {
    std::vector<CVariant> values;
    const long count = rs.GetFieldsCount();
    for (long i = 1; i < count; ++i)
        if (const FieldPtr field = rs.GetField(i))
            values.push_back(field->Value());
    return values;
}

long RowId(CAdoRecordSet& rs) {
    long id = 0;
    rs.GetCollect(0L, id);
    return id;
}

// A query of every row of `table` with its rowid in front.
std::string WithRowIds(const std::string& table) {
    return "select rowid as [rowid__], * from " + Quoted(table);
}

// Whether two names of columns are the same to SQLite (ASCII letters in either case).
bool SameColumn(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool operator==(const CSectionRows& a, const CSectionRows& b) {
    return a.info == b.info && a.parameters == b.parameters && a.points == b.points &&
           a.nodeLines == b.nodeLines && a.hbt == b.hbt;
}

std::vector<std::string> DifferingTables(int sectionNo, const CSectionRows& a,
                                         const CSectionRows& b) {
    std::vector<std::string> tables;
    if (a.info != b.info)
        tables.emplace_back("截面信息");
    if (a.parameters != b.parameters)
        tables.emplace_back("截面类型");
    if (a.points != b.points)
        tables.emplace_back("截面坐标");
    if (a.nodeLines != b.nodeLines)
        tables.push_back(NodeLineTable(sectionNo));
    if (a.hbt != b.hbt)
        tables.push_back(HbtTable(sectionNo));
    return tables;
}

std::string CSectionDoc::ConflictText(
    const std::map<int, std::vector<std::string>>& changed) const {
    std::string text = kConflictHead;
    for (const auto& [number, tables] : changed) {
        text += "\n截面 " + std::to_string(number);
        if (m_unlistedRows.count(number))
            text += "（读入时项目中已有该编号的数据，但不是截面）";
        else if (!m_storedRows.count(number))
            text += "（读入时项目中没有该截面）";
        else if (!FindSection(number))
            text += "（已在截面设计程序中删除）";
        text += "：表 ";
        for (std::size_t i = 0; i < tables.size(); ++i)
            text += (i ? "、" : "") + tables[i];
    }
    return text;
}

bool CSectionDoc::ReadRowsOf(const std::set<int>& numbers, std::map<int, CSectionRows>& rows,
                             std::map<int, RowIds>* rowids) {
    rows.clear();
    if (rowids)
        rowids->clear();
    for (const int n : numbers) {
        rows[n];
        if (rowids)
            (*rowids)[n];
    }
    if (numbers.empty())
        return true;
    std::set<std::string> tables;
    if (!TableNames(m_adoRecordSet, tables))
        return false;
    struct Shared {
        const char* table;
        int (*number)(CAdoRecordSet&);
        CSectionRows::Rows CSectionRows::*rows;
        std::vector<long> RowIds::*ids;
    };
    const Shared shared[] = {
        {"截面信息", InfoRowNumber, &CSectionRows::info, &RowIds::info},
        {"截面类型", ShapeRowNumber, &CSectionRows::parameters, &RowIds::parameters},
        {"截面坐标", ShapeRowNumber, &CSectionRows::points, &RowIds::points}};
    for (const Shared& t : shared) {
        if (!tables.count(t.table))
            continue;
        if (!ForEachRow(m_adoRecordSet, WithRowIds(t.table), [&] {
                const auto it = rows.find(t.number(m_adoRecordSet));
                if (it == rows.end())
                    return;
                (it->second.*t.rows).push_back(RowValues(m_adoRecordSet));
                if (rowids)
                    ((*rowids)[it->first].*t.ids).push_back(RowId(m_adoRecordSet));
            }))
            return false;
    }
    for (auto& [n, held] : rows) {
        for (const auto& [table, target] :
             {std::pair{NodeLineTable(n), &held.nodeLines}, std::pair{HbtTable(n), &held.hbt}}) {
            if (!tables.count(table))
                continue;
            CSectionRows::Rows found;
            if (!ForEachRow(m_adoRecordSet, WithRowIds(table),
                            [&] { found.push_back(RowValues(m_adoRecordSet)); }))
                return false;
            *target = std::move(found);
        }
    }
    return true;
}

bool CSectionDoc::ReplaceRows(const std::string& table, const std::vector<std::string>& columns,
                              const std::vector<long>& rowids,
                              const std::vector<std::vector<CVariant>>& values,
                              const std::function<std::vector<CVariant>()>& extra,
                              const std::string& extraColumn) {
    std::string sets, names, marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sets += (i ? "," : "") + Quoted(columns[i]) + "=?";
        names += (i ? "," : "") + Quoted(columns[i]);
        marks += i ? ",?" : "?";
    }
    const auto id = [](long rowid) { return CVariant::OfBits(VT_I8, rowid); };
    const std::size_t common = std::min(rowids.size(), values.size());
    for (std::size_t i = 0; i < common; ++i) {
        std::vector<CVariant> bound = values[i];
        bound.push_back(id(rowids[i]));
        if (!Run("update " + Quoted(table) + " set " + sets + " where rowid=?", bound))
            return false;
    }
    for (std::size_t i = common; i < rowids.size(); ++i)
        if (!Run("delete from " + Quoted(table) + " where rowid=?", {id(rowids[i])}))
            return false;
    for (std::size_t i = common; i < values.size(); ++i) {
        std::vector<CVariant> bound = extra ? extra() : std::vector<CVariant>();
        bound.insert(bound.end(), values[i].begin(), values[i].end());
        const std::string into = extra ? Quoted(extraColumn) + "," + names : names;
        const std::string at = extra ? "?," + marks : marks;
        if (!Run("insert into " + Quoted(table) + "(" + into + ") values(" + at + ")", bound))
            return false;
    }
    return true;
}

bool CSectionDoc::SaveToDatabase(const std::string& path) {
    // A section whose torsion dimensions come out negative is refused before anything is
    // written: the main program's torsion array would take them as they stand.
    m_bSaveLocked = false;
    m_bSaveRefused = false;
    m_bSaveCancelled = false;
    for (const auto& s : m_listSections)
        if (std::string fault = IsAsStored(*s) ? "" : NegativeHbtFault(*s); !fault.empty()) {
            m_bSaveRefused = true;
            templates::ShowMessage("", fault + "\n" + WithPath(kSaveRefusedFormat, path));
            return false;
        }
    // The project opened for the save; what failed, or nothing.
    const auto openFailure = [&]() -> std::optional<std::string> {
        if (!OpenConnection(path))
            return WithPath(kSaveConnectFailedFormat, path);
        if (!m_adoConnection.IsOpen())
            return WithPath(kSaveOpenFailedFormat, path);
        return std::nullopt;
    };
    if (const auto why = openFailure()) {
        templates::ShowMessage("", *why);
        return false;
    }
    // Held while the sections are compared and written, never while a box is shown or the user
    // answers: a computation of the project (F5 in the main program) neither reads nor writes
    // it meanwhile.
    std::optional<vantry::ScopedFileLock> computing;
    // The message of a failed write: a lock held by another program says what to do.
    const auto failed = [&] {
        std::string message = WithPath(kSaveWriteFailedFormat, path);
        const ErrorsPtr errors = m_adoConnection.GetErrors();
        if (errors && errors->Count() > 0) {
            const ErrorPtr e = errors->Item(errors->Count() - 1);
            const long code = e->NativeError & 0xff;
            m_bSaveLocked = code == SQLITE_BUSY || code == SQLITE_LOCKED;
            if (m_bSaveLocked)
                message = kSaveLockedMessage;
            message += "\n" + e->Description;
        }
        m_adoConnection.RollbackTrans();
        computing.reset();
        templates::ShowMessage("", message);
        return false;
    };
    // What changed here: the sections made or changed since they were read, and the numbers
    // read that no section has now (deleted, or renumbered).
    std::set<int> numbers;
    for (const auto& s : m_listSections)
        if (!IsAsStored(*s))
            numbers.insert(s->m_nSectionNo);
    for (const auto& entry : m_storedRows)
        if (!FindSection(entry.first))
            numbers.insert(entry.first);
    if (numbers.empty()) {
        SetModifiedFlag(false);
        return true;
    }
    // What the project held of a section the user chose to overwrite, when asked.
    std::map<int, CSectionRows> overwrite;
    bool kept = false;
    // The project is opened again under the lock, each time it is taken: a computation
    // meanwhile replaces the file (its compaction), and a connection opened before would
    // write the file it replaced.
    for (;;) {
        computing = vantry::TakeComputationLock(path, m_nComputationWaitMs);
        if (!computing) {
            m_bSaveLocked = true;
            templates::ShowMessage("", WithPath(kSaveWhileComputingFormat, path));
            return false;
        }
        if (const auto why = openFailure()) {
            computing.reset();
            templates::ShowMessage("", *why);
            return false;
        }
        if (m_adoConnection.BeginTrans() < 1)
            return failed();
        std::map<int, CSectionRows> now;
        if (!ReadRowsOf(numbers, now))
            return failed();
        std::map<int, std::vector<std::string>> changed;
        const CSectionRows none;
        for (const int n : numbers) {
            const auto read = m_storedRows.find(n);
            const auto unlisted = m_unlistedRows.find(n);
            const CSectionRows& before = read != m_storedRows.end()         ? read->second.rows
                                         : unlisted != m_unlistedRows.end() ? unlisted->second
                                                                            : none;
            // Rows of 截面类型 or 截面坐标 under a number of no section (a section that lost
            // its row of 截面信息): a section made under that number would replace them.
            const bool rowsOfNoSection = unlisted != m_unlistedRows.end() &&
                                         (!before.parameters.empty() || !before.points.empty());
            if (now[n] == before && !rowsOfNoSection)
                continue;
            if (const auto o = overwrite.find(n); o != overwrite.end() && o->second == now[n])
                continue;
            changed[n] = DifferingTables(n, now[n] == before ? none : before, now[n]);
        }
        if (changed.empty())
            break;
        // Nothing is held while the user answers.
        m_adoConnection.RollbackTrans();
        computing.reset();
        const std::string text = ConflictText(changed);
        if (!m_fnAskConflict) {
            m_bSaveCancelled = true;
            templates::ShowMessage("", text + "\n" + WithPath(kConflictNotSavedFormat, path));
            return false;
        }
        const ConflictChoice choice = m_fnAskConflict(text + "\n" + kConflictChoices);
        if (choice == ConflictChoice::Cancel) {
            m_bSaveCancelled = true;
            return false;
        }
        for (const auto& entry : changed) {
            if (choice == ConflictChoice::Overwrite) {
                overwrite[entry.first] = now[entry.first];
            } else {
                numbers.erase(entry.first);
                kept = true;
            }
        }
    }
    if (numbers.empty()) {
        // Every change given up for the project's: nothing to write.
        m_adoConnection.RollbackTrans();
        return true;
    }
    std::map<int, CSectionRows> written;
    if (!WriteSectionTables(numbers) || !ReadRowsOf(numbers, written))
        return failed();
    if (!m_adoConnection.CommitTrans())
        return failed();
    // What was written is what the next save compares with.
    for (const int n : numbers) {
        m_unlistedRows.erase(n);
        COrnavObj* s = FindSection(n);
        if (!s) {
            m_storedRows.erase(n);
            continue;
        }
        s->m_nStoredNo = n;
        m_storedRows[n] = {std::move(written[n]), std::make_shared<const COrnavObj>(*s)};
    }
    // Sections kept as the project holds them still differ here.
    SetModifiedFlag(kept);
    return true;
}

bool CSectionDoc::CreateSectionTables() {
    if (!DropTable("截面参数") ||
        !Run("CREATE TABLE IF NOT EXISTS 截面坐标(截面编号 int,多边形编号 int,坐标点编号 int,X "
             "double,Y double)") ||
        !Run("CREATE TABLE IF NOT EXISTS 截面类型([ID] LONG,截面编号 long,截面类型1 long,"
             "截面类型2 long,字段名称 NCHAR VARYING(50),字段值 float)") ||
        !Run("CREATE TABLE IF NOT EXISTS 截面信息(截面类型编号 int,组合截面 NCHAR VARYING(5),"
             "组合前节线数 int,组合后节线数 int,上缘计算宽度 double,下缘计算宽度 double,"
             "翼缘平均厚度 double)"))
        return false;
    // A table of an older file (or another program) without a column the designer writes.
    for (const auto& [table, columns] :
         {std::pair{"截面信息", &kInfoColumns}, std::pair{"截面类型", &kParameterColumns},
          std::pair{"截面坐标", &kPointColumns}}) {
        std::vector<std::string> present;
        if (!ForEachRow(m_adoRecordSet, std::string("pragma table_info('") + table + "')",
                        [&] { present.push_back(TextField(m_adoRecordSet, "name")); }))
            return false;
        for (const ColumnDef& c : *columns)
            if (std::none_of(present.begin(), present.end(),
                             [&](const std::string& p) { return SameColumn(p, c.name); }) &&
                !Run("ALTER TABLE " + Quoted(table) + " ADD COLUMN " + Quoted(c.name) + " " +
                     c.type))
                return false;
    }
    return true;
}

bool CSectionDoc::WriteSectionTables(const std::set<int>& numbers) {
    if (!CreateSectionTables())
        return false;
    std::map<int, CSectionRows> held;
    std::map<int, RowIds> ids;
    if (!ReadRowsOf(numbers, held, &ids))
        return false;
    // 截面类型 numbers its rows on from the largest running number.
    long nextId = 1;
    if (!ForEachRow(m_adoRecordSet,
                    "select coalesce(max(cast([ID] as integer)),0) as [largest] from 截面类型",
                    [&] { nextId = LongField(m_adoRecordSet, "largest") + 1; }))
        return false;
    const auto newId = [&] { return std::vector<CVariant>{CVariant::OfBits(VT_I8, nextId++)}; };
    const std::vector<std::string> info = Names(kInfoColumns);
    const std::vector<std::string> parameters = Names(kParameterColumns, 1);
    const std::vector<std::string> points = Names(kPointColumns);

    for (const int n : numbers) {
        const RowIds& at = ids[n];
        COrnavObj* s = FindSection(n);
        if (!s) {
            // Deleted here: its rows and its tables go.
            if (!ReplaceRows("截面信息", info, at.info, {}) ||
                !ReplaceRows("截面类型", parameters, at.parameters, {}) ||
                !ReplaceRows("截面坐标", points, at.points, {}) || !DropTable(NodeLineTable(n)) ||
                !DropTable(HbtTable(n)))
                return false;
            continue;
        }
        std::vector<std::vector<CVariant>> rows;
        if (s->m_nKind == kKindTemplate)
            for (const CCrossParam& p : s->m_listParam) {
                const auto value = StoredDecimals(p.m_dValue, 6);
                if (!value)
                    return false;
                rows.push_back({n, static_cast<int>(s->m_nType1), static_cast<int>(s->m_nType2),
                                CVariant(vantry::GbkToUtf8Lossy(p.m_strName)), *value});
            }
        if (!ReplaceRows("截面类型", parameters, at.parameters, rows, newId, "ID"))
            return false;

        // The points of a polygon section; rows of 截面坐标 under a section that was no
        // polygon section when it was read are not its own, and stay.
        const auto stored = m_storedRows.find(n);
        const bool pointsOwn = s->m_nKind == kKindPolygon || stored == m_storedRows.end() ||
                               !stored->second.read || stored->second.read->m_nKind == kKindPolygon;
        if (pointsOwn) {
            rows.clear();
            if (s->m_nKind == kKindPolygon) {
                s->SyncGeometry();
                for (const CPolygonGeometry& polygon : s->m_listPolygonGeo)
                    for (const CGeoPoint& p : polygon.m_listGeoPoint) {
                        const auto x = StoredDecimals(p.m_x, 6);
                        const auto y = StoredDecimals(p.m_y, 6);
                        if (!x || !y)
                            return false;
                        rows.push_back({n, polygon.m_nPolygonNo, p.m_nNo, *x, *y});
                    }
            }
            if (!ReplaceRows("截面坐标", points, at.points, rows))
                return false;
        }

        CHbtRecord hbt;
        ComputeHbtValues(hbt, n);
        const auto top = StoredDecimals(s->m_dTopCalcWidth, 6);
        const auto bottom = StoredDecimals(s->m_dBottomCalcWidth, 6);
        const auto flange = StoredDecimals(hbt.m_dFlangeThickness, 3);
        if (!top || !bottom || !flange ||
            !ReplaceRows("截面信息", info, at.info,
                         {{n, CVariant(s->m_strComposite), s->m_nNodeCountBefore,
                           s->m_nNodeCountAfter, *top, *bottom, *flange}}))
            return false;
        if (!WriteNodeLineTables(n))
            return false;
        const std::string insert = "insert into " + Quoted(NodeLineTable(n)) + " values(?,?,?,?)";
        for (const CNodeLine& line : s->m_listNodeLines) {
            const auto width = StoredDecimals(line.m_dWidth, 6);
            const auto added = StoredDecimals(line.m_dAddedWidth, 6);
            const auto height = StoredDecimals(line.m_dBottomDistance, 6);
            if (!width || !added || !height ||
                !Run(insert, {line.m_nIndex, *width, *added, *height}))
                return false;
        }
    }
    return true;
}

bool CSectionDoc::WriteNodeLineTables(int sectionNo) {
    const std::string table = NodeLineTable(sectionNo);
    if (!DropTable(table) ||
        !Run("CREATE TABLE " + Quoted(table) +
             "([变宽点序号] LONG,初始宽度 double,加浇宽度 double,至下缘高度 double)"))
        return false;

    bool hasParameters = false;
    if (!ForEachRow(m_adoRecordSet,
                    "select 截面编号 from 截面类型 where 截面编号=" + std::to_string(sectionNo),
                    [&] { hasParameters = true; }))
        return false;
    if (!hasParameters) {
        // The HBT table under this number belongs to a section this one replaced (a
        // template section deleted, its number taken by an imported outline): the main
        // program's torsion dialog would read its dimensions for this section.
        const COrnavObj* s = FindSection(sectionNo);
        if (s && s->m_nStoredNo != sectionNo)
            return DropTable(HbtTable(sectionNo));
        return true;
    }

    const std::string hbtTable = HbtTable(sectionNo);
    if (!DropTable(hbtTable) || !Run("CREATE TABLE " + Quoted(hbtTable) + "(HBT double)"))
        return false;
    CHbtRecord hbt;
    ComputeHbtValues(hbt, sectionNo);
    for (double v : hbt.m_dHBT) {
        // SaveToDatabase has refused a section with a negative one; a length that rounds to
        // a negative zero is stored as 0.
        const auto value = StoredDecimals(v, 6);
        if (!value || *value < 0.0 ||
            !Run("insert into " + Quoted(hbtTable) + " values(?)", {*value + 0.0}))
            return false;
    }
    return true;
}

bool CSectionDoc::IsAsStored(const COrnavObj& s) const {
    const auto it = m_storedRows.find(s.m_nSectionNo);
    if (it == m_storedRows.end() || !it->second.read)
        return false;
    const COrnavObj& r = *it->second.read;
    const auto sameParams = [](const std::vector<CCrossParam>& a,
                               const std::vector<CCrossParam>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& p, const auto& q) {
            return p.m_strName == q.m_strName && p.m_dValue == q.m_dValue;
        });
    };
    const auto sameLines = [](const std::vector<CNodeLine>& a, const std::vector<CNodeLine>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& p, const auto& q) {
            return p.m_nIndex == q.m_nIndex && p.m_dWidth == q.m_dWidth &&
                   p.m_dAddedWidth == q.m_dAddedWidth && p.m_dBottomDistance == q.m_dBottomDistance;
        });
    };
    const auto samePoints = [](const std::vector<CPolygonGeometry>& a,
                               const std::vector<CPolygonGeometry>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& p, const auto& q) {
            return p.m_nPolygonNo == q.m_nPolygonNo &&
                   std::equal(p.m_listGeoPoint.begin(), p.m_listGeoPoint.end(),
                              q.m_listGeoPoint.begin(), q.m_listGeoPoint.end(),
                              [](const CGeoPoint& u, const CGeoPoint& v) {
                                  return u.m_nNo == v.m_nNo && u.m_x == v.m_x && u.m_y == v.m_y;
                              });
        });
    };
    return s.m_nSectionNo == r.m_nSectionNo && s.m_nStoredNo == r.m_nSectionNo &&
           s.m_nKind == r.m_nKind && s.m_nType1 == r.m_nType1 && s.m_nType2 == r.m_nType2 &&
           s.m_strComposite == r.m_strComposite && s.m_nNodeCountBefore == r.m_nNodeCountBefore &&
           s.m_nNodeCountAfter == r.m_nNodeCountAfter && s.m_dTopCalcWidth == r.m_dTopCalcWidth &&
           s.m_dBottomCalcWidth == r.m_dBottomCalcWidth &&
           sameParams(s.m_listParam, r.m_listParam) &&
           sameLines(s.m_listNodeLines, r.m_listNodeLines) &&
           (s.m_nKind != kKindPolygon || samePoints(s.m_listPolygonGeo, r.m_listPolygonGeo));
}

std::string CSectionDoc::MissingTemplateFault() const {
    for (const auto& s : m_listSections) {
        if (s->m_nKind != kKindTemplate ||
            FindTemplate(static_cast<int>(s->m_nType1), static_cast<int>(s->m_nType2)))
            continue;
        // The category and number as stored (its first row of 截面类型): −1 is no template
        // 4294967295.
        std::string category = CategoryName(static_cast<std::int32_t>(s->m_nType1));
        std::string number = std::to_string(static_cast<std::int32_t>(s->m_nType2));
        if (const auto it = m_storedRows.find(s->m_nSectionNo);
            it != m_storedRows.end() && !it->second.rows.parameters.empty() &&
            it->second.rows.parameters.front().size() >= 2) {
            const std::vector<CVariant>& row = it->second.rows.parameters.front();
            const double type1 = VariantToDouble(row[0]);
            if (!(type1 >= 1 && type1 <= 4 && type1 == std::floor(type1)))
                category = "类别 " + ShortestNumber(type1);
            number = ShortestNumber(VariantToDouble(row[1]));
        }
        return "截面 " + std::to_string(s->m_nSectionNo) + " 的模板（" + category + " 第 " +
               number + " 个）不在截面模板库 " + m_strLibraryPath +
               " 中：模板库可能在建立该截面后已更改（模板被删除），或不是建立该截面时所用的模板库"
               "。";
    }
    return "";
}

bool CSectionDoc::DrawsStoredNodeLines(const COrnavObj& section) {
    if (section.m_nKind != kKindTemplate)
        return true;
    const COrnavObj* t =
        FindTemplate(static_cast<int>(section.m_nType1), static_cast<int>(section.m_nType2));
    if (!t)
        return false;
    // The template with the section's values, parameter by parameter name.
    COrnavObj drawn;
    drawn.CopyFromTemplate(*t);
    drawn.m_nKind = kKindTemplate;
    drawn.m_nSectionNo = section.m_nSectionNo;
    for (CCrossParam& p : drawn.m_listParam)
        for (const CCrossParam& q : section.m_listParam)
            if (q.m_strName == p.m_strName) {
                p.m_dValue = q.m_dValue;
                break;
            }
    COrnavObj* library =
        FindTemplate(static_cast<int>(section.m_nType1), static_cast<int>(section.m_nType2));
    const std::vector<CCrossParam> kept = library->m_listParam;
    DeriveTemplateNodeLines(drawn);
    library->m_listParam = kept;
    const std::vector<CNodeLine>& a = drawn.m_listNodeLines;
    const std::vector<CNodeLine>& b = section.m_listNodeLines;
    if (a.size() != b.size())
        return false;
    // Six decimals are what the project keeps of a length.
    const auto same = [](double x, double y) { return std::fabs(x - y) <= 1.5e-6; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i].m_dWidth, b[i].m_dWidth) || !same(a[i].m_dAddedWidth, b[i].m_dAddedWidth) ||
            !same(a[i].m_dBottomDistance, b[i].m_dBottomDistance))
            return false;
    return true;
}

bool CSectionDoc::ReadSectionTables(std::string& fault) {
    m_listSections.clear();
    m_storedRows.clear();
    m_unlistedRows.clear();
    fault.clear();
    std::set<std::string> tables;
    if (!TableNames(m_adoRecordSet, tables) || !tables.count("截面信息")) {
        // Leaving would write an empty 截面信息 and drop every node-line table with it.
        fault = "缺少表 截面信息";
        return false;
    }
    // Sections by number, with the row of 截面信息 that gave them.
    std::unordered_map<int, std::pair<COrnavObj*, int>> byNumber;
    int row = 0;
    const bool readable = ForEachRow(m_adoRecordSet, "select * from 截面信息", [&] {
        ++row;
        double number = 0.0;
        const bool read = m_adoRecordSet.GetCollect("截面类型编号", number);
        if (!read || !(number >= 1.0 && number <= kMaxSectionNo) || number != std::floor(number)) {
            // The value as stored: a number in its shortest form, else the text.
            std::string value = TextField(m_adoRecordSet, "截面类型编号");
            char* end = nullptr;
            const double stored = std::strtod(value.c_str(), &end);
            if (!value.empty() && end == value.c_str() + value.size()) {
                char text[64];
                std::snprintf(text, sizeof text, "%.15g", stored);
                value = text;
            }
            fault = Numbered("表 截面信息 第 %d 行：截面类型编号 ", row) + "\"" + value + "\" " +
                    Numbered("应为 1 至 %d 的整数", kMaxSectionNo);
            return false;
        }
        const int no = static_cast<int>(number);
        if (const auto it = byNumber.find(no); it != byNumber.end()) {
            fault = Numbered("表 截面信息 第 %d 行：截面类型编号 ", row) + std::to_string(no) +
                    Numbered(" 与第 %d 行重复", it->second.second);
            return false;
        }
        fault = CellFault(m_adoRecordSet, "截面信息", row, "组合截面", Holds::Text);
        if (fault.empty())
            fault = RowFault(
                m_adoRecordSet, "截面信息", row,
                {"组合前节线数", "组合后节线数", "上缘计算宽度", "下缘计算宽度", "翼缘平均厚度"},
                Holds::NumberOrEmpty);
        if (!fault.empty())
            return false;
        auto s = std::make_unique<COrnavObj>();
        s->m_nSectionNo = no;
        s->m_nStoredNo = no;
        s->m_strComposite = TextField(m_adoRecordSet, "组合截面");
        s->m_nNodeCountBefore = static_cast<int>(LongField(m_adoRecordSet, "组合前节线数"));
        s->m_nNodeCountAfter = static_cast<int>(LongField(m_adoRecordSet, "组合后节线数"));
        s->m_dTopCalcWidth = DoubleField(m_adoRecordSet, "上缘计算宽度");
        s->m_dBottomCalcWidth = DoubleField(m_adoRecordSet, "下缘计算宽度");
        byNumber.emplace(no, std::make_pair(s.get(), row));
        m_listSections.push_back(std::move(s));
        return true;
    });
    if (!readable)
        fault = "表 截面信息 不能读取";
    if (!fault.empty()) {
        m_listSections.clear();
        return false;
    }
    if (m_listSections.empty()) {
        // No section listed, while the tables of sections hold rows: 截面信息 has been
        // emptied. Leaving would drop them all.
        std::vector<std::string> holding;
        for (const std::string& name : tables) {
            if (name != "截面类型" && name != "截面坐标" && !IsNodeLineTable(name))
                continue;
            bool rows = false;
            ForEachRow(m_adoRecordSet, "select 1 from " + Quoted(name) + " limit 1",
                       [&] { rows = true; });
            if (rows)
                holding.push_back(name);
        }
        if (!holding.empty()) {
            fault = "表 截面信息 没有记录，而表 ";
            for (std::size_t i = 0; i < holding.size() && i < 5; ++i)
                fault += (i ? "、" : "") + holding[i];
            if (holding.size() > 5)
                fault += " 等 " + std::to_string(holding.size()) + " 个表";
            fault += " 存有截面数据";
            return false;
        }
    }
    const auto section = [&](const char* column) -> COrnavObj* {
        const auto it = byNumber.find(static_cast<int>(LongField(m_adoRecordSet, column)));
        return it == byNumber.end() ? nullptr : it->second.first;
    };

    // A parameter value or a coordinate that is no finite number would make its row's insert
    // fail at the save, and the section would come back without it; an empty one would come
    // back as 0. A row's section number is read first. Rows of sections not listed, and rows
    // without a section number (NULL or a blank text, read as 0, which no section has), are
    // kept aside: whether such a row could be one a listed section lost is judged once every
    // table is read (LostRowsFault).
    LostRows lost;
    int typeRow = 0;
    ForEachRow(m_adoRecordSet, "select * from 截面类型 ", [&] {
        ++typeRow;
        fault =
            RowFault(m_adoRecordSet, "截面类型", typeRow, {"截面编号"}, Holds::NumberOrEmptyCell);
        if (fault.empty())
            fault = CellFault(m_adoRecordSet, "截面类型", typeRow, "字段名称", Holds::Present);
        if (!fault.empty())
            return false;
        COrnavObj* s = section("截面编号");
        if (!s) {
            if (!HasNumber(m_adoRecordSet, "截面编号")) {
                lost.parameters.push_back(
                    {typeRow, StoredLong(m_adoRecordSet, "截面类型1"),
                     StoredLong(m_adoRecordSet, "截面类型2"),
                     vantry::Utf8ToGbkLossy(TextField(m_adoRecordSet, "字段名称"))});
            }
            return true;
        }
        fault = RowFault(m_adoRecordSet, "截面类型", typeRow, {"截面类型1", "截面类型2", "字段值"},
                         Holds::Number);
        if (fault.empty())
            fault = CellFault(m_adoRecordSet, "截面类型", typeRow, "字段名称", Holds::Text);
        if (!fault.empty())
            return false;
        if (s->m_nKind == kKindUnset) {
            s->m_nType1 = static_cast<std::uint32_t>(LongField(m_adoRecordSet, "截面类型1"));
            s->m_nType2 = static_cast<std::uint32_t>(LongField(m_adoRecordSet, "截面类型2"));
            if (const COrnavObj* t =
                    FindTemplate(static_cast<int>(s->m_nType1), static_cast<int>(s->m_nType2)))
                s->CopyFromTemplate(*t);
            s->m_nKind = kKindTemplate;
            s->m_listParam.clear();
        }
        CCrossParam p;
        p.m_strName = vantry::Utf8ToGbkLossy(TextField(m_adoRecordSet, "字段名称"));
        p.m_dValue = DoubleField(m_adoRecordSet, "字段值");
        // Two rows of one parameter: the section would keep both and be written back with
        // both, its dimension read from the first.
        std::vector<int>& rows = lost.parameterRows[s];
        for (std::size_t i = 0; i < s->m_listParam.size() && i < rows.size(); ++i)
            if (s->m_listParam[i].m_strName == p.m_strName) {
                fault = Numbered("表 截面类型 第 %d 行：", typeRow) + "截面 " +
                        std::to_string(s->m_nSectionNo) + " 的参数 " + Utf8(p.m_strName) +
                        Numbered(" 与第 %d 行重复", rows[i]);
                return false;
            }
        s->m_listParam.push_back(p);
        rows.push_back(typeRow);
        return true;
    });
    if (!fault.empty()) {
        m_listSections.clear();
        return false;
    }

    // Polygon indexes by section number and polygon number.
    std::unordered_map<std::uint64_t, int> polygons;
    int pointRow = 0;
    ForEachRow(m_adoRecordSet, "select * from 截面坐标", [&] {
        ++pointRow;
        fault =
            RowFault(m_adoRecordSet, "截面坐标", pointRow, {"截面编号"}, Holds::NumberOrEmptyCell);
        if (!fault.empty())
            return false;
        COrnavObj* s = section("截面编号");
        if (!s) {
            if (!HasNumber(m_adoRecordSet, "截面编号"))
                lost.points.push_back({pointRow, StoredLong(m_adoRecordSet, "多边形编号"),
                                       StoredLong(m_adoRecordSet, "坐标点编号")});
            return true;
        }
        fault = RowFault(m_adoRecordSet, "截面坐标", pointRow,
                         {"多边形编号", "坐标点编号", "X", "Y"}, Holds::Number);
        if (!fault.empty())
            return false;
        if (s->m_nKind == kKindUnset)
            s->m_nKind = kKindPolygon;
        const int number = static_cast<int>(LongField(m_adoRecordSet, "多边形编号"));
        const std::uint64_t key = (static_cast<std::uint64_t>(s->m_nSectionNo) << 32) |
                                  static_cast<std::uint32_t>(number);
        auto [it, fresh] = polygons.try_emplace(key, -1);
        if (fresh) {
            it->second = s->FindPolygon(number);
            if (it->second < 0)
                it->second = s->AddPolygon(number);
        }
        CGeoPoint p(DoubleField(m_adoRecordSet, "X"), DoubleField(m_adoRecordSet, "Y"));
        p.m_nNo = static_cast<int>(LongField(m_adoRecordSet, "坐标点编号"));
        s->m_listPolygonGeo[static_cast<std::size_t>(it->second)].m_listGeoPoint.push_back(p);
        ++lost.pointCount[s];
        return true;
    });
    if (!fault.empty()) {
        m_listSections.clear();
        return false;
    }

    // The node-line tables of the sections, by ascending number.
    std::vector<int> numbers;
    numbers.reserve(byNumber.size());
    for (const auto& entry : byNumber)
        numbers.push_back(entry.first);
    std::sort(numbers.begin(), numbers.end());
    for (const int i : numbers) {
        COrnavObj* s = byNumber.at(i).first;
        const std::string table = NodeLineTable(i);
        int lineRow = 0;
        bool opened = ForEachRow(m_adoRecordSet, "select * from " + Quoted(table), [&] {
            ++lineRow;
            fault = RowFault(m_adoRecordSet, table, lineRow,
                             {"变宽点序号", "初始宽度", "加浇宽度", "至下缘高度"},
                             Holds::NumberOrEmptyCell);
            if (!fault.empty())
                return false;
            CNodeLine line;
            line.m_nIndex = static_cast<int>(LongField(m_adoRecordSet, "变宽点序号"));
            line.m_dWidth = DoubleField(m_adoRecordSet, "初始宽度");
            line.m_dAddedWidth = DoubleField(m_adoRecordSet, "加浇宽度");
            line.m_dBottomDistance = DoubleField(m_adoRecordSet, "至下缘高度");
            line.m_nSectionNo = i;
            s->m_listNodeLines.push_back(line);
            return true;
        });
        if (!fault.empty()) {
            m_listSections.clear();
            return false;
        }
        if (!opened)
            continue;
        if (s->m_nKind == kKindUnset)
            s->m_nKind = kKindNodeLines;
        s->m_dBottomWidth = s->m_dTopWidth = s->m_dHeight = 0.0;
        for (const CNodeLine& line : s->m_listNodeLines) {
            if (line.m_nIndex == 1)
                s->m_dBottomWidth = line.m_dWidth;
            if (line.m_nIndex == s->m_nNodeCountAfter) {
                s->m_dTopWidth = line.m_dWidth + line.m_dAddedWidth;
                s->m_dHeight = line.m_dBottomDistance;
            }
        }
        s->BuildNodeLinePolygon();
    }

    fault = MissingTemplateFault();
    if (fault.empty())
        fault = LostRowsFault(*this, lost, tables);
    if (!fault.empty()) {
        m_listSections.clear();
        return false;
    }
    // What the project holds of each section, and the section as it was read, and what it
    // holds under numbers of no section (rows of 截面类型 and 截面坐标, node-line and HBT
    // tables): what a save compares with.
    std::set<int> held;
    for (const auto& s : m_listSections)
        held.insert(s->m_nSectionNo);
    for (const std::string& name : tables)
        if (int number = 0; IsNodeLineTable(name, &number) && number <= kMaxSectionNo)
            held.insert(number);
    for (const char* table : {"截面类型", "截面坐标"})
        if (tables.count(table))
            ForEachRow(m_adoRecordSet, "select [截面编号] from " + Quoted(table), [&] {
                if (const int number = ShapeRowNumber(m_adoRecordSet); number != 0)
                    held.insert(number);
            });
    std::map<int, CSectionRows> rows;
    if (!ReadRowsOf(held, rows)) {
        m_listSections.clear();
        fault = "截面数据不能读取";
        return false;
    }
    for (const auto& s : m_listSections) {
        CStoredRows& stored = m_storedRows[s->m_nSectionNo];
        stored.rows = std::move(rows[s->m_nSectionNo]);
        stored.read = std::make_shared<const COrnavObj>(*s);
        rows.erase(s->m_nSectionNo);
    }
    m_unlistedRows.insert(rows.begin(), rows.end());
    return true;
}

}  // namespace section
