/*
 * Sets up and runs the section designer's session with a project. It finds the project and the
 * template library from registry values or the command line, and holds the designer's file locks.
 * It loads the library's templates into a CSectionDoc, then reads the project's sections.
 * OpenSectionDocument attaches the library before it loads sections, so the templates are in place
 * while the section tables are read. SaveProjectDatabase writes back only when the document is
 * marked modified.
 */
#include "section/SectionSession.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "templates/FileBytes.h"
#include "templates/TemplateLibrary.h"
#include "templates/TemplateMessages.h"

namespace section {

std::string ReadRegistryString(std::string_view subkey, std::string_view valueName) {
    return vantry::Registry().read("SOFTWARE\\Vantry\\" + std::string(subkey), valueName, "");
}

std::string RegisteredProjectPath() {
    return ReadRegistryString("Current Database File", "1");
}

std::string RegisteredLibraryPath() {
    return ReadRegistryString("Current Database File", "DefaultCrossPath");
}

std::string DesignerProjectPath(const std::vector<std::string>& arguments) {
    // Only a non-empty first argument wins; an empty one falls back to the registry value, as if
    // no argument had been given.
    if (!arguments.empty() && !arguments.front().empty())
        return arguments.front();
    return RegisteredProjectPath();
}

DesignerLocks::~DesignerLocks() {
    if (designer)
        designer->ReleaseAndRemove();
    if (project)
        project->ReleaseAndRemove();  // the file stays while the main program holds it
}

std::string LockDesignerProject(const std::string& project, DesignerLocks& locks,
                                const char* sharedLock) {
    // Any locks from an earlier call are dropped first, so that after each return only what this
    // call took is held.
    locks.designer.reset();
    locks.project.reset();
    try {
        locks.designer =
            vantry::FileLock::TryLock(vantry::LockFileOf(project, vantry::kDesignerLockSuffix));
    } catch (const std::system_error&) {
        return "";  // no lock file can be made beside the project: it is used unlocked
    }
    if (!locks.designer)
        return WithPath(kDesignerOpenElsewhereFormat, project);
    // The designer lock's text starts as "0", meaning no unsaved sections, as soon as the lock is
    // held.
    MarkUnsaved(locks, false);
    const auto projectLock = vantry::LockFileOf(project, vantry::kProjectLockSuffix);
    if (sharedLock && *sharedLock) {
        int fd = -1;
        const std::string_view text(sharedLock);
        // from_chars reads the leading digits, so "7" adopts descriptor 7. A value that does not
        // start with a number, or an adopt that yields nothing, falls through to taking the
        // project lock directly.
        if (std::from_chars(text.data(), text.data() + text.size(), fd).ec == std::errc())
            locks.project = vantry::FileLock::Adopt(fd, projectLock);
        if (locks.project)
            return "";
    }
    try {
        locks.project = vantry::FileLock::TryLock(projectLock);
    } catch (const std::system_error&) {
        return "";
    }
    if (locks.project)
        return "";
    // On this refusal the designer lock is given back and its file removed, so the caller keeps no
    // lock at all.
    locks.designer->ReleaseAndRemove();
    locks.designer.reset();
    return WithPath(kProjectOpenElsewhereFormat, project);
}

void MarkUnsaved(DesignerLocks& locks, bool unsaved) {
    if (locks.designer)
        locks.designer->WriteText(unsaved ? vantry::kDesignerUnsaved : "0");
}

bool AttachTemplateLibrary(CSectionDoc& doc, std::string& path) {
    doc.m_listTemplates.clear();
    std::string used = path;
    // When neither file exists, the path beside the program is kept, so the failure message names
    // that path.
    if (used.empty()) {
        // The library that ships beside the program, else one in the current directory.
        std::error_code ec;
        const auto beside = vantry::ProgramFile(kDefaultLibraryName);
        const auto local = std::filesystem::current_path(ec) / kDefaultLibraryName;
        if (std::filesystem::is_regular_file(beside, ec))
            used = beside.string();
        else if (std::filesystem::is_regular_file(local, ec))
            used = local.string();
        else
            used = beside.string();
    }
    // The attempted path is recorded even when opening or reading then fails.
    doc.m_strLibraryPath = used;
    std::error_code ec;
    // A path that opens as a stream but is a directory is refused as well.
    if (!std::ifstream(used, std::ios::binary) || std::filesystem::is_directory(used, ec)) {
        templates::ShowMessage("", WithPath(kLibraryOpenFailedFormat, used));
        return false;
    }
    // A failed read gives nothing here (where a stream iterator would throw out of it).
    const std::optional<std::string> bytes = templates::ReadFileBytes(used);
    templates::CTemplateLibrary library;
    bool ok = bytes.has_value();
    std::string cause;  // where the file breaks off, and why
    if (ok) {
        try {
            templates::CstReadOptions options;
            options.maxBitsSize = kMaxPictureBytes;
            templates::ReadTemplateLibrary(*bytes, library, options);
        } catch (const templates::CstError& e) {
            ok = false;
            cause = e.what();
        }
    }
    // The header's selection is taken as soon as it has been read.
    if (bytes && bytes->size() >= 8) {
        doc.m_nCurType1 = static_cast<int>(library.m_nCurType1);
        doc.m_nCurType2 = static_cast<int>(library.m_nCurType2);
    }
    // Templates gathered before a read error are copied in before the failure message is shown.
    for (const auto& t : library.m_listTemplates)
        doc.m_listTemplates.push_back(std::make_unique<COrnavObj>(t));
    if (!ok) {
        templates::ShowMessage(
            "", WithPath(kLibraryReadFailedFormat, used) + (cause.empty() ? "" : "\n" + cause));
        return false;
    }
    // The caller's path changes only on success.
    path = used;
    return true;
}

bool OpenSectionDocument(CSectionDoc& doc, const std::string& databasePath) {
    if (databasePath.empty())
        return false;
    // With this reset, a library that fails before its header is read leaves the selection at 1
    // and 1.
    doc.m_nCurType1 = 1;
    doc.m_nCurType2 = 1;
    std::string library = RegisteredLibraryPath();
    if (!AttachTemplateLibrary(doc, library))
        templates::ShowMessage("错误", kAttachFailedMessage);
    // The sections held before are gone even when the load below fails.
    doc.m_listSections.clear();
    doc.m_nCurSection = 0;
    if (!doc.LoadFromDatabase(databasePath))
        return false;
    // A freshly read project counts as unchanged, so leaving writes nothing unless something is
    // edited.
    doc.SetModifiedFlag(false);
    return true;
}

bool SaveProjectDatabase(CSectionDoc& doc, const std::string& databasePath) {
    if (databasePath.empty())
        return false;
    // An unmodified document returns true without ever opening the project.
    if (!doc.IsModified())
        return true;
    return doc.SaveToDatabase(databasePath);
}

}  // namespace section
