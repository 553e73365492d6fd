#include "templates/OrnavDoc.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/Gbk.h"
#include "templates/FileBytes.h"
#include "templates/FormulaEvaluator.h"
#include "templates/TemplateMessages.h"

namespace templates {

std::string CheckFormula(const COrnavObj& owner, std::string_view formula) {
    const std::string shown = vantry::GbkToUtf8Lossy(formula);
    const std::string text = owner.SubstituteParams(formula, false);
    const auto open = text.find('#');
    if (open != std::string::npos) {
        const auto close = text.find('#', open + 1);
        const std::string name =
            close == std::string::npos ? text.substr(open) : text.substr(open, close - open + 1);
        return "公式“" + shown + "”中的" + vantry::GbkToUtf8Lossy(name) + "不是本模板的参数";
    }
    CFormulaEvaluator ev(text);
    ev.Parse();
    if (ev.m_nErrorWord != kNoError)
        return "公式“" + shown + "”有错误：" + ev.ErrorText();
    return {};
}

std::vector<const std::string*> TemplateFormulas(const COrnavObj& t) {
    std::vector<const std::string*> formulas = {&t.m_strTopWidth, &t.m_strBottomWidth,
                                                &t.m_strHeight};
    for (const CCrossLine& l : t.m_listLine)
        for (const std::string* f : {&l.m_strStartX, &l.m_strStartY, &l.m_strEndX, &l.m_strEndY})
            formulas.push_back(f);
    for (const CCrossArc& a : t.m_listArc)
        for (const std::string* f : {&a.m_strCenterX, &a.m_strCenterY, &a.m_strRadius,
                                     &a.m_strStartAngle, &a.m_strEndAngle})
            formulas.push_back(f);
    for (const CCrossPolygon& p : t.m_listPolygon)
        for (const CPointFormula& f : p.m_listFormula) {
            formulas.push_back(&f.m_strX);
            formulas.push_back(&f.m_strY);
        }
    return formulas;
}

std::string DeleteTypeQuestion(const COrnavObj& t) {
    const std::string name = t.m_strName.empty() ? "类型" + std::to_string(t.m_nType2)
                                                 : vantry::GbkToUtf8Lossy(t.m_strName);
    return "删除模板“" + name + "”？\n项目中的截面按类别和编号引用模板：删除后" +
           std::string(CategoryName(t.m_nType1)) + "中排在它后面的模板编号各减 1，已用本类别第 " +
           std::to_string(t.m_nType2) +
           " 个及以后的模板做成的截面，在截面设计程序中将对应到别的模板或找不到模板。";
}

COrnavDoc::FileSignature COrnavDoc::SignatureOf(std::string_view bytes) {
    std::uint64_t digest = 1469598103934665603ULL;
    for (const char c : bytes) {
        digest ^= static_cast<unsigned char>(c);
        digest *= 1099511628211ULL;
    }
    return {bytes.size(), digest};
}

void COrnavDoc::OnNewDocument() {
    m_fileSignature.reset();
    m_listTypes.clear();
    m_nCurType1 = kBoxGirder;
    m_nCurType2 = 0;
    m_path.clear();
    ++m_nPolygonEpoch;
    m_bModified = true;
}

void COrnavDoc::OnOpenDocument(const std::filesystem::path& path) {
    // One read gives the library and what the file held.
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes)
        throw CstError("打开或读截面模板库文件" + path.string() + "失败");
    CTemplateLibrary lib;
    ReadTemplateLibrary(*bytes, lib);
    m_fileSignature = SignatureOf(*bytes);
    m_listTypes.clear();
    for (COrnavObj& t : lib.m_listTemplates)
        m_listTypes.push_back(std::make_shared<COrnavObj>(std::move(t)));
    m_nCurType1 = lib.m_nCurType1;
    m_nCurType2 = lib.m_nCurType2;
    m_path = path;
    ++m_nPolygonEpoch;
    // Only an edit marks it: a library opened and closed again asks nothing.
    m_bModified = false;
}

