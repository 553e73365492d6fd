#include "templates/ornav/OrnavSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "platform/Gbk.h"
#include "templates/FormulaEvaluator.h"
#include "templates/PlaneGeometry.h"
#include "templates/ornav/PictureFont.h"

namespace ornav {

using templates::COrnavObj;

namespace {

[[noreturn]] void Fail(const std::string& origin, const std::string& what) {
    throw SourceError(origin + ": " + what);
}

std::vector<std::string> Tokens(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string word;
    while (in >> word)
        out.push_back(word);
    return out;
}

std::string Gbk(const std::string& utf8, const std::string& origin) {
    try {
        return vantry::Utf8ToGbk(utf8);
    } catch (const vantry::EncodingError& e) {
        Fail(origin, std::string("text not writable in GBK: ") + e.what());
    }
}

std::uint32_t ReadCount(const std::vector<std::string>& tok, const std::string& origin,
                        int lineNo) {
    if (tok.size() != 2)
        Fail(origin, "line " + std::to_string(lineNo) + ": one number expected");
    try {
        std::size_t used = 0;
        const unsigned long v = std::stoul(tok[1], &used);
        if (used != tok[1].size() || v == 0 || v > 65535)
            throw std::invalid_argument("range");
        return static_cast<std::uint32_t>(v);
    } catch (const std::exception&) {
        Fail(origin, "line " + std::to_string(lineNo) + ": bad number " + tok[1]);
    }
}

// The value of a formula at the defaults; fails when the evaluator rejects it.
double ValueAtDefaults(const COrnavObj& t, const std::string& formula, const std::string& origin) {
    const std::string text = t.SubstituteParams(formula, false);
    templates::CFormulaEvaluator ev(text);
    ev.Parse();
    if (ev.m_nErrorIndicator != 0 || !std::isfinite(ev.m_dResult))
        Fail(origin, "the formula " + vantry::GbkToUtf8Lossy(formula) + " (" +
                         vantry::GbkToUtf8Lossy(text) + ") has no value");
    return ev.m_dResult;
}

constexpr double kEps = 1e-9;

// A raster of 24-bit pixels on which the template draws itself; device y runs downward.
class PictureDC : public templates::CDC {
  public:
    PictureDC(int width, int height, int originX, int originY)
        : m_width(width),
          m_height(height),
          m_originX(originX),
          m_originY(originY),
          m_rowBytes(static_cast<int>(templates::CBitmapFile::RowBytes(width, 24))),
          m_bits(static_cast<std::size_t>(m_rowBytes) * static_cast<std::size_t>(height), 0) {}

