#pragma once
// The parameter and node-line grid of the section designer without its window: the cell
// texts of the current section on two pages, 0 "截面参数" (a template section's parameters,
// or a polygon section's points) and 1 "截面节线" (node lines), and the edit modes through
// which new and changed values reach the document when the form's 保存 commits them.
//
// While a section is being made or changed, each page keeps what was typed on it when the
// other page is shown, and 保存 takes both pages, whichever is shown. The node-line page of a
// section whose parameters are being typed shows the node lines those parameters give. A
// section whose outline is degenerate is refused and the document stays as it was.
//
// Row 0 holds the captions and column 0 the row names; values stand in rows and columns from
// 1. Texts are UTF-8 (parameter names converted from the library's GBK bytes).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "section/SectionDoc.h"

namespace section {

class CSectionGrid {
  public:
    explicit CSectionGrid(CSectionDoc& doc) : m_doc(doc) {}

    // The picker moves to a template (category, number): set by the window program.
    std::function<void(int type1, int type2)> m_onShowTemplate;

    void ShowCurrentSection();
    void BeginNewSection(bool copy);
    void BeginModifySection();
    void DeleteSection(int sectionNo);
    // Makes the edited section (number sectionNo) part of the document. Returns the refusal
    // message when its outline is degenerate: the document, the edit mode and the typed
    // values then stay as they were. "" otherwise (also when there was nothing to commit).
    std::string CommitSection(int sectionNo);
    // The section the edit would make, without touching the section list (its number is
    // sectionNo); nullptr when the edit makes none. `refusal` (when given) receives the
    // message for a degenerate outline.
    std::unique_ptr<COrnavObj> EditedSection(int sectionNo, std::string* refusal = nullptr) const;
    // Whether values of the current edit have been typed.
    bool HasTypedValues() const { return m_pages[0].dirty || m_pages[1].dirty; }
    // Whether a template was chosen in the picker during the current edit.
    bool TemplateChosen() const { return m_bTemplateChosen; }
    void ShowTemplateParams();
    void SetColumnCaptions();
    void FillGrid();
    // Selects a page; the page change shows the current section again.
    void SelectPage(int page);
    int Page() const { return m_nPage; }

    int Rows() const { return static_cast<int>(m_cells.size()); }
    int Cols() const { return m_nCols; }
    const std::string& Cell(int row, int col) const;
    std::vector<int> ColumnWidths() const { return m_widths; }
    // A value typed into cell (row, col), row and col from 1: false (nothing changes) when
    // it does not read as a number; else the cell holds it as a single-precision number
    // written with three decimals.
    bool SetCellValue(int row, int col, const std::string& text);

    int m_nEditMode = 0;  // 0 showing, 1 new section, 2 modifying the current one
    bool m_bEditable = false;

  private:
    // What a page shows while an edit is in progress.
    struct PageCells {
        std::vector<std::vector<std::string>> cells;
        std::vector<int> widths;
        int cols = 0;
        bool kept = false;   // shown before during this edit
        bool dirty = false;  // a value was typed on it
    };

    struct Edit {
        std::unique_ptr<COrnavObj> section;
        bool fromParams = false;  // made anew from the parameter page
        std::string refusal;
    };
    Edit BuildEdit(int sectionNo) const;
    void AddRow(std::vector<std::string> row);
    std::unique_ptr<COrnavObj> SectionFromTemplate(
        int sectionNo, const COrnavObj& t, const std::vector<std::vector<std::string>>& rows) const;
    // The rows of page p as typed: the grid's when p is shown, else the kept ones.
    const std::vector<std::vector<std::string>>* PageRows(int p) const;
    void ForgetTypedPages();
    // Node lines the typed parameters give, shown on page 1 while they are edited.
    void FillDerivedNodeLines();

    CSectionDoc& m_doc;
    PageCells m_pages[2];
    std::vector<std::vector<std::string>> m_cells{{"", ""}};
    std::vector<int> m_widths{1600, 1200};
    int m_nCols = 2;
    int m_nPage = 0;
    bool m_bFilling = false;
    bool m_bTemplateChosen = false;
};

// "%.3f" of a value.
std::string FormatValue(double v);

// Why a section's outline cannot be a girder's: a node line of no width (at the top or the
// bottom: the outline ends in a point there), node-line heights going down, a
// self-intersecting polygon, a value that is no number, no node lines at all.
// "" when the outline is sound. The ranges the engines take (heights, widths) are the data
// check's, as for the main program's dialogs. `geometry`, when given, is the evaluated template the
// node lines were derived from (its polygons are checked for self-intersection).
std::string OutlineRefusal(const COrnavObj& section, const COrnavObj* geometry = nullptr);

// Why a template section (its node lines derived or typed) cannot be saved: its template has
// no parameters (the section could not be kept as one), a formula of the template names a
// parameter it no longer has, the outline its values draw breaks a rule of the drawing-file
// import (a coordinate beyond kDxfMaxCoordinate, a section wider or higher than
// kDxfMaxSectionSize, polygons that enclose no section: PolygonsRefusal, in its words with the
// polygons named), or its node lines are refused (OutlineRefusal). The parameters whose
// default, put back alone, gives a section that may be saved are named as the ones to blame.
// "" when the section may be saved, or its template is not in the library. The template keeps
// the section's values afterwards, as DeriveTemplateNodeLines leaves it.
std::string TemplateSectionRefusal(CSectionDoc& doc, const COrnavObj& section);

// Why the polygons of a section given point by point (each closed by a copy of its first
// point) enclose no girder section: a polygon of fewer than three distinct points, of no
// width or height (below six decimals of a metre) or with its points on one line, one whose
// edges cross, two polygons whose edges cross, a polygon not inside the outer one (number
// `outer`). `polygon` is the polygon at fault (from 0), `other` the one it meets. Polygons
// whose crossing check would weigh more than `maxEdgePairs` pairs of edges are refused as
// too complex to check (polygon 0).
struct CPolygonRefusal {
    std::size_t polygon = 0;
    std::string text;
    std::size_t other = static_cast<std::size_t>(-1);
};
std::optional<CPolygonRefusal> PolygonsRefusal(const COrnavObj& section, std::size_t outer,
                                               std::size_t maxEdgePairs);

}  // namespace section
