// The main menu's command table, and the commands of the input, check, help and export menus
// that are not a dialog's launcher: the section designer, the help file, the read-me and the
// export of the input deck.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTabWidget>
#include <QTreeWidget>

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "TFrm_Main.h"
#include "main/forms/FileDialogs.h"
#include "main/forms/TFrm_JZLControl.h"
#include "main/forms/TFrm_JZLMaterial.h"
#include "main/forms/TFrm_Load.h"
#include "main/forms/TFrm_Notation.h"
#include "main/forms/TFrm_PrestressDesign.h"
#include "main/forms/TFrm_Transverse.h"
#include "main/forms/TFrm_Twist.h"
#include "main/mainform/CommandTable.h"
#include "main/mainform/DialogLaunchers.h"
#include "main/project/Commands.h"
#include "main/project/InputBrowser.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectFiles.h"
#include "main/project/ProjectLock.h"
#include "main/project/ReadOnlyProject.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/MessageBox.h"

namespace {

QString DirText(const std::filesystem::path& dir) {
    return QString::fromStdString(dir.string());
}

// Opens a file of the program directory with the desktop's viewer, without waiting. A file
// that is missing, or that no viewer opens (no browser installed), is reported: the command
// would else do nothing.
void OpenWithViewer(TFrm_Main& f, const QUrl& url) {
    const QString path = url.toLocalFile();
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) {
        vantry::ui::Warn(&f, vantry::kFileMissing.arg(shown));
        return;
    }
    QPointer<TFrm_Main> form(&f);
    vantry::ui::OpenWithDesktop(path, &f, [form, shown] {
        if (form)
            vantry::ui::Warn(form, vantry::kFileNotOpened.arg(shown));
    });
}

// ---- Rows of the command table ----------------------------------------------------------------

using Row = vantry::CommandRow;
using Kind = Row::Kind;

constexpr Row Menu(const char* name, const char* caption) {
    return {.kind = Kind::Menu, .name = name, .caption = caption};
}
constexpr Row Submenu(const char* name, const char* caption) {
    return {.kind = Kind::Submenu, .name = name, .caption = caption};
}
constexpr Row EndSubmenu() {
    return {.kind = Kind::EndSubmenu};
}
constexpr Row Separator() {
    return {.kind = Kind::Separator};
}
constexpr Row Item(const char* name, const char* caption, const char* shortcut,
                   void (*run)(TFrm_Main&)) {
    return {.kind = Kind::Item, .name = name, .caption = caption, .shortcut = shortcut, .run = run};
}

// A data-entry dialog's command: it needs a project, and the user guide describes it under its
// caption.
constexpr Row DataDialog(const char* name, const char* caption, const char* shortcut,
                         void (*run)(TFrm_Main&)) {
    return Item(name, caption, shortcut, run).Project().Dialog().InGuide();
}

// A handler of the window as a row's command.
template <void (TFrm_Main::*handler)()>
void Call(TFrm_Main& form) {
    (form.*handler)();
}

}  // namespace

