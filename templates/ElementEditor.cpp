#include "templates/ElementEditor.h"

#include <cstdio>

#include "platform/Gbk.h"
#include "platform/NumberText.h"

namespace templates {
namespace {

constexpr int kAppend = 0;
constexpr int kReplace = 1;
constexpr int kInsert = 2;

std::string Shown(const std::string& gbk) {
    return vantry::GbkToUtf8Lossy(gbk);
}

std::string Stored(const std::string& utf8) {
    try {
        return vantry::Utf8ToGbk(utf8);
    } catch (const vantry::EncodingError&) {
        throw EditError("“" + utf8 + "”中有GBK编码不能表示的字符");
    }
}

// "%.2f" of the C run-time, whatever the process locale.
std::string TwoDecimals(double v) {
    return vantry::FixedText(v, 2);
}

std::string Field(const ElementFields& f, std::size_t i) {
    return i < f.size() ? f[i] : "";
}

// A formula field as the template stores it. A formula that gives no value (a parameter not
// yet defined, a slip of the pen, no text) is taken all the same and evaluates to 0.
std::string Formula(const ElementFields& f, std::size_t i) {
    return Stored(Field(f, i));
}

template <class T>
bool StoreIn(std::vector<T>& list, int index, int mode, T element) {
    const int n = static_cast<int>(list.size());
    if (mode == kAppend) {
        list.push_back(std::move(element));
        return true;
    }
    if (index < 0 || index >= n)
        return false;
    if (mode == kReplace)
        list[static_cast<std::size_t>(index)] = std::move(element);
    else
        list.insert(list.begin() + index, std::move(element));
    return true;
}

// Calls f with the list an editor of `kind` works on in template t; a point list is the
// vertex formulas of t's polygon `polygon`.
template <class F>
void ForList(ElementKind kind, COrnavObj& t, int polygon, F&& f) {
    switch (kind) {
        case ElementKind::Param:
            f(t.m_listParam);
            return;
        case ElementKind::Arc:
            f(t.m_listArc);
            return;
        case ElementKind::Line:
            f(t.m_listLine);
            return;
        case ElementKind::Polygon:
            f(t.m_listPolygon);
            return;
        case ElementKind::Point:
            f(t.m_listPolygon[static_cast<std::size_t>(polygon)].m_listFormula);
            return;
    }
}

}  // namespace

CElementEditor::CElementEditor(COrnavDoc& doc, ElementKind kind) : m_doc(doc), m_kind(kind) {}

CElementEditor::CElementEditor(COrnavDoc& doc, PolygonRef polygon)
    : m_doc(doc), m_kind(ElementKind::Point), m_polygon(std::move(polygon)) {}

COrnavDoc::TypePtr CElementEditor::Owner() const {
    if (m_kind != ElementKind::Point)
        return m_doc.CurrentType();
    COrnavDoc::TypePtr t = m_polygon.owner.lock();
    if (!t || m_polygon.epoch != m_doc.PolygonEpoch() || !m_doc.Contains(t.get()) ||
        m_polygon.index < 0 || m_polygon.index >= static_cast<int>(t->m_listPolygon.size()))
        return nullptr;
    return t;
}

bool CElementEditor::HasOwner() const {
    return Owner() != nullptr;
}

CCrossPolygon* CElementEditor::Polygon() const {
    const COrnavDoc::TypePtr t = Owner();
    return t ? &t->m_listPolygon[static_cast<std::size_t>(m_polygon.index)] : nullptr;
}

std::string CElementEditor::Entry(const CCrossParam& p) {
    return "{ " + Shown(p.m_strName) + ", " + TwoDecimals(p.m_dDefault) + "}";
}
std::string CElementEditor::Entry(const CCrossArc& a) {
    return "{ " + Shown(a.m_strCenterX) + "," + Shown(a.m_strCenterY) + "," +
           Shown(a.m_strStartAngle) + "," + Shown(a.m_strEndAngle) + "," + Shown(a.m_strRadius) +
           "}";
}
std::string CElementEditor::Entry(const CCrossLine& l) {
    return "{ " + Shown(l.m_strEndX) + "," + Shown(l.m_strEndY) + "," + Shown(l.m_strStartX) + "," +
           Shown(l.m_strStartY) + "}";
}
std::string CElementEditor::Entry(const CCrossPolygon& p) {
    return p.m_strName.empty() ? std::string("{ 多边型绘图函数}") : Shown(p.m_strName);
}
std::string CElementEditor::Entry(const CPointFormula& f) {
    return "{ " + Shown(f.m_strX) + ", " + Shown(f.m_strY) + "}";
}

std::vector<std::string> CElementEditor::Entries() const {
    std::vector<std::string> out;
    if (const COrnavDoc::TypePtr t = Owner())
        ForList(m_kind, *t, m_polygon.index, [&](const auto& list) {
            for (const auto& e : list)
                out.push_back(Entry(e));
        });
    return out;
}

int CElementEditor::Count() const {
    int n = 0;
    if (const COrnavDoc::TypePtr t = Owner())
        ForList(m_kind, *t, m_polygon.index,
                [&](const auto& list) { n = static_cast<int>(list.size()); });
    return n;
}

ElementFields CElementEditor::Fields(int index) const {
    const COrnavDoc::TypePtr t = Owner();
    if (!t || index < 0 || index >= Count())
        return {};
    const auto i = static_cast<std::size_t>(index);
    switch (m_kind) {
        case ElementKind::Param: {
            const CCrossParam& p = t->m_listParam[i];
            return {Shown(p.m_strName), vantry::NumberToText(p.m_dDefault)};
        }
        case ElementKind::Arc: {
            const CCrossArc& a = t->m_listArc[i];
            return {Shown(a.m_strCenterX), Shown(a.m_strCenterY), Shown(a.m_strStartAngle),
                    Shown(a.m_strEndAngle), Shown(a.m_strRadius)};
        }
        case ElementKind::Line: {
            const CCrossLine& l = t->m_listLine[i];
            return {Shown(l.m_strStartX), Shown(l.m_strStartY), Shown(l.m_strEndX),
                    Shown(l.m_strEndY)};
        }
        case ElementKind::Polygon:
            return {Shown(t->m_listPolygon[i].m_strName)};
        case ElementKind::Point: {
            const CPointFormula& f = Polygon()->m_listFormula[i];
            return {Shown(f.m_strX), Shown(f.m_strY)};
        }
    }
    return {};
}

bool CElementEditor::Append(const ElementFields& fields) {
    if (!HasOwner())
        return false;
    Store(-1, fields, kAppend);
    return true;
}

bool CElementEditor::Replace(int index, const ElementFields& fields) {
    if (!HasOwner() || index < 0 || index >= Count() || m_kind == ElementKind::Polygon)
        return false;
    Store(index, fields, kReplace);
    return true;
}

bool CElementEditor::InsertBefore(int index, const ElementFields& fields) {
    if (!HasOwner() || index < 0 || index >= Count() ||
        (m_kind != ElementKind::Param && m_kind != ElementKind::Point))
        return false;
    Store(index, fields, kInsert);
    return true;
}

void CElementEditor::Store(int index, const ElementFields& f, int mode) {
    const COrnavDoc::TypePtr t = Owner();
    switch (m_kind) {
        case ElementKind::Param: {
            const std::string name = Field(f, 0);
            if (name.find(' ') != std::string::npos)
                throw EditError(std::string(kFieldNameBlank));
            const std::optional<double> value = vantry::TextToNumber(Field(f, 1));
            if (!value)
                throw EditError(std::string(kNotANumber));
            CCrossParam p;
            p.m_strName = Stored(name);
            p.m_dDefault = *value;
            p.m_dValue = 0.0;  // a new or changed parameter starts without a value
            StoreIn(t->m_listParam, index, mode, std::move(p));
            break;
        }
        case ElementKind::Arc: {
            CCrossArc a;
            a.m_strCenterX = Formula(f, 0);
            a.m_strCenterY = Formula(f, 1);
            a.m_strStartAngle = Formula(f, 2);
            a.m_strEndAngle = Formula(f, 3);
            a.m_strRadius = Formula(f, 4);
            if (mode == kReplace) {  // the formulas change; the cached values stay
                CCrossArc& old = t->m_listArc[static_cast<std::size_t>(index)];
                old.m_strCenterX = a.m_strCenterX;
                old.m_strCenterY = a.m_strCenterY;
                old.m_strStartAngle = a.m_strStartAngle;
                old.m_strEndAngle = a.m_strEndAngle;
                old.m_strRadius = a.m_strRadius;
            } else {
                StoreIn(t->m_listArc, index, mode, std::move(a));
            }
            break;
        }
        case ElementKind::Line: {
            CCrossLine l;
            l.m_strStartX = Formula(f, 0);
            l.m_strStartY = Formula(f, 1);
            l.m_strEndX = Formula(f, 2);
            l.m_strEndY = Formula(f, 3);
            if (mode == kReplace) {
                CCrossLine& old = t->m_listLine[static_cast<std::size_t>(index)];
                old.m_strStartX = l.m_strStartX;
                old.m_strStartY = l.m_strStartY;
                old.m_strEndX = l.m_strEndX;
                old.m_strEndY = l.m_strEndY;
            } else {
                StoreIn(t->m_listLine, index, mode, std::move(l));
            }
            break;
        }
        case ElementKind::Polygon:
            // A new polygon has no name, no vertex formulas and no vertices.
            StoreIn(t->m_listPolygon, index, mode, CCrossPolygon{});
            break;
        case ElementKind::Point: {
            CPointFormula pf;
            pf.m_strX = Formula(f, 0);
            pf.m_strY = Formula(f, 1);
            StoreIn(Polygon()->m_listFormula, index, mode, std::move(pf));
            break;
        }
    }
    m_doc.NotifyEdited();
}

bool CElementEditor::Delete(int index) {
    const COrnavDoc::TypePtr t = Owner();
    if (!t || index < 0 || index >= Count())
        return false;
    ForList(m_kind, *t, m_polygon.index, [&](auto& list) { list.erase(list.begin() + index); });
    if (m_kind == ElementKind::Polygon)
        m_doc.PolygonsRemoved();
    m_doc.NotifyEdited();
    return true;
}

bool CElementEditor::DeleteAll() {
    const COrnavDoc::TypePtr t = Owner();
    if (!t)
        return false;
    ForList(m_kind, *t, m_polygon.index, [](auto& list) { list.clear(); });
    if (m_kind == ElementKind::Polygon)
        m_doc.PolygonsRemoved();
    m_doc.NotifyEdited();
    return true;
}

bool CElementEditor::RenamePolygon(int index, const std::string& utf8Name) {
    const COrnavDoc::TypePtr t = Owner();
    if (m_kind != ElementKind::Polygon || !t || index < 0 || index >= Count())
        return false;
    t->m_listPolygon[static_cast<std::size_t>(index)].m_strName = Stored(utf8Name);
    m_doc.NotifyEdited();
    return true;
}

PolygonRef CElementEditor::PolygonAt(int index) const {
    const COrnavDoc::TypePtr t = Owner();
    if (m_kind != ElementKind::Polygon || !t || index < 0 || index >= Count())
        return {};
    return PolygonRef{t, index, m_doc.PolygonEpoch()};
}

bool CElementEditor::Calculate(const std::string& top, const std::string& bottom,
                               const std::string& height) {
    const COrnavDoc::TypePtr t = m_doc.CurrentType();
    if (!t)
        return false;
    const ElementFields f{top, bottom, height};
    std::string formulas[3];
    for (std::size_t i = 0; i < 3; ++i)  // all three are read before any is taken
        formulas[i] = Formula(f, i);
    t->m_strTopWidth = formulas[0];
    t->m_strBottomWidth = formulas[1];
    t->m_strHeight = formulas[2];
    t->Evaluate(1.0, false);
    m_doc.NotifyEdited();
    return true;
}

std::vector<std::string> CElementEditor::OutlineResults() const {
    const COrnavDoc::TypePtr t = m_doc.CurrentType();
    if (!t)
        return {};
    return {"{ " + TwoDecimals(t->m_dTopWidth) + "}", "{ " + TwoDecimals(t->m_dBottomWidth) + "}",
            "{ " + TwoDecimals(t->m_dHeight) + "}"};
}

std::vector<std::string> CElementEditor::OutlineFormulas() const {
    const COrnavDoc::TypePtr t = m_doc.CurrentType();
    if (!t)
        return {};
    return {Shown(t->m_strTopWidth), Shown(t->m_strBottomWidth), Shown(t->m_strHeight)};
}

}  // namespace templates
