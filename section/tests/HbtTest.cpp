// Torsion dimensions and flange thickness, against the formulas worked by hand.

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "section/SectionDoc.h"
#include "section/tests/SectionTestSupport.h"

using namespace section;
using namespace section::testing;

namespace {

COrnavObj& Standard(CSectionDoc& doc, int type1, int type2,
                    std::vector<std::pair<const char*, double>> params) {
    COrnavObj& s = AddSection(doc, static_cast<int>(doc.m_listSections.size()) + 1, kKindTemplate);
    s.m_nType1 = static_cast<std::uint32_t>(type1);
    s.m_nType2 = static_cast<std::uint32_t>(type2);
    for (const auto& [name, value] : params)
        s.m_listParam.push_back(Param(name, value));
    return s;
}

CHbtRecord Compute(const CSectionDoc& doc, const COrnavObj& s) {
    CHbtRecord r;
    doc.ComputeHbtValues(r, s.m_nSectionNo);
    return r;
}

void ExpectHbt(const CHbtRecord& r, const std::array<double, 8>& expected) {
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(r.m_dHBT[i], expected[i], 1e-12) << "HBT" << i + 1;
}

const std::vector<std::pair<const char*, double>> kBox = {
    {"H", 2.0}, {"TH", 0.25}, {"BH", 0.22}, {"D", 0.3},   {"TW", 12.0}, {"BW", 6.0},
    {"W", 0.4}, {"H1", 0.2},  {"H2", 0.25}, {"H3", 0.35}, {"C1", 0.5},  {"C2", 1.0}};

}  // namespace

TEST(Hbt, BoxGirderNumberOne) {
    CSectionDoc doc;
    const CHbtRecord r = Compute(doc, Standard(doc, 1, 1, kBox));
    // H − TH/2 − BH/2, TH/2 − 0.333·D, TW − 2·C1, BW − W, H1, W, W, BH.
    ExpectHbt(r, {1.765, 0.0251, 11.0, 5.6, 0.2, 0.4, 0.4, 0.22});
    EXPECT_NEAR(r.m_dFlangeThickness, (0.45 * 0.5 + 0.6 * 1.0) / 3.0, 1e-12);  // 0.275
}

TEST(Hbt, BoxGirderWithoutC2UsesMinusOne) {
    CSectionDoc doc;
    auto params = kBox;
    params.pop_back();
    const CHbtRecord r = Compute(doc, Standard(doc, 1, 2, params));
    EXPECT_NEAR(r.m_dFlangeThickness, (0.45 * 0.5 + 0.6 * -1.0) / (2 * (0.5 - 1.0)), 1e-12);
}

TEST(Hbt, BoxGirderNumbersFourAndFive) {
    CSectionDoc doc;
    const std::vector<std::pair<const char*, double>> p = {
        {"H", 1.8},  {"DS", 0.2}, {"DX", 0.18}, {"D", 0.15},  {"TW", 10.0},
        {"BW", 5.0}, {"W", 0.3},  {"H1", 0.18}, {"H2", 0.22}, {"H3", 0.3},
        {"CL", 0.6}, {"DL", 1.2}, {"CR", 0.6},  {"DR", 1.2},  {"B1", 2.0}};
    const CHbtRecord four = Compute(doc, Standard(doc, 1, 4, p));
    // H − DS/2 − DX/2 = 1.61; DS/2 − 0.333·D = 0.05005; (DR+CR+CL+DL+TW) − 2·DL = 11.2.
    ExpectHbt(four, {1.61, 0.05005, 11.2, 4.7, 0.18, 0.3, 0.3, 0.18});
    // ((H1 + H2)·DL + (H2 + H3)·CL) / (2·(CL + DL)) = (0.48 + 0.312) / 3.6
    EXPECT_NEAR(four.m_dFlangeThickness, 0.792 / 3.6, 1e-12);
    const CHbtRecord five = Compute(doc, Standard(doc, 1, 5, p));
    EXPECT_NEAR(five.m_dHBT[2], 15.2, 1e-12);  // with 2·B1
}

