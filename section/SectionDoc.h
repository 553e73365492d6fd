#pragma once
// The section designer's document without its windows: the templates of the attached
// library, the girder sections of the open project, the crossing list of the node-line
// derivation and the one connection to the project database through which the section
// tables are read and written.
//
// The window program derives its document from this class or holds one; it attaches the
// template library (filling m_listTemplates with COrnavObj(libraryTemplate) for every
// template of a templates::CTemplateLibrary, in file order), opens the project with
// LoadFromDatabase and writes it with SaveToDatabase when the user leaves. Messages go through
// templates::ShowMessage with an empty caption (the window program shows its own title).
//
// Section tables (the form the main program reads; lengths in metres):
//   截面信息            one row per section, in list order: 截面类型编号 int, 组合截面
//                       NCHAR VARYING(5), 组合前节线数 int, 组合后节线数 int, 上缘计算宽度
//                       double, 下缘计算宽度 double, 翼缘平均厚度 double (three decimals)
//   截面类型            one row per parameter of every section: [ID] LONG (running number
//                       from 1), 截面编号 long, 截面类型1 long (category 1..4), 截面类型2 long
//                       (template number), 字段名称 NCHAR VARYING(50), 字段值 float
//   截面坐标            one row per geometry point of every polygon of every polygon section:
//                       截面编号, 多边形编号, 坐标点编号 int, X, Y double
//   第N类截面参数       node lines of section N in list order: [变宽点序号] LONG, 初始宽度,
//                       加浇宽度, 至下缘高度 double
//   第N类截面参数HBT    eight rows HBT double (HBT1..HBT8), for sections with parameters;
//                       dropped for a section without parameters that replaced the section
//                       of its number (COrnavObj::m_nStoredNo), kept for one read as it is
// Numbers are stored as the database would read them back from six decimals. A save writes
// only what changed in the designer: the sections made, changed or deleted there (their rows
// of 截面信息, 截面类型 and 截面坐标, their node-line and HBT tables); every other row and
// table stays as the project holds it, rows of no section included. Before it writes, it
// compares what the project holds of those sections with what it held when they were read:
// what another program stored meanwhile (the main program's dialogs) is never overwritten
// unasked (CSectionDoc::SaveToDatabase).

#include <array>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "ado/AdoCommand.h"
#include "ado/AdoRecordSet.h"
#include "section/GeoKernel.h"
#include "section/SectionObj.h"

