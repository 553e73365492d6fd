#pragma once
// The commands of the input, check, help and export menus without their windows: which
// dialog a command shows, how the longitudinal dialog is sized, where the section designer,
// the help file and the read-me live, and the copy of the input deck to a chosen file.

#include <QSqlDatabase>
#include <QString>
#include <QUrl>
#include <optional>

namespace vantry {

// Shown by every command that needs a project when none is open.
inline const QString kOpenProjectFirst = QStringLiteral("请先打开或新建数据库文件");
// Shown by the input browser while a computation runs.
inline const QString kFinishComputationFirst = QStringLiteral("请您计算完成后浏览结果!");
inline const QString kExportFailed = QStringLiteral("计算数据导出失败!");
// The help file or the read-me, by path, when it is missing or nothing opens it.
inline const QString kFileMissing = QStringLiteral("找不到文件 %1");
inline const QString kFileNotOpened = QStringLiteral("无法打开文件 %1：没有可以打开它的程序。");

// The dialog the reinforcement command shows.
enum class CommandDialog {
    None,
    PrestressDesign,  // reinforcement and prestress design
    PreStressCheck,   // tendon check
};

// The reinforcement command ("预应力筋设计" / "预应力筋验算"): the design dialog for tendon
// design and for every reinforced-concrete project, the check dialog for tendon check, and
// none for any other mode.
CommandDialog ReinforcementDialog(const QString& structureType, const QString& calculation);
// The same for the open project, read from 控制信息.
CommandDialog ReinforcementDialogOfProject(QSqlDatabase db);

// The longitudinal dialog's size by 控制信息.计算信息: without its weight panel when the
// user enters the girder weight.
struct BeamSecLocSize {
    bool panel11Visible = true;
    int height = 515;
    int pageControlHeight = 440;
    int buttonTop = 448;
};
BeamSecLocSize BeamSecLocSizeFor(const QString& calculation);

// Files of the program directory the commands open or start.
QString SectionDesignerProgram(const QString& programDir);  // section.dll
QUrl HelpUrl(const QString& programDir);                    // Girdova.html, the user guide
QUrl ReadMeUrl(const QString& programDir);                  // ReadMe.txt, what is new

// Starts the section designer without waiting (it outlives this program), on `project` when
// one is given (the project of the window that starts it, named as the designer's one
// argument), else on the registry's current project. `projectLock`, the descriptor of the
// project's lock (LockDescriptor; −1 for none), is handed on to it: it shares the lock as
// long as it runs. Returns the message to show when the program is missing or does not start.
std::optional<QString> StartSectionDesigner(const QString& programDir,
                                            const QString& project = QString(),
                                            int projectLock = -1);

// The main window's words on a section designer open on its project (%1: the project's path).
// A second designer is refused; leaving the project (退出, 另存项目) while the designer holds
// sections not yet written asks first; a project a designer holds is opened by no window.
inline const QString kDesignerAlreadyOpen = QStringLiteral(
    "截面设计程序已在编辑项目 %1，不能再启动一个。请切换到已打开的截面设计程序窗口。");
inline const QString kLeaveWithDesignerOpen = QStringLiteral(
    "截面设计程序正在编辑项目 %1，尚有未保存的截面数据。\n"
    "退出后截面设计程序仍然打开，它退出时将截面写入该项目。是否退出？");
inline const QString kSaveAsWithDesignerOpen = QStringLiteral(
    "截面设计程序正在编辑项目 %1，尚有未保存的截面数据。\n"
    "另存后截面设计程序仍将截面写入原项目 %1，而不写入另存的项目。是否另存？");
inline const QString kProjectHeldByDesigner =
    QStringLiteral("项目 %1 正由截面设计程序编辑，不能同时打开。请先退出截面设计程序。");

// Copies the input deck over the chosen file (an existing file is replaced whole, or kept
// as it was when the copy fails). When the copy fails: what to say, kExportFailed and below
// it the file that could not be read or written and why.
std::optional<QString> CopyInputDeck(const QString& deck, const QString& target);

}  // namespace vantry
