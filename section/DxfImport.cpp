#include "section/DxfImport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/Gbk.h"
#include "platform/NumberText.h"
#include "section/SectionGrid.h"
#include "templates/TemplateMessages.h"

namespace section {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool ReadInt(std::string_view s, long long& out) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// A number as the platform reads one from a file, and finite.
bool ReadDouble(std::string_view s, double& out) {
    const std::optional<double> v = vantry::TextToNumber(s);
    if (!v || !std::isfinite(*v))
        return false;
    out = *v;
    return true;
}

std::string LineMessage(int line, std::string_view what) {
    return std::string(kDxfReadErrorMessage) + "\n第 " + std::to_string(line) + " 行：" +
           std::string(what);
}

std::string Metres(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

struct Pair {
    long long code = 0;
    std::string_view value;
    int line = 0;  // line of the group code
};

// The file as group-code pairs, up to and without the end marker "0 / EOF", or to the end
// of the file when it has none (`ended` false).
bool ReadPairs(std::string_view text, std::vector<Pair>& pairs, bool& ended, std::string& error) {
    ended = false;
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        const int line = static_cast<int>(i) + 1;
        Pair pair;
        if (!ReadInt(lines[i], pair.code) || pair.code < 0 || pair.code > 1071) {
            error = LineMessage(line, "组码不是整数");
            return false;
        }
        if (i + 1 >= lines.size()) {
            error = LineMessage(line, "组码后缺少值");
            return false;
        }
        pair.value = Trim(lines[i + 1]);
        pair.line = line;
        if (pair.code == 0 && pair.value == "EOF") {
            ended = true;
            return true;
        }
        pairs.push_back(pair);
    }
    return true;
}

bool IsSectionLayer(std::string_view name) {
    static const std::string utf8 = "截面";
    static const std::string gbk = vantry::Utf8ToGbk(utf8);
    return name == utf8 || name == gbk;
}

}  // namespace

std::string CoordinateFault(const char* what, double v) {
    if (std::isfinite(v) && std::fabs(v) <= kDxfMaxCoordinate)
        return "";
    return std::string(what) + " " + Metres(v) + " 超出 ±" + Metres(kDxfMaxCoordinate) + " m";
}

std::string SectionSizeFault(double width, double height) {
    const bool wide = !(width <= kDxfMaxSectionSize);
    if (!wide && height <= kDxfMaxSectionSize)
        return "";
    return std::string(wide ? "截面宽 " : "截面高 ") + Metres(wide ? width : height) + " m，超过 " +
           Metres(kDxfMaxSectionSize) + " m";
}

CGeoPoint BulgeArcPoint(const CGeoPoint& start, const CGeoPoint& end, double bulge, double t) {
    const double dx = end.m_x - start.m_x, dy = end.m_y - start.m_y;
    const double c = std::hypot(dx, dy);
    if (c == 0.0 || bulge == 0.0)
        return CGeoPoint(start.m_x + t * dx, start.m_y + t * dy);
    // Radius R = c·(1 + b²)/(4·|b|); the centre stands R − s from the chord's middle on the
    // side away from the arc, s = |b|·c/2 the arc's rise at the middle.
    const double b = std::fabs(bulge);
    const double r = c * (1.0 + b * b) / (4.0 * b);
    const double u = (t - 0.5) * c;  // along the chord from its middle
    // √(R² − u²) − (R − s), written so that a bulge near 0 (R beyond any square) gives the
    // straight segment it nearly is.
    const double q = u / r;
    const double rise = b * c / 2.0 - u * q / (1.0 + std::sqrt(std::fmax(1.0 - q * q, 0.0)));
    // Unit normal on the right of start → end; a negative bulge rises on the left.
    const double side = bulge > 0 ? 1.0 : -1.0;
    const double nx = side * dy / c, ny = -side * dx / c;
    return CGeoPoint(start.m_x + t * dx + rise * nx, start.m_y + t * dy + rise * ny);
}

