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

// Why a file is no DXF text the import can read, naming the line where that shows: a binary
// DXF, UTF-16 text, other binary data (a zero byte). "" when it may be one.
std::string NotTextFault(std::string_view text) {
    if (text.rfind("AutoCAD Binary DXF", 0) == 0)
        return LineMessage(1,
                           "这是二进制 DXF 文件，本程序只读文本(ASCII) DXF：请在 CAD 中把图形另存"
                           "为文本 DXF 后再导入");
    if (text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0 ||
        (text.size() >= 2 && (text[0] == '\0' || text[1] == '\0')))
        return LineMessage(1,
                           "文件是 UTF-16 编码的文本，DXF 文件须为 ANSI(GBK) 或 UTF-8 编码：请在 "
                           "CAD 中把图形另存为文本 DXF 后再导入");
    if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos) {
        const auto line = std::count(text.begin(), text.begin() + static_cast<long>(zero), '\n');
        return LineMessage(static_cast<int>(line) + 1, "文件含有二进制数据，不是文本 DXF 文件");
    }
    return "";
}

// The file as group-code pairs, up to and without the end marker "0 / EOF", or to the end
// of the file when it has none (`ended` false). Lines end in LF, CR LF or CR alone; a UTF-8
// byte-order mark before the first line is passed over.
bool ReadPairs(std::string_view text, std::vector<Pair>& pairs, bool& ended, std::string& error) {
    ended = false;
    if (std::string fault = NotTextFault(text); !fault.empty()) {
        error = std::move(fault);
        return false;
    }
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.remove_prefix(3);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        const int line = static_cast<int>(i) + 1;
        Pair pair;
        if (!ReadInt(lines[i], pair.code) || pair.code < 0 || pair.code > 1071) {
            error = LineMessage(line, "组码不是整数");
            if (i == 0)
                error += "：DXF 文本文件以组码 0 和 SECTION 开头，该文件可能不是 DXF 文件";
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

namespace {

// A layer name as the user reads it: UTF-8 as it stands, else GBK.
std::string LayerName(std::string_view name) {
    try {
        vantry::Utf8ToGbk(name);
        return std::string(name);
    } catch (const vantry::EncodingError&) {
        return vantry::GbkToUtf8Lossy(name);
    }
}

// One group of a vertex (10 its x, 20 its y, 42 the bulge of the segment from it) into
// `entries`, the vertex being made in `vertex` until its y is read. False with `error` when
// its value does not read or a coordinate is missing.
bool VertexGroup(const Pair& p, std::vector<CDxfEntry>& entries, CDxfEntry& vertex, bool& pendingX,
                 std::string& error) {
    double v = 0.0;
    if (!ReadDouble(p.value, v)) {
        error = LineMessage(p.line + 1, "应为数字");
        return false;
    }
    if (p.code != 42) {
        const std::string fault = CoordinateFault(p.code == 10 ? "X 坐标" : "Y 坐标", v);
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
        entries.push_back(vertex);
        pendingX = false;
    } else if (v != 0.0) {
        // A bulge of 0 is a straight segment, written by some drawing programs for every
        // vertex: no arc to approximate.
        CDxfEntry bulge;
        bulge.m_bBulge = true;
        bulge.m_dBulge = v;
        bulge.m_nLine = p.line;
        entries.push_back(bulge);
    }
    return true;
}

}  // namespace

bool ReadDxfPolylines(std::string_view text, std::vector<CDxfPolyline>& polylines,
                      std::string& error, CDxfContents* contents) {
    polylines.clear();
    CDxfContents found;
    std::vector<Pair> pairs;
    bool ended = false;
    if (!ReadPairs(text, pairs, ended, error))
        return false;
    // The drawing's units: group 70 after the header variable $INSUNITS.
    for (std::size_t k = 0; k + 1 < pairs.size(); ++k)
        if (pairs[k].code == 9 && pairs[k].value == "$INSUNITS" && pairs[k + 1].code == 70) {
            long long units = 0;
            if (ReadInt(pairs[k + 1].value, units))
                found.units = static_cast<int>(units);
            break;
        }
    std::size_t i = 0;
    while (i < pairs.size()) {
        if (pairs[i].code != 0) {
            ++i;
            continue;
        }
        const std::string_view entity = pairs[i].value;
        const bool light = entity == "LWPOLYLINE";
        if (!light && entity != "POLYLINE") {
            if (entity != "SECTION" && entity != "ENDSEC" && entity != "EOF" &&
                entity != "VERTEX" && entity != "SEQEND" && entity != "TABLE" &&
                entity != "ENDTAB" && entity != "BLOCK" && entity != "ENDBLK")
                ++found.otherEntities[std::string(entity)];
            ++i;
            continue;
        }
        CDxfPolyline polyline;
        polyline.m_nLine = pairs[i].line;
        std::string layer;
        long long flag = -1;
        long long count = -1;  // group 90 of a LWPOLYLINE: the number of vertices
        int countLine = 0;
        int flagLine = 0;
        bool pendingX = false;
        CDxfEntry vertex;
        // The entity's own groups: a LWPOLYLINE's vertices stand among them; a POLYLINE's
        // 10 and 20 are its elevation, its vertices follow as VERTEX entities.
        for (++i; i < pairs.size() && pairs[i].code != 0; ++i) {
            const Pair& p = pairs[i];
            long long n = 0;
            if (p.code == 8) {
                layer = std::string(p.value);
                continue;
            }
            if (p.code == 90 || p.code == 70) {
                if (!ReadInt(p.value, n)) {
                    error = LineMessage(p.line + 1, "应为整数");
                    return false;
                }
                if (p.code == 70) {
                    flag = n;
                    flagLine = p.line + 1;
                } else {
                    count = n;
                    countLine = p.line + 1;
                }
                continue;
            }
            if (light && (p.code == 10 || p.code == 20 || p.code == 42) &&
                !VertexGroup(p, polyline.m_listEntries, vertex, pendingX, error))
                return false;
        }
        if (!light) {
            // VERTEX entities up to SEQEND. A vertex that is a spline's frame point (flag 16)
            // is not on the curve.
            while (i < pairs.size() && pairs[i].code == 0 && pairs[i].value == "VERTEX") {
                std::vector<CDxfEntry> entries;
                long long vertexFlag = 0;
                for (++i; i < pairs.size() && pairs[i].code != 0; ++i) {
                    const Pair& p = pairs[i];
                    if (p.code == 70 && !ReadInt(p.value, vertexFlag)) {
                        error = LineMessage(p.line + 1, "应为整数");
                        return false;
                    }
                    if ((p.code == 10 || p.code == 20 || p.code == 42) &&
                        !VertexGroup(p, entries, vertex, pendingX, error))
                        return false;
                }
                if (pendingX) {
                    error = LineMessage(vertex.m_nLine, "顶点缺少 Y 坐标(组码 20)");
                    return false;
                }
                if ((vertexFlag & 16) == 0)
                    polyline.m_listEntries.insert(polyline.m_listEntries.end(), entries.begin(),
                                                  entries.end());
            }
            if (i < pairs.size() && pairs[i].code == 0 && pairs[i].value == "SEQEND")
                ++i;
        }
        if (pendingX) {
            error = LineMessage(vertex.m_nLine, "顶点缺少 Y 坐标(组码 20)");
            return false;
        }
        const bool onLayer = IsSectionLayer(layer);
        // Only closed polylines of the section layer count. The flag is bit-coded: a closed
        // polyline drawn with linetype generation (128) is as closed as one without, and an
        // inner void dropped for it would leave the section solid.
        const bool closed = flag >= 0 && (flag & 1) != 0;
        if (onLayer && !light && flag >= 0 && (flag & (8 | 16 | 64)) != 0) {
            error = LineMessage(flagLine,
                                "图层“截面”上的多段线是三维多段线或网格(POLYLINE 组码 70 为 " +
                                    std::to_string(flag) +
                                    ")，不能作为截面：截面须画成平面上的闭合多段线");
            return false;
        }
        if (!onLayer || !closed) {
            auto& counts = found.otherPolylines[LayerName(layer)];
            ++(closed ? counts.first : counts.second);
            continue;
        }
        // A file cut short within the polyline has fewer vertices than group 90 counts; read
        // as it stands it would become a smaller section.
        const auto vertices =
            std::count_if(polyline.m_listEntries.begin(), polyline.m_listEntries.end(),
                          [](const CDxfEntry& e) { return !e.m_bBulge; });
        if (light && count >= 0 && vertices != count) {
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
    found.empty = pairs.empty();
    if (contents)
        *contents = std::move(found);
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

namespace {

// A message of the import with the file named on the line after its first.
std::string InFile(const std::string& message, const std::filesystem::path& file) {
    const std::string head = std::string(kDxfReadErrorMessage) + "\n";
    const std::string named = head + "文件 " + file.string() + "\n";
    if (message.rfind(head, 0) == 0)
        return named + message.substr(head.size());
    return named + message;
}

// What a file without a polyline to take holds instead.
std::string NothingTaken(const CDxfContents& contents) {
    std::string text =
        "文件中没有图层“截面”上的闭合多段线：截面的外轮廓和孔须画成图层“截面”上的闭合多段线"
        "（LWPOLYLINE 或 POLYLINE）。";
    if (contents.empty)
        return text + "文件是空的。";
    std::vector<std::string> held;
    for (const auto& [layer, counts] : contents.otherPolylines) {
        if (counts.first > 0)
            held.push_back("图层“" + layer + "”上闭合的多段线 " + std::to_string(counts.first) +
                           " 条");
        if (counts.second > 0)
            held.push_back("图层“" + layer + "”上未闭合的多段线 " + std::to_string(counts.second) +
                           " 条");
    }
    for (const auto& [entity, count] : contents.otherEntities)
        held.push_back(entity + " " + std::to_string(count) + " 个");
    if (held.empty())
        return text + "文件中没有图形实体。";
    text += "文件中有：";
    for (std::size_t k = 0; k < held.size() && k < 8; ++k)
        text += (k ? "；" : "") + held[k];
    if (held.size() > 8)
        text += "等";
    return text + "。";
}

// Follows a refusal of a section too wide or too high: the drawing's units, where the size
// would fit in millimetres.
std::string UnitsHint(double width, double height, int units) {
    const double size = std::max(width, height);
    if (units == 4)
        return "（图形单位为毫米($INSUNITS = 4)：截面须以米为单位绘制，请在 CAD 中把图形缩小为 "
               "1/1000 后再导入）";
    if (size / 1000.0 <= kDxfMaxSectionSize)
        return "（图形可能以毫米为单位绘制：截面须以米为单位绘制，请在 CAD 中把图形缩小为 1/1000 "
               "后再导入）";
    return "";
}

}  // namespace

int ImportDxfOutline(CSectionDoc& doc, const std::filesystem::path& file) {
    const auto show = [&](const std::string& message) {
        templates::ShowMessage("", InFile(message, file));
    };
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    if (!in || std::filesystem::is_directory(file, ec)) {
        show("文件打不开（不存在或没有读取权限）。");
        return 0;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<CDxfPolyline> polylines;
    std::string error;
    CDxfContents contents;
    if (!ReadDxfPolylines(text, polylines, error, &contents)) {
        show(error);
        return 0;
    }
    if (polylines.empty()) {
        show(NothingTaken(contents));
        return 0;
    }
    std::vector<std::vector<CGeoPoint>> outlines;
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    for (const auto& polyline : polylines) {
        std::vector<CGeoPoint> points;
        std::vector<int> lines;
        if (!DxfPolylinePoints(polyline, points, error, &lines)) {
            if (!error.empty())
                show(error);
            return 0;
        }
        if (points.empty()) {
            show(LineMessage(polyline.m_nLine, "多段线没有顶点"));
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
                show(LineMessage(lines[k],
                                 fault + UnitsHint(maxX - minX, maxY - minY, contents.units)));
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
        show("截面编号已达上限 " + std::to_string(kMaxSectionNo));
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
        show(LineMessage(polylines.front().m_nLine,
                         "截面外形过于复杂(" + std::to_string(count) + " 个点)，无法计算节线"));
        return 0;
    }
    // An outline that encloses no section is refused as 保存 refuses one.
    if (const auto refusal = PolygonsRefusal(*section, outer, kDxfMaxEdgePairs)) {
        std::string reason = refusal->text;
        if (refusal->other < polylines.size())
            reason += "（第 " + std::to_string(polylines[refusal->other].m_nLine) + " 行的多段线）";
        show(LineMessage(polylines[refusal->polygon].m_nLine, reason));
        return 0;
    }
    doc.NodeLinesFromPolygons(*section);
    if (const std::string refusal = OutlineRefusal(*section); !refusal.empty()) {
        show(refusal);
        return 0;
    }
    doc.m_listSections.push_back(std::move(section));
    doc.m_nCurSection = number;
    doc.SetModifiedFlag();
    return 1;
}

}  // namespace section