void COrnavDoc::OnSaveDocument(const std::filesystem::path& path) {
    // The library's own file, changed by another program since it was read here: saving
    // would undo what that program saved (a template it deleted back, say). A file that is
    // gone is written again.
    std::error_code ec;
    if (m_fileSignature && !m_path.empty() && std::filesystem::equivalent(path, m_path, ec)) {
        if (const std::optional<std::string> now = ReadFileBytes(path);
            now && SignatureOf(*now) != *m_fileSignature)
            throw CstError(std::string(kLibraryChangedElsewhere) + "：\n" + path.string() +
                           "\n未保存。请另存为其他文件，或关闭后重新打开该库。");
    }
    const CTemplateLibrary library = ToLibrary();
    SaveTemplateLibraryFile(path, library);
    m_fileSignature = SignatureOf(WriteTemplateLibrary(library));  // the bytes just written
    m_path = path;
    m_bModified = false;
}

CTemplateLibrary COrnavDoc::ToLibrary() const {
    CTemplateLibrary lib;
    lib.m_nCurType1 = m_nCurType1;
    lib.m_nCurType2 = m_nCurType2;
    lib.m_listTemplates.reserve(m_listTypes.size());
    for (const TypePtr& t : m_listTypes)
        lib.m_listTemplates.push_back(*t);
    return lib;
}

int COrnavDoc::CountTypes(std::uint32_t type1) const {
    return static_cast<int>(std::count_if(m_listTypes.begin(), m_listTypes.end(),
                                          [&](const TypePtr& t) { return t->m_nType1 == type1; }));
}

COrnavDoc::TypePtr COrnavDoc::FindType(std::uint32_t type1, std::uint32_t type2) const {
    for (const TypePtr& t : m_listTypes)
        if (t->m_nType1 == type1 && t->m_nType2 == type2)
            return t;
    return nullptr;
}

std::string COrnavDoc::GetTypeName(std::uint32_t type1, std::uint32_t type2) const {
    const TypePtr t = FindType(type1, type2);
    return t ? t->m_strName : std::string();
}

void COrnavDoc::GetBitmapSize(int& cx, int& cy) const {
    cx = cy = 0;
    const TypePtr t = CurrentType();
    BITMAP bm;
    if (t && t->m_bitmap.GetBitmap(&bm)) {
        cx = bm.bmWidth;
        cy = bm.bmHeight;
    }
}

bool COrnavDoc::Contains(const COrnavObj* type) const {
    return std::any_of(m_listTypes.begin(), m_listTypes.end(),
                       [&](const TypePtr& t) { return t.get() == type; });
}

void COrnavDoc::PasteType(const COrnavObj& source, COrnavObj& target) {
    target.ClearContents();
    target.m_dBottomWidth = source.m_dBottomWidth;
    target.m_strBottomWidth = source.m_strBottomWidth;
    target.m_strHeight = source.m_strHeight;
    target.m_strTopWidth = source.m_strTopWidth;
    target.m_dHeight = source.m_dHeight;
    target.m_dTopWidth = source.m_dTopWidth;
    target.m_dScale = source.m_dScale;
    target.m_listParam = source.m_listParam;
    target.m_listArc = source.m_listArc;
    target.m_listLine = source.m_listLine;
    target.m_listPolygon = source.m_listPolygon;
}

void COrnavDoc::SelectCategory(std::uint32_t type1) {
    m_nCurType1 = type1;
    m_nCurType2 = 0;
    UpdateAllViews();
}

void COrnavDoc::SelectType(std::uint32_t type2) {
    m_nCurType2 = type2;
    UpdateAllViews();
}

COrnavDoc::TypePtr COrnavDoc::AddType() {
    const int n = CountTypes(m_nCurType1);
    auto t = std::make_shared<COrnavObj>();
    t->m_nType1 = m_nCurType1;
    t->m_nType2 = static_cast<std::uint32_t>(n + 1);
    m_listTypes.push_back(t);
    m_nCurType2 = t->m_nType2;
    Edited();
    return t;
}