bool ReadDxfPolylines(std::string_view text, std::vector<CDxfPolyline>& polylines,
                      std::string& error) {
    polylines.clear();
    std::vector<Pair> pairs;
    bool ended = false;
    if (!ReadPairs(text, pairs, ended, error))
        return false;
    std::size_t i = 0;
    while (i < pairs.size()) {
        if (pairs[i].code != 0 || pairs[i].value != "LWPOLYLINE") {
            ++i;
            continue;
        }
        CDxfPolyline polyline;
        polyline.m_nLine = pairs[i].line;
        bool onLayer = false;
        long long flag = -1;
        long long count = -1;  // group 90: the number of vertices
        int countLine = 0;
        bool pendingX = false;
        CDxfEntry vertex;
        for (++i; i < pairs.size() && pairs[i].code != 0; ++i) {
            const Pair& p = pairs[i];
            long long n = 0;
            double v = 0.0;
            switch (p.code) {
                case 8:
                    onLayer = IsSectionLayer(p.value);
                    break;
                case 90:
                case 70:
                    if (!ReadInt(p.value, n)) {
                        error = LineMessage(p.line + 1, "应为整数");
                        return false;
                    }
                    if (p.code == 70) {
                        flag = n;
                    } else {
                        count = n;
                        countLine = p.line + 1;
                    }
                    break;
                case 10:
                case 20:
                case 42:
                    if (!ReadDouble(p.value, v)) {
                        error = LineMessage(p.line + 1, "应为数字");
                        return false;
                    }
                    if (p.code != 42) {
                        const std::string fault =
                            CoordinateFault(p.code == 10 ? "X 坐标" : "Y 坐标", v);
                        if (!fault.empty()) {
                            error = LineMessage(p.line + 1, fault);
                            return false;
                        }
                    }
                    if (p.code == 10) {
                        if (pendingX) {
                            error = LineMessage(p.line, "顶点缺少 Y 坐标(组码 20)");
                            return false;
                        }
                        vertex = CDxfEntry{};
                        vertex.m_x = v;
                        vertex.m_nLine = p.line;
                        pendingX = true;
                    } else if (p.code == 20) {
                        if (!pendingX) {
                            error = LineMessage(p.line, "Y 坐标前缺少 X 坐标(组码 10)");
                            return false;
                        }
                        vertex.m_y = v;
                        polyline.m_listEntries.push_back(vertex);
                        pendingX = false;
                    } else if (v != 0.0) {
                        // A bulge of 0 is a straight segment, written by some drawing
                        // programs for every vertex: no arc to approximate.
                        CDxfEntry bulge;
                        bulge.m_bBulge = true;
                        bulge.m_dBulge = v;
                        bulge.m_nLine = p.line;
                        polyline.m_listEntries.push_back(bulge);
                    }
                    break;
                default:
                    break;
            }
        }
        if (pendingX) {
            error = LineMessage(vertex.m_nLine, "顶点缺少 Y 坐标(组码 20)");
            return false;
        }
        // Only closed polylines of the section layer count. The flag is bit-coded: a closed
        // polyline drawn with linetype generation (128) is as closed as one without, and an
        // inner void dropped for it would leave the section solid.
        if (!onLayer || (flag & 1) == 0)
            continue;
        // A file cut short within the polyline has fewer vertices than group 90 counts; read
        // as it stands it would become a smaller section.
        const auto vertices =
            std::count_if(polyline.m_listEntries.begin(), polyline.m_listEntries.end(),
                          [](const CDxfEntry& e) { return !e.m_bBulge; });
        if (count >= 0 && vertices != count) {
            error = LineMessage(countLine, "多段线的顶点数(组码 90)为 " + std::to_string(count) +
                                               "，读到 " + std::to_string(vertices) + " 个顶点");
            return false;
        }
        polylines.push_back(std::move(polyline));
    }
    // Without its end marker the file may have been cut short: where it ends inside a
    // section (0 / SECTION not followed by 0 / ENDSEC), a polyline, a number or a whole
    // outline after the last one read may be missing, and the rest would import as another
    // section.
    if (!ended && !pairs.empty()) {
        bool inSection = false;
        for (const Pair& p : pairs)
            if (p.code == 0 && (p.value == "SECTION" || p.value == "ENDSEC"))
                inSection = p.value == "SECTION";
        if (inSection) {
            error = LineMessage(pairs.back().line + 1, "文件在段结束(0 / ENDSEC)之前中断");
            return false;
        }
    }
    return true;
}