TEST(Hbt, StandardTGirders) {
    CSectionDoc doc;
    const std::vector<std::pair<const char*, double>> p = {
        {"H", 1.5},  {"H1", 0.15}, {"H2", 0.25}, {"H3", 0.3}, {"H4", 0.2},
        {"H5", 0.1}, {"H6", 0.12}, {"TW", 2.0},  {"B1", 0.5}, {"B2", 0.3},
        {"B3", 0.1}, {"BW", 0.5},  {"B", 0.25}};
    const CHbtRecord one = Compute(doc, Standard(doc, 2, 1, p));
    // H − (H1+H2)/2, 0.3333·H5 + H4, 0, 0, (H1+H2)/2, TW − 2·B1 − 2·B2, BW, 0
    ExpectHbt(one, {1.3, 0.03333 + 0.2, 0, 0, 0.2, 0.4, 0.5, 0});
    // ((H1 + H2)·B1 + (H2 + H3)·B2) / (2·(B1 + B2)) = (0.2 + 0.165) / 1.6
    EXPECT_NEAR(one.m_dFlangeThickness, 0.228125, 1e-12);
    ExpectHbt(Compute(doc, Standard(doc, 2, 3, p)), {1.3, 0, 0, 0, 0.2, 0.2, 0.5, 0});
    ExpectHbt(Compute(doc, Standard(doc, 2, 4, p)),
              {1.3, 0.3333 * 0.12 + 0.1, 0, 0, 0.2, 0.2, 1.0, 0});

    COrnavObj& five = Standard(doc, 2, 5, p);
    five.m_listNodeLines = {{0, 0, 0.4, 1, 0}, {1.5, 0, 2.0, 2, 0}};
    const CHbtRecord r5 = Compute(doc, five);
    ExpectHbt(r5, {1.425, 0, 0, 0, 0.075, 0.4, 0.4, 0});
    EXPECT_EQ(r5.m_dFlangeThickness, 0.15);
    const CHbtRecord r6 = Compute(doc, Standard(doc, 2, 6, p));
    ExpectHbt(r6, {1.275, 0.3333 * 0.2 + 0.25, 0, 0, 0.225, 1.0, 1.0, 0});
    EXPECT_EQ(r6.m_dFlangeThickness, 0.15);  // H1
}

TEST(Hbt, HollowSlabs) {
    CSectionDoc doc;
    // Number 6: H = 0.8, H1 = 0.4, B = 1.0, R = 0.3.
    const CHbtRecord six =
        Compute(doc, Standard(doc, 3, 6, {{"H", 0.8}, {"H1", 0.4}, {"B", 1.0}, {"R", 0.3}}));
    // H − (H1 − R)/2 − (H − H1 − R)/2 = 0.7; B/2 − 0.666·R = 0.3002; B − 0.25·(B − 2R) = 0.9
    ExpectHbt(six, {0.7, 0.3002, 0.9, 0.9, 0.1, 0.2, 0.3998, 0.9});
    EXPECT_EQ(six.m_dFlangeThickness, -1.0);

    // Number 2 mixes upper- and lower-case names: C and d.
    const CHbtRecord two = Compute(doc, Standard(doc, 3, 2,
                                                 {{"H", 0.9},
                                                  {"HT", 0.12},
                                                  {"HB", 0.1},
                                                  {"d", 0.3},
                                                  {"TW", 1.24},
                                                  {"BW", 1.0},
                                                  {"W", 0.1},
                                                  {"C", 0.06},
                                                  {"c", 99.0},
                                                  {"D", 99.0}}));
    ExpectHbt(two, {0.79, 0.05 + 0.3333 * 0.3, 1.14, 0.9, 0.12, 0.1, 0.3333 * 0.06 + 0.1, 0.1});

    // A number outside 1..11: zeros, still −1.0.
    const CHbtRecord other = Compute(doc, Standard(doc, 3, 12, {{"H", 1.0}}));
    ExpectHbt(other, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(other.m_dFlangeThickness, -1.0);
}

TEST(Hbt, OtherCategoryKeepsZerosAndTheDefaultThickness) {
    CSectionDoc doc;
    COrnavObj& s = Standard(doc, 4, 1, {{"H", 1.5}});
    s.m_listNodeLines = {{0, 0, 1.0, 1, 0}, {1.2, 0, 1.0, 2, 0}, {1.5, 0, 2.0, 3, 0}};
    const CHbtRecord r = Compute(doc, s);
    ExpectHbt(r, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_NEAR(r.m_dFlangeThickness, 0.3, 1e-12);

    CHbtRecord untouched;
    untouched.m_dFlangeThickness = 7.0;
    doc.ComputeHbtValues(untouched, 99);
    EXPECT_EQ(untouched.m_dFlangeThickness, 7.0);
}