namespace section {

// Messages of the database side.
inline constexpr const char* kConnectFailedMessage = "数据库连接失败!";
// Follows kConnectFailedMessage when the project file is there but is no database of this
// program, or its tables cannot be listed (%s: the project's path).
inline constexpr const char* kNotProjectFormat = "文件 %s 不是本程序的项目数据库文件，未打开。";
// A project whose section tables cannot be read as they stand (%s: the project's path); the
// fault follows on the next line.
inline constexpr const char* kSectionTableFaultFormat =
    "项目数据库 %s 的截面数据有误，截面设计程序不能打开。";
// Opens the question of a save that finds sections another program changed since they were
// read; the sections follow, one a line (ConflictText).
inline constexpr const char* kConflictHead =
    "以下截面在截面设计程序读入后已被其他程序（如主程序的上构截面节线设计）修改：";
// Ends that question.
inline constexpr const char* kConflictChoices =
    "是否用截面设计程序中的这些截面覆盖项目中的？\n"
    "是：覆盖；否：保留项目中的这些截面（放弃截面设计程序对它们的修改），保存其他截面；"
    "取消：暂不保存。";
// Follows the question's sections when nothing can ask it: nothing was written.
inline constexpr const char* kConflictNotSavedFormat = "截面数据未写入数据库 %s。";
// The largest section number: the node-line tables are named by it, the main program's
// station table refers to it.
inline constexpr int kMaxSectionNo = 99999;
// %s: the database path.
inline constexpr const char* kSaveConnectFailedFormat = "连接数据库 %s 失败!";
inline constexpr const char* kSaveOpenFailedFormat = "打开数据库 %s 失败!";
// Shown when a statement of a save fails; the project is then left as it was. %s: the
// database path.
inline constexpr const char* kSaveWriteFailedFormat = "写入数据库 %s 失败，截面数据未保存!";
// Shown when the main program computes the project (F5) and goes on beyond
// kComputationWaitMs: nothing written, the designer keeps its sections and can save again.
inline constexpr const char* kSaveWhileComputingFormat =
    "主程序正在计算项目 %s，截面数据未保存。请在计算结束后再保存。";
inline constexpr int kComputationWaitMs = 2000;
// Shown in place of it when another connection holds the project's write lock (the main
// program while one of its data dialogs is open), with SQLite's own text after it. The
// designer keeps its sections and can save again.
inline constexpr const char* kSaveLockedMessage =
    "项目正被主程序的数据对话框编辑，截面数据未保存。请关闭主程序中打开的数据对话框后再保存。";
// The value the database reads back from `value` written with `decimals` decimals; none for a value
// that is not finite, which has no such text.
std::optional<double> StoredDecimals(double value, int decimals);
// Follows NegativeHbtFault when a save is refused for it (%s: the database path).
inline constexpr const char* kSaveRefusedFormat =
    "截面数据未写入数据库 %s，请修改或删除该截面后再退出。";
// A message format with its %s replaced by `path`.
std::string WithPath(const char* format, const std::string& path);

// The project database password: the registry value DatabasePassword of \Software\Vantry,
// "marigold" when it is not set.
std::string ProjectDatabasePassword();

// Torsion dimensions and mean flange thickness of one section (ComputeHbtValues).
struct CHbtRecord {
    int m_nCategory = 0;   // m_nType1 of the section
    int m_nNodeCount = 0;  // 组合前节线数 of a composite section, else 组合后节线数
    // Height and total width (初始宽度 + 加浇宽度) of node line k at position k (1..29).
    std::array<double, 30> m_fHeights{};
    std::array<double, 30> m_fWidths{};
    double m_dTopCalcWidth = 0.0;
    double m_dBottomCalcWidth = 0.0;
    std::array<double, 8> m_dHBT{};   // HBT1..HBT8
    double m_dFlangeThickness = 0.0;  // 翼缘平均厚度, m (−1.0 for hollow slabs)
};

// What the project holds under one section number, as stored, in table order: its rows of
// 截面信息, 截面类型 and 截面坐标 (every column), and the rows of its node-line and HBT tables
// (none when the table is missing).
struct CSectionRows {
    using Rows = std::vector<std::vector<CVariant>>;
    Rows info;
    Rows parameters;
    Rows points;
    std::optional<Rows> nodeLines;
    std::optional<Rows> hbt;
};
bool operator==(const CSectionRows& a, const CSectionRows& b);
// The tables (by name) in which two holdings of section n differ, in the order above.
std::vector<std::string> DifferingTables(int sectionNo, const CSectionRows& a,
                                         const CSectionRows& b);

// What the project held of a section when it was read (or last written), and the section as
// read.
struct CStoredRows {
    CSectionRows rows;
    std::shared_ptr<const COrnavObj> read;
};

// The user's answer when a save finds sections that another program changed since they were
// read: the designer's sections written over them, the project's kept (the designer's changes
// of those sections given up, its other changes written), or nothing written for now.
enum class ConflictChoice { Overwrite, KeepProject, Cancel };

class CSectionDoc {
  public:
    CSectionDoc();
    virtual ~CSectionDoc();
    CSectionDoc(const CSectionDoc&) = delete;
    CSectionDoc& operator=(const CSectionDoc&) = delete;

    // ---- Lookups -------------------------------------------------------------------------
    // The first template of that category and number; nullptr when none.
    COrnavObj* FindTemplate(int type1, int type2) const;
    int CountTemplates(int type1) const;
    // The section of that number; nullptr when none.
    COrnavObj* FindSection(int sectionNo) const;
    COrnavObj* GetSection(int sectionNo) const { return FindSection(sectionNo); }
    // The template's name (GBK bytes as the library holds it); "" when there is none.
    std::string GetTemplateName(int type1, int type2) const;
    // Width and height in pixels of the current template's picture (m_nCurType1,
    // m_nCurType2); both 0.0 when there is no such template or picture.
    void GetBitmapSize(double& width, double& height) const;

