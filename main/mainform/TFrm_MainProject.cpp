// The project file through its life: the connection, the registry values and the recent
// files that go with an open, and new project, open, save as, the set-up after an open, the
// schema upgrade and the compaction after a computation.
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

#include "TFrm_Main.h"
#include "main/engineio/InputDeckWriter.h"
#include "main/forms/FileDialogs.h"
#include "main/mainform/ResultPane.h"
#include "main/project/Commands.h"
#include "main/project/InputBrowser.h"
#include "main/project/MainFormRules.h"
#include "main/project/ProjectCompaction.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectFiles.h"
#include "main/project/ProjectLock.h"
#include "main/project/ProjectRegistry.h"
#include "main/project/ReadOnlyProject.h"
#include "main/project/SchemaUpgrade.h"
#include "main/project/SettingsRows.h"
#include "platform/ui/MessageBox.h"

using vantry::FromPath;
using vantry::ToPath;

namespace {
const QString kProjectFilter = QStringLiteral("Morvel简支梁计算程序数据库 (*.vty)");
const QString kProjectSuffix = QStringLiteral("vty");
const QString kNoProjectListMessage = QStringLiteral("保存文件列表失败.");
// A file is tried on a connection of its own before the project connection moves to it.
const QString kTrialConnection = QStringLiteral("ADOConnection1-trial");
const QString kProjectInUseMessage = QStringLiteral(
    "该项目已在另一个Morvel简支梁计算程序中打开:\n%1\n"
    "不能同时打开,请先在那个程序中打开其他项目或退出。");
const QString kTargetInUseMessage =
    QStringLiteral("文件已在另一个Morvel简支梁计算程序中打开:\n%1\n不能覆盖,请选择另一个文件名。");

// A path longer than the database and its scratch files can take is refused before anything
// is opened or written.
void CheckProjectPath(const QString& path) {
    if (const auto tooLong = vantry::TooLongProjectPath(ToPath(path)))
        throw vantry::ProjectFileError(*tooLong);
}

// The file new project or save as is about to write: a path that fits, and no read-only file
// it would replace.
void CheckTarget(const QString& target) {
    CheckProjectPath(target);
    vantry::CheckWritableTarget(ToPath(target));
}

// The lock of a project file about to be written by new project or save as.
std::shared_ptr<vantry::ProjectLock> LockTarget(const QString& target) {
    auto lock = vantry::LockProject(ToPath(vantry::AbsoluteProjectPath(target)));
    if (!lock)
        throw vantry::ProjectFileError(kTargetInUseMessage.arg(target));
    return lock;
}

vantry::ui::FileDialogRequest ProjectDialog(vantry::ui::FileDialogKind kind, const QString& title,
                                            const QString& initialFile = QString()) {
    return {kind, title, kProjectFilter, kProjectSuffix, initialFile};
}

// The file 另存项目 saves the project as, chosen over parent; empty when none was chosen.
QString ChooseCopyFile(QWidget* parent, const QString& initialFile) {
    return vantry::ui::ChooseFile(
        parent, ProjectDialog(vantry::ui::FileDialogKind::Save,
                              QStringLiteral("另存Morvel简支梁计算程序数据库文件"), initialFile));
}
}  // namespace

void TFrm_Main::SetTitleForProject() {
    setWindowTitle(QStringLiteral("Morvel简支梁计算程序 Larkspan [%1]").arg(FDatabaseFile));
}

// ---- Connection, registry, recent files -------------------------------------------------

namespace {
// Whether the file is a project of this program: a database holding the control row's
// table. Anything else is refused before the open project is closed.
void CheckIsProjectFile(const QString& path) {
    const QString notProject =
        QStringLiteral("文件 %1 不是本程序的项目数据库文件，未打开。").arg(path);
    bool project = false;
    try {
        QSqlDatabase trial = vantry::OpenProjectDatabase(path, kTrialConnection);
        project = vantry::TableExists(trial, vantry::ControlTable());
        trial.close();
    } catch (const vantry::DatabaseError& e) {
        vantry::CloseProjectDatabase(kTrialConnection);
        // A missing file keeps its own message; anything that is no database is no project.
        if (!QFileInfo::exists(path))
            throw;
        throw vantry::ProjectFileError(notProject + QStringLiteral("\n") + e.message());
    }
    vantry::CloseProjectDatabase(kTrialConnection);
    if (!project)
        throw vantry::ProjectFileError(notProject);
}
}  // namespace

