#pragma once
// The parameter and node-line grid of the section designer without its window: the cell
// texts of the current section on two pages, 0 "截面参数" (a template section's parameters,
// or a polygon section's points) and 1 "截面节线" (node lines), and the edit modes through
// which new and changed values reach the document when the form's 保存 commits them.
//
// Row 0 holds the captions and column 0 the row names; values stand in rows and columns from
// 1. Texts are UTF-8 (parameter names converted from the library's GBK bytes).

#include <functional>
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
    void CommitSection(int sectionNo);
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
    void AddRow(std::vector<std::string> row);
    void NewSectionFromTemplate(int sectionNo, const COrnavObj& t);

    CSectionDoc& m_doc;
    std::vector<std::vector<std::string>> m_cells{{"", ""}};
    std::vector<int> m_widths{1600, 1200};
    int m_nCols = 2;
    int m_nPage = 0;
};

// "%.3f" of a value.
std::string FormatValue(double v);

}  // namespace section