    // ---- Node lines from outlines --------------------------------------------------------
    // The crossing list, in the order (y, then x) of CGeoTaggedPoint.
    const std::vector<CGeoTaggedPoint>& Cuts() const { return m_listCuts; }
    // Empties the crossing list and forgets the levels cut.
    void ClearCuts();
    // Whether the crossing list holds a crossing at that position (any tag).
    bool IsLevelCut(const CGeoPoint& point) const;
    // Adds the crossings of every line, arc (as eight chords) and polygon (consecutive
    // geometry points; closed only when its last point repeats its first) of `t` with the
    // level point.m_y. A level that was cut since the list was last emptied is not cut again;
    // a segment ending on the level that repeats one already cut there (either direction)
    // adds nothing.
    void CutElementsAtLevel(const COrnavObj& t, const CGeoPoint& point);
    // Adds the crossing of one segment: a crossing inside it with both tags; an end point on
    // the level with tag 0 when the segment goes on above, else 1. A segment on the level
    // adds nothing.
    void CutSegment(const CGeoPoint& p, const CGeoPoint& q, double level);
    // Sorted insertion. An equal crossing (position and tag) already present keeps the new
    // one out, unless `repeat`: then it is added as well. End points of segments are added
    // with `repeat`, so that a point where the outline only touches the level (two segments
    // going on to the same side) counts once per segment and the crossings of its level
    // still pair. CutElementsAtLevel cuts an edge drawn twice (a polygon over lines along the
    // same edges) only once per level.
    void InsertCut(const CGeoTaggedPoint& point, bool repeat = false);
    // Empties the crossing list and cuts `t` at the height of every line end and start, arc
    // point and polygon point, each level once. The template derivation and the
    // drawing-file import both use it before NodeLinesFromPolygons. The work and the number
    // of crossings grow with the times a segment spans a vertex height: above `limit` of
    // them it cuts nothing and returns false.
    bool CutAtVertexLevels(const COrnavObj& t,
                           std::size_t limit = std::numeric_limits<std::size_t>::max());
    // Replaces the node lines of section n by those of the crossing list and sets its
    // outline values (see the implementation for the walk).
    void NodeLinesFromPolygons(int sectionNo);
    // The same for a section held outside the section list.
    void NodeLinesFromPolygons(COrnavObj& section);
    // For a template instance: copies the section's parameter values into its library
    // template (pairwise, up to the shorter list), evaluates the template's geometry at scale
    // 1.0 and derives the section's node lines from it.
    void DeriveTemplateNodeLines(int sectionNo);
    void DeriveTemplateNodeLines(COrnavObj& section);

    // ---- Torsion dimensions --------------------------------------------------------------
    // Fills `record` from section n; leaves it as constructed when there is no section n.
    // HBT1..HBT8 and the flange thickness come from the section's parameters by name (exact
    // bytes; a missing name counts −1.0), by category (m_nType1) and number (m_nType2). A
    // standard library names its templates' dimensions accordingly:
    //   箱形 1-3   H TH BH D TW BW W H1 H2 H3 C1 C2 (3 also CW)
    //   箱形 4-11  H DS DX D TW BW W H1 H2 H3 CL DL CR DR (5, 7-11 also B1)
    //   T形 1      H H1 H2 H3 H4 H5 TW B1 B2 BW      T形 2  H H1 H2 H3 TW B1 B2
    //   T形 3      H H1 H2 H3 TW B1 B2 B3 B          T形 4  H H1 H2 H3 H5 H6 TW B1 B2 B3 BW
    //   T形 5      H H1 TW B1 B2                     T形 6  H H1 H2 H3 H4 TW B1
    //   空心板 1   H H1 H2 B B1 B2 a b               空心板 2  H HT HB TW BW W C d
    //   空心板 3   H H1 H2 B B1 B2                   空心板 4, 9  H H1 H2 R TW c d
    //   空心板 5   H H2 R TW BW                      空心板 6  H H1 B R
    //   空心板 7   H H1 H2 R TW c d                  空心板 8  H H1 H2 H3 R TW c d
    //   空心板 10  H H2 H3 BW TW B c d               空心板 11 H H2 H3 TW BW B C a c d e
    // 其它 (4) computes nothing: HBT 0.0 and the default thickness. Numbers outside these
    // lists give HBT 0.0; the thickness is the default (−1.0 for every 空心板).
    void ComputeHbtValues(CHbtRecord& record, int sectionNo) const;
    void ComputeHbtValues(CHbtRecord& record, const COrnavObj& section) const;
    // "" when the torsion dimensions a save writes for `section` are all at least 0 as
    // stored (six decimals), or when it writes none (a section without parameters); else
    // names the section and its first negative HBT. A negative torsion dimension (a missing
    // parameter counts −1.0) would go on into the main program's torsion array.
    std::string NegativeHbtFault(const COrnavObj& section) const;