// The items keep the names the program has always given them; the pinyin and numbered ones
// are: N15 the menu "后处理", N16 the menu "帮助"; N8 the import of a cap-beam project's
// superstructure (its layouts, torsion array, section types and node lines replace the
// project's own); N11 the export of the input deck; NN1..NN6 jump to the result nodes
// "最大弯矩" (first girder), "正截面抗弯验算", "正截面抗裂验算", "斜截面抗裂验算",
// "持久状况应力验算", "短暂状况应力验算"; Menu_JZLKW, Menu_JZLKL, Menu_JZLKJ (抗弯, 抗裂,
// 抗剪) to the reinforced-concrete design nodes; the hidden N14, N22, N3, KangLiePeiJinBaoLuoTu,
// ZongHePeiJinBaoLuoTu and N6 show the empty picture page; N17 the about box, Y1 opens
// ReadMe.txt, N19 the help file Girdova.html.
std::span<const vantry::CommandRow> TFrm_Main::CommandTable() {
    using vantry::RunModal;
    // A member of the class, so that a row may name a member the window keeps its item in.
    static constexpr Row rows[] = {
        Menu("File", "文件(&F)"),
        Item("CreateProject", "新建项目(&N)", "Ctrl+N", Call<&TFrm_Main::CreateProjectClick>),
        Item("OpenProject", "打开项目(&O)", "Ctrl+O", Call<&TFrm_Main::OpenProjectClick>),
        Item("SaveAsProject", "另存项目(&A)", "Ctrl+A", Call<&TFrm_Main::SaveAsProjectClick>),
        Separator(),
        Submenu("RecentDataBase", "最近使用数据库"),
        Item("RecentFile1", "1", "", Call<&TFrm_Main::RecentFile1Click>)
            .Hidden()
            .Keep(&TFrm_Main::RecentFile1),
        Item("RecentFile2", "2", "", Call<&TFrm_Main::RecentFile2Click>)
            .Hidden()
            .Keep(&TFrm_Main::RecentFile2),
        Item("RecentFile3", "3", "", Call<&TFrm_Main::RecentFile3Click>)
            .Hidden()
            .Keep(&TFrm_Main::RecentFile3),
        Item("RecentFile4", "4", "", Call<&TFrm_Main::RecentFile4Click>)
            .Hidden()
            .Keep(&TFrm_Main::RecentFile4),
        EndSubmenu(),
        Separator(),
        Item("PrintSet", "打印设置(&S)", "Ctrl+S", Call<&TFrm_Main::PrintSetClick>),
        Item("Print", "打印(&P)", "Ctrl+P", Call<&TFrm_Main::PrintClick>),
        Separator(),
        Item("N8", "导入盖梁计算程序数据", "", Call<&TFrm_Main::ImportCapProject>).Project(),
        Item("N11", "导出计算数据", "", Call<&TFrm_Main::ExportInputDeckAs>).Project(),
        Separator(),
        Item("Quit", "退出(&Q)", "Ctrl+Q", Call<&TFrm_Main::QuitClick>),

        Menu("Pre", "前处理(&P)"),
        DataDialog("Control", "主控信息", "Ctrl+F1", RunModal<TFrm_JZLControl>),
        DataDialog("Notation", "注释信息", "Ctrl+F2", RunModal<TFrm_Notation>),
        Separator(),
        DataDialog("Transverse", "上构横向整体布置", "Ctrl+F3", RunModal<TFrm_Transverse>),
        Item("ParameterDesign", "上构截面参数设计", "Ctrl+F4",
             Call<&TFrm_Main::ParameterDesignClick>)
            .InGuide(),
        DataDialog("Section", "上构截面节线设计", "Ctrl+F5", vantry::RunSectionDialog),
        DataDialog("Menu_BeamSecLoc", "上构纵向信息", "Ctrl+F6", vantry::RunLongitudinalDialog),
        DataDialog("Twist", "上构抗扭刚度", "Ctrl+F7", RunModal<TFrm_Twist>),
        DataDialog("Menu_PreStressInformation", "配筋基本信息", "Ctrl+F8",
                   RunModal<TFrm_PrestressDesign>)
            .Keep(&TFrm_Main::Menu_PreStressInformation),
        DataDialog("Menu_PreStress", "预应力筋设计", "Ctrl+F9", vantry::RunReinforcementDialog)
            .Keep(&TFrm_Main::Menu_PreStress),
        Separator(),
        DataDialog("Material", "材料信息", "Ctrl+F10", RunModal<TFrm_JZLMaterial>),
        DataDialog("Load", "荷载信息", "Ctrl+F11", RunModal<TFrm_Load>),

        Menu("Compute", "结构计算(&C)"),
        DataDialog("Menu_DataCheck", "数据检查", "F6",
                   [](TFrm_Main& f) { vantry::RunDataCheckDialog(f, f.FDatabaseFile); }),
        Item("Menu_Compute", "简支梁计算", "F5", Call<&TFrm_Main::ComputeProject>)
            .Project()
            .InGuide(),

        Menu("N15", "后处理(&L)"),
        // Enabled by a finished computation.
        Item("GenResultForce", "生成内力计算书", "Shift+F1", [](TFrm_Main& f) { f.LoadReport(1); })
            .Project()
            .Disabled()
            .Keep(&TFrm_Main::GenResultForce)
            .InGuide(),
        Item("GenResult", "生成配筋计算书", "Shift+F2", [](TFrm_Main& f) { f.LoadReport(2); })
            .Project()
            .Disabled()
            .Keep(&TFrm_Main::GenResult)
            .InGuide(),
        Separator(),
        Item("NN1", "主梁内力图", "", Call<&TFrm_Main::NN1Click>).Keep(&TFrm_Main::NN1),
        Item("NN2", "正截面抗弯验算", "", Call<&TFrm_Main::NN2Click>).Keep(&TFrm_Main::NN2),
        Item("NN3", "正截面抗裂验算", "", Call<&TFrm_Main::NN3Click>).Keep(&TFrm_Main::NN3),
        Item("NN4", "斜截面抗裂验算", "", Call<&TFrm_Main::NN4Click>).Keep(&TFrm_Main::NN4),
        Item("NN5", "持久状况应力验算", "", Call<&TFrm_Main::NN5Click>).Keep(&TFrm_Main::NN5),
        Item("NN6", "短暂状况应力验算", "", Call<&TFrm_Main::NN6Click>).Keep(&TFrm_Main::NN6),
        Separator(),
        Item("Menu_JZLKW", "正截面抗弯设计", "", Call<&TFrm_Main::Menu_JZLKWClick>)
            .Keep(&TFrm_Main::Menu_JZLKW),
        Item("Menu_JZLKL", "抗裂设计", "", Call<&TFrm_Main::Menu_JZLKLClick>)
            .Keep(&TFrm_Main::Menu_JZLKL),
        Item("Menu_JZLKJ", "抗剪设计", "", Call<&TFrm_Main::Menu_JZLKJClick>)
            .Keep(&TFrm_Main::Menu_JZLKJ),
        // Reachable only through their keys.
        Item("N14", "弯矩包络图", "Shift+F3", Call<&TFrm_Main::N14Click>).Hidden(),
        Item("N22", "剪力包络图", "Shift+F4", Call<&TFrm_Main::N22Click>).Hidden(),
        Item("N3", "抗弯配筋包络图", "Shift+F5", Call<&TFrm_Main::N3Click>).Hidden(),
        Item("KangLiePeiJinBaoLuoTu", "抗裂配筋包络图", "Shift+F6",
             Call<&TFrm_Main::KangLiePeiJinBaoLuoTuClick>)
            .Hidden(),
        Item("ZongHePeiJinBaoLuoTu", "综合配筋包络图", "Shift+F7",
             Call<&TFrm_Main::ZongHePeiJinBaoLuoTuClick>)
            .Hidden(),
        Item("N6", "斜截面抗剪设计图", "Shift+F8", Call<&TFrm_Main::N6Click>).Hidden(),

        Menu("N16", "帮助(&H)"),
        Item("N17", "关于Vantry(&A)", "Ctrl+T", vantry::RunAboutBox).Dialog(),
        Item("Y1", "更新了什么？(&Y)", "Ctrl+Y", Call<&TFrm_Main::Y1Click>),
        Separator(),
        Item("N19", "帮助主题(&H)", "Ctrl+H", Call<&TFrm_Main::N19Click>),
    };
    return rows;
}

