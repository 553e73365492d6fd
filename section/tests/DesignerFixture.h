#pragma once
// A small template library for the section designer's tests: 箱形 1 a rectangle and T形 1 a
// T (top flange TW wide and H1 thick, web BW wide, height H), each with a picture. Defaults
// are in centimetres, as a library keeps them; the designer offers them in metres. Each also
// holds the other dimensions that the torsion formulas of its category and number read (a
// missing one counts −1.0, and a negative torsion dimension is not saved), at values that
// agree with its outline: the T's B1 + B2 is the overhang (TW − BW)/2.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Gbk.h"
#include "templates/TemplateLibrary.h"

namespace section::testing {

inline templates::CCrossParam LibraryParam(const char* name, double def) {
    templates::CCrossParam p;
    p.m_strName = name;
    p.m_dDefault = def;
    p.m_dValue = def;
    return p;
}

inline void AddPicture(templates::COrnavObj& t, std::uint8_t shade) {
    const int w = 40, h = 20;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(w * 3 * h), shade);
    t.m_bitmap.CreateFromBits(w, h, 24, bits.data(), bits.size());
}

inline templates::COrnavObj TTemplate() {
    templates::COrnavObj t;
    t.m_strName = vantry::Utf8ToGbk("T梁");
    t.m_nType1 = 2;
    t.m_nType2 = 1;
    for (auto p : {LibraryParam("H", 150), LibraryParam("TW", 160), LibraryParam("H1", 15),
                   LibraryParam("BW", 20), LibraryParam("H2", 15), LibraryParam("H4", 0),
                   LibraryParam("H5", 0), LibraryParam("B1", 70), LibraryParam("B2", 0)})
        t.m_listParam.push_back(p);
    t.m_strTopWidth = "#TW#";
    t.m_strBottomWidth = "#BW#";
    t.m_strHeight = "#H#";
    templates::CCrossPolygon outline;
    const std::vector<std::pair<const char*, const char*>> points = {
        {"-#BW#/2", "-#H#/2"},     {"#BW#/2", "-#H#/2"},      {"#BW#/2", "#H#/2-#H1#"},
        {"#TW#/2", "#H#/2-#H1#"},  {"#TW#/2", "#H#/2"},       {"-#TW#/2", "#H#/2"},
        {"-#TW#/2", "#H#/2-#H1#"}, {"-#BW#/2", "#H#/2-#H1#"}, {"-#BW#/2", "-#H#/2"}};
    for (const auto& [x, y] : points)
        outline.m_listFormula.push_back({x, y});
    outline.m_nPointCount = static_cast<std::int32_t>(points.size());
    t.m_listPolygon.push_back(outline);
    AddPicture(t, 200);
    return t;
}

inline templates::COrnavObj BoxTemplate() {
    templates::COrnavObj t;
    t.m_strName = vantry::Utf8ToGbk("矩形");
    t.m_nType1 = 1;
    t.m_nType2 = 1;
    for (auto p : {LibraryParam("H", 100), LibraryParam("W", 200), LibraryParam("TH", 0),
                   LibraryParam("BH", 0), LibraryParam("BW", 200), LibraryParam("H1", 0)})
        t.m_listParam.push_back(p);
    t.m_strTopWidth = "#W#";
    t.m_strBottomWidth = "#W#";
    t.m_strHeight = "#H#";
    templates::CCrossPolygon outline;
    for (const auto& [x, y] :
         std::vector<std::pair<const char*, const char*>>{{"-#W#/2", "-#H#/2"},
                                                          {"#W#/2", "-#H#/2"},
                                                          {"#W#/2", "#H#/2"},
                                                          {"-#W#/2", "#H#/2"},
                                                          {"-#W#/2", "-#H#/2"}})
        outline.m_listFormula.push_back({x, y});
    outline.m_nPointCount = 5;
    t.m_listPolygon.push_back(outline);
    AddPicture(t, 90);
    return t;
}

// Writes the library (header selection T形 1) and returns its path.
inline std::filesystem::path WriteDesignerLibrary(const std::filesystem::path& dir) {
    templates::CTemplateLibrary library;
    library.m_nCurType1 = 2;
    library.m_nCurType2 = 1;
    library.m_listTemplates.push_back(BoxTemplate());
    library.m_listTemplates.push_back(TTemplate());
    const auto path = dir / "Ornav.cst";
    templates::SaveTemplateLibraryFile(path, library);
    return path;
}

}  // namespace section::testing