COrnavDoc::TypePtr COrnavDoc::DeleteType() {
    if (m_nCurType2 == 0)
        return nullptr;
    auto p = std::find_if(m_listTypes.begin(), m_listTypes.end(), [&](const TypePtr& t) {
        return t->m_nType1 == m_nCurType1 && t->m_nType2 == m_nCurType2;
    });
    if (p == m_listTypes.end())
        return nullptr;
    for (auto q = p; q != m_listTypes.end(); ++q)
        if ((*q)->m_nType1 == m_nCurType1)
            --(*q)->m_nType2;
    TypePtr removed = *p;
    m_listTypes.erase(p);
    m_nCurType2 = 0;
    ++m_nPolygonEpoch;
    Edited();
    return removed;
}

bool COrnavDoc::RenameType(std::string_view utf8Name) {
    const TypePtr t = CurrentType();
    if (!t)
        return false;
    try {
        t->m_strName = vantry::Utf8ToGbk(utf8Name);
    } catch (const vantry::EncodingError&) {
        throw EditError("名称中有GBK编码不能表示的字符");
    }
    Edited();
    return true;
}

bool COrnavDoc::LoadBitmap(const std::filesystem::path& path) {
    const TypePtr t = CurrentType();
    if (!t)
        return false;
    // Read aside: a refused file leaves the template's picture as it was (without one the
    // library could not be saved).
    CBitmapFile picture;
    std::string refusal;
    if (picture.LoadFile(path, &refusal)) {
        BITMAP bm;
        picture.GetBitmap(&bm);
        const std::uint64_t bytes =
            static_cast<std::uint64_t>(bm.bmWidthBytes) * static_cast<std::uint64_t>(bm.bmHeight);
        if (bytes > kMaxPictureBytes)
            refusal = "文件 " + path.string() + " 的图片为 " + std::to_string(bm.bmWidth) + " × " +
                      std::to_string(bm.bmHeight) + " 像素、每像素 " +
                      std::to_string(bm.bmBitsPixel) + " 位，像素数据有 " + std::to_string(bytes) +
                      " 字节，超过截面设计程序能读的 " + std::to_string(kMaxPictureBytes) +
                      " 字节（截面设计程序将拒绝整个模板库），未载入。请把图片缩小或减少颜色位数"
                      "后再载入。";
    }
    if (!refusal.empty()) {
        ShowMessage("warning", refusal);
        return false;
    }
    t->m_bitmap = std::move(picture);
    Edited();
    return true;
}

COrnavDoc::TypePtr COrnavDoc::PasteNewType(const TypePtr& source) {
    TypePtr t = AddType();
    if (source && source != t) {
        PasteType(*source, *t);
        Edited();
    }
    return t;
}

void COrnavDoc::NotifyEdited() {
    Edited();
}

void COrnavDoc::Edited() {
    m_bModified = true;
    UpdateAllViews();
}

int COrnavDoc::AddObserver(std::function<void()> observer) {
    m_observers.emplace_back(m_nNextObserver, std::move(observer));
    return m_nNextObserver++;
}

void COrnavDoc::RemoveObserver(int id) {
    std::erase_if(m_observers, [&](const auto& o) { return o.first == id; });
}

void COrnavDoc::UpdateAllViews() {
    // An observer may add or remove observers (a view that closes): call each one that is
    // still registered when its turn comes.
    std::vector<int> ids;
    for (const auto& o : m_observers)
        ids.push_back(o.first);
    for (int id : ids) {
        auto o = std::find_if(m_observers.begin(), m_observers.end(),
                              [&](const auto& e) { return e.first == id; });
        if (o != m_observers.end() && o->second) {
            const std::function<void()> call = o->second;
            call();
        }
    }
}

}  // namespace templates