void TFrm_Main::OpenDatabaseFile() {
    if (FDatabaseFile.isEmpty())
        return;
    // The engines and the other programs find the project by this path, whatever the
    // current directory is when they start.
    FDatabaseFile = vantry::AbsoluteProjectPath(FDatabaseFile);
    const QString path = FDatabaseFile;
    // A file that does not open, or that another program has open, leaves the open project,
    // its connection, the registry and the recent list as they were.
    std::shared_ptr<vantry::ProjectLock> lock;
    try {
        CheckProjectPath(path);
        CheckIsProjectFile(path);
        lock = vantry::LockProject(ToPath(path));
        if (!lock)
            throw vantry::ProjectFileError(
                (vantry::DesignerOnProject(ToPath(path)) != vantry::DesignerState::None
                     ? vantry::kProjectHeldByDesigner
                     : kProjectInUseMessage)
                    .arg(path));
    } catch (...) {
        FDatabaseFile = FOpenDatabaseFile;
        throw;
    }
    // What a stopped compaction, restore or save as left beside the project; a program
    // still writing them would hold the project's lock. A restore's complete copy is the
    // project as it was before the stopped computation and takes its place.
    vantry::PutBackStoppedRestores(ToPath(path));
    vantry::RemoveCompactionLeftOvers(ToPath(path));
    std::error_code ec;
    std::filesystem::remove(vantry::SaveTempFile(ToPath(path)), ec);
    FShownBeforeOpen = FProjectOpen ? FOpenDatabaseFile : QString();
    vantry::CloseQuery(*ADOQuery1);
    vantry::CloseProjectDatabase(kProjectConnection);
    try {
        vantry::OpenProjectDatabase(path, kProjectConnection);
    } catch (...) {
        FDatabaseFile = FOpenDatabaseFile;
        if (!FOpenDatabaseFile.isEmpty()) {
            try {
                vantry::OpenProjectDatabase(FOpenDatabaseFile, kProjectConnection);
            } catch (const vantry::DatabaseError&) {
                FOpenDatabaseFile.clear();
                FProjectLock.reset();
            }
        }
        throw;
    }
    FOpenDatabaseFile = path;
    FProjectLock = std::move(lock);

    StatusPanels[0]->setText(QStringLiteral("通过前处理菜单输入原始数据"));
}

void TFrm_Main::RecordOpenedProject() {
    const QString path = FOpenDatabaseFile;
    vantry::Registry registry;
    if (auto recent = vantry::RecentFileList::Load(registry)) {
        if (recent->Add(path.toStdString()))
            recent->Save(registry);
        std::array<QString, 4> captions;
        for (int k = 1; k <= 4; ++k)
            captions[static_cast<std::size_t>(k - 1)] = QString::fromStdString(recent->path(k));
        ShowRecentItems(recent->HighestFilled(), captions);
    } else {
        vantry::ui::Inform(this, kNoProjectListMessage);
    }
    vantry::WriteCurrentDatabase(registry, path.toStdString());
}

bool TFrm_Main::TableExists(const QString& name) {
    // sqlite_master keeps the names as created: the comparison here is exact, while SQLite's
    // own lookup ignores ASCII case.
    const auto rows = vantry::SelectAll(
        ADOConnection1(), QStringLiteral("select name from sqlite_master where type in "
                                         "('table','view') and name not like 'sqlite\\_%' "
                                         "escape '\\'"));
    for (const auto& row : rows)
        if (row.value(0).toString() == name)
            return true;
    return false;
}

