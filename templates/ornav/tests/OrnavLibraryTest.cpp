// The bundled template library: every template at its defaults gives a closed outline whose
// node lines (section core) carry the outline's area and centroid, finds every dimension its
// torsion formulas read, and carries a picture drawn upright; the file reads and writes back
// byte for byte and is what the sources compile to.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "main/testsupport/TestFiles.h"
#include "platform/Gbk.h"
#include "section/DxfImport.h"
#include "section/SectionDoc.h"
#include "section/SectionGrid.h"
#include "section/tests/SectionTestSupport.h"
#include "templates/TemplateLibrary.h"
#include "templates/ornav/OrnavSource.h"

namespace {

using ornav::Vertex;

const std::filesystem::path kLibraryPath = std::filesystem::path(LARKSPAN_BIN_DIR) / "Ornav.cst";

const templates::CTemplateLibrary& Library() {
    static const templates::CTemplateLibrary lib = templates::LoadTemplateLibraryFile(kLibraryPath);
    return lib;
}

using vantry::testing::ReadBytes;

std::string Label(const templates::COrnavObj& t) {
    return std::to_string(t.m_nType1) + "/" + std::to_string(t.m_nType2) + " " +
           vantry::GbkToUtf8Lossy(t.m_strName);
}

// A section (number 1) made from `t` at its defaults, with its node lines derived by the
// section core. Template defaults are centimetres; a section's values are metres, default ×
// 0.01 as the section designer offers them.
struct SectionFromTemplate {
    section::CSectionDoc doc;
    section::COrnavObj* s = nullptr;

    explicit SectionFromTemplate(const templates::COrnavObj& t) {
        doc.m_listTemplates.push_back(std::make_unique<section::COrnavObj>(t));
        auto sec = std::make_unique<section::COrnavObj>();
        sec->m_nSectionNo = 1;
        sec->m_nKind = section::kKindTemplate;
        sec->CopyFromTemplate(*doc.m_listTemplates[0]);
        for (auto& p : sec->m_listParam)
            p.m_dValue = p.m_dDefault * 0.01;
        s = sec.get();
        doc.m_listSections.push_back(std::move(sec));
        doc.DeriveTemplateNodeLines(1);
    }
    section::CHbtRecord Hbt() const {
        section::CHbtRecord r;
        doc.ComputeHbtValues(r, 1);
        return r;
    }
};

// Area and first moment about y = 0 of a polygon (shoelace), signed.
std::pair<double, double> AreaMoment(const std::vector<Vertex>& p) {
    double a = 0.0, m = 0.0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const double c = p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
        a += c / 2.0;
        m += c * (p[i].y + p[i + 1].y) / 6.0;
    }
    return {a, m};
}