const vantry::CommandRow& TFrm_Main::Command(std::string_view name) {
    for (const Row& row : CommandTable())
        if (row.kind == Kind::Item && row.name == name)
            return row;
    throw std::invalid_argument("no command " + std::string(name));
}

void TFrm_Main::RunCommand(std::string_view name) {
    RunCommand(Command(name));
}

void TFrm_Main::RunCommand(const vantry::CommandRow& row) {
    if (row.needsProject && !FProjectOpen) {
        vantry::ui::Inform(this, vantry::kOpenProjectFirst);
        return;
    }
    row.run(*this);
}

// The handlers under the names the rest of the program and the tests know them by: each runs
// its row, the open-project check included.
void TFrm_Main::ControlClick() {
    RunCommand("Control");
}
void TFrm_Main::NotationClick() {
    RunCommand("Notation");
}
void TFrm_Main::TransverseClick() {
    RunCommand("Transverse");
}
void TFrm_Main::SectionClick() {
    RunCommand("Section");
}
void TFrm_Main::Menu_BeamSecLocClick() {
    RunCommand("Menu_BeamSecLoc");
}
void TFrm_Main::TwistClick() {
    RunCommand("Twist");
}
void TFrm_Main::Menu_PreStressInformationClick() {
    RunCommand("Menu_PreStressInformation");
}
void TFrm_Main::Menu_PreStressClick() {
    RunCommand("Menu_PreStress");
}
void TFrm_Main::MaterialClick() {
    RunCommand("Material");
}
void TFrm_Main::LoadClick() {
    RunCommand("Load");
}
void TFrm_Main::Menu_DataCheckClick() {
    RunCommand("Menu_DataCheck");
}
void TFrm_Main::N8Click() {
    RunCommand("N8");
}
void TFrm_Main::N11Click() {
    RunCommand("N11");
}
void TFrm_Main::N17Click() {
    RunCommand("N17");
}

