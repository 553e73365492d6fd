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

TEST(Hbt, EveryOtherHollowSlabNumber) {
    // One set of dimensions for every number; b and B, c and C are different names.
    const std::vector<std::pair<const char*, double>> p = {
        {"H", 0.8},  {"H1", 0.1}, {"H2", 0.12}, {"H3", 0.15}, {"B", 1.0},  {"B1", 0.2},
        {"B2", 0.3}, {"TW", 1.2}, {"BW", 1.0},  {"R", 0.25},  {"a", 0.3},  {"b", 0.06},
        {"c", 0.09}, {"d", 0.15}, {"e", 0.05},  {"C", 0.12},  {"D", 99.0}, {"W", 99.0}};
    struct Case {
        int number;
        std::array<double, 8> hbt;
    };
    // Worked from the formulas with the values above:
    //   H − (H1 + H2)/2 = 0.69; H2/2 + 0.3333·b = 0.079998; B − (B1 + B2)/2 = 0.75;
    //   0.3333·a + B1 = 0.29999; H − (H2 − R)/2 − (H − H2 − R)/2 = 0.8 + 0.065 − 0.215 = 0.65;
    //   0.333·d + H1 = 0.14995; TW/2 − R = 0.35; 0.333·c + TW/2 − R = 0.37997;
    //   H2 − 0.333·R = 0.03675; (BW + TW)/2 − R = 0.85; TW/2 − 2·R = 0.1;
    //   H − (H2 − R)/2 − (H3 − R)/2 = 0.915; H − H2/2 − H3/2 = 0.665;
    //   H2/2 + 0.333333333·d = 0.10999999995; (BW − TW − 2·c) + TW = 0.82;
    //   (BW − B − 2·c)/2 = −0.09; TW − e − a = 0.85; BW − (BW − B − c)/2 = 1.045;
    //   BW − C − B = −0.12.
    const Case cases[] = {
        {1, {0.69, 0.079998, 0.75, 0.75, 0.1, 0.2, 0.29999, 0.12}},
        {3, {0.69, 0.06, 0.75, 0.75, 0.1, 0.2, 0.2, 0.12}},
        {4, {0.65, 0.14995, 1.2, 1.2, 0.43, 0.35, 0.37997, -0.13}},
        {9, {0.65, 0.14995, 1.2, 1.2, 0.43, 0.35, 0.37997, -0.13}},
        {5, {0.65, 0.03675, 1.2, 1.0, 0.43, 0.85, 0.85, -0.13}},
        {7, {0.65, 0.14995, 1.2, 1.2, 0.43, 0.1, 0.12997, -0.13}},
        {8, {0.915, 0.14995, 1.2, 1.2, -0.1, 0.1, 0.12997, -0.13}},
        {10, {0.665, 0.10999999995, 0.82, 1.2, 0.15, -0.09, -0.09, 0.12}},
        {11, {0.665, 0.10999999995, 0.85, 1.045, 0.15, -0.12, -0.12, 0.12}},
    };
    CSectionDoc doc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const CHbtRecord r = Compute(doc, Standard(doc, 3, c.number, p));
        ExpectHbt(r, c.hbt);
        EXPECT_EQ(r.m_dFlangeThickness, -1.0);
    }
}

TEST(Hbt, BoxAndTNumbersNotWorkedAbove) {
    CSectionDoc doc;
    // Box 3: HBT4 = (2·BW + CW) − W = 12.8 − 0.4.
    auto box = kBox;
    box.push_back({"CW", 0.8});
    const CHbtRecord three = Compute(doc, Standard(doc, 1, 3, box));
    ExpectHbt(three, {1.765, 0.0251, 11.0, 12.4, 0.2, 0.4, 0.4, 0.22});
    EXPECT_NEAR(three.m_dFlangeThickness, 0.275, 1e-12);

    // Box 6 as 4 and box 11 as 5: (DR + CR + CL + DL + TW) − 2·DL, with 2·B1 in 11.
    const std::vector<std::pair<const char*, double>> q = {{"TW", 10.0}, {"CL", 0.6}, {"DL", 1.2},
                                                           {"CR", 0.6},  {"DR", 1.2}, {"B1", 2.0}};
    EXPECT_NEAR(Compute(doc, Standard(doc, 1, 6, q)).m_dHBT[2], 11.2, 1e-12);
    EXPECT_NEAR(Compute(doc, Standard(doc, 1, 11, q)).m_dHBT[2], 15.2, 1e-12);

    // T 2: H − (H1 + H2)/2, 0, 0, 0, (H1 + H2)/2, TW − 2·B1 − 2·B2 twice, 0; the thickness
    // ((H1 + H2)·B1 + (H2 + H3)·B2) / (2·(B1 + B2)) = (0.2 + 0.165) / 1.6.
    const CHbtRecord t2 = Compute(doc, Standard(doc, 2, 2,
                                                {{"H", 1.5},
                                                 {"H1", 0.15},
                                                 {"H2", 0.25},
                                                 {"H3", 0.3},
                                                 {"TW", 2.0},
                                                 {"B1", 0.5},
                                                 {"B2", 0.3}}));
    ExpectHbt(t2, {1.3, 0, 0, 0, 0.2, 0.4, 0.4, 0});
    EXPECT_NEAR(t2.m_dFlangeThickness, 0.228125, 1e-12);

    // Numbers beyond the formulas: zeros and the default thickness (top node line 0.25
    // above the one below it).
    for (const auto& [type1, type2] : {std::pair{1, 12}, std::pair{2, 7}}) {
        COrnavObj& s = Standard(doc, type1, type2, kBox);
        s.m_listNodeLines = {{0, 0, 1.0, 1, 0}, {1.0, 0, 1.0, 2, 0}, {1.25, 0, 2.0, 3, 0}};
        const CHbtRecord r = Compute(doc, s);
        ExpectHbt(r, {0, 0, 0, 0, 0, 0, 0, 0});
        EXPECT_NEAR(r.m_dFlangeThickness, 0.25, 1e-12);
    }
}

TEST(Hbt, OtherCategoryKeepsZerosAndTheDefaultThickness) {
    CSectionDoc doc;
    COrnavObj& s = Standard(doc, 4, 1, {{"H", 1.5}});
    s.m_listNodeLines = {{0, 0, 1.0, 1, 0}, {1.2, 0, 1.0, 2, 0}, {1.5, 0, 2.0, 3, 0}};
    const CHbtRecord r = Compute(doc, s);
    ExpectHbt(r, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_NEAR(r.m_dFlangeThickness, 0.3, 1e-12);

    // An outline with more node lines than the record's 29: still the top step, 3.0 − 2.9.
    COrnavObj& many = Standard(doc, 4, 1, {});
    for (int k = 1; k <= 31; ++k)
        many.m_listNodeLines.push_back({0.1 * (k - 1), 0, 1.0, k, 0});
    EXPECT_NEAR(Compute(doc, many).m_dFlangeThickness, 0.1, 1e-12);

    CHbtRecord untouched;
    untouched.m_dFlangeThickness = 7.0;
    doc.ComputeHbtValues(untouched, 99);
    EXPECT_EQ(untouched.m_dFlangeThickness, 7.0);
}
