#pragma once
// What a data-entry dialog needs of the main window: the project connection and the steps
// that show a save in the input tree, the input browser, the menus and the drawings. The
// main window implements it (TFrm_MainDialogs.cpp); tests give a recording host.
//
// Also the dialogs' way of running a handler: an error that reaches it (a conversion
// error, a database error) is shown in the standard error box and the dialog stays open.

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

#include "main/dialogs/DialogFont.h"
#include "main/project/MainFormRules.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectTrees.h"

class QKeyEvent;
class QTabWidget;

namespace vantry {

namespace ui {
class ImageCanvas;
}

class DialogHost {
  public:
    virtual ~DialogHost() = default;

    // ADOConnection1: the one connection to the open project.
    virtual QSqlDatabase connection() = 0;

    // After a save: page 0 of the left pages (the input tree), the node selected and shown
    // in the input browser (TreeView1Click). A node the tree lacks selects nothing and the
    // browser runs with nothing selected.
    virtual void showInputNode(TreeShortcut node) = 0;
    // Selects the node without running the browser.
    virtual void selectInputNode(TreeShortcut node) = 0;
    virtual void rebuildInputTree() = 0;
    virtual void rebuildResultTree() = 0;
    virtual void expandInputTree() = 0;
    // The reinforcement item of the pre-processing menu (shown, with its caption), the
    // "配筋基本信息" item and the two groups of result items.
    virtual void applyReinforcementMenus(const ReinforcementMenus& menus) = 0;
    // The tendon drawing of girder kind 1 or 2 on the input page, or a cleared drawing for
    // a reinforced-concrete project.
    virtual void drawTendonLayout(int girderKind) = 0;
    // The tendon layout of check mode drawn into a dialog's image: mode 3 the edge girder,
    // mode 4 the middle girder.
    virtual void drawTendonLayoutInto(int mode, ui::ImageCanvas* image) = 0;
    // The hint panel of the main window's status bar.
    virtual void setStatusHint(const QString& text) = 0;
};

// Runs a dialog's handler: errors are shown in the standard error box over parent. False
// when the handler failed. A write refused because the project's file was moved, renamed or
// replaced since it was opened goes to the rescue the main window set: when it saved the open
// project as a new file and moved to it, the handler runs again, writing into the copy, so that
// what the dialog holds is not lost.
bool RunDialogHandler(QWidget* parent, const std::function<void()>& handler);

// The main window's rescue of a project whose file was moved: it asks over the dialog whether
// to save the open project as a new file now, and saves it and moves the project connection to
// it; true when it did. Its own errors are shown by it. The window set last holds it (the
// project connection is one for the program); it clears it when it goes, unless another has
// set its own meanwhile. None set, the refusal is shown as any other error.
using MovedProjectRescue = std::function<bool(QWidget* dialog)>;
void SetMovedProjectRescue(const QWidget* window, MovedProjectRescue rescue);
void ClearMovedProjectRescue(const QWidget* window);

// Before a lowered count deletes rows of the table that hold values, in a dialog without 取消,
// where nothing would bring them back: asks, naming the rows that go. True when nothing is
// to be asked or the answer is Yes.
bool MayCountDeleteRows(QWidget* parent, QSqlDatabase db, const QString& table,
                        const QString& keyColumn, int n, const QString& countName);

// A page control whose tab row the dialog may hide takes no focus, nor does its row (Ctrl+Tab
// changes its pages): it handed the focus to its row, and Tab stopped at a hidden row.
void NoFocusOnPageControl(QTabWidget* pages);

// The page keys of a window, wherever its focus is (a grid's cell and a field included):
// Ctrl+Tab and Ctrl+Shift+Tab go to the next and the previous page whose tab shows, a page
// that holds a page control of its own standing for that control's pages in their order (the
// estimate page's 边梁 and 中梁), round from the last to the first; Ctrl+PgDn and Ctrl+PgUp go
// to the next and the previous page of the outer page control. A page control without its tab
// row shows only the page it shows. The focus goes to the first control of the page shown,
// unless the page's own handler put it there. True when the key is a page key of a window with
// page controls: it is taken, also where no other page shows. Qt's page control turned Ctrl+Tab
// to pages whose tabs it hid and kept it from the outer control when the focus stood in a
// nested one.
bool StepPageByKey(QWidget* window, const QKeyEvent& key);

// A data-entry dialog: 确定 is its default button (OkCancelRow; a dialog that builds its own
// sets it), and Enter presses no other. Its page keys are StepPageByKey's. FormActivate runs once,
// when the dialog is first shown, and FormClose on every way of closing (a button, Escape, the
// close box), both through RunDialogHandler; a FormClose that returns false or fails keeps the
// dialog open.
//
// Everything the dialog writes to the project while it is shown is held in a savepoint taken
// before FormActivate: accepting the dialog (its confirm button, after its checks) keeps it,
// every other way of closing (取消, Escape, the close box) rolls it back, so the project is
// left exactly as it was. A nested dialog's savepoint lies inside its parent's.
class DataEntryDialog : public QDialog {
  public:
    DataEntryDialog(QWidget* owner, QSqlDatabase project);
    ~DataEntryDialog() override;
    virtual void FormActivate() = 0;
    virtual bool FormClose() { return true; }
    // A dialog without a cancel button keeps what it wrote on every way of closing and
    // takes no savepoint.
    virtual bool ClosingKeepsChanges() const { return false; }
    // Before 取消, Escape or the close box give up what the dialog wrote: what is to be
    // written again afterwards (nothing by default).
    virtual std::function<void()> KeptOnCancel() { return {}; }
    bool activated() const { return activated_; }
    void done(int result) override;