    // ---- Section tables ------------------------------------------------------------------
    // Opens the connection (kept open afterwards) and reads the section tables; false with
    // kConnectFailedMessage when the project cannot be opened (and kNotProjectFormat when
    // the file is there), false with kSectionTableFaultFormat and the fault when its section
    // tables are damaged. Nothing is written. What it read of each section is kept
    // (CStoredRows), for the comparison of a later save.
    bool LoadFromDatabase(const std::string& path);
    // Opens the connection and writes, in one transaction, the sections that changed since
    // they were read (!IsAsStored) and deletes those deleted (or renumbered) since: their
    // rows of 截面信息 and 截面类型 (each row replaced in place, surplus ones deleted, new
    // ones added), of 截面坐标 (for a polygon section, or where one was), their node-line and
    // HBT tables. Nothing else of the project is touched. First, inside the transaction, what
    // the project holds of each of those sections is compared with what it held when they
    // were read (under a number of no section, what it held then; a number the designer did
    // not see: nothing): when another program changed one meanwhile, or a section is to take
    // a number under which rows of 截面类型 or 截面坐标 of no section lie, nothing is written
    // yet and m_fnAskConflict is asked, with the sections and their tables named
    // (ConflictText): Overwrite writes them as the designer holds them,
    // KeepProject leaves them as the project holds them and writes the others, Cancel writes
    // nothing (m_bSaveCancelled). Without m_fnAskConflict nothing is written either: the text
    // is shown as a message. Any failing statement rolls everything back, shows
    // kSaveWriteFailedFormat and gives false: the project is then unchanged. On success the
    // modified flag is cleared and what was written becomes what the next save compares with.
    // A project held by another writer (SQLite busy or locked after the busy timeout) shows
    // kSaveLockedMessage instead and sets m_bSaveLocked: a later save may succeed.
    // A section with a negative torsion dimension (NegativeHbtFault) is refused before the
    // project is opened: its message, m_bSaveRefused, and nothing written. While the main
    // program computes the project it waits up to m_nComputationWaitMs, then shows
    // kSaveWhileComputingFormat and sets m_bSaveLocked.
    bool SaveToDatabase(const std::string& path);
    int m_nComputationWaitMs = kComputationWaitMs;
    bool m_bSaveLocked = false;
    bool m_bSaveRefused = false;
    // The last save was put off when asked (or could not ask).
    bool m_bSaveCancelled = false;
    // Asks the user what to do with the sections another program changed (the window
    // program's question); its text ends with kConflictChoices.
    std::function<ConflictChoice(const std::string& text)> m_fnAskConflict;
    // kConflictHead, then one line a section another program changed (by number), each with
    // what it is and the tables that differ.
    std::string ConflictText(const std::map<int, std::vector<std::string>>& changed) const;
    // The steps of SaveToDatabase (inside its transaction); false at the first failure.
    // The tables 截面类型 and 截面坐标 created when missing, the columns of the three shared
    // tables added when missing.
    bool CreateSectionTables();
    // Writes the sections of `numbers` (deleting what the project holds under a number no
    // section of the list has).
    bool WriteSectionTables(const std::set<int>& numbers);
    bool WriteNodeLineTables(int sectionNo);
    // Rebuilds the section list from the tables (the templates must be attached first).
    // Damage that leaving would turn into lost sections or a failed save leaves the list
    // empty and gives false with `fault` naming table, row and value: no table 截面信息; a
    // 截面信息 without rows while 截面类型, 截面坐标 or node-line tables hold rows (a new
    // project has none of them); a section number that is no whole number from 1 to
    // kMaxSectionNo, or one that repeats; a text, a blob or a non-finite value in a number
    // column of 截面信息 or of a section's node-line table (an empty cell or a blank text
    // reads as 0 there); a blob in 组合截面 or 字段名称; a column missing from a node-line
    // table, 截面类型 or 截面坐标; in 截面类型 and 截面坐标 a section number that is no finite
    // number, or a listed section's row holding anything but a finite number in 截面类型1,
    // 截面类型2, 字段值, or in 多边形编号, 坐标点编号, X, Y (empty included). The work is
    // bounded by the rows, whatever the numbers.
    // A section that lost a row of 截面类型 or 截面坐标 is refused too, naming section, table
    // and row: a template section whose parameters are not exactly those of its library
    // template (a row with a field name the template lacks, an empty one included, or a
    // parameter missing), a section without rows that has a table 第N类截面参数HBT and a
    // 截面信息 row as the designer writes a template section's (one that lost them all), a
    // polygon section whose vertex numbers have a
    // gap, and a row without a section number that could be a listed section's (see
    // LostRowsFault in SectionTables.cpp). Rows that are no listed section's stay in the
    // project as they are.
    bool ReadSectionTables(std::string& fault);

