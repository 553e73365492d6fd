// The compute command of the main window: it hands the open project to the computation
// driver and turns the window to the results afterwards.
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "main/engineio/ComputationDriver.h"
#include "main/engineio/EngineSettings.h"
#include "main/engineio/InputDeckWriter.h"
#include "main/mainform/TFrm_Main.h"
#include "main/project/Commands.h"
#include "main/project/InputBrowser.h"
#include "main/project/ProjectDb.h"
#include "main/project/ReadOnlyProject.h"
#include "main/views/ResultNodes.h"
#include "platform/ui/MessageBox.h"

namespace {

using vantry::engineio::ComputationDriver;

// While an engine runs the window cannot be closed: the driver is still working on it.
class CloseGuard : public QObject {
  public:
    explicit CloseGuard(QObject* window) : window_(window) { window_->installEventFilter(this); }
    ~CloseGuard() override { window_->removeEventFilter(this); }
    CloseGuard(const CloseGuard&) = delete;
    CloseGuard& operator=(const CloseGuard&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QObject* window_;
};

}  // namespace

// The driver's window side on the main form.
class TFrm_Main::FormHost : public vantry::engineio::ComputationHost {
  public:
    explicit FormHost(TFrm_Main& form) : form_(form) {}

    QSqlDatabase database() override { return form_.ADOConnection1(); }
    void addLogLine(const QString& line) override { form_.Memo1->appendPlainText(line); }
    void clearLog() override { form_.Memo1->clear(); }
    void keepAlive() override {
        // Repaints, timers and the new log lines. The window's clicks, keys and close box
        // wait in the window system's queue and act, in their order, once the run is over:
        // nothing typed is lost, and a close asked for during the run closes afterwards.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void setProgress(int position) override { form_.ProgressBar1->setValue(position); }
    void showMessage(const QString& text) override { vantry::ui::Inform(&form_, text); }
    void showError(const QString& text, const QString& caption) override {
        vantry::ui::ShowMessage(&form_, vantry::ui::MessageKind::Error, text, caption);
    }
    void writeEngineSettings() override {
        // Girdova.ini names the project opened last by any program: a second program may
        // have opened another one since, and the engines must find this one. A file that
        // cannot be written stops the run before anything is dropped.
        form_.FProjectName =
            vantry::engineio::WriteEngineSettings(form_.FWorkDir, form_.FDatabaseFile);
    }
    void deckWritten(const vantry::engineio::DeckSummary& summary) override {
        form_.FComputeBeamCount = summary.computeBeamCount;
    }
    void projectRestored(int computeBeamCount) override {
        form_.FComputeBeamCount = computeBeamCount;
    }
    void projectNotRestored() override { notRestored = true; }
    // The grid's query: no statement may hold the file while it is replaced.
    void releaseStatements() override { vantry::CloseQuery(*form_.ADOQuery1); }
    void compactProjectDatabase() override { form_.CompactProjectDatabase(); }
    void showResultPages() override {
        form_.ProgressBar1->hide();
        form_.PageControl1->setTabVisible(form_.PageControl1->indexOf(form_.TabSheet2), true);
        form_.PageControl1->setCurrentIndex(1);
        form_.PageControl2->setCurrentIndex(1);
    }

    // A stop could not put the project file back: it holds what the stopped run left.
    bool notRestored = false;

  private:
    TFrm_Main& form_;
};

void TFrm_Main::Menu_ComputeClick() {
    RunCommand("Menu_Compute");
}

void TFrm_Main::ComputeProject() {
    // A project whose file was moved, renamed or replaced since it was opened takes no
    // results, and the engines, which open it by its path, would find another file or none:
    // said before the read-only offer, which would look at whatever stands at the path now.
    if (vantry::ProjectFileMoved(ADOConnection1())) {
        vantry::ui::Inform(this, vantry::ProjectMovedText(FDatabaseFile));
        return;
    }
    // A read-only project (an installed example) is computed as a copy of the user's.
    if (!OfferCopyOfReadOnlyProject())
        return;
    ComputationDriver::DeleteProgressFiles(FWorkDir);

    // Result browsing refuses while this is set; it is cleared however the command ends.
    struct ComputingFlag {
        bool& flag;
        ~ComputingFlag() { flag = false; }
    } computing{FComputing};
    FComputing = true;

    RunComputation();

    // Whatever the run did, the result tree is rebuilt from the input. A project that holds
    // results (this run's, Forsel's of a run the prestressed engine stopped, or the last
    // run's put back after a stop) shows the first girder's moments. One without results (a
    // run refused or stopped before Forsel's forces, on a project never computed) shows its
    // input again, at the control row, with no box for a table no run has written; the
    // report items stay as they were.
    BuildResultTree();
    if (!TableExists(vantry::views::ForceTableName())) {
        FComputing = false;
        FLastInputNode = FControlNode;
        PageControl1->setCurrentIndex(0);
        TreeView1->setCurrentItem(FControlNode);
        TreeView1Click();
        return;
    }
    TreeView2->setCurrentItem(FMomentNode);
    ShowResultNode();
    FLastResultNode = FMomentNode;
    FLastInputNode = FControlNode;
    GenResult->setEnabled(true);
    GenResultForce->setEnabled(true);
}

vantry::engineio::RunEnd TFrm_Main::RunComputation() {
    ProgressBar1->hide();
    ProgressBar1->setRange(0, vantry::engineio::kProgressMax);
    ProgressBar1->setValue(0);

    FormHost host(*this);
    vantry::engineio::SpawnLauncher launcher;
    CloseGuard guard(this);
    try {
        return ComputationDriver(host, launcher, FProgramDir, FWorkDir).run();
    } catch (...) {
        // A stop that ends in an error and could not put the project back: the result tree
        // follows the project the stopped run left, as after every other stop, before the
        // error reaches its box. The error is the one to report.
        if (host.notRestored) {
            try {
                BuildResultTree();
            } catch (const vantry::DatabaseError&) {
            }
        }
        throw;
    }
}
