#pragma once
// The child-table editor: a small grid over one child table (the node lines of a section
// type, the axles of the special vehicle, the tendons of a layer). Built for the parent's
// kind, key, row count and girder mode; the table is created or brought to that many rows
// before the editor is shown.

#include <QSqlDatabase>

#include "DialogHost.h"
#include "main/dialogs/ChildTable.h"
#include "main/dialogs/TableModel.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vantry {
class DataGrid;
}

class TParaForm : public vantry::DataEntryDialog {
  public:
    // Throws DialogError or DatabaseError when the table cannot be prepared; no editor then.
    TParaForm(const QString& kind, int key, int rowCount, int girderMode, QSqlDatabase db,
              QWidget* owner);

    void OpenChildTable(const QString& kind, int key, int rowCount, int girderMode);
    void ReopenChildTable();

    void FormActivate() override;
    // "关闭": posts a pending edit; a tendon table with a positive anchor distance keeps
    // the editor open. True when the editor closed.
    bool BitBtn1Click();
    void DBGrid1KeyDown(int key);
    void DBGrid1TitleClick(int column);
    void DBGrid1DrawColumnCell();

    QString FTableName;
    QString FKeyColumn;
    int FChildRowCount = 0;
    int FGirderMode = 0;

    vantry::DataGrid* DBGrid1 = nullptr;      // the rows of the child table
    vantry::TableModel* ADOQuery1 = nullptr;  // the child table FTableName, keyed on FKeyColumn
    QLabel* Label1 = nullptr;                 // "记录行数："
    QLineEdit* Edit1 = nullptr;               // the row count when the editor opened, read-only
    QPushButton *NavInsert = nullptr, *NavDelete = nullptr, *NavPost = nullptr,
                *NavCancel = nullptr;  // DBNavigator1
    QPushButton* BitBtn1 = nullptr;    // "关闭"

    // Every way of closing: a pending edit is posted.
    bool FormClose() override;
    // Escape and the close box post a pending edit and close without the checks of 关闭;
    // what was posted stays.
    void reject() override;

  private:
    void TitleColumns();
    QSqlDatabase FDb;
    vantry::ChildTableLayout FChildTable;
};
