#pragma once
// Which result table a node of the result tree shows, how the page is laid out for it and
// which diagram goes with it. Plain logic: the window applies what these functions decide.

#include <QString>
#include <QStringList>
#include <string_view>

namespace vantry::views {

enum class ResultLayout { GridOnly, SectionSelector, SectionAndStress, GridAboveDiagram };

enum class ResultDiagram {
    None,
    InfluenceLine,
    BendingCapacity,
    PrincipalTension,
    CrackCheck,
    StressCheck,
};

struct ResultNodeView {
    bool matched = false;       // false: nothing to open, the label stays empty
    QString sql;                // for ADOQuery1; with %1 for the section where fillSections
    QString table;              // the result table the query reads
    QString label;              // LabelOut
    int girderKind = 0;         // 1 edge girder, 2 middle girder, 0 none
    bool fillSections = false;  // refill the section list first, query with its text
    bool readTendonFpk = false;
    bool titleTendonPoints = false;
    bool gridFillsPage = false;  // Panel5 fills the page, Panel6 hidden
    ResultDiagram diagram = ResultDiagram::None;
    QString diagramTable;  // for the stress check diagram
};

// A table name of the engines' result catalogue (engine::results::k...Table) as the views
// query it.
QString ResultTableName(std::string_view catalogueName);

// The page layout for a node text (the parent is not looked at).
ResultLayout LayoutOfNode(const QString& text);

// Girder kind of a check group: 1 for "主梁验算结果" and "边梁验算结果", 2 for "中梁验算结果",
// 0 for any other parent.
int GirderKindOfGroup(const QString& parentText);
QString GirderKeyOfKind(int kind);  // "边梁" or "中梁"

// The view of a node. girderCount is 主梁片数, computeBeamCount the girders computed.
ResultNodeView ResolveResultNode(const QString& text, const QString& parentText, int girderCount,
                                 int computeBeamCount);

// The result table a node shows (内力表 for the force nodes), empty for a group.
QString ResultNodeTable(const QString& text, const QString& parentText, int girderCount,
                        int computeBeamCount);

// The table of the internal forces, the first Forsel writes: a project holds results of a
// run once it holds this table.
QString ForceTableName();
// The caption of a result node whose table the project does not hold (no run has computed
// it, or the last one stopped before it): what the page says in place of the table.
QString NotComputedCaption(const QString& nodeText);

// Force nodes: the force kind ("弯矩", ...) and the label suffix; empty for other texts.
struct ForceKind {
    QString kind;
    QString suffix;
};
ForceKind ForceKindOfNode(const QString& text);
QString ForceTableSql(const QString& combination, const QString& kind, const QString& girder);

// Items of the section selector for a girder whose longitudinal table has `rows` rows.
QStringList SectionItems(int rows);

// The next sort of a title click: "DESC" when the current sort holds "ASC", else "ASC".
QString NextSort(const QString& currentSort, const QString& field);
// The query text with its sort appended (an empty sort leaves it as it is).
QString SortedSql(const QString& sql, const QString& sort);

// Queries of the section and stress selectors for the node text; empty for other nodes.
QString SectionChangeSql(const QString& nodeText, int kind, const QString& section,
                         const QString& stress);
QString StressChangeSql(const QString& nodeText, int kind, const QString& section,
                        const QString& stress);

// The stress table of a stress check node ("持久状况应力验算" gives "持久状况应力验算表"),
// empty for other texts.
QString StressTableOfNode(const QString& text);

// True when a text is one of the selector items, so that it may stand as a column name or
// a value in the query text.
bool IsLoadCombination(const QString& text);
bool IsStressKind(const QString& text);
QStringList LoadCombinations();
QStringList StressKinds();

}  // namespace vantry::views

namespace vantry::views {
// 最大应力 of a tendon below 0.65 fpk shows green; at or above it, red.
inline bool TendonStressIsLow(double stress, double fpk) {
    return stress < 0.65 * fpk;
}
// Whether a node's grid is the one with a column TendonStressIsLow colours: the node named
// as the tendon stress table.
bool IsTendonStressNode(const QString& nodeText);
// Whether a grid column is the one TendonStressIsLow colours: the field 最大应力 of the
// tendon stress table, in the grid of the node named as that table.
bool IsTendonMaxStressColumn(const QString& nodeText, const QString& field);
}  // namespace vantry::views