// The dimensions the torsion formulas read, per category and number.
const std::map<std::pair<int, int>, std::vector<std::string>>& HbtNames() {
    static const std::map<std::pair<int, int>, std::vector<std::string>> names = [] {
        std::map<std::pair<int, int>, std::vector<std::string>> m;
        const std::vector<std::string> boxA = {"H", "TH", "BH", "D",  "TW", "BW",
                                               "W", "H1", "H2", "H3", "C1", "C2"};
        const std::vector<std::string> boxB = {"H",  "DS", "DX", "D",  "TW", "BW", "W",
                                               "H1", "H2", "H3", "CL", "DL", "CR", "DR"};
        m[{1, 1}] = m[{1, 2}] = m[{1, 3}] = boxA;
        m[{1, 3}].push_back("CW");
        for (int n = 4; n <= 11; ++n) {
            m[{1, n}] = boxB;
            if (n != 4 && n != 6)
                m[{1, n}].push_back("B1");
        }
        m[{2, 1}] = {"H", "H1", "H2", "H3", "H4", "H5", "TW", "B1", "B2", "BW"};
        m[{2, 2}] = {"H", "H1", "H2", "H3", "TW", "B1", "B2"};
        m[{2, 3}] = {"H", "H1", "H2", "H3", "TW", "B1", "B2", "B3", "B"};
        m[{2, 4}] = {"H", "H1", "H2", "H3", "H5", "H6", "TW", "B1", "B2", "B3", "BW"};
        m[{2, 5}] = {"H", "H1", "TW", "B1", "B2"};
        m[{2, 6}] = {"H", "H1", "H2", "H3", "H4", "TW", "B1"};
        m[{3, 1}] = {"H", "H1", "H2", "B", "B1", "B2", "a", "b"};
        m[{3, 2}] = {"H", "HT", "HB", "TW", "BW", "W", "C", "d"};
        m[{3, 3}] = {"H", "H1", "H2", "B", "B1", "B2"};
        m[{3, 4}] = m[{3, 9}] = m[{3, 7}] = {"H", "H1", "H2", "R", "TW", "c", "d"};
        m[{3, 5}] = {"H", "H2", "R", "TW", "BW"};
        m[{3, 6}] = {"H", "H1", "B", "R"};
        m[{3, 8}] = {"H", "H1", "H2", "H3", "R", "TW", "c", "d"};
        m[{3, 10}] = {"H", "H2", "H3", "BW", "TW", "B", "c", "d"};
        m[{3, 11}] = {"H", "H2", "H3", "TW", "BW", "B", "C", "a", "c", "d", "e"};
        return m;
    }();
    return names;
}

TEST(OrnavLibrary, HoldsEveryStandardTemplateInOrder) {
    std::map<std::uint32_t, std::vector<std::uint32_t>> numbers;
    for (const auto& t : Library().m_listTemplates)
        numbers[t.m_nType1].push_back(t.m_nType2);
    auto run = [](std::uint32_t n) {
        std::vector<std::uint32_t> v(n);
        for (std::uint32_t i = 0; i < n; ++i)
            v[i] = i + 1;
        return v;
    };
    EXPECT_EQ(numbers[1], run(11));
    EXPECT_EQ(numbers[2], run(6));
    EXPECT_EQ(numbers[3], run(11));
    ASSERT_FALSE(numbers[4].empty());
    EXPECT_EQ(numbers[4], run(static_cast<std::uint32_t>(numbers[4].size())));
    EXPECT_EQ(Library().m_nCurType1, 1u);
    EXPECT_EQ(Library().m_nCurType2, 1u);
}