bool DxfPolylinePoints(const CDxfPolyline& polyline, std::vector<CGeoPoint>& points,
                       std::string& error, std::vector<int>* lines) {
    points.clear();
    if (lines)
        lines->clear();
    const auto& e = polyline.m_listEntries;
    const std::size_t n = e.size();
    std::size_t firstVertex = n;
    for (std::size_t k = 0; k < n; ++k)
        if (!e[k].m_bBulge) {
            firstVertex = k;
            break;
        }
    for (std::size_t i = 0; i < n; ++i) {
        if (lines)
            lines->resize(points.size() + (e[i].m_bBulge ? 7 : 1), e[i].m_nLine);
        if (!e[i].m_bBulge) {
            points.emplace_back(e[i].m_x, e[i].m_y);
            continue;
        }
        if (i == 0 || e[i - 1].m_bBulge) {
            error = LineMessage(e[i].m_nLine, "圆弧没有起点");
            return false;
        }
        const CDxfEntry* endEntry = nullptr;
        if (i + 1 < n)
            endEntry = e[i + 1].m_bBulge ? nullptr : &e[i + 1];
        else if (firstVertex < n && firstVertex != i - 1)
            endEntry = &e[firstVertex];  // the arc closes the outline
        if (endEntry == nullptr) {
            error = LineMessage(e[i].m_nLine, "圆弧没有终点");
            return false;
        }
        const CGeoPoint start(e[i - 1].m_x, e[i - 1].m_y);
        const CGeoPoint end(endEntry->m_x, endEntry->m_y);
        // Seven points at j/8 along the chord, moved onto the arc of the bulge. Heights taken
        // at equal steps in x on a circle tangent to the edge before the arc have no steps on
        // a vertical chord, and lie off the arc (a metre below a section) wherever the arc is
        // not tangent to that edge.
        for (int j = 1; j <= 7; ++j) {
            const CGeoPoint p = BulgeArcPoint(start, end, e[i].m_dBulge, j / 8.0);
            for (const auto& [what, v] :
                 {std::pair{"圆弧上点的 X 坐标", p.m_x}, std::pair{"圆弧上点的 Y 坐标", p.m_y}}) {
                const std::string fault = CoordinateFault(what, v);
                if (!fault.empty()) {
                    error = LineMessage(e[i].m_nLine, fault);
                    return false;
                }
            }
            points.push_back(p);
        }
    }
    return true;
}