void TFrm_Main::OpenRecentFile(int k) {
    const auto recent = vantry::RecentFileList::Load(vantry::Registry());
    if (!recent) {
        vantry::ui::Inform(this, QStringLiteral("无法打开你所选择的文件"));
        return;
    }
    if (recent->path(k).empty())
        return;
    FDatabaseFile = QString::fromStdString(recent->path(k));
    OpenDatabaseFile();
    LoadProjectView();
}

void TFrm_Main::RecentFile1Click() {
    OpenRecentFile(1);
}
void TFrm_Main::RecentFile2Click() {
    OpenRecentFile(2);
}
void TFrm_Main::RecentFile3Click() {
    OpenRecentFile(3);
}
void TFrm_Main::RecentFile4Click() {
    OpenRecentFile(4);
}

// ---- New, open, save as -----------------------------------------------------------------

void TFrm_Main::CreateProjectClick() {
    NewProjectFromTemplate();
}
void TFrm_Main::OpenProjectClick() {
    ChooseAndOpenProject();
}
void TFrm_Main::SaveAsProjectClick() {
    SaveProjectAs();
}

void TFrm_Main::NewProjectFromTemplate() {
    const auto templateFile = FProgramDir / "Girdova.mob";
    if (!std::filesystem::is_regular_file(templateFile)) {
        vantry::ui::Inform(
            this, QStringLiteral("找不到核心数据库。您可能没有正确安装Morvel简支梁计算程序。"));
        return;
    }
    const QString chosen = vantry::ui::ChooseFile(
        this, ProjectDialog(vantry::ui::FileDialogKind::Save,
                            QStringLiteral("新建Morvel简支梁计算程序数据库文件")));
    if (chosen.isEmpty())
        return;
    CheckTarget(chosen);
    const auto targetLock = LockTarget(chosen);
    vantry::CreateProjectFromTemplate(templateFile, ToPath(chosen));

    FDatabaseFile = chosen;
    OpenDatabaseFile();
    ClearImage(Image3);
    FProjectOpen = true;
    LoadProjectView();
    // A new project has no results; a finished computation shows the tab again, and so does
    // the next project opened.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), false);
}

void TFrm_Main::ChooseAndOpenProject() {
    PageControl2->setCurrentIndex(0);
    const QString chosen = vantry::ui::ChooseFile(
        this, ProjectDialog(vantry::ui::FileDialogKind::Open,
                            QStringLiteral("打开Morvel简支梁计算程序数据库文件")));
    if (chosen.isEmpty())
        return;
    FDatabaseFile = chosen;
    OpenDatabaseFile();
    LoadProjectView();
}

void TFrm_Main::SaveProjectAs() {
    SaveProjectCopy(FDatabaseFile);
}

void TFrm_Main::SaveProjectCopy(const QString& initialFile) {
    if (FDatabaseFile.isEmpty() || !MayLeaveDesignerProject(vantry::kSaveAsWithDesignerOpen))
        return;
    const QString chosen = ChooseCopyFile(this, initialFile);
    if (chosen.isEmpty())
        return;
    // A project whose file was moved, renamed or replaced since it was opened is copied from
    // its connection, which still reads it whole: its path names another file or none.
    const bool moved = vantry::ProjectFileMoved(ADOConnection1());
    if (!moved)
        vantry::CheckSaveAsTarget(ToPath(FDatabaseFile), ToPath(chosen));
    CheckTarget(chosen);
    const auto targetLock = LockTarget(chosen);
    if (moved)
        vantry::CopyOpenProject(ADOConnection1(), ToPath(chosen));
    else
        vantry::CopyProjectFile(ToPath(FDatabaseFile), ToPath(chosen));

    FDatabaseFile = chosen;
    OpenDatabaseFile();
    ShowSavedCopy();
}

void TFrm_Main::ShowSavedCopy() {
    RecordOpenedProject();
    WriteEngineSettings();
    BuildInputTree();
    TreeView1->expandAll();
    SetTitleForProject();
}

