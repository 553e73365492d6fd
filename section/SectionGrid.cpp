#include "section/SectionGrid.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/Gbk.h"
#include "platform/NumberText.h"

namespace section {

std::string FormatValue(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

const std::string& CSectionGrid::Cell(int row, int col) const {
    static const std::string empty;
    if (row < 0 || row >= Rows() || col < 0 || col >= m_nCols)
        return empty;
    return m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

bool CSectionGrid::SetCellValue(int row, int col, const std::string& text) {
    const std::optional<double> v = vantry::TextToNumber(text);
    if (row < 1 || row >= Rows() || col < 1 || col >= m_nCols || !v)
        return false;
    m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
        FormatValue(static_cast<float>(*v));
    return true;
}

void CSectionGrid::SetColumnCaptions() {
    const COrnavObj* s = m_doc.FindSection(m_doc.m_nCurSection);
    std::vector<std::string> captions;
    if (m_nPage == 1) {
        captions = {"变宽点序号", "初始宽度", "加浇宽度", "至下缘高度"};
        m_widths = {1200, 800, 800, 800};
    } else if (!s || s->m_nKind == kKindTemplate) {
        captions = {"尺寸参数", "值(m)"};
        m_widths = {1600, 1200};
    } else if (s->m_nKind == kKindPolygon) {
        captions = {"多边形编号", "坐标点编号", "X坐标", "Y坐标"};
        m_widths = {1200, 1200, 800, 800};
    } else {
        return;
    }
    m_nCols = static_cast<int>(captions.size());
    m_cells.assign(1, captions);
}

void CSectionGrid::AddRow(std::vector<std::string> row) {
    row.resize(static_cast<std::size_t>(m_nCols));
    m_cells.push_back(std::move(row));
}

void CSectionGrid::FillGrid() {
    SetColumnCaptions();
    m_cells.resize(1);
    const COrnavObj* s = m_doc.FindSection(m_doc.m_nCurSection);
    if (s) {
        if (m_nPage == 1) {
            for (const CNodeLine& n : s->m_listNodeLines)
                AddRow({std::to_string(n.m_nIndex), FormatValue(n.m_dWidth),
                        FormatValue(n.m_dAddedWidth), FormatValue(n.m_dBottomDistance)});
        } else if (s->m_nKind == kKindTemplate) {
            m_doc.m_nCurType1 = s->m_nType1;
            m_doc.m_nCurType2 = s->m_nType2;
            if (m_onShowTemplate)
                m_onShowTemplate(s->m_nType1, s->m_nType2);
            SetColumnCaptions();
            m_nCols = 2;
            m_cells.resize(1);
            for (const CCrossParam& p : s->m_listParam)
                AddRow({vantry::GbkToUtf8Lossy(p.m_strName), FormatValue(p.m_dValue)});
        } else if (s->m_nKind == kKindPolygon) {
            for (const CPolygonGeometry& polygon : s->m_listPolygonGeo)
                for (const CGeoPoint& p : polygon.m_listGeoPoint)
                    AddRow({std::to_string(polygon.m_nPolygonNo), std::to_string(p.m_nNo),
                            FormatValue(p.m_x), FormatValue(p.m_y)});
        }
    }
    m_bEditable = m_nEditMode != 0;
}

void CSectionGrid::SelectPage(int page) {
    m_nPage = page == 1 ? 1 : 0;
    FillGrid();
}

void CSectionGrid::ShowTemplateParams() {
    m_nPage = 0;
    m_nCols = 2;
    m_cells.assign(1, {"尺寸参数", "值(m)"});
    m_widths = {1600, 1200};
    if (m_doc.m_nCurType2 == 0)
        return;
    const COrnavObj* t = m_doc.FindTemplate(m_doc.m_nCurType1, m_doc.m_nCurType2);
    if (!t)
        return;
    for (const CCrossParam& p : t->m_listParam)
        AddRow({vantry::GbkToUtf8Lossy(p.m_strName),
                m_nEditMode != 0 ? FormatValue(p.m_dDefault * 0.01) : std::string()});
}

void CSectionGrid::ShowCurrentSection() {
    FillGrid();
    m_nEditMode = 0;
    m_bEditable = false;
}

void CSectionGrid::BeginNewSection(bool copy) {
    m_nEditMode = 1;
    if (!copy)
        ShowTemplateParams();
    m_bEditable = true;
}

void CSectionGrid::BeginModifySection() {
    const COrnavObj* s = m_doc.FindSection(m_doc.m_nCurSection);
    if (s && (m_nPage == 1 || s->m_nKind != kKindPolygon)) {
        m_nEditMode = 2;
        m_bEditable = true;
    }
}

void CSectionGrid::DeleteSection(int sectionNo) {
    int next = 0;
    for (const auto& s : m_doc.m_listSections)
        if (s->m_nSectionNo > m_doc.m_nCurSection && (next == 0 || s->m_nSectionNo < next))
            next = s->m_nSectionNo;
    m_doc.m_nCurSection = next;
    if (next != 0)
        FillGrid();
    auto& list = m_doc.m_listSections;
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)->m_nSectionNo == sectionNo) {
            list.erase(it);
            break;
        }
    m_bEditable = false;
}

void CSectionGrid::NewSectionFromTemplate(int sectionNo, const COrnavObj& t) {
    auto s = std::make_unique<COrnavObj>();
    s->CopyFromTemplate(t);
    s->m_nKind = kKindTemplate;
    s->m_nSectionNo = sectionNo;
    for (int r = 1; r < Rows(); ++r) {
        const std::string name = vantry::Utf8ToGbkLossy(Cell(r, 0));
        for (CCrossParam& p : s->m_listParam)
            if (p.m_strName == name) {
                p.m_dValue = std::atof(Cell(r, 1).c_str());
                break;
            }
    }
    s->m_nType1 = m_doc.m_nCurType1;
    s->m_nType2 = m_doc.m_nCurType2;
    s->m_strComposite = "否";
    m_doc.m_listSections.push_back(std::move(s));
}

void CSectionGrid::CommitSection(int sectionNo) {
    COrnavObj* s = m_doc.FindSection(m_doc.m_nCurSection);
    const COrnavObj* t = m_doc.FindTemplate(m_doc.m_nCurType1, m_doc.m_nCurType2);
    bool changed = false;
    if (m_nPage == 0 && m_nEditMode == 1) {
        if (t) {
            NewSectionFromTemplate(sectionNo, *t);
            changed = true;
        }
    } else if (m_nPage == 0 && m_nEditMode == 2) {
        if (s && s->m_nKind != kKindPolygon && t) {
            auto& list = m_doc.m_listSections;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == s) {
                    list.erase(it);
                    break;
                }
            NewSectionFromTemplate(sectionNo, *t);
            changed = true;
        }
    } else if (m_nPage == 1 && m_nEditMode == 2 && s) {
        s->m_listNodeLines.clear();
        for (int r = 1; r < Rows(); ++r) {
            CNodeLine n;
            n.m_nIndex = std::atoi(Cell(r, 0).c_str());
            n.m_dWidth = std::atof(Cell(r, 1).c_str());
            n.m_dAddedWidth = std::atof(Cell(r, 2).c_str());
            n.m_dBottomDistance = std::atof(Cell(r, 3).c_str());
            n.m_nSectionNo = s->m_nSectionNo;
            s->m_listNodeLines.push_back(n);
        }
        if (s->m_listNodeLines.empty()) {
            s->m_dBottomWidth = s->m_dTopWidth = s->m_dHeight = 0.0;
        } else {
            s->m_dBottomWidth = s->m_listNodeLines.front().m_dWidth;
            s->m_dTopWidth =
                s->m_listNodeLines.back().m_dWidth + s->m_listNodeLines.back().m_dAddedWidth;
            s->m_dHeight = s->m_listNodeLines.back().m_dBottomDistance;
        }
        if (s->m_nKind == kKindNodeLines) {
            s->m_listPolygon.clear();
            s->m_listPolygonGeo.clear();
            s->BuildNodeLinePolygon();
        }
        changed = true;
    }
    if (changed || m_nEditMode == 0) {
        m_nEditMode = 0;
        m_bEditable = false;
    }
}

}  // namespace section