// Every template at its defaults: closed polygons, node lines from the section core whose
// area and centroid are the polygons', outline values that match the drawing, every torsion
// dimension present, a picture.
TEST(OrnavLibrary, EveryTemplateAtItsDefaults) {
    std::set<std::string> names;
    for (const auto& t : Library().m_listTemplates) {
        SCOPED_TRACE(Label(t));
        EXPECT_FALSE(t.m_strName.empty());
        EXPECT_TRUE(names.insert(t.m_strName).second) << "two templates of one name";

        const auto polys = ornav::PolygonsAtDefaults(t, Label(t));
        ASSERT_FALSE(polys.empty());
        double area = 0.0, moment = 0.0;
        for (std::size_t k = 0; k < polys.size(); ++k) {
            const auto& p = polys[k];
            ASSERT_GE(p.size(), 4u);
            EXPECT_DOUBLE_EQ(p.front().x, p.back().x);
            EXPECT_DOUBLE_EQ(p.front().y, p.back().y);
            auto [a, m] = AreaMoment(p);
            if (a < 0) {
                a = -a;
                m = -m;
            }
            area += k == 0 ? a : -a;
            moment += k == 0 ? m : -m;
        }
        ASSERT_GT(area, 0.0);
        double ymin = polys[0][0].y;
        for (const auto& v : polys[0])
            ymin = std::min(ymin, v.y);

        SectionFromTemplate made(t);
        const auto& lines = made.s->m_listNodeLines;
        ASSERT_GE(lines.size(), 2u);
        // The designer's check for degenerate outlines takes every template at the values
        // it offers.
        EXPECT_EQ(section::OutlineRefusal(*made.s, made.doc.m_listTemplates[0].get()), "");
        EXPECT_LE(lines.size(), 29u) << "a saved section holds at most 29 node lines";
        double nlArea = 0.0, nlMoment = 0.0;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            const double y0 = lines[i].m_dBottomDistance, y1 = lines[i + 1].m_dBottomDistance;
            const double w0 = lines[i].m_dWidth, w1 = lines[i + 1].m_dWidth;
            EXPECT_LE(y0, y1);
            EXPECT_EQ(lines[i].m_nIndex, static_cast<int>(i) + 1);
            nlArea += (y1 - y0) * (w0 + w1) / 2.0;
            nlMoment += (y1 - y0) * (w0 * (2 * y0 + y1) + w1 * (y0 + 2 * y1)) / 6.0;
        }
        // Node-line heights are metres from the bottom of the outline; the outline is in
        // centimetres.
        const double centroid = (moment / area - ymin) * 0.01;
        area *= 1e-4;
        EXPECT_NEAR(nlArea, area, 1e-6 * area);
        EXPECT_NEAR(nlMoment / nlArea, centroid, 1e-6 * centroid);

        templates::COrnavObj evaluated = t;
        evaluated.Evaluate(1.0, false);
        EXPECT_NEAR(made.s->m_dTopWidth, evaluated.m_dTopWidth * 0.01, 1e-9);
        EXPECT_NEAR(made.s->m_dBottomWidth, evaluated.m_dBottomWidth * 0.01, 1e-9);
        EXPECT_NEAR(made.s->m_dHeight, evaluated.m_dHeight * 0.01, 1e-9);

        if (t.m_nType1 <= 3) {
            const auto it =
                HbtNames().find({static_cast<int>(t.m_nType1), static_cast<int>(t.m_nType2)});
            ASSERT_NE(it, HbtNames().end());
            for (const auto& name : it->second)
                EXPECT_GE(made.s->GetParamValue(name), 0.0) << "dimension " << name << " missing";
            const auto hbt = made.Hbt();
            for (int i = 0; i < 8; ++i)
                EXPECT_TRUE(std::isfinite(hbt.m_dHBT[i]));
            if (t.m_nType1 == 3)
                EXPECT_EQ(hbt.m_dFlangeThickness, -1.0);
            else
                EXPECT_GT(hbt.m_dFlangeThickness, 0.0);
        }

        templates::BITMAP bm;
        ASSERT_NE(t.m_bitmap.GetBitmap(&bm), 0);
        EXPECT_EQ(bm.bmWidth, ornav::kPictureWidth);
        EXPECT_GE(bm.bmHeight, ornav::kPictureMinHeight);
        EXPECT_LE(bm.bmHeight, ornav::kPictureHeight);
        // The section designer refuses a picture block over 640000 bytes.
        EXPECT_LE(static_cast<long>(bm.bmWidthBytes) * bm.bmHeight, 640000L);
    }
}

