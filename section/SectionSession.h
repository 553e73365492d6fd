#pragma once
// The section designer's document life cycle without windows: where it finds the project and
// the template library (registry values of the main program), attaching the library, opening
// the project and writing it back when the user leaves.
//
// The designer never takes the main program's project lock: it opens its own connection (with
// a busy timeout) while the main program keeps the project open, and writes every section in
// one transaction.

#include <string>
#include <string_view>
#include <vector>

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

// Replaces the document's templates by those of the library file (an empty path: Ornav.cst
// of the program directory, else of the current directory). The header's selection becomes
// m_nCurType1/m_nCurType2. A file that breaks off keeps the templates completed before. True with
// `path` naming the file read; false after the reader's message.
bool AttachTemplateLibrary(CSectionDoc& doc, std::string& path);

// Opening the project: false without a message when `databasePath` is empty; the library of
// the registry (on failure kAttachFailedMessage, and the program goes on); then the sections
// of the project, replacing those held. False when the project cannot be opened.
bool OpenSectionDocument(CSectionDoc& doc, const std::string& databasePath);

// Writes every section into the project when the document holds a change (a section made,
// changed, deleted or imported, or rows of no section to drop); unchanged, nothing is written.
// False when there is no project path or the write failed (after its message).
bool SaveProjectDatabase(CSectionDoc& doc, const std::string& databasePath);

}  // namespace section
