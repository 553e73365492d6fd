#pragma once
// A small template library with every kind of record, for the file and tool tests.

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/Gbk.h"
#include "templates/TemplateLibrary.h"

namespace templates::testing {

inline CCrossParam FixtureParam(const char* name, double defaultValue, double value) {
    CCrossParam p;
    p.m_strName = name;
    p.m_dDefault = defaultValue;
    p.m_dValue = value;
    return p;
}

// Template 1: a single-cell box "单箱单室" with parameters, an arc, two lines and a
// polygon, a 2 × 2 picture of 24 bits, a NaN among its cached values. Template 2: a
// T-girder with an empty name and empty formulas and a 3 × 1 picture of 8 bits.
inline CTemplateLibrary SmallLibrary() {
    CTemplateLibrary lib;
    lib.m_nCurType1 = kTGirder;
    lib.m_nCurType2 = 1;

    COrnavObj box;
    box.m_strName = vantry::Utf8ToGbk("单箱单室");
    box.m_nType1 = kBoxGirder;
    box.m_nType2 = 1;
    box.m_strTopWidth = "#B#";
    box.m_strBottomWidth = "#b#";
    box.m_strHeight = vantry::Utf8ToGbk("#梁高#");
    box.m_dTopWidth = 2.5;
    box.m_dBottomWidth = 1.0;
    box.m_dHeight = std::bit_cast<double>(std::uint64_t{0x7FF8000000000001});
    const std::vector<std::uint8_t> bits24 = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    box.m_bitmap.CreateFromBits(2, 2, 24, bits24.data(), bits24.size());
    box.m_listParam = {FixtureParam("B", 2.5, 0.0), FixtureParam("b", 1.0, 1.2),
                       FixtureParam(vantry::Utf8ToGbk("梁高").c_str(), 1.6, 0.0)};
    CCrossArc arc;
    arc.m_strCenterX = "0";
    arc.m_strCenterY = vantry::Utf8ToGbk("#梁高#/2");
    arc.m_strRadius = "0.3";
    arc.m_strStartAngle = "0";
    arc.m_strEndAngle = "360";
    arc.m_nCenterY = 8;
    arc.m_nRadius = 3;
    arc.m_dEndAngle = 360.0;
    box.m_listArc = {arc};
    CCrossLine left;
    left.m_strStartX = "-#b#/2";
    left.m_strStartY = "0";
    left.m_strEndX = "-#B#/2";
    left.m_strEndY = vantry::Utf8ToGbk("#梁高#");
    left.m_nStartX = -5;
    left.m_nEndX = -12;
    left.m_nEndY = 16;
    CCrossLine right = left;
    right.m_strStartX = "#b#/2";
    right.m_strEndX = "#B#/2";
    right.m_nStartX = 5;
    right.m_nEndX = 12;
    box.m_listLine = {left, right};
    CCrossPolygon inner;
    inner.m_strName = vantry::Utf8ToGbk("内腔");
    inner.m_listFormula = {{"-0.3", "0.2"}, {"0.3", "0.2"}, {"0", vantry::Utf8ToGbk("#梁高#-0.2")}};
    inner.m_listPoint = {{-3, 2}, {3, 2}, {0, 14}};
    inner.m_nPointCount = 3;
    box.m_listPolygon = {inner};
    lib.m_listTemplates.push_back(box);

    COrnavObj blank;
    blank.m_nType1 = kTGirder;
    blank.m_nType2 = 1;
    const std::vector<std::uint8_t> bits8 = {0, 128, 255, 0};
    blank.m_bitmap.CreateFromBits(3, 1, 8, bits8.data(), bits8.size());
    lib.m_listTemplates.push_back(blank);
    return lib;
}

}  // namespace templates::testing