    // "" when the library attached holds the template (category and number) of every
    // template section; else names the first section without one, the template it refers to
    // and the library file. Such a section could neither be shown nor written back: its
    // torsion dimensions and flange thickness come from its template.
    std::string MissingTemplateFault() const;
    // Whether the template of a template section draws from the section's parameters the
    // node lines the section holds (to six decimals). A template deleted in the template
    // editor moves those after it to other numbers; node lines typed by hand (here or in the
    // main program) differ too. True for any other section. Such a section is kept as
    // stored until it is changed; 修改 asks first.
    bool DrawsStoredNodeLines(const COrnavObj& section);
    // "" when every parameter a formula of template `t` names is one of its parameters; else
    // names the template, the parameter and the library file.
    std::string FormulaParameterFault(const COrnavObj& t) const;
    // Whether the section holds what it held when it was read, under the same number, in
    // everything a save writes of it (number, kind, template, parameters, polygon points,
    // node lines, the columns of 截面信息): a save then leaves its rows as they are.
    bool IsAsStored(const COrnavObj& s) const;
    // The library file the templates were read from ("" before one is attached).
    std::string m_strLibraryPath;

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { SetUnsaved(modified, m_bEditing); }
    // A section being made or modified in the window (新增 or 修改, until 保存 or the edit is
    // given up): not yet in the document, but work the user has not saved.
    void SetEditingFlag(bool editing) { SetUnsaved(m_bModified, editing); }
    // Told whenever the designer starts or stops holding unsaved work (a change not yet
    // written into the project, or a section being edited): the designer tells the main
    // program.
    std::function<void(bool unsaved)> m_fnUnsavedChanged;

    // The templates of the attached library and the sections of the project; the document
    // owns them.
    std::vector<std::unique_ptr<COrnavObj>> m_listTemplates;
    std::vector<std::unique_ptr<COrnavObj>> m_listSections;
    // Declared in this order: the connection outlives the recordset and the command.
    CAdoConnection m_adoConnection;
    CAdoRecordSet m_adoRecordSet;
    CAdoCommand m_adoCommand;
    int m_nCurSection = 0;  // the section the form shows; 0 for none
    int m_nCurType1 = 1;    // the current template: category 1..4
    int m_nCurType2 = 0;    // and number; 0 while none is selected

  private:
    bool OpenConnection(const std::string& path);
    // Runs one statement with its values bound in order; false when it fails.
    bool Run(const std::string& sql, const std::vector<CVariant>& values = {});
    bool DropTable(const std::string& name);
    // What the project holds now under each of `numbers`; false when a table cannot be read.
    // `rowids` (when given) receives, by number and table, the rowids of its rows of the
    // shared tables in the same order.
    struct RowIds {
        std::vector<long> info, parameters, points;
    };
    bool ReadRowsOf(const std::set<int>& numbers, std::map<int, CSectionRows>& rows,
                    std::map<int, RowIds>* rowids = nullptr);
    // Replaces the rows of `table` at `rowids` by `values` (one row each, for `columns`):
    // updated in place pairwise, surplus rows deleted, further ones inserted, with `extra`
    // (column and value of each new row) in front.
    bool ReplaceRows(const std::string& table, const std::vector<std::string>& columns,
                     const std::vector<long>& rowids,
                     const std::vector<std::vector<CVariant>>& values,
                     const std::function<std::vector<CVariant>()>& extra = {},
                     const std::string& extraColumn = {});

    std::vector<CGeoTaggedPoint> m_listCuts;
    std::vector<double> m_listLevelsCut;
    bool m_bModified = false;
    bool m_bEditing = false;
    void SetUnsaved(bool modified, bool editing) {
        const bool before = m_bModified || m_bEditing;
        m_bModified = modified;
        m_bEditing = editing;
        if ((modified || editing) != before && m_fnUnsavedChanged)
            m_fnUnsavedChanged(modified || editing);
    }
    // The rows of every section as read, by its number as read.
    std::unordered_map<int, CStoredRows> m_storedRows;
    // What the project held, when it was read, under numbers of no section.
    std::unordered_map<int, CSectionRows> m_unlistedRows;
};

}  // namespace section
