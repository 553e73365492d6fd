#pragma once
// The section designer's document life cycle without windows: where it finds the project and
// the template library (registry values of the main program), attaching the library, opening
// the project and writing it back when the user leaves.
//
// The designer opens its own connection (with a busy timeout) while the main program keeps
// the project open, and writes what changed in one transaction, never over what another
// program stored meanwhile unasked.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileLock.h"
#include "section/SectionDoc.h"
#include "templates/TemplateLibrary.h"

namespace section {

inline constexpr const char* kAttachFailedMessage = "关联截面模板库出错,请重新关联!";
// %s: the library path.
inline constexpr const char* kLibraryOpenFailedFormat =
    "打开截面模板库 %s 失败。\n您必须重新关联截面模板库。";
inline constexpr const char* kLibraryReadFailedFormat =
    "关联截面模板库 %s 失败。\n您必须重新关联截面模板库。";
inline constexpr const char* kDefaultLibraryName = "Ornav.cst";
// The largest picture block a library may hold, in bytes (the template editor refuses a
// larger picture).
inline constexpr unsigned kMaxPictureBytes = templates::kMaxPictureBytes;

// A value of the key "SOFTWARE\Vantry\<subkey>" of the registry file; "" when missing.
std::string ReadRegistryString(std::string_view subkey, std::string_view valueName);
// The project path ("Current Database File", "1") and the library path ("DefaultCrossPath").
std::string RegisteredProjectPath();
std::string RegisteredLibraryPath();

// The project the designer opens: the one its command line names (the main program names
// the project of the window that starts it: the registry names the one opened last in any
// window), else the registry's. `arguments` are the command line's after the program name.
std::string DesignerProjectPath(const std::vector<std::string>& arguments);

// The refusals of a designer's start (%s: the project's path): another designer holds the
// project, or a main program that did not start this designer has it open.
inline constexpr const char* kDesignerOpenElsewhereFormat =
    "截面设计程序已在编辑项目 %s，不能再打开一个。";
inline constexpr const char* kProjectOpenElsewhereFormat =
    "项目 %s 已在另一个Morvel简支梁计算程序中打开，截面设计程序不能同时编辑它。\n"
    "请在打开该项目的程序中用“上构截面参数设计”启动截面设计程序。";

// The locks the designer holds on its project as long as it runs (released and their files
// removed when it ends): its own, one designer a project, whose text tells the main program
// whether it holds sections not yet written; and the project's, shared with the main program
// that started it or taken, so that no other main program opens the project meanwhile. None
// for a project used unlocked (no lock file can be made beside it).
struct DesignerLocks {
    DesignerLocks() = default;
    DesignerLocks(const DesignerLocks&) = delete;
    DesignerLocks& operator=(const DesignerLocks&) = delete;
    ~DesignerLocks();
    std::optional<vantry::FileLock> designer;
    std::optional<vantry::FileLock> project;
};

// Takes the locks of `project`. `sharedLock` is the value of kSharedLockVariable in the
// designer's environment (null when unset): the descriptor of the project's lock the main
// program handed on. "" when they are held (or the project is used unlocked); else the
// refusal (kDesignerOpenElsewhereFormat, kProjectOpenElsewhereFormat), with no lock kept.
std::string LockDesignerProject(const std::string& project, DesignerLocks& locks,
                                const char* sharedLock);
// Tells the main program whether the designer holds sections not yet written.
void MarkUnsaved(DesignerLocks& locks, bool unsaved);

// Replaces the document's templates by those of the library file (an empty path: Ornav.cst
// of the program directory, else of the current directory). The header's selection becomes
// m_nCurType1/m_nCurType2. A file that breaks off keeps the templates completed before. True with
// `path` naming the file read; false after the reader's message.
bool AttachTemplateLibrary(CSectionDoc& doc, std::string& path);

// Opening the project: false without a message when `databasePath` is empty; the library of
// the registry (on failure kAttachFailedMessage, and the program goes on); then the sections
// of the project, replacing those held. False when the project cannot be opened.
bool OpenSectionDocument(CSectionDoc& doc, const std::string& databasePath);

// Writes what changed into the project when the document holds a change (a section made,
// changed, deleted or imported: CSectionDoc::SaveToDatabase); unchanged, nothing is written.
// False when there is no project path, the write failed (after its message) or the user
// gave it up when asked.
bool SaveProjectDatabase(CSectionDoc& doc, const std::string& databasePath);

}  // namespace section