bool TFrm_Main::SaveMovedProjectForDialog(QWidget* dialog) {
    QSqlDatabase db = ADOConnection1();
    if (!FProjectOpen || !db.isOpen() || !vantry::ProjectFileMoved(db))
        return false;
    if (!vantry::ui::AskYesNo(dialog, vantry::ProjectMovedSaveQuestion(FOpenDatabaseFile)) ||
        !MayLeaveDesignerProject(vantry::kSaveAsWithDesignerOpen))
        return false;
    try {
        const QString chosen = ChooseCopyFile(dialog, FOpenDatabaseFile);
        if (chosen.isEmpty())
            return false;
        const QString path = vantry::AbsoluteProjectPath(chosen);
        CheckTarget(path);
        auto lock = LockTarget(path);
        // The dialog's tables and savepoints stay on the connection, which moves to the copy.
        vantry::MoveProjectConnection(db, path, [&] { vantry::CopyOpenProject(db, ToPath(path)); });
        FDatabaseFile = path;
        FOpenDatabaseFile = path;
        FProjectLock = std::move(lock);
    } catch (const vantry::DatabaseError& e) {
        vantry::ui::ShowError(dialog, e.message());
        return false;
    } catch (const std::exception& e) {
        vantry::ui::ShowError(dialog, QString::fromUtf8(e.what()));
        return false;
    }
    RunHandler([this] { ShowSavedCopy(); });
    return true;
}

bool TFrm_Main::MayLeaveDesignerProject(const QString& question) {
    if (!FProjectOpen || FOpenDatabaseFile.isEmpty() ||
        vantry::DesignerOnProject(ToPath(FOpenDatabaseFile)) != vantry::DesignerState::Unsaved)
        return true;
    return vantry::ui::AskYesNo(this, question.arg(FOpenDatabaseFile));
}

bool TFrm_Main::OfferCopyOfReadOnlyProject() {
    const auto project = ToPath(FDatabaseFile);
    if (FDatabaseFile.isEmpty() || !vantry::ProjectIsReadOnly(project))
        return true;
    if (!vantry::ui::AskYesNo(this, vantry::ReadOnlyProjectQuestion(FDatabaseFile)))
        return false;
    const QString before = FDatabaseFile;
    SaveProjectCopy(FromPath(vantry::ProposedCopyPath(project, vantry::ProposedCopyFolder())));
    return FDatabaseFile != before;
}

// ---- Set-up after an open ---------------------------------------------------------------

void TFrm_Main::LoadProjectView() {
    Memo1->clear();
    FComputing = false;
    ResetResultSelectors();
    if (FDatabaseFile.isEmpty())
        return;
    SetTitleForProject();
    FProjectOpen = true;
    // The whole load is one transaction: the upgrade comes before the trees and views read
    // the tables, so that an older file has every column, and is rolled back with the rest
    // when the file then fails to load, which thus keeps its bytes.
    try {
        vantry::InTransaction(ADOConnection1(), [&] { SetUpProjectView(); });
    } catch (...) {
        // Girdova.ini and the registry still name the project shown before: it is shown
        // again, so that no title, tree or command belongs to a file the engines would not
        // find. The failure is shown over it.
        ReturnToProjectShownBefore();
        throw;
    }
    vantry::DeleteProgressFiles(FWorkDir);
    WriteEngineSettings();
    // Only a project that loaded enters the recent list and the registry.
    RecordOpenedProject();
    // The page shows the node the tree highlights, its table and its picture: the notes under
    // the tendon drawing of the other girder, with the reinforcement node highlighted, showed
    // neither node. A table the node cannot show says so and leaves the project open.
    RunHandler([this] { TreeView1Click(); });
}

