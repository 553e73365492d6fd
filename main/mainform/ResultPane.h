#pragma once
// The result pages of the main window's work area: page 1 "数据表" (the result table, its
// selectors and the diagram below it), page 2 "图形结果" and page 3 "计算书", with their
// widgets under the names the window's handlers use. It is the window as the result views
// see it (ResultHost): the project connection, the engines' directory, the project base
// name, the result tree's node, the work-area pages and the status hint.

#include <QSqlDatabase>
#include <QString>
#include <filesystem>

#include "main/views/ResultHost.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QSplitter;
class QTabWidget;
class QTableView;
class QTextEdit;
class QTreeWidgetItem;
class QWidget;
class TFrm_Main;

namespace vantry::ui {
class ImageCanvas;
}

class ResultPane : public vantry::ResultHost {
  public:
    // Adds the three pages to workArea, the window's PageControl2, after its input page.
    ResultPane(TFrm_Main& window, QTabWidget* workArea);

    QSqlDatabase connection() override;
    std::filesystem::path programDir() override;
    QString projectBaseName() override;
    QTreeWidgetItem* selectedResultNode() override;
    QWidget* resultPage(int index) override;
    void showResultPage(int index) override;
    void setStatusHint(const QString& text) override;

    // Page 1 "数据表". Splitter3 holds Panel5 (the table) above Panel6 (Image2, the diagram);
    // Panel5 holds Panel9 (the caption bar PanelOut and DBGrid2) and, beside the plain bar
    // Splitter5, Panel10 (Image4, CheckBox1, RadioGroup2), which is kept hidden.
    QWidget* ResultTabSheet2 = nullptr;
    QSplitter* Splitter3 = nullptr;
    QWidget *Panel5 = nullptr, *Panel9 = nullptr, *PanelOut = nullptr, *Panel10 = nullptr,
            *Panel6 = nullptr;
    QFrame* Splitter5 = nullptr;
    // The table's caption, and the captions of the selectors: ComboBox1 the load
    // combination, ComboBox2 the section, ComboBox3 the stress kind.
    QLabel *LabelOut = nullptr, *Lbl_Style = nullptr, *Lbl_Stress = nullptr;
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr;
    QTableView* DBGrid2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QGroupBox* RadioGroup2 = nullptr;
    vantry::ui::ImageCanvas *Image2 = nullptr, *Image4 = nullptr;
    // Page 2 "图形结果".
    QWidget *ResultTabSheet3 = nullptr, *PanelImage = nullptr;
    vantry::ui::ImageCanvas* Image1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    // Page 3 "计算书".
    QWidget* ResultTabSheet4 = nullptr;
    QTextEdit* Redt = nullptr;

  private:
    void BuildTablePage();
    void BuildPicturePage();
    void BuildReportPage();

    TFrm_Main& window_;
    QTabWidget* workArea_;
};