    int SetROP2(int mode) override { return std::exchange(m_rop, mode); }
    templates::CPen SelectPen(const templates::CPen& pen) override {
        return std::exchange(m_pen, pen);
    }
    void MoveTo(int x, int y) override {
        m_x = x;
        m_y = y;
    }
    void LineTo(int x, int y) override {
        Segment(m_x, m_y, x, y);
        MoveTo(x, y);
    }
    void AngleArc(int x, int y, int radius, float startAngle, float sweepAngle) override {
        constexpr double kRad = 3.14159265358979323846 / 180.0;
        const int steps = 48;
        for (int i = 0; i <= steps; ++i) {
            const double a = (startAngle + sweepAngle * i / steps) * kRad;
            LineTo(static_cast<int>(std::lround(x + radius * std::cos(a))),
                   static_cast<int>(std::lround(y + radius * std::sin(a))));
        }
    }
    void Polyline(const templates::CPoint* points, int count) override {
        for (int i = 0; i + 1 < count; ++i)
            Segment(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    }

    const std::vector<std::uint8_t>& Bits() const { return m_bits; }

    // One pixel at column px of stored row `row` (rows count upward from the bottom).
    void PlotAt(int px, int row, std::uint32_t colour) {
        if (px < 0 || px >= m_width || row < 0 || row >= m_height)
            return;
        std::uint8_t* p = &m_bits[static_cast<std::size_t>(row) * m_rowBytes + px * 3];
        p[0] = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
        p[1] = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
        p[2] = static_cast<std::uint8_t>(colour & 0xFF);
    }
    // A straight line between two points of picture pixels (rows upward).
    void LineAt(double x0, double y0, double x1, double y1, std::uint32_t colour) {
        const double len = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
        const int steps = std::max(1, static_cast<int>(std::ceil(len)));
        for (int i = 0; i <= steps; ++i)
            PlotAt(static_cast<int>(std::lround(x0 + (x1 - x0) * i / steps)),
                   static_cast<int>(std::lround(y0 + (y1 - y0) * i / steps)), colour);
    }

  private:
    // Element coordinates have y upward; the picture's rows are stored bottom-up, so a
    // coordinate y lands in stored row originY + y.
    void Plot(int x, int y) {
        const int px = m_originX + x;
        const int row = m_originY + y;
        if (px < 0 || px >= m_width || row < 0 || row >= m_height)
            return;
        std::uint8_t* p = &m_bits[static_cast<std::size_t>(row) * m_rowBytes + px * 3];
        p[0] = static_cast<std::uint8_t>((m_pen.m_crColor >> 16) & 0xFF);  // blue
        p[1] = static_cast<std::uint8_t>((m_pen.m_crColor >> 8) & 0xFF);   // green
        p[2] = static_cast<std::uint8_t>(m_pen.m_crColor & 0xFF);          // red
    }
    void Segment(int x0, int y0, int x1, int y1) {
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            Plot(x0, y0);
            if (x0 == x1 && y0 == y1)
                break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }

    int m_width, m_height, m_originX, m_originY, m_rowBytes;
    std::vector<std::uint8_t> m_bits;
    int m_rop = templates::R2_COPYPEN;
    templates::CPen m_pen;
    int m_x = 0, m_y = 0;
};

// Magnification of the font on a picture and the space between two characters.
constexpr int kGlyphScale = 2;
constexpr int kLabelGap = 4;  // pixels between a dimension line and its name

int LabelWidth(const std::string& name) {
    const int n = static_cast<int>(name.size());
    return n == 0 ? 0 : (n * (kGlyphWidth + 1) - 1) * kGlyphScale;
}

int LabelHeight() {
    return kGlyphHeight * kGlyphScale;
}

// A dimension evaluated at the defaults: its line from (x1, y1) to (x2, y2) in template units.
struct PlacedDimension {
    const Dimension* d = nullptr;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

PlacedDimension Place(const COrnavObj& t, const Dimension& d, const std::string& origin) {
    PlacedDimension p;
    p.d = &d;
    const double a = ValueAtDefaults(t, d.a, origin);
    const double b = ValueAtDefaults(t, d.b, origin);
    const double at = ValueAtDefaults(t, d.at, origin);
    switch (d.kind) {
        case Dimension::Kind::kHorizontal:
            p = {&d, a, at, b, at};
            break;
        case Dimension::Kind::kVertical:
            p = {&d, at, a, at, b};
            break;
        case Dimension::Kind::kRadius: {
            const double angle =
                ValueAtDefaults(t, d.angle, origin) * 3.14159265358979323846 / 180.0;
            p = {&d, a, b, a + at * std::cos(angle), b + at * std::sin(angle)};
            break;
        }
    }
    return p;
}

// The point of the polygons' edges nearest to (x, y) along the line through it in direction
// (ux, uy) (a unit vector along an axis); false when the line meets no edge.
bool NearestCrossing(const std::vector<std::vector<Vertex>>& polys, double x, double y,
                     bool vertical, double& cx, double& cy) {
    bool found = false;
    double best = 1e300;
    for (const auto& poly : polys)
        for (std::size_t i = 0; i + 1 < poly.size(); ++i) {
            const Vertex& a = poly[i];
            const Vertex& b = poly[i + 1];
            // Along the line, the coordinate that varies is v; u is the fixed one.
            const double au = vertical ? a.x : a.y, bu = vertical ? b.x : b.y;
            const double av = vertical ? a.y : a.x, bv = vertical ? b.y : b.x;
            const double u = vertical ? x : y, v = vertical ? y : x;
            if (u < std::min(au, bu) - kEps || u > std::max(au, bu) + kEps)
                continue;
            double hit;
            if (std::fabs(bu - au) <= kEps)
                hit = std::clamp(v, std::min(av, bv), std::max(av, bv));
            else
                hit = av + (u - au) * (bv - av) / (bu - au);
            if (std::fabs(hit - v) < best) {
                best = std::fabs(hit - v);
                found = true;
                cx = vertical ? x : hit;
                cy = vertical ? hit : y;
            }
        }
    return found;
}

// A filled arrow head with its tip at (x, y) pointing along (ux, uy), picture pixels.
void Arrow(PictureDC& dc, double x, double y, double ux, double uy, std::uint32_t colour) {
    constexpr double kLength = 7.0, kHalfWidth = 2.5;
    for (double s = 0.0; s <= kLength; s += 0.5) {
        const double w = s * kHalfWidth / kLength;
        const double bx = x - ux * s, by = y - uy * s;
        dc.LineAt(bx - uy * w, by + ux * w, bx + uy * w, by - ux * w, colour);
    }
}

void Text(PictureDC& dc, const std::string& name, int left, int topRow, std::uint32_t colour) {
    int x = left;
    for (const char c : name) {
        if (const auto* rows = Glyph(c))
            for (int gr = 0; gr < kGlyphHeight; ++gr)
                for (int gc = 0; gc < kGlyphWidth; ++gc)
                    if (((*rows)[static_cast<std::size_t>(gr)] >> (kGlyphWidth - 1 - gc)) & 1)
                        for (int i = 0; i < kGlyphScale; ++i)
                            for (int j = 0; j < kGlyphScale; ++j)
                                dc.PlotAt(x + gc * kGlyphScale + i, topRow - gr * kGlyphScale - j,
                                          colour);
        x += (kGlyphWidth + 1) * kGlyphScale;
    }
}

bool Overlap(const LabelBox& a, const LabelBox& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

}  // namespace

COrnavObj ParseTemplateSource(std::string_view text, const std::string& origin,
                              std::vector<Dimension>* dimensions) {
    COrnavObj t;
    bool haveName = false, haveTop = false, haveBottom = false, haveHeight = false;
    templates::CCrossPolygon* open = nullptr;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const auto comment = line.find("//");
        if (comment != std::string::npos)
            line.erase(comment);
        const auto tok = Tokens(line);
        if (tok.empty())
            continue;
        const std::string& key = tok[0];
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        auto need = [&](std::size_t n) {
            if (tok.size() != n + 1)
                Fail(origin, where + key + " takes " + std::to_string(n) + " values");
        };
        if (open != nullptr && key != "point" && key != "end")
            Fail(origin, where + "a polygon's vertices end with \"end\"");
        if (key == "name") {
            need(1);
            t.m_strName = Gbk(tok[1], origin);
            haveName = true;
        } else if (key == "category") {
            t.m_nType1 = ReadCount(tok, origin, lineNo);
            if (t.m_nType1 > 4)
                Fail(origin, where + "category 1 to 4 expected");
        } else if (key == "number") {
            t.m_nType2 = ReadCount(tok, origin, lineNo);
        } else if (key == "param") {
            need(2);
            templates::CCrossParam p;
            p.m_strName = Gbk(tok[1], origin);
            try {
                std::size_t used = 0;
                p.m_dDefault = std::stod(tok[2], &used);
                if (used != tok[2].size())
                    throw std::invalid_argument("rest");
            } catch (const std::exception&) {
                Fail(origin, where + "bad default value " + tok[2]);
            }
            for (const auto& q : t.m_listParam)
                if (q.m_strName == p.m_strName)
                    Fail(origin, where + "parameter " + tok[1] + " twice");
            t.m_listParam.push_back(p);
        } else if (key == "top") {
            need(1);
            t.m_strTopWidth = Gbk(tok[1], origin);
            haveTop = true;
        } else if (key == "bottom") {
            need(1);
            t.m_strBottomWidth = Gbk(tok[1], origin);
            haveBottom = true;
        } else if (key == "height") {
            need(1);
            t.m_strHeight = Gbk(tok[1], origin);
            haveHeight = true;
        } else if (key == "polygon") {
            if (tok.size() > 2)
                Fail(origin, where + "polygon takes at most a name");
            t.m_listPolygon.emplace_back();
            open = &t.m_listPolygon.back();
            if (tok.size() == 2)
                open->m_strName = Gbk(tok[1], origin);
        } else if (key == "point") {
            need(2);
            if (open == nullptr)
                Fail(origin, where + "point outside a polygon");
            open->m_listFormula.push_back({Gbk(tok[1], origin), Gbk(tok[2], origin)});
        } else if (key == "end") {
            need(0);
            if (open == nullptr)
                Fail(origin, where + "end without a polygon");
            open = nullptr;
        } else if (key == "line") {
            need(4);
            templates::CCrossLine l;
            l.m_strStartX = Gbk(tok[1], origin);
            l.m_strStartY = Gbk(tok[2], origin);
            l.m_strEndX = Gbk(tok[3], origin);
            l.m_strEndY = Gbk(tok[4], origin);
            t.m_listLine.push_back(l);
        } else if (key == "arc") {
            need(5);
            templates::CCrossArc a;
            a.m_strCenterX = Gbk(tok[1], origin);
            a.m_strCenterY = Gbk(tok[2], origin);
            a.m_strRadius = Gbk(tok[3], origin);
            a.m_strStartAngle = Gbk(tok[4], origin);
            a.m_strEndAngle = Gbk(tok[5], origin);
            t.m_listArc.push_back(a);
        } else if (key == "hdim" || key == "vdim") {
            if (tok.size() != 5 && tok.size() != 6)
                Fail(origin, where + key + " takes a name, three values and maybe a side");
            Dimension d;
            d.kind = key == "hdim" ? Dimension::Kind::kHorizontal : Dimension::Kind::kVertical;
            d.name = tok[1];
            d.a = tok[2];
            d.b = tok[3];
            d.at = tok[4];
            if (tok.size() == 6) {
                const char* other = key == "hdim" ? "below" : "left";
                if (tok[5] != other)
                    Fail(origin, where + key + "'s side is " + other + " or nothing");
                d.otherSide = true;
            }
            if (dimensions != nullptr)
                dimensions->push_back(d);
        } else if (key == "rdim") {
            need(5);
            Dimension d;
            d.kind = Dimension::Kind::kRadius;
            d.name = tok[1];
            d.a = tok[2];
            d.b = tok[3];
            d.at = tok[4];
            d.angle = tok[5];
            if (dimensions != nullptr)
                dimensions->push_back(d);
        } else {
            Fail(origin, where + "unknown statement " + key);
        }
    }
    if (open != nullptr)
        Fail(origin, "a polygon without \"end\"");
    if (!haveName || t.m_nType1 == 0 || t.m_nType2 == 0 || !haveTop || !haveBottom || !haveHeight)
        Fail(origin, "name, category, number, top, bottom and height are all required");
    return t;
}

std::vector<std::vector<Vertex>> PolygonsAtDefaults(const COrnavObj& t, const std::string& origin) {
    std::vector<std::vector<Vertex>> out;
    for (const auto& poly : t.m_listPolygon) {
        std::vector<Vertex> pts;
        for (const auto& f : poly.m_listFormula)
            pts.push_back(
                {ValueAtDefaults(t, f.m_strX, origin), ValueAtDefaults(t, f.m_strY, origin)});
        out.push_back(std::move(pts));
    }
    return out;
}

void CheckTemplate(const COrnavObj& t, const std::string& origin) {
    for (const auto& l : t.m_listLine)
        for (const auto* f : {&l.m_strStartX, &l.m_strStartY, &l.m_strEndX, &l.m_strEndY})
            ValueAtDefaults(t, *f, origin);
    for (const auto& a : t.m_listArc)
        for (const auto* f : {&a.m_strCenterX, &a.m_strCenterY, &a.m_strRadius, &a.m_strStartAngle,
                              &a.m_strEndAngle})
            ValueAtDefaults(t, *f, origin);
    const double top = ValueAtDefaults(t, t.m_strTopWidth, origin);
    const double bottom = ValueAtDefaults(t, t.m_strBottomWidth, origin);
    const double height = ValueAtDefaults(t, t.m_strHeight, origin);

    const auto polys = PolygonsAtDefaults(t, origin);
    if (polys.empty())
        Fail(origin, "no outline polygon");
    for (std::size_t k = 0; k < polys.size(); ++k) {
        const auto& p = polys[k];
        const std::string which = k == 0 ? "the outline" : "void " + std::to_string(k);
        if (p.size() < 4 || std::fabs(p.front().x - p.back().x) > kEps ||
            std::fabs(p.front().y - p.back().y) > kEps)
            Fail(origin, which + " is not closed (its last vertex must repeat the first)");
        if (std::fabs(templates::SignedArea(p)) <= kEps)
            Fail(origin, which + " has no area");
        const std::size_t n = p.size() - 1;  // edges
        for (std::size_t i = 0; i < n; ++i) {
            if (std::hypot(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y) <= kEps)
                Fail(origin,
                     which + " has an edge of no length at vertex " + std::to_string(i + 1));
            for (std::size_t j = i + 1; j < n; ++j) {
                const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
                if (neighbours) {
                    // Neighbours share one vertex; they must not fold back onto each other.
                    const Vertex& s = j == i + 1 ? p[i + 1] : p[i];
                    const Vertex& a = j == i + 1 ? p[i] : p[i + 1];
                    const Vertex& b = j == i + 1 ? p[j + 1] : p[j];
                    if (std::fabs(templates::Cross(s, a, b)) <= kEps &&
                        (a.x - s.x) * (b.x - s.x) + (a.y - s.y) * (b.y - s.y) > 0)
                        Fail(origin, which + " folds back on itself at a vertex");
                    continue;
                }
                if (templates::SegmentsMeet(p[i], p[i + 1], p[j], p[j + 1], kEps))
                    Fail(origin, which + " crosses itself (edges " + std::to_string(i + 1) +
                                     " and " + std::to_string(j + 1) + ")");
            }
        }
    }
    for (std::size_t a = 0; a < polys.size(); ++a)
        for (std::size_t b = a + 1; b < polys.size(); ++b) {
            for (std::size_t i = 0; i + 1 < polys[a].size(); ++i)
                for (std::size_t j = 0; j + 1 < polys[b].size(); ++j)
                    if (templates::SegmentsMeet(polys[a][i], polys[a][i + 1], polys[b][j],
                                                polys[b][j + 1], kEps))
                        Fail(origin, "polygons " + std::to_string(a + 1) + " and " +
                                         std::to_string(b + 1) + " meet");
            if (a == 0 && !templates::Inside(polys[0], polys[b][0]))
                Fail(origin, "void " + std::to_string(b) + " lies outside the outline");
        }

    const auto& outer = polys[0];
    double ymin = outer[0].y, ymax = outer[0].y;
    for (const auto& v : outer) {
        ymin = std::min(ymin, v.y);
        ymax = std::max(ymax, v.y);
    }
    auto extentAt = [&](double y) {
        double lo = 1e300, hi = -1e300;
        for (const auto& v : outer)
            if (std::fabs(v.y - y) <= kEps) {
                lo = std::min(lo, v.x);
                hi = std::max(hi, v.x);
            }
        return hi - lo;
    };
    auto check = [&](const char* what, double formula, double drawn) {
        if (std::fabs(formula - drawn) > kEps) {
            std::ostringstream msg;
            msg << "the " << what << " formula gives " << formula << " but the outline's " << what
                << " is " << drawn;
            Fail(origin, msg.str());
        }
    };
    check("top width", top, extentAt(ymax));
    check("bottom width", bottom, extentAt(ymin));
    check("height", height, ymax - ymin);
}

void CheckDimensions(const COrnavObj& t, const std::vector<Dimension>& dimensions,
                     const std::string& origin) {
    for (const auto& d : dimensions) {
        const bool known = std::any_of(t.m_listParam.begin(), t.m_listParam.end(),
                                       [&](const auto& p) { return p.m_strName == d.name; });
        if (!known)
            Fail(origin, "the dimension line " + d.name + " names no parameter");
        for (const char c : d.name)
            if (Glyph(c) == nullptr)
                Fail(origin, "the picture cannot write the name " + d.name);
        Place(t, d, origin);
    }
    for (const auto& p : t.m_listParam) {
        const bool drawn = std::any_of(dimensions.begin(), dimensions.end(),
                                       [&](const Dimension& d) { return d.name == p.m_strName; });
        if (!drawn)
            Fail(origin, "parameter " + vantry::GbkToUtf8Lossy(p.m_strName) +
                             " has no dimension line on the picture");
    }
}

std::vector<LabelBox> DrawPicture(COrnavObj& t, const std::vector<Dimension>& dimensions, int width,
                                  int height) {
    const std::string origin = vantry::GbkToUtf8Lossy(t.m_strName);
    const auto polys = PolygonsAtDefaults(t, origin);
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    auto extend = [&](double x, double y) {
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    };
    for (const auto& p : polys)
        for (const auto& v : p)
            extend(v.x, v.y);
    std::vector<PlacedDimension> placed;
    for (const auto& d : dimensions) {
        placed.push_back(Place(t, d, origin));
        extend(placed.back().x1, placed.back().y1);
        extend(placed.back().x2, placed.back().y2);
    }
    // Room for the names beyond the outermost dimension lines.
    const int margin = dimensions.empty() ? 6 : LabelHeight() + 2 * kLabelGap + 4;
    const int marginX = dimensions.empty() ? 6 : LabelWidth("HH") + 2 * kLabelGap;
    // Pixels per template unit, so that the drawing fills the picture within the margins.
    const double ppm = std::min((width - 2 * marginX) / std::max(xmax - xmin, 1e-6),
                                (height - 2 * margin) / std::max(ymax - ymin, 1e-6));
    // A wide, flat section needs less than the full height: the picture keeps what it uses.
    if (!dimensions.empty())
        height = std::clamp(static_cast<int>(std::ceil((ymax - ymin) * ppm)) + 2 * margin,
                            std::min(height, kPictureMinHeight), height);
    const double scale = COrnavObj::kDefaultScale / ppm;
    const int originX = static_cast<int>(std::lround(width / 2.0 - (xmin + xmax) / 2.0 * ppm));
    const int originY = static_cast<int>(std::lround(height / 2.0 - (ymin + ymax) / 2.0 * ppm));
    PictureDC dc(width, height, originX, originY);
    t.Draw(scale, &dc, false);

    std::vector<LabelBox> boxes;
    for (const auto& p : placed) {
        const Dimension& d = *p.d;
        const double x1 = originX + p.x1 * ppm, y1 = originY + p.y1 * ppm;
        const double x2 = originX + p.x2 * ppm, y2 = originY + p.y2 * ppm;
        const double len = std::hypot(x2 - x1, y2 - y1);
        const double ux = len > 0 ? (x2 - x1) / len : 1.0, uy = len > 0 ? (y2 - y1) / len : 0.0;
        if (d.kind != Dimension::Kind::kRadius) {
            // Extension lines from the outline to just beyond the dimension line.
            const bool horizontal = d.kind == Dimension::Kind::kHorizontal;
            for (const auto& [ex, ey] : {std::pair{p.x1, p.y1}, std::pair{p.x2, p.y2}}) {
                double cx = 0, cy = 0;
                if (!NearestCrossing(polys, ex, ey, horizontal, cx, cy))
                    continue;
                const double gap = (horizontal ? cy - ey : cx - ex) * ppm;
                if (std::fabs(gap) < 3.0)
                    continue;
                const double beyond = gap > 0 ? -3.0 : 3.0;
                const double px = originX + ex * ppm, py = originY + ey * ppm;
                if (horizontal)
                    dc.LineAt(px, originY + cy * ppm, px, py + beyond, kWitnessColour);
                else
                    dc.LineAt(originX + cx * ppm, py, px + beyond, py, kWitnessColour);
            }
        }
        constexpr double kArrow = 7.0;
        if (d.kind == Dimension::Kind::kRadius) {
            dc.LineAt(x1, y1, x2, y2, kDimensionColour);
            Arrow(dc, x2, y2, ux, uy, kDimensionColour);
        } else if (len >= 2 * kArrow + 2) {
            dc.LineAt(x1, y1, x2, y2, kDimensionColour);
            Arrow(dc, x1, y1, -ux, -uy, kDimensionColour);
            Arrow(dc, x2, y2, ux, uy, kDimensionColour);
        } else {
            // Too short for the arrows inside: they point in from outside.
            dc.LineAt(x1 - ux * (kArrow + 4), y1 - uy * (kArrow + 4), x2 + ux * (kArrow + 4),
                      y2 + uy * (kArrow + 4), kDimensionColour);
            Arrow(dc, x1, y1, ux, uy, kDimensionColour);
            Arrow(dc, x2, y2, -ux, -uy, kDimensionColour);
        }

        // The name beside the middle of its line; moved along the line, step by step either
        // way, while it would cover a name drawn before it or leave the picture.
        LabelBox box;
        box.name = d.name;
        box.width = LabelWidth(d.name);
        box.height = LabelHeight();
        const double mx = (x1 + x2) / 2.0, my = (y1 + y2) / 2.0;
        double baseLeft = 0, baseTopRow = 0, stepX = 0, stepY = 0;
        switch (d.kind) {
            case Dimension::Kind::kHorizontal:
                baseLeft = mx - box.width / 2.0;
                baseTopRow = d.otherSide ? my - kLabelGap - 1 : my + kLabelGap + box.height;
                stepX = box.width / 2.0 + 3;
                break;
            case Dimension::Kind::kVertical:
                baseLeft = d.otherSide ? mx - kLabelGap - box.width : mx + kLabelGap + 1;
                baseTopRow = my + box.height / 2.0;
                stepY = box.height / 2.0 + 2;
                break;
            case Dimension::Kind::kRadius:
                baseLeft = mx + kLabelGap;
                baseTopRow = my + kLabelGap + box.height;
                stepX = box.width / 2.0 + 3;
                break;
        }
        LabelBox chosen = box;
        bool inside = false, clear = false;
        for (int k = 0; k <= 16 && !clear; ++k) {
            const int shift = (k + 1) / 2 * (k % 2 == 1 ? 1 : -1);
            LabelBox tryBox = box;
            const double left = baseLeft + shift * stepX;
            const double topRow = baseTopRow + shift * stepY;
            tryBox.left = static_cast<int>(std::lround(left));
            tryBox.top = height - 1 - static_cast<int>(std::lround(topRow));
            if (tryBox.left < 0 || tryBox.top < 0 || tryBox.left + tryBox.width > width ||
                tryBox.top + tryBox.height > height)
                continue;
            if (!inside)
                chosen = tryBox;
            inside = true;
            clear = std::none_of(boxes.begin(), boxes.end(),
                                 [&](const LabelBox& b) { return Overlap(b, tryBox); });
            if (clear)
                chosen = tryBox;
        }
        if (!inside) {
            chosen.left = std::clamp(static_cast<int>(std::lround(baseLeft)), 0,
                                     std::max(0, width - chosen.width));
            chosen.top = std::clamp(height - 1 - static_cast<int>(std::lround(baseTopRow)), 0,
                                    std::max(0, height - chosen.height));
        }
        Text(dc, d.name, chosen.left, height - 1 - chosen.top, kDimensionColour);
        boxes.push_back(chosen);
    }

    templates::BITMAPINFO info;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(dc.Bits().size());
    t.m_bitmap.CreateDIB(&info, dc.Bits().data(), dc.Bits().size());
    t.Evaluate(1.0, false);
    return boxes;
}

templates::CTemplateLibrary CompileLibrary(const std::vector<std::filesystem::path>& sources) {
    std::map<std::pair<std::uint32_t, std::uint32_t>, COrnavObj> byKey;
    for (const auto& path : sources) {
        const std::string origin = path.filename().string();
        std::ifstream in(path, std::ios::binary);
        if (!in)
            Fail(origin, "cannot be read");
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<Dimension> dimensions;
        COrnavObj t = ParseTemplateSource(text.str(), origin, &dimensions);
        CheckTemplate(t, origin);
        CheckDimensions(t, dimensions, origin);
        DrawPicture(t, dimensions);
        const auto key = std::make_pair(t.m_nType1, t.m_nType2);
        if (byKey.count(key) != 0)
            Fail(origin, "a second template of category " + std::to_string(key.first) + " number " +
                             std::to_string(key.second));
        byKey.emplace(key, std::move(t));
    }
    templates::CTemplateLibrary lib;
    lib.m_nCurType1 = templates::kBoxGirder;
    lib.m_nCurType2 = 1;
    std::uint32_t category = 0, expected = 1;
    for (auto& [key, t] : byKey) {
        if (key.first != category) {
            category = key.first;
            expected = 1;
        }
        if (key.second != expected)
            Fail(vantry::GbkToUtf8Lossy(t.m_strName), "category " + std::to_string(category) +
                                                          " lacks number " +
                                                          std::to_string(expected));
        ++expected;
        lib.m_listTemplates.push_back(std::move(t));
    }
    return lib;
}

}  // namespace ornav