    // Widens the dialog, up to the screen's width, until each of its grids shows every
    // column whole. Runs once the dialog has loaded and whenever one of its tabs is chosen.
    void FitToGrids();

  protected:
    // Enter presses the dialog's default button, its 确定, or nothing: on a button that is not
    // the default it presses nothing either (Space presses that button).
    void keyPressEvent(QKeyEvent* event) override;
    // The first show runs FormActivate and fits the grids, then centres the dialog over the
    // main window, a nested dialog included (QDialog centres it over its owner, a dialog,
    // and estimates the frames each level apart): unless the caller placed it.
    void showEvent(QShowEvent* event) override;
    // Closes without FormClose, keeping what the dialog wrote: the close box and Escape of
    // a dialog whose only button is 关闭, which close without its steps. A cell still being
    // typed into is taken into its row first (a text refused keeps the dialog open with it),
    // then post writes the pending rows; when post fails its error is shown and the dialog
    // stays open with what was typed, except on a read-only project, where nothing typed can
    // be kept and the dialog closes once the box has said so (done does the same for a dialog
    // that keeps its changes).
    void CloseKeepingChanges(const std::function<void()>& post);
    // Runs the steps of a 关闭 button that writes as it closes; when they fail because the
    // project is read-only, the dialog closes once the box has said so, as its close box does.
    void RunCloseButton(const std::function<void()>& steps);
    // The row of 确定 and 取消 at the bottom right of a data dialog; creates both buttons.
    QHBoxLayout* OkCancelRow(QPushButton*& ok, QPushButton*& cancel,
                             const char* cancelName = "Btn_Cancel");

  private:
    // How a handler that writes to the project ended; its error, if any, has been shown.
    enum class Writing { Done, Failed, ReadOnly };
    Writing RunWriting(const std::function<void()>& handler);
    // Closes with `result`, keeping what the dialog wrote (its savepoint released); stays open
    // when the release fails, its error shown.
    void Leave(int result);
    // The text of every cell editor still open in the dialog's grids goes to its row. False
    // when a text was refused (its message shown; it stays in its editor).
    bool TakeOpenEditors();
    // No button of the dialog becomes its default by taking the focus or by coming first in
    // the focus order: Qt's dialog makes the first such button the default when none is set,
    // and Enter in a box then pressed a button that changes data (复制边梁数据) or opens
    // another dialog. The button set as the default stays it.
    void KeepDefaultButton();
    // Centres the dialog over the window at the top of its owners, within the screen;
    // nothing without a shown one.
    void CentreOverMainWindow();

    QSqlDatabase project_;
    std::unique_ptr<Savepoint> changes_;
    // What KeptOnCancel gave when the savepoint was undone, until it is written.
    std::function<void()> keptOnCancel_;
    bool activated_ = false;
};

}  // namespace vantry
