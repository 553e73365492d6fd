#pragma once
// The two navigation trees of the main window as plain data: the input tree (one node per
// input view) and the result tree (one node per result view). Their shape follows the
// project's switches (structure type, design or check mode, edge and middle girders alike
// or not, number of section types, number of girders). No widgets here: the main form turns
// the nodes into tree items and keeps pointers to the shortcut nodes.

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "main/project/InputTableNames.h"  // the tables the trees name (re-exported)
#include "main/project/StoredChoices.h"

namespace vantry {

enum class TreeNodeKind {
    Root,    // the tree's root
    Group,   // a node that only groups others (no view of its own)
    List,    // a one-row table shown as name/value pairs
    Grid,    // an item table shown as a grid
    Result,  // a result view (shown by the result views)
};

// Nodes of the trees that commands, dialogs and the computation select afterwards.
enum class TreeShortcut {
    None,
    // input tree
    Control,
    Notation,
    Section,
    Torsion,
    Transverse,
    Longitudinal,
    Reinforcement,
    Material,
    Load,
    // result tree
    Moment,
    BendingCheck,
    CrackCheck,
    InclinedCrack,
    PersistentStress,
    TransientStress,
    BendingDesign,
    CrackDesign,
    ShearDesign,
};

struct TreeNode {
    QString text;
    TreeNodeKind kind = TreeNodeKind::Group;
    QString table;  // the table behind an input node ("" for groups and result nodes)
    TreeShortcut shortcut = TreeShortcut::None;
    std::vector<TreeNode> children;

    // The first node of this subtree (itself included) that carries the shortcut, or
    // nullptr.
    const TreeNode* find(TreeShortcut s) const;
    // The first node of this subtree with that text, or nullptr.
    const TreeNode* findText(const QString& text) const;
};

// What the input tree depends on.
struct InputTreeSwitches {
    QString structureType;       // 控制信息.结构类型
    QString calculation;         // 控制信息.计算信息
    QString sectionsAlike;       // 控制信息.边中梁截面是否相同
    QString reinforcementAlike;  // 控制信息.边中梁配筋是否相同
    QString method;              // 控制信息.预应力工艺
    QString estimateAlike;       // 预应力筋设计.边中梁钢束预估信息
    int sectionCount = 0;        // rows of 截面信息
};

// What the result tree depends on.
struct ResultTreeSwitches {
    QString structureType;       // 控制信息.结构类型
    QString reinforcementAlike;  // 控制信息.边中梁配筋是否相同
    int girderCount = 0;         // 上构主跨横向信息.主梁片数
    int computeBeamCount = 0;    // girders computed (the main form's FComputeBeamCount)
};

// The section type whose node-line table the text names, when that type is one of
// 1..sectionCount; 0 otherwise. The number is written without leading zeros.
int SectionTypeOfNode(const QString& text, int sectionCount);

// The trees from the switches alone.
TreeNode BuildInputTreeNodes(const QString& projectName, const InputTreeSwitches& s);
TreeNode BuildResultTreeNodes(const ResultTreeSwitches& s);

// The switches read from the open project: 控制信息 and 截面信息, and 预应力筋设计 only
// when a design-mode project reinforces edge and middle girders differently. Settings
// tables without a row read as empty texts and zeros. Throws DatabaseError when a template
// table is missing.
InputTreeSwitches ReadInputTreeSwitches(QSqlDatabase db);
// 控制信息 and 上构主跨横向信息; computeBeamCount is the caller's.
ResultTreeSwitches ReadResultTreeSwitches(QSqlDatabase db, int computeBeamCount);

// A field of a row read with "select *": an empty record (a settings table without a row)
// reads as null; a missing column throws DatabaseError, also one that older project files
// lack until the dialog editing it adds it.
QVariant FieldValue(const QSqlRecord& row, const QString& table, const QString& column);
// The same for a column that older project files lack until a dialog adds it, where a field
// error is not wanted: null while it is missing.
QVariant LaterFieldValue(const QSqlRecord& row, const QString& table, const QString& column);

// Number of rows of 截面信息.
int SectionCount(QSqlDatabase db);

}  // namespace vantry
