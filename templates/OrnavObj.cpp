#include "templates/OrnavObj.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "templates/FormulaEvaluator.h"
#include "templates/Saturate.h"

namespace templates {
namespace {

// Degrees to radians for the start point of a drawn arc: 3.1415927 / 180, deliberately not
// the exact π / 180, so that the start point lands where it always has.
constexpr double kArcStartRadians = 0.01745329277777778;

const CPen kElementPen{0, 1, RGB(255, 255, 255)};

// "%f" of the C run-time, whatever the process locale.
std::string FixedSix(double v) {
    std::array<char, 400> buf{};
    const auto r =
        std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, 6);
    return std::string(buf.data(), r.ptr);
}

}  // namespace

std::string_view CategoryName(std::uint32_t type1) {
    switch (type1) {
        case kBoxGirder:
            return "箱形梁";
        case kTGirder:
            return "T形梁";
        case kHollowSlab:
            return "空心板";
        case kOther:
            return "其它";
        default:
            return {};
    }
}

void CCrossLine::Draw(CDC* dc) const {
    const CPen old = dc->SelectPen(kElementPen);
    dc->MoveTo(m_nStartX, m_nStartY);
    dc->LineTo(m_nEndX, m_nEndY);
    dc->SelectPen(old);
}

void CCrossArc::Draw(CDC* dc) const {
    const CPen old = dc->SelectPen(kElementPen);
    const double a = m_dStartAngle * kArcStartRadians;
    dc->MoveTo(SaturatingInt32(m_nRadius * std::cos(a) + m_nCenterX),
               SaturatingInt32(m_nCenterY - m_nRadius * std::sin(a)));
    dc->AngleArc(m_nCenterX, m_nCenterY, m_nRadius, SaturatingFloat(m_dStartAngle),
                 SaturatingFloat(m_dEndAngle));
    dc->SelectPen(old);
}

void CCrossPolygon::Draw(CDC* dc) const {
    const auto count = std::min<std::size_t>(
        m_nPointCount > 0 ? static_cast<std::size_t>(m_nPointCount) : 0, m_listPoint.size());
    if (count == 0)
        return;
    const CPen old = dc->SelectPen(kElementPen);
    dc->Polyline(m_listPoint.data(), static_cast<int>(count));
    dc->SelectPen(old);
}

CParamSubstitution::CParamSubstitution(const std::vector<CCrossParam>& params, bool useValue)
    : m_params(params), m_bUseValue(useValue) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        const std::string& name = params[i].m_strName;
        if (name.find('#') == std::string::npos)
            m_byName[name].push_back(i);
        else
            m_withHash.push_back(i);
    }
}

// Parameters are applied in list order, each to every occurrence of its key in the text as it
// stands; one whose key is not in the text changes nothing. So each round applies the first
// parameter from `next` on whose key is in the text. A key without '#' inside lies between
// two consecutive '#'s, and values hold no '#', so each round removes at least two of them.
std::string CParamSubstitution::operator()(std::string_view formula) const {
    std::string text(formula);
    std::size_t next = 0;
    for (;;) {
        std::size_t first = m_params.size();
        for (std::size_t open = text.find('#'); open != std::string::npos;) {
            const std::size_t close = text.find('#', open + 1);
            if (close == std::string::npos)
                break;
            const auto it =
                m_byName.find(std::string_view(text).substr(open + 1, close - open - 1));
            if (it != m_byName.end()) {
                const auto at = std::lower_bound(it->second.begin(), it->second.end(), next);
                if (at != it->second.end())
                    first = std::min(first, *at);
            }
            open = close;
        }
        for (const std::size_t i : m_withHash)
            if (i >= next && i < first &&
                text.find("#" + m_params[i].m_strName + "#") != std::string::npos) {
                first = i;
                break;
            }
        if (first == m_params.size())
            return text;
        const CCrossParam& p = m_params[first];
        const std::string key = "#" + p.m_strName + "#";
        const std::string value = FixedSix(m_bUseValue ? p.m_dValue : p.m_dDefault);
        std::string out;
        std::size_t from = 0;
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, from)) {
            out.append(text, from, at - from);
            out += value;
            from = at + key.size();
        }
        out.append(text, from, std::string::npos);
        text = std::move(out);
        next = first + 1;
    }
}

std::string COrnavObj::SubstituteParams(std::string_view formula, bool useValue) const {
    return CParamSubstitution(m_listParam, useValue)(formula);
}

double COrnavObj::EvaluateFormula(std::string_view text) {
    return EvaluateFormulaText(text);
}

double COrnavObj::Value(std::string_view formula, bool useValue) const {
    return EvaluateFormula(SubstituteParams(formula, useValue));
}

std::int32_t COrnavObj::Scaled(double value, double scale) const {
    return SaturatingInt32(value * m_dScale / scale);
}

void COrnavObj::Evaluate(double scale, bool useValue) {
    const CParamSubstitution substitute(m_listParam, useValue);
    const auto Value = [&](std::string_view formula, bool) {
        return EvaluateFormula(substitute(formula));
    };
    m_dTopWidth = Value(m_strTopWidth, useValue);
    m_dBottomWidth = Value(m_strBottomWidth, useValue);
    m_dHeight = Value(m_strHeight, useValue);
    for (CCrossLine& line : m_listLine) {
        line.m_nEndX = Scaled(Value(line.m_strEndX, useValue), scale);
        line.m_nEndY = Scaled(Value(line.m_strEndY, useValue), scale);
        line.m_nStartX = Scaled(Value(line.m_strStartX, useValue), scale);
        line.m_nStartY = Scaled(Value(line.m_strStartY, useValue), scale);
    }
    for (CCrossArc& arc : m_listArc) {
        arc.m_nCenterX = Scaled(Value(arc.m_strCenterX, useValue), scale);
        arc.m_nCenterY = Scaled(Value(arc.m_strCenterY, useValue), scale);
        arc.m_nRadius = Scaled(Value(arc.m_strRadius, useValue), scale);
        arc.m_dStartAngle = Value(arc.m_strStartAngle, useValue);
        arc.m_dEndAngle = Value(arc.m_strEndAngle, useValue);
    }
    for (CCrossPolygon& polygon : m_listPolygon) {
        polygon.m_listPoint.clear();
        for (const CPointFormula& f : polygon.m_listFormula) {
            const double x = Value(f.m_strX, useValue);
            const double y = Value(f.m_strY, useValue);
            polygon.m_listPoint.push_back({Scaled(x, scale), Scaled(y, scale)});
        }
        polygon.m_nPointCount = static_cast<std::int32_t>(polygon.m_listPoint.size());
    }
}

void COrnavObj::Draw(double scale, CDC* dc, bool useValue) {
    dc->SetROP2(R2_COPYPEN);
    Evaluate(scale, useValue);
    for (const CCrossLine& line : m_listLine)
        line.Draw(dc);
    for (const CCrossArc& arc : m_listArc)
        arc.Draw(dc);
    for (const CCrossPolygon& polygon : m_listPolygon)
        polygon.Draw(dc);
}

void COrnavObj::ClearContents() {
    m_dScale = kDefaultScale;
    m_dTopWidth = m_dBottomWidth = m_dHeight = 0.0;
    m_strTopWidth.clear();
    m_strBottomWidth.clear();
    m_strHeight.clear();
    m_listParam.clear();
    m_listLine.clear();
    m_listArc.clear();
    m_listPolygon.clear();
}

}  // namespace templates
