// Torsion dimensions HBT1..HBT8 and the mean flange thickness of the standard sections, from
// the named dimensions of the library template a section was made from. These formulas tie
// the standard template library to the main program's torsion dialog; the coefficients are
// used as they stand (0.333, 0.3333, 0.333333333 and 0.666 are not replaced by 1/3 or 2/3).
//
// A dimension the section lacks counts as −1.0. A thickness formula whose divisor is 0
// keeps the default thickness (the height of the top node line above the one below it).

#include <cmath>
#include <cstdio>
#include <string>

#include "section/SectionDoc.h"

namespace section {
namespace {

// A thickness ((a + b)·c + (b + d)·e) / (2·(c + e)), or `fallback` when c + e is 0.
double Thickness(double a, double b, double d, double c, double e, double fallback) {
    // Each thickness is weighted by the widths c and e, and the divisor is tested for exactly 0,
    // so opposite-signed c and e that cancel also give the fallback. For example, a=0.25, b=0.3,
    // d=0.35 and c=e=1 give (0.55·1 + 0.65·1)/4 = 0.3.
    const double divisor = 2.0 * (c + e);
    if (divisor == 0.0)
        return fallback;
    return ((a + b) * c + (b + d) * e) / divisor;
}

// Numbers outside 1..11 leave the record exactly as ComputeHbtValues filled it. Numbers 1..3 read
// the TH/BH/C1/C2 dimensions, and 4..11 read DS/DX and the side widths instead.
void BoxGirder(const COrnavObj& s, int number, CHbtRecord& r) {
    if (number < 1 || number > 11)
        return;
    const auto v = [&](const char* name) { return s.GetParamValue(name); };
    const double H = v("H"), D = v("D"), TW = v("TW"), BW = v("BW"), W = v("W");
    const double H1 = v("H1"), H2 = v("H2"), H3 = v("H3");
    double* hbt = r.m_dHBT.data();
    hbt[4] = H1;
    hbt[5] = hbt[6] = W;
    // This is the default for every number. Number 3 overwrites it below with the CW form.
    hbt[3] = BW - W;
    if (number <= 3) {
        const double TH = v("TH"), BH = v("BH"), C1 = v("C1"), C2 = v("C2");
        // For example, H=2, TH=0.25 and BH=0.2 give 2 − 0.125 − 0.1 = 1.775.
        hbt[0] = H - TH / 2 - BH / 2;
        hbt[1] = TH / 2 - 0.333 * D;
        hbt[2] = TW - 2 * C1;
        if (number == 3)
            hbt[3] = (2 * BW + v("CW")) - W;
        hbt[7] = BH;
        // The current flange thickness is passed as the fallback, so a zero C1 + C2 keeps the
        // node-line default set before the dispatch.
        r.m_dFlangeThickness = Thickness(H1, H2, H3, C1, C2, r.m_dFlangeThickness);
        return;
    }
    const double DS = v("DS"), DX = v("DX"), CL = v("CL"), DL = v("DL"), CR = v("CR"), DR = v("DR");
    hbt[0] = H - DS / 2 - DX / 2;
    hbt[1] = DS / 2 - 0.333 * D;
    // Numbers 4 and 6 leave out the 2·B1 term that the other numbers of this branch add.
    if (number == 4 || number == 6)
        hbt[2] = (DR + CR + CL + DL + TW) - 2 * DL;
    else
        hbt[2] = (2 * v("B1") + DR + CR + CL + DL + TW) - 2 * DL;
    hbt[7] = DX;
    // Here DL and CL weight the thicknesses in place of C1 and C2.
    r.m_dFlangeThickness = Thickness(H1, H2, H3, DL, CL, r.m_dFlangeThickness);
}

// Numbers outside 1..6 leave the record untouched.
void TGirder(const COrnavObj& s, int number, CHbtRecord& r) {
    if (number < 1 || number > 6)
        return;
    const auto v = [&](const char* name) { return s.GetParamValue(name); };
    const double H = v("H"), TW = v("TW"), H1 = v("H1"), H2 = v("H2"), H3 = v("H3");
    const double B1 = v("B1"), B2 = v("B2");
    double* hbt = r.m_dHBT.data();
    // HBT3, HBT4 and HBT8 are zero for every T-girder number, whatever the switch writes.
    hbt[2] = hbt[3] = hbt[7] = 0.0;
    // This is computed before the switch so cases 1..4 share it. Cases 5 and 6 discard it and set
    // a fixed value or H1.
    const double flange = Thickness(H1, H2, H3, B1, B2, r.m_dFlangeThickness);
    switch (number) {
        case 1:
            hbt[0] = H - (H1 + H2) / 2;
            hbt[1] = 0.3333 * v("H5") + v("H4");
            hbt[4] = (H1 + H2) / 2;
            hbt[5] = TW - 2 * B1 - 2 * B2;
            hbt[6] = v("BW");
            r.m_dFlangeThickness = flange;
            break;
        case 2:
            hbt[0] = H - (H1 + H2) / 2;
            hbt[1] = 0;
            hbt[4] = (H1 + H2) / 2;
            hbt[5] = hbt[6] = TW - 2 * B1 - 2 * B2;
            r.m_dFlangeThickness = flange;
            break;
        case 3:
            hbt[0] = H - (H1 + H2) / 2;
            hbt[1] = 0;
            hbt[4] = (H1 + H2) / 2;
            hbt[5] = TW - 2 * B1 - 2 * B2 - 2 * v("B3");
            hbt[6] = 2 * v("B");
            r.m_dFlangeThickness = flange;
            break;
        case 4:
            hbt[0] = H - (H1 + H2) / 2;
            hbt[1] = 0.3333 * v("H6") + v("H5");
            hbt[4] = (H1 + H2) / 2;
            hbt[5] = TW - 2 * B1 - 2 * B2 - 2 * v("B3");
            hbt[6] = 2 * v("BW");
            r.m_dFlangeThickness = flange;
            break;
        case 5:
            // Only H1 enters here; H2 plays no part in number 5.
            hbt[0] = H - H1 / 2;
            hbt[1] = 0;
            hbt[4] = H1 / 2;
            hbt[5] = hbt[6] = TW - 2 * B1 - 2 * B2;
            r.m_dFlangeThickness = 0.15;
            break;
        default:  // 6
            // Number 6 averages H1 and H3, and its web loses only 2·B1.
            hbt[0] = H - (H1 + H3) / 2;
            hbt[1] = 0.3333 * v("H4") + H2;
            hbt[4] = (H1 + H3) / 2;
            hbt[5] = hbt[6] = TW - 2 * B1;
            r.m_dFlangeThickness = H1;
            break;
    }
}

// The −1 is written before the range check, so for hollow slabs the node-line default thickness
// never survives, even for an unknown number.
void HollowSlab(const COrnavObj& s, int number, CHbtRecord& r) {
    r.m_dFlangeThickness = -1.0;
    if (number < 1 || number > 11)
        return;
    const auto v = [&](const char* name) { return s.GetParamValue(name); };
    // All common dimensions are read up front. Those a number does not use have no effect, even
    // when they are missing and read as −1.
    const double H = v("H"), H1 = v("H1"), H2 = v("H2"), H3 = v("H3"), B = v("B"), B1 = v("B1"),
                 B2 = v("B2"), TW = v("TW"), BW = v("BW"), R = v("R");
    const double a = v("a"), b = v("b"), c = v("c"), d = v("d"), e = v("e");
    double* hbt = r.m_dHBT.data();
    switch (number) {
        case 1:
            hbt[0] = H - (H1 + H2) / 2;
            hbt[1] = H2 / 2 + 0.3333 * b;
            hbt[2] = hbt[3] = B - (B1 + B2) / 2;
            hbt[4] = H1;
            hbt[5] = B1;
            hbt[6] = 0.3333 * a + B1;
            hbt[7] = H2;
            break;
        case 2: {
            const double HT = v("HT"), HB = v("HB"), W = v("W");
            hbt[0] = H - (HT + HB) / 2;
            hbt[1] = HB / 2 + 0.3333 * d;
            hbt[2] = TW - W;
            hbt[3] = BW - W;
            hbt[4] = HT;
            hbt[5] = W;
            hbt[6] = 0.3333 * v("C") + W;
            hbt[7] = HB;
            break;
        }
        case 3:
            hbt[0] = H - (H1 + H2) / 2;
            hbt[1] = H2 / 2;
            hbt[2] = hbt[3] = B - (B1 + B2) / 2;
            hbt[4] = H1;
            hbt[5] = hbt[6] = B1;
            hbt[7] = H2;
            break;
        case 4:
        // Numbers 4 and 9 share every formula.
        case 9:
            // This reduces to H/2 + R whatever H2 is. For example, H=1, R=0.1 and H2=0.3 give 1 −
            // 0.1 − 0.3 = 0.6.
            hbt[0] = H - (H2 - R) / 2 - (H - H2 - R) / 2;
            hbt[1] = 0.333 * d + H1;
            hbt[2] = hbt[3] = TW;
            hbt[4] = H - H2 - R;
            hbt[5] = TW / 2 - R;
            hbt[6] = 0.333 * c + TW / 2 - R;
            hbt[7] = H2 - R;
            break;
        case 5:
            hbt[0] = H - (H2 - R) / 2 - (H - H2 - R) / 2;
            hbt[1] = H2 - 0.333 * R;
            hbt[2] = TW;
            hbt[3] = BW;
            hbt[4] = H - H2 - R;
            hbt[5] = hbt[6] = (BW + TW) / 2 - R;
            hbt[7] = H2 - R;
            break;
        case 6:
            // Like number 4 this reduces to H/2 + R, here independently of H1.
            hbt[0] = H - (H1 - R) / 2 - (H - H1 - R) / 2;
            hbt[1] = B / 2 - 0.666 * R;
            hbt[2] = hbt[3] = B - 0.25 * (B - 2 * R);
            hbt[4] = (H - 2 * R) / 2;
            hbt[5] = (B - 2 * R) / 2;
            hbt[6] = 0.666 * R + (B - 2 * R) / 2;
            hbt[7] = B - 0.25 * (B - 2 * R);
            break;
        case 7:
            hbt[0] = H - (H2 - R) / 2 - (H - H2 - R) / 2;
            hbt[1] = 0.333 * d + H1;
            hbt[2] = hbt[3] = TW;
            hbt[4] = H - H2 - R;
            // Number 7 differs from 4 only in subtracting 2·R instead of R in HBT6 and HBT7.
            hbt[5] = TW / 2 - 2 * R;
            hbt[6] = 0.333 * c + TW / 2 - 2 * R;
            hbt[7] = H2 - R;
            break;
        case 8:
            // Number 8 takes the lower part's height from H3 rather than from H − H2 − R.
            hbt[0] = H - (H2 - R) / 2 - (H3 - R) / 2;
            hbt[1] = 0.333 * d + H1;
            hbt[2] = hbt[3] = TW;
            hbt[4] = H3 - R;
            hbt[5] = TW / 2 - 2 * R;
            hbt[6] = 0.333 * c + TW / 2 - 2 * R;
            hbt[7] = H2 - R;
            break;
        case 10:
            hbt[0] = H - H2 / 2 - H3 / 2;
            hbt[1] = H2 / 2 + 0.333333333 * d;
            hbt[2] = (BW - TW - 2 * c) + TW;
            hbt[3] = TW;
            hbt[4] = H3;
            hbt[5] = hbt[6] = (BW - B - 2 * c) / 2;
            hbt[7] = H2;
            break;
        // Only 11 reaches here, because numbers above 11 returned at the range check.
        default: {  // 11
            const double C = v("C");
            hbt[0] = H - H2 / 2 - H3 / 2;
            hbt[1] = H2 / 2 + 0.333333333 * d;
            hbt[2] = TW - e - a;
            hbt[3] = BW - (BW - B - c) / 2;
            hbt[4] = H3;
            hbt[5] = hbt[6] = BW - C - B;
            hbt[7] = H2;
            break;
        }
    }
}

}  // namespace

// An unknown section number leaves the record untouched.
void CSectionDoc::ComputeHbtValues(CHbtRecord& record, int sectionNo) const {
    if (const COrnavObj* s = FindSection(sectionNo))
        ComputeHbtValues(record, *s);
}

void CSectionDoc::ComputeHbtValues(CHbtRecord& record, const COrnavObj& section) const {
    const COrnavObj* s = &section;
    record.m_nCategory = static_cast<int>(s->m_nType1);
    // Only the exact text "是" selects the count before combining; any other text, including an
    // empty one, selects the count after.
    record.m_nNodeCount = s->m_strComposite == "是" ? s->m_nNodeCountBefore : s->m_nNodeCountAfter;
    record.m_dTopCalcWidth = s->m_dTopCalcWidth;
    record.m_dBottomCalcWidth = s->m_dBottomCalcWidth;
    // The node-line index is used directly as the array position, so slot 0 is never written.
    // Indices at or beyond the record's size are skipped.
    for (const CNodeLine& line : s->m_listNodeLines)
        if (line.m_nIndex >= 1 && line.m_nIndex < static_cast<int>(record.m_fHeights.size())) {
            record.m_fHeights[static_cast<std::size_t>(line.m_nIndex)] = line.m_dBottomDistance;
            record.m_fWidths[static_cast<std::size_t>(line.m_nIndex)] =
                line.m_dAddedWidth + line.m_dWidth;
        }

    // Default thickness: the height of node line n (the number of node lines) above node
    // line n − 1; a number without a node line is at height 0. Taken from the list itself,
    // so that an outline with more node lines than the record holds still gets it.
    const auto heightOf = [&](int index) {
        // When several node lines share an index, the last one in the list wins.
        double height = 0.0;
        for (const CNodeLine& line : s->m_listNodeLines)
            if (line.m_nIndex == index)
                height = line.m_dBottomDistance;
        return height;
    };
    const int n = static_cast<int>(s->m_listNodeLines.size());
    // This uses the count, not the largest index. For example, three lines numbered 1..3 at
    // heights 0, 1.6 and 1.8 give 1.8 − 1.6 = 0.2. With no node lines the record keeps the
    // thickness it had.
    if (n >= 1)
        record.m_dFlangeThickness = heightOf(n) - heightOf(n - 1);

    const int number = static_cast<int>(s->m_nType2);
    // The category chooses the formula set, and m_nType2 picks the formulas within it.
    switch (s->m_nType1) {
        case templates::kBoxGirder:
            BoxGirder(*s, number, record);
            break;
        case templates::kTGirder:
            TGirder(*s, number, record);
            break;
        case templates::kHollowSlab:
            HollowSlab(*s, number, record);
            break;
        default:  // 其它 and unknown categories: nothing is computed
            break;
    }
}

std::string CSectionDoc::NegativeHbtFault(const COrnavObj& section) const {
    // A section without parameters is never faulted here.
    if (section.m_listParam.empty())
        return "";
    // A fresh record means values left from another section cannot take part in the check.
    CHbtRecord record;
    ComputeHbtValues(record, section);
    // The value as the table stores it (six decimals): a length that rounds to 0 is no fault.
    for (std::size_t k = 0; k < record.m_dHBT.size(); ++k)
        if (const auto stored = StoredDecimals(record.m_dHBT[k], 6); stored && *stored < 0.0) {
            char text[160];
            std::snprintf(text, sizeof text, "截面 %d 的抗扭尺寸 HBT%zu 为 %.6f，不能为负值",
                          section.m_nSectionNo, k + 1, *stored);
            return text;
        }
    return "";
}

}  // namespace section
