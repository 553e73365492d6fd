#pragma once
// The template library document of the template editor, without windows: the templates of
// one open library, the current category and template (the template form's selection,
// stored in the file's header), the modified flag and every edit of the library. The
// windows read it and call its edits; each edit marks the library modified (a library
// created or opened is marked too, only saving unmarks it) and tells the views.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "templates/OrnavObj.h"
#include "templates/TemplateLibrary.h"

namespace templates {

// The application title: caption of the editor's message boxes and the name of its section
// in the per-user profile.
inline constexpr std::string_view kAppTitle = "Ornav";
// Messages of the template form and the element dialogs.
inline constexpr std::string_view kNothingSelected = "当前未选中";
inline constexpr std::string_view kNoEntrySelected = "未选中";
inline constexpr std::string_view kNothingCopied = "请首先复制一个类型";
inline constexpr std::string_view kFieldNameBlank = "字段名不能为空";
inline constexpr std::string_view kNotANumber = "请输入一个数字。";
// The question before the current template `t` is deleted: projects refer to a template by
// its category and number, which the templates after it lose one of.
std::string DeleteTypeQuestion(const COrnavObj& t);

// The refusal of a save over a library file another program changed since it was read; the
// file's path follows on the next line, then what the user can do.
inline constexpr std::string_view kLibraryChangedElsewhere = "库文件已被其他程序修改";

// Input that an edit refuses; what() is the message for the user (UTF-8).
class EditError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Whether `formula` (GBK, as a template stores it) has a value once the defaults of
// `owner`'s parameters are put in: empty when it has, else the message (UTF-8). A formula
// that refers to no parameter of the template, or that the evaluator cannot read, is
// refused; an arithmetic error (a division by zero, say) is not, since it may come only from
// the defaults.
std::string CheckFormula(const COrnavObj& owner, std::string_view formula);

// Every formula of template `t`: the top and bottom widths and the height, then those of its
// lines, arcs and polygon points, in that order.
std::vector<const std::string*> TemplateFormulas(const COrnavObj& t);

class COrnavDoc {
  public:
    using TypePtr = std::shared_ptr<COrnavObj>;

    // An empty library: current category 1, no current template, not modified.
    COrnavDoc() = default;
    COrnavDoc(const COrnavDoc&) = delete;
    COrnavDoc& operator=(const COrnavDoc&) = delete;

    // A new, empty library; marked modified, so that closing it asks to save it.
    void OnNewDocument();
    // Reads a library file; not modified until an edit. Throws CstError (the document is then
    // as before). What the file held is remembered (its size and a digest of its bytes).
    void OnOpenDocument(const std::filesystem::path& path);
    // Writes the library to `path` through a temporary file, so a failed save leaves the
    // former file as it was; then the library is unmarked and named by `path`. Throws
    // CstError (a template without a picture, a read-only or unwritable file); the library
    // then stays modified. A save over the library's own file that another program (a second
    // template editor) changed since it was read or last saved here is refused with
    // kLibraryChangedElsewhere, the file left as that program wrote it: the user saves under
    // another name, or opens the library again.
    void OnSaveDocument(const std::filesystem::path& path);

    const std::filesystem::path& GetPathName() const { return m_path; }
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    int CountTypes(std::uint32_t type1) const;
    // The first template of the category with that number; null when none.
    TypePtr FindType(std::uint32_t type1, std::uint32_t type2) const;
    // Its name (GBK); "" when none.
    std::string GetTypeName(std::uint32_t type1, std::uint32_t type2) const;
    // The picture size of the current template; (0, 0) without one.
    void GetBitmapSize(int& cx, int& cy) const;
    TypePtr CurrentType() const { return FindType(m_nCurType1, m_nCurType2); }
    bool Contains(const COrnavObj* type) const;
    // Makes target's formulas, values and elements a copy of source's; target keeps its
    // name, category, number and picture. Source and target must differ.
    static void PasteType(const COrnavObj& source, COrnavObj& target);

    // The form's selection (not an edit of the library).
    void SelectCategory(std::uint32_t type1);  // number reset to none
    void SelectType(std::uint32_t type2);

    // Edits. Each marks the library modified and tells the views.
    // A new template at the end of the current category, which becomes current.
    TypePtr AddType();
    // Removes the current template; the following templates of its category move up one
    // number; no template is current afterwards. Returns the removed one (null when none).
    TypePtr DeleteType();
    // The current template's name (UTF-8); false when there is none. Throws EditError for a
    // name GBK cannot hold.
    bool RenameType(std::string_view utf8Name);
    // The current template's picture from a bitmap file. False, with the picture as it was,
    // when there is no current template, or after the message that names the file and why it
    // is refused: CBitmapFile's refusals, and a picture of more than kMaxPictureBytes pixel
    // bytes, which the section designer cannot read.
    bool LoadBitmap(const std::filesystem::path& path);
    // A new template as AddType, then a copy of `source` into it unless source is the new
    // template itself or null. Returns the new template.
    TypePtr PasteNewType(const TypePtr& source);
    // After any change of a template's parameters, formulas or elements.
    void NotifyEdited();
    // Counts deletions of polygons and templates: a point list bound to a polygon is stale
    // once it changes.
    std::uint64_t PolygonEpoch() const { return m_nPolygonEpoch; }
    void PolygonsRemoved() { ++m_nPolygonEpoch; }

    // Views: called after every edit and selection change.
    int AddObserver(std::function<void()> observer);
    void RemoveObserver(int id);
    void UpdateAllViews();

    // The library as the file holds it (copies of the templates).
    CTemplateLibrary ToLibrary() const;

    std::vector<TypePtr> m_listTypes;  // library order; the document owns them
    std::uint32_t m_nCurType1 = kBoxGirder;
    std::uint32_t m_nCurType2 = 0;  // 0: no current template

  private:
    void Edited();

    // What the file of m_path held when it was read or last saved here: its size and an
    // FNV-1a digest of its bytes; none for a new library.
    struct FileSignature {
        std::size_t size = 0;
        std::uint64_t digest = 0;
        bool operator==(const FileSignature&) const = default;
    };
    static FileSignature SignatureOf(std::string_view bytes);
    std::optional<FileSignature> m_fileSignature;

    std::filesystem::path m_path;
    bool m_bModified = false;
    std::uint64_t m_nPolygonEpoch = 0;
    int m_nNextObserver = 1;
    std::vector<std::pair<int, std::function<void()>>> m_observers;
};

}  // namespace templates
