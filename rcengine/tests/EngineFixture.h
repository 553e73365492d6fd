#pragma once
// Engines built in a few lines: one girder kind of two stations (support and mid-span) with
// the given node lines, C30 and HRB335, a = 0.05 m, and the forces of one girder.

#include <initializer_list>
#include <utility>

#include "rcengine/BeamDesignEngine.h"

namespace armaton::testing {

// Node lines from the bottom: (height m, width m).
using NodeLines = std::initializer_list<std::pair<float, float>>;

inline engine::SectionStation Station(float x, NodeLines lines, float top, float bottom) {
    engine::SectionStation s;
    s.x = x;
    for (const auto& [h, w] : lines) {
        s.heights.push_back(h);
        s.widths.push_back(w);
    }
    s.compositeNodeCount = static_cast<int>(s.heights.size());
    s.precastNodeCount = s.compositeNodeCount;
    s.topChordWidth = top;
    s.bottomChordWidth = bottom;
    return s;
}

// One girder of span L with the same outline at the support and at mid-span, computed
// chord widths top and bottom.
inline void MakeGirder(CBeamDesignEngine& e, float L, NodeLines lines, float top, float bottom) {
    e.m_control.value(7) = 1;   // 主梁片数
    e.m_control.value(10) = 2;  // 边梁截面变化点数
    e.m_control.value(11) = 2;  // 中梁截面变化点数
    e.m_geometry.value(1) = L;  // 主梁计算跨径
    e.m_edge.stations = {Station(0.0f, lines, top, bottom), Station(L / 2, lines, top, bottom)};
    e.m_middle = e.m_edge;
    e.m_nGirders = 1;
    e.m_moment = engine::RealArray3(1, kLoadCaseRows, kForceSections);
    e.m_shear = engine::RealArray3(1, kLoadCaseRows, kForceSections);
    e.m_strConcreteGrade = "C30";
    e.m_strSteelGrade = "HRB335";
    e.m_fTensCover = 0.05f;
    e.m_nBarDiameter = 25;
}

// The rectangle 0.3 m wide and 1.0 m high.
inline void MakeRectangle(CBeamDesignEngine& e, float L = 16.0f) {
    MakeGirder(e, L, {{0.0f, 0.3f}, {1.0f, 0.3f}}, 0.3f, 0.3f);
}

}  // namespace armaton::testing