int ImportDxfOutline(CSectionDoc& doc, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        templates::ShowMessage("", kDxfReadErrorMessage);
        return 0;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<CDxfPolyline> polylines;
    std::string error;
    if (!ReadDxfPolylines(text, polylines, error)) {
        templates::ShowMessage("", error);
        return 0;
    }
    if (polylines.empty()) {
        templates::ShowMessage("", kDxfReadErrorMessage);
        return 0;
    }
    std::vector<std::vector<CGeoPoint>> outlines;
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    for (const auto& polyline : polylines) {
        std::vector<CGeoPoint> points;
        std::vector<int> lines;
        if (!DxfPolylinePoints(polyline, points, error, &lines)) {
            if (!error.empty())
                templates::ShowMessage("", error);
            return 0;
        }
        if (points.empty()) {
            templates::ShowMessage("", LineMessage(polyline.m_nLine, "多段线没有顶点"));
            return 0;
        }
        // The box of the points so far, in file order: the point that makes the section
        // wider or higher than any girder is named.
        for (std::size_t k = 0; k < points.size(); ++k) {
            const CGeoPoint& p = points[k];
            if (outlines.empty() && k == 0) {
                minX = maxX = p.m_x;
                minY = maxY = p.m_y;
            }
            minX = std::min(minX, p.m_x);
            maxX = std::max(maxX, p.m_x);
            minY = std::min(minY, p.m_y);
            maxY = std::max(maxY, p.m_y);
            if (const std::string fault = SectionSizeFault(maxX - minX, maxY - minY);
                !fault.empty()) {
                templates::ShowMessage("", LineMessage(lines[k], fault));
                return 0;
            }
        }
        outlines.push_back(std::move(points));
    }
    // The outer outline reaches farthest to the right; its box is centred on the origin.
    std::size_t outer = 0;
    double reach = -std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < outlines.size(); ++k)
        for (const auto& p : outlines[k])
            if (p.m_x > reach) {
                reach = p.m_x;
                outer = k;
            }
    minX = maxX = outlines[outer][0].m_x;
    minY = maxY = outlines[outer][0].m_y;
    for (const auto& p : outlines[outer]) {
        minX = std::min(minX, p.m_x);
        maxX = std::max(maxX, p.m_x);
        minY = std::min(minY, p.m_y);
        maxY = std::max(maxY, p.m_y);
    }
    const double cx = (minX + maxX) / 2.0;
    const double cy = (minY + maxY) / 2.0;

    int number = 0;
    for (const auto& s : doc.m_listSections)
        number = std::max(number, s->m_nSectionNo);
    ++number;
    if (number > kMaxSectionNo) {
        templates::ShowMessage("", std::string(kDxfReadErrorMessage) + "\n截面编号已达上限 " +
                                       std::to_string(kMaxSectionNo));
        return 0;
    }
    auto section = std::make_unique<COrnavObj>();
    section->m_nSectionNo = number;
    section->m_nKind = kKindPolygon;
    section->m_strComposite = "否";
    section->m_nNodeCountBefore = 0;
    for (std::size_t k = 0; k < outlines.size(); ++k) {
        const int index = section->AddPolygon(static_cast<int>(k) + 1);
        auto& geo = section->m_listPolygonGeo[static_cast<std::size_t>(index)].m_listGeoPoint;
        int no = 1;
        for (const auto& p : outlines[k]) {
            CGeoPoint q(p.m_x - cx, p.m_y - cy);
            q.m_nNo = no++;
            geo.push_back(q);
        }
        CGeoPoint closing(geo.front().m_x, geo.front().m_y);
        closing.m_nNo = no;
        geo.push_back(closing);
        section->m_listPolygon[static_cast<std::size_t>(index)].m_nPointCount =
            static_cast<std::int32_t>(outlines[k].size());
    }
    if (!doc.CutAtVertexLevels(*section, kDxfMaxLevelSpans)) {
        std::size_t count = 0;
        for (const auto& points : outlines)
            count += points.size();
        templates::ShowMessage(
            "", LineMessage(polylines.front().m_nLine,
                            "截面外形过于复杂(" + std::to_string(count) + " 个点)，无法计算节线"));
        return 0;
    }
    // An outline that encloses no section is refused as 保存 refuses one.
    if (const auto refusal = PolygonsRefusal(*section, outer, kDxfMaxEdgePairs)) {
        std::string reason = refusal->text;
        if (refusal->other < polylines.size())
            reason += "（第 " + std::to_string(polylines[refusal->other].m_nLine) + " 行的多段线）";
        templates::ShowMessage("", LineMessage(polylines[refusal->polygon].m_nLine, reason));
        return 0;
    }
    doc.NodeLinesFromPolygons(*section);
    if (const std::string refusal = OutlineRefusal(*section); !refusal.empty()) {
        templates::ShowMessage("", std::string(kDxfReadErrorMessage) + "\n" + refusal);
        return 0;
    }
    doc.m_listSections.push_back(std::move(section));
    doc.m_nCurSection = number;
    doc.SetModifiedFlag();
    return 1;
}

}  // namespace section