// Every parameter of every template typed negative (−0.1 m), zero or huge (1e12 m, as the
// grid keeps it in single precision), the three in turn along the parameters and shifted from
// one template to the next, the others at their offered values, as 保存 checks it:
// a section that is taken has node lines that hold the area of the polygons the values draw
// (outer outline less its voids) and is no wider or higher than a drawing file may be; one
// that is refused names the parameter, whose offered value alone gives a sound section. A
// huge value is refused wherever it changes the drawing.
TEST(OrnavLibrary, EveryParameterOutOfBoundsIsRefusedOrDrawsASoundSection) {
    section::CSectionDoc doc;
    for (const auto& t : Library().m_listTemplates)
        doc.m_listTemplates.push_back(std::make_unique<section::COrnavObj>(t));
    const auto polygonArea = [](const section::COrnavObj& t) {
        double area = 0.0;
        for (std::size_t k = 0; k < t.m_listPolygonGeo.size(); ++k) {
            std::vector<Vertex> p;
            for (const auto& g : t.m_listPolygonGeo[k].m_listGeoPoint)
                p.push_back({g.m_x, g.m_y});
            const double a = std::abs(AreaMoment(p).first);
            area += k == 0 ? a : -a;
        }
        return area;
    };
    const double values[] = {-0.1, 0.0, static_cast<double>(1e12f)};
    int refused = 0, taken = 0;
    for (std::size_t k = 0; k < doc.m_listTemplates.size(); ++k) {
        section::COrnavObj& t = *doc.m_listTemplates[k];
        SCOPED_TRACE(Label(t));
        for (std::size_t i = 0; i < t.m_listParam.size(); ++i) {
            const std::string name = vantry::GbkToUtf8Lossy(t.m_listParam[i].m_strName);
            {
                const double value = values[(i + k) % 3];
                SCOPED_TRACE(name + " = " + std::to_string(value));
                section::COrnavObj s;
                s.m_nKind = section::kKindTemplate;
                s.m_nSectionNo = 1;
                s.CopyFromTemplate(t);
                for (auto& p : s.m_listParam)
                    p.m_dValue = std::atof(section::FormatValue(p.m_dDefault * 0.01).c_str());
                s.m_listParam[i].m_dValue = value;
                doc.DeriveTemplateNodeLines(s);
                const std::string refusal = section::TemplateSectionRefusal(doc, s);
                if (!refusal.empty()) {
                    ++refused;
                    EXPECT_NE(refusal.find("请检查参数 " + name + "（"), std::string::npos)
                        << refusal;
                    // A huge value is given once: by the fault ("截面高 1e+12 m") or after
                    // the parameter's name, not in both forms.
                    if (value > 1.0) {
                        const bool inFault = refusal.find(" 1e+12 m") != std::string::npos;
                        EXPECT_NE(inFault, refusal.find(name + "（现为 ") != std::string::npos)
                            << refusal;
                        EXPECT_EQ(inFault, refusal.find("999999995904") == std::string::npos)
                            << refusal;
                    }
                    continue;
                }
                ++taken;
                // The template holds the drawing of the values checked.
                double nlArea = 0.0;
                const auto& lines = s.m_listNodeLines;
                for (std::size_t j = 0; j + 1 < lines.size(); ++j)
                    nlArea += (lines[j + 1].m_dBottomDistance - lines[j].m_dBottomDistance) *
                              (lines[j].m_dWidth + lines[j + 1].m_dWidth) / 2.0;
                const double area = polygonArea(t);
                EXPECT_GT(area, 0.0);
                EXPECT_NEAR(nlArea, area, 1e-6 * area);
                EXPECT_LE(s.m_dHeight, section::kDxfMaxSectionSize);
                EXPECT_LE(std::max(s.m_dTopWidth, s.m_dBottomWidth), section::kDxfMaxSectionSize);
                if (value > 1.0) {
                    // Taken only when the value does not enter the drawing.
                    section::COrnavObj offered = s;
                    offered.m_listParam[i].m_dValue = t.m_listParam[i].m_dDefault * 0.01;
                    doc.DeriveTemplateNodeLines(offered);
                    EXPECT_NEAR(polygonArea(t), area, 1e-9 * area);
                }
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(taken, 0);
}

// Every template, at its defaults and at values scaled apart, gets exactly the crossings of
// cutting its outline level by level, bit for bit.
TEST(OrnavLibrary, CrossingsAsCutLevelByLevel) {
    for (const auto& t : Library().m_listTemplates) {
        SCOPED_TRACE(Label(t));
        for (const double scale : {0.01, 0.013, 1.0}) {
            SectionFromTemplate made(t);
            section::COrnavObj& evaluated = *made.doc.m_listTemplates[0];
            for (std::size_t i = 0; i < evaluated.m_listParam.size(); ++i)
                evaluated.m_listParam[i].m_dValue =
                    evaluated.m_listParam[i].m_dDefault * scale * (1.0 + 0.01 * (i % 3));
            evaluated.EvaluateGeometry(1.0, true);
            const std::vector<section::CGeoTaggedPoint> expected =
                section::testing::CutsLevelByLevel(made.doc, evaluated);
            made.doc.CutAtVertexLevels(evaluated);
            EXPECT_EQ(section::testing::CutsDiffer(made.doc.Cuts(), expected), "")
                << "scale " << scale;
        }
    }
}

// The extent of the outline's (white) pixels in the picture's top-most and bottom-most drawn
// rows.
std::pair<int, int> DrawnExtentTopBottom(const templates::CBitmapFile& bmp) {
    templates::BITMAP bm;
    bmp.GetBitmap(&bm);
    int top = -1, bottom = -1;
    std::vector<int> extent(static_cast<std::size_t>(bm.bmHeight), 0);
    for (int y = 0; y < bm.bmHeight; ++y) {
        int lo = bm.bmWidth, hi = -1;
        for (int x = 0; x < bm.bmWidth; ++x)
            if (bmp.GetPixel(x, y) == ornav::kOutlineColour) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        if (hi >= 0) {
            extent[static_cast<std::size_t>(y)] = hi - lo;
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    return {top < 0 ? 0 : extent[static_cast<std::size_t>(top)],
            bottom < 0 ? 0 : extent[static_cast<std::size_t>(bottom)]};
}

TEST(OrnavLibrary, PicturesStandUpright) {
    // A box girder's deck (12 m) is twice its bottom (6 m), a T girder's flange (1.8 m) more
    // than three times its bulb (0.5 m): drawn upright, the top row is the wide one.
    for (const auto& t : Library().m_listTemplates) {
        if (!((t.m_nType1 == 1 && t.m_nType2 == 1) || (t.m_nType1 == 2 && t.m_nType2 == 1)))
            continue;
        SCOPED_TRACE(Label(t));
        const auto [top, bottom] = DrawnExtentTopBottom(t.m_bitmap);
        EXPECT_GT(top, 40);
        EXPECT_LT(bottom, top * 0.6);
    }
}

// Every bundled template's picture names each of its parameters once at a dimension line, the
// names inside the picture, clear of each other, and each written in the dimension colour.
TEST(OrnavLibrary, PicturesNameEveryParameterClearly) {
    std::vector<std::filesystem::path> sources;
    for (const auto& e : std::filesystem::directory_iterator(ORNAV_SOURCE_DIR))
        if (e.path().extension() == ".tpl")
            sources.push_back(e.path());
    ASSERT_EQ(sources.size(), Library().m_listTemplates.size());
    for (const auto& path : sources) {
        SCOPED_TRACE(path.filename().string());
        std::vector<ornav::Dimension> dims;
        auto t = ornav::ParseTemplateSource(ReadBytes(path), path.filename().string(), &dims);
        ornav::CheckDimensions(t, dims, path.filename().string());
        const auto boxes = ornav::DrawPicture(t, dims);
        templates::BITMAP bm;
        ASSERT_NE(t.m_bitmap.GetBitmap(&bm), 0);
        std::set<std::string> named;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const auto& b = boxes[i];
            named.insert(b.name);
            EXPECT_GE(b.left, 0) << b.name;
            EXPECT_GE(b.top, 0) << b.name;
            EXPECT_LE(b.left + b.width, bm.bmWidth) << b.name;
            EXPECT_LE(b.top + b.height, bm.bmHeight) << b.name;
            for (std::size_t j = 0; j < i; ++j) {
                const auto& o = boxes[j];
                const bool overlap = b.left < o.left + o.width && o.left < b.left + b.width &&
                                     b.top < o.top + o.height && o.top < b.top + b.height;
                EXPECT_FALSE(overlap) << b.name << " over " << o.name;
            }
            int ink = 0;
            for (int y = b.top; y < b.top + b.height; ++y)
                for (int x = b.left; x < b.left + b.width; ++x)
                    ink += t.m_bitmap.GetPixel(x, y) == ornav::kDimensionColour;
            EXPECT_GT(ink, 8 * static_cast<int>(b.name.size())) << b.name;
        }
        for (const auto& p : t.m_listParam)
            EXPECT_EQ(named.count(p.m_strName), 1u) << p.m_strName;
    }
}

// Torsion dimensions of some templates at their defaults, by hand from the formulas.
TEST(OrnavLibrary, TorsionDimensionsAtDefaults) {
    struct Case {
        int type1, type2;
        std::vector<double> hbt;
        double thickness;
    };
    const std::vector<Case> cases = {
        // Values in metres. Box 1 holds the values of the worked example: H 2.0, TH 0.25, BH 0.22,
        // D 0.3,
        // TW 12, BW 6, W 0.4, H1 0.2, H2 0.25, H3 0.35, C1 0.5, C2 1.0.
        {1, 1, {1.765, 0.0251, 11.0, 5.6, 0.2, 0.4, 0.4, 0.22}, (0.45 * 0.5 + 0.6 * 1.0) / 3.0},
        // T 1: H 2.0, H1 0.16, H2 0.2, H3 0.3, H4 0.25, H5 0.15, TW 1.8, B1 0.6, B2 0.2, BW 0.5.
        {2,
         1,
         {2.0 - 0.18, 0.3333 * 0.15 + 0.25, 0, 0, 0.18, 1.8 - 1.2 - 0.4, 0.5, 0},
         (0.36 * 0.6 + 0.5 * 0.2) / (2 * 0.8)},
        // T 5: constant flange 0.15.
        {2, 5, {0.9 - 0.075, 0, 0, 0, 0.075, 1.6 - 1.2 - 0.2, 1.6 - 1.2 - 0.2, 0}, 0.15},
        // Hollow slab 6: H 0.45, H1 0.22, B 0.99, R 0.15.
        {3,
         6,
         {0.45 - 0.07 / 2 - 0.08 / 2, 0.495 - 0.666 * 0.15, 0.99 - 0.25 * 0.69, 0.99 - 0.25 * 0.69,
          0.15 / 2, 0.69 / 2, 0.666 * 0.15 + 0.69 / 2, 0.99 - 0.25 * 0.69},
         -1.0},
        // Box 5: H 2.0, DS 0.25, DX 0.22, D 0.3, TW 6, BW 5, W 0.45, H1 0.18, H2 0.25, H3 0.45,
        // CL 1.5, DL 1.0, CR 1.5, DR 1.0, B1 0.5.
        {1,
         5,
         {2.0 - 0.125 - 0.11, 0.125 - 0.0999, (2 * 0.5 + 1.0 + 1.5 + 1.5 + 1.0 + 6.0) - 2 * 1.0,
          4.55, 0.18, 0.45, 0.45, 0.22},
         (0.43 * 1.0 + 0.7 * 1.5) / 5.0},
    };
    for (const auto& c : cases) {
        const templates::COrnavObj* t = nullptr;
        for (const auto& x : Library().m_listTemplates)
            if (static_cast<int>(x.m_nType1) == c.type1 && static_cast<int>(x.m_nType2) == c.type2)
                t = &x;
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE(Label(*t));
        SectionFromTemplate made(*t);
        const auto r = made.Hbt();
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(r.m_dHBT[i], c.hbt[i], 1e-6) << "HBT" << i + 1;
        EXPECT_NEAR(r.m_dFlangeThickness, c.thickness, 1e-6);
    }
}

TEST(OrnavLibrary, FileRoundTripsAndIsWhatTheSourcesCompileTo) {
    const std::string bytes = ReadBytes(kLibraryPath);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(templates::WriteTemplateLibrary(Library()), bytes);

    std::vector<std::filesystem::path> sources;
    for (const auto& e : std::filesystem::directory_iterator(ORNAV_SOURCE_DIR))
        if (e.path().extension() == ".tpl")
            sources.push_back(e.path());
    std::sort(sources.begin(), sources.end());
    EXPECT_EQ(templates::WriteTemplateLibrary(ornav::CompileLibrary(sources)), bytes);
}

}  // namespace
