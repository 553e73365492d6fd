#pragma once
// The control information row (控制信息) as the control dialog shows it: each stored choice
// as the index of its list item, recognised by exact text.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "main/project/MainFormRules.h"

namespace vantry {

struct ControlChoices {
    int code = 1;             // CB_Code: 0 "85桥梁规范", 1 "2004桥梁规范"
    int structureStyle = 0;   // CB_StructureStyle: 0 prestressed, 1 reinforced concrete
    int computeMethod = 0;    // CB_ComputeMethod: 0 "预应力筋设计", 1 "预应力筋验算"
    int section = 0;          // CB_Section: 0 "相同", 1 "不同"
    int design = 0;           // CB_Design: 0 "相同", 1 "不同"
    int member = -1;          // -1 none, 0 "A类构件" (RadioButton1), 1 "全预应力构件"
    int preStressMethod = 0;  // CB_PreStressMethod: 0 "先张法", 1 "后张法"
    QString importance;       // Edt_zyxx: the importance factor as text
};

// Items of the lists as the dialog shows them.
QStringList CodeItems();
QStringList StructureStyleItems();
QStringList ComputeMethodItems();
QStringList AlikeItems();  // 相同, 不同
QStringList PreStressMethodItems();

// The first row of 控制信息; a value that matches no item keeps the default, an empty table
// gives all defaults. Throws DatabaseError.
ControlChoices LoadControlChoices(QSqlDatabase db);

// Whether the five prestress controls (calculation mode, edge/middle reinforcement, method,
// member class) are enabled for the structure type.
bool PrestressControlsEnabled(int structureStyle);

// Stores the choices in the first row of 控制信息 (inserting it when the table has none).
// The importance factor is converted first: a text that is no number throws
// ConversionError and nothing is written. The calculation mode is written only for a
// prestressed structure, the member class only when one is chosen. Returns the menus that
// the stored choices call for. Throws DatabaseError, leaving the row as it was.
ReinforcementMenus SaveControlChoices(QSqlDatabase db, const ControlChoices& choices);

}  // namespace vantry
