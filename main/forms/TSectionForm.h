#pragma once
// The section types dialog "上构截面节线设计": the table 截面信息 in a grid with its row
// count, and the node lines of each type through the child-table editor.

#include <functional>

#include "DialogHost.h"
#include "main/dialogs/TableModel.h"

class QLabel;
class QLineEdit;
class TParaForm;

namespace vantry {
class DataGrid;
class UpDown;
}  // namespace vantry

class TSectionForm : public vantry::DataEntryDialog {
  public:
    TSectionForm(vantry::DialogHost& host, QWidget* owner);

    void FormCreate();
    void FormActivate() override;
    // Refuses to close while the count differs from the number of rows.
    bool FormClose() override;
    // Its only way out is closing: what was typed is kept.
    bool ClosingKeepsChanges() const override { return true; }
    void UpDown1Click();
    void DBGrid1KeyDown(int key);
    void DBGrid1TitleClick(int column);
    void DBGrid1DrawColumnCell();
    void DBGrid1DblClick();
    void DBGrid1EditButtonClick();

    bool FFirstActivationDone = false;

    QLabel* Label1 = nullptr;                 // "截面类型总数："
    QLabel* Label2 = nullptr;                 // the note on a double click on 组合后节线数
    QLineEdit* Edit1 = nullptr;               // the count of section types
    vantry::UpDown* UpDown1 = nullptr;        // steps Edit1 and sets the grid's rows to it
    vantry::DataGrid* DBGrid1 = nullptr;      // the rows of 截面信息, one per section type
    vantry::TableModel* ADOQuery1 = nullptr;  // the rows of 截面信息

    // Shows the child-table editor modally; tests replace it to look at the editor.
    std::function<void(TParaForm&)> ShowChildEditor;

  private:
    void OpenSectionTable();
    // When another program changed 截面信息 since the grid read it: says so, naming the rows,
    // and reads it again (the count with it); true then.
    bool ReadAgainIfChangedElsewhere();
    vantry::DialogHost& FHost;
};

inline const QString kSectionCountMismatch = QStringLiteral("截面类型总数与表格行数不等?");
// %1: the rows by their key ("截面类型编号 2、截面类型编号 3").
inline const QString kSectionsChangedElsewhere = QStringLiteral(
    "截面信息在本对话框读入后已被其他程序（如截面设计程序）修改：%1。"
    "表格已重新读取，请重新操作。");