// ---- Programs and files ---------------------------------------------------------------------

void TFrm_Main::ParameterDesignClick() {
    // The section designer works on this window's project (without one, on the registry's
    // current project); it is not waited for. What it saves shows once the input tree is
    // built again (the section types command reconnects and builds it). It writes its
    // sections on leaving, so a project this user cannot change (an installed example, as
    // root too) gets the read-only word a data dialog's save gets, and no designer.
    // Nor does a project whose file was moved, renamed or replaced since it was opened: the
    // designer would open whatever stands at its path now.
    if (FProjectOpen && vantry::ProjectFileMoved(ADOConnection1())) {
        vantry::ui::Inform(this, vantry::ProjectMovedText(FDatabaseFile));
        return;
    }
    if (FProjectOpen && vantry::ProjectIsReadOnly(vantry::ToPath(FDatabaseFile))) {
        vantry::ui::Inform(this, vantry::ReadOnlyProjectWriteText(FDatabaseFile));
        return;
    }
    // One designer a project: a second one's 退出 would undo what the first saved. The
    // designer shares this window's lock of the project, and keeps it while it runs.
    if (FProjectOpen &&
        vantry::DesignerOnProject(vantry::ToPath(FDatabaseFile)) != vantry::DesignerState::None) {
        vantry::ui::Inform(this, vantry::kDesignerAlreadyOpen.arg(FDatabaseFile));
        return;
    }
    if (const auto problem = vantry::StartSectionDesigner(
            DirText(FProgramDir), FProjectOpen ? FDatabaseFile : QString(),
            FProjectOpen ? vantry::LockDescriptor(FProjectLock) : -1))
        vantry::ui::Warn(this, *problem);
}

void TFrm_Main::Y1Click() {
    OpenWithViewer(*this, vantry::ReadMeUrl(DirText(FProgramDir)));
}

void TFrm_Main::N19Click() {
    OpenWithViewer(*this, vantry::HelpUrl(DirText(FProgramDir)));
}

void TFrm_Main::ExportInputDeckAs() {
    ExportInputData();
    const QString target = vantry::ui::ChooseFile(
        this,
        {vantry::ui::FileDialogKind::Save, QStringLiteral("导出计算数据"),
         QStringLiteral("Larkspan(Dos版)计算数据文件 (*.dat)"), QStringLiteral("dat"), QString()});
    // Cancelled: the deck just written stays in the working directory.
    if (target.isEmpty())
        return;
    const QString deck = QString::fromStdString((FWorkDir / "input.dat").string());
    if (const auto failure = vantry::CopyInputDeck(deck, target))
        vantry::ui::Warn(this, *failure);
}

void TFrm_Main::ToolButton_PasteClick() {
    if (!AskForProjectFirst())
        ExportInputData();
}