void TFrm_Main::ReturnToProjectShownBefore() {
    FProjectOpen = false;
    const QString before = FShownBeforeOpen;
    FShownBeforeOpen.clear();
    if (!before.isEmpty() && before != FOpenDatabaseFile) {
        try {
            FDatabaseFile = before;
            OpenDatabaseFile();
            SetTitleForProject();
            FProjectOpen = true;
            vantry::InTransaction(ADOConnection1(), [&] { SetUpProjectView(); });
            return;
        } catch (...) {
            // Gone or damaged meanwhile: nothing is shown as open.
            FProjectOpen = false;
        }
    }
    ShowNoProject();
}

void TFrm_Main::ShowNoProject() {
    FProjectOpen = false;
    vantry::CloseQuery(*ADOQuery1);
    vantry::CloseProjectDatabase(kProjectConnection);
    FProjectLock.reset();
    FOpenDatabaseFile.clear();
    FDatabaseFile.clear();
    FProjectName.clear();
    setWindowTitle(QStringLiteral("Morvel简支梁计算程序 Larkspan"));
    StatusPanels[0]->setText(QStringLiteral("通过前处理菜单输入数据"));
    ShowPlaceholderTrees();
    // The menus as the window starts with them.
    ApplyReinforcementMenus({QStringLiteral("预应力筋设计"), true, true, true});
    ClearResultPage();
    ClearImage(Image3);
    FResultPane->showText(QString());
    LabelPreOut->setText(QStringLiteral("显示表名"));
    StringGrid1->clearContents();
    StringGrid1->setRowCount(0);
    StringGrid1->show();
    DBGrid1->hide();
    Panel12->hide();
    Splitter6->hide();
}

void TFrm_Main::SetUpProjectView() {
    UpgradeDatabaseSchema();
    BuildInputTree();

    // Nothing of the project shown before survives: its pictures (the tendon drawing of a
    // prestressed girder stays under a slab's notes otherwise), its result page and report,
    // and the hidden result tab of a new project.
    ClearResultPage();
    ClearImage(Image3);
    FResultPane->showText(QString());
    PageControl1->setCurrentIndex(0);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), true);
    PageControl2->setCurrentIndex(0);

    QSqlDatabase db = ADOConnection1();
    // A project without its notes (or its control row, or its transverse layout, read below)
    // fails to open here, whatever node is shown.
    vantry::ReadNotesRow(db);
    const vantry::ControlRow control = vantry::ReadControlRow(db);
    ApplyReinforcementMenus(vantry::MenusForProject(control.structureType, control.calculation));

    // The reinforcement node (the tendon drawing of a prestressed girder), else the notes; the
    // page shows it once the project is open (LoadProjectView).
    TreeView1->setCurrentItem(FReinforcementNode ? FReinforcementNode : FNotationNode);
    FLastInputNode = TreeView1->currentItem();

    FComputeBeamCount = vantry::engineio::InputDeckWriter::ComputeBeamCount(db);

    BuildResultTree();
}

void TFrm_Main::UpgradeDatabaseSchema() {
    // Inside the transaction of the load (LoadProjectView).
    vantry::AddMissingColumns(ADOConnection1());
}

void TFrm_Main::CompactProjectDatabase() {
    // No statement of this program may hold the file while it is replaced.
    vantry::CloseQuery(*ADOQuery1);
    vantry::CompactProjectFile(kProjectConnection, ToPath(vantry::UnquotePath(FDatabaseFile)));
}

// The one place the reinforcement menus follow the control row: the item of the
// pre-processing menu (shown, with its caption), "配筋基本信息" and the two groups of result
// items.
void TFrm_Main::ApplyReinforcementMenus(const vantry::ReinforcementMenus& menus) {
    Menu_PreStress->setVisible(true);
    Menu_PreStress->setText(menus.preStressCaption);
    Menu_PreStressInformation->setVisible(menus.preStressInformationVisible);
    for (QAction* item : {NN1, NN2, NN3, NN4, NN5, NN6})
        item->setVisible(menus.checkItemsVisible);
    for (QAction* item : {Menu_JZLKW, Menu_JZLKL, Menu_JZLKJ})
        item->setVisible(menus.designItemsVisible);
}
