#pragma once
// What a result view needs of the main window, and nothing more: the project connection,
// the directory the engines wrote their files in, the project base name (the
// prefix of the report files), the result tree's selected node, and the pages of the work
// area it draws into. The main window implements it; a view's tests give their own host.

#include <QSqlDatabase>
#include <QString>
#include <filesystem>

class QTreeWidgetItem;
class QWidget;

namespace vantry {

class ResultHost {
  public:
    virtual ~ResultHost() = default;

    // ADOConnection1: the one connection to the open project.
    virtual QSqlDatabase connection() = 0;
    // The directory of the engines' output files: the main window's working directory.
    virtual std::filesystem::path programDir() = 0;
    // The open project's file name without directory and ".vty".
    virtual QString projectBaseName() = 0;
    // The node selected in the result tree, null when none is.
    virtual QTreeWidgetItem* selectedResultNode() = 0;
    // Page index of the work area (0 the input data, 1 the data table, 2.. the result
    // pages): the widget a view fills, and the step that brings the page to the front.
    virtual QWidget* resultPage(int index) = 0;
    virtual void showResultPage(int index) = 0;
    // The hint panel of the main window's status bar.
    virtual void setStatusHint(const QString& text) = 0;
};

}  // namespace vantry
