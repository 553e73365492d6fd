// The force diagram along the span.
#include "main/views/CheckDiagrams.h"

#include <QFont>
#include <QPolygon>
#include <algorithm>
#include <cmath>

#include "engines/common/ResultCatalogue.h"
#include "main/views/Diagrams.h"
#include "main/views/ResultNodes.h"

namespace vantry::views {
namespace {

// Truncates toward zero, so for example 12.9 becomes 12 and -3.7 becomes -3.
int px(double v) {
    return static_cast<int>(v);
}

// A text from (x, y); one that would run past the picture's right edge (a value at the
// span's end) is moved left to end inside it.
int inside(QPainter& p, int x, const QString& text) {
    // For example, with a device 600 wide, text 80 wide and x = 560, the result is min(560, 518) =
    // 518. The outer max keeps the left edge at 0 or more.
    const int right = p.device() ? p.device()->width() : x;
    return std::max(0, std::min(x, right - p.fontMetrics().horizontalAdvance(text) - 2));
}

void textAt(QPainter& p, int x, int y, const QString& text) {
    // The 2000 by 200 box only anchors the top-left corner. No wrap flag is passed, so the text
    // runs on one line from there.
    p.drawText(QRect(inside(p, x, text), y, 2000, 200), Qt::AlignLeft | Qt::AlignTop, text);
}

}  // namespace

ClearTexts::ClearTexts(QPainter& p, QSize size, DiagramTexts* report)
    : p_(p), size_(size), report_(report) {}

// Looks for a free place for the text, then draws it there and reserves that place.
void ClearTexts::Write(int x, int y, const QString& text, const QColor& colour, int away) {
    const QFontMetrics fm = p_.fontMetrics();
    const QRect first(inside(p_, x, text), y, fm.horizontalAdvance(text), fm.height());
    QRect chosen = first;
    for (int k = 0; k <= 24; ++k) {
        // The steps run 0, +away, −away, +2·away, −2·away, and so on up to −12·away. With away =
        // 1, the text tries one line down before one line up.
        const int step = (k + 1) / 2 * (k % 2 == 1 ? away : -away);
        const QRect tried = first.translated(0, step * (fm.height() + 1));
        // A place that would leave the picture vertically is never taken. If no step is both
        // inside and free, the unmoved first place is used, even over other texts.
        if (tried.top() < 0 || tried.bottom() >= size_.height())
            continue;
        const bool clear = std::none_of(taken_.begin(), taken_.end(),
                                        [&](const auto& t) { return t.second.intersects(tried); });
        if (clear) {
            chosen = tried;
            break;
        }
    }
    // chosen.left is already clamped by inside(), so the clamp in textAt leaves it as it is.
    DiagramText(p_, chosen.left(), chosen.top(), text, colour);
    Take(text, chosen);
}

void ClearTexts::Take(const QString& text, const QRect& box) {
    // Every reserved box counts against later Write calls. Texts reserved before the values are
    // drawn therefore keep their places.
    taken_.emplace_back(text, box);
    // The optional report receives each text with its box, so a caller can check a picture for
    // overlapping texts.
    if (report_)
        report_->emplace_back(text, box);
}

void ClearTexts::Title(int x, int y, const QString& caption) {
    const QString title = DiagramTitleText(caption);
    // The box is measured with the painter's current font, so callers set 12 points before calling
    // this. That matches the size DiagramTitle draws with.
    Take(title, QRect(x, y, p_.fontMetrics().horizontalAdvance(title), p_.fontMetrics().height()));
    DiagramTitle(p_, x, y, caption);
}

void SetDiagramFontSize(QPainter& painter, int points) {
    QFont f = painter.font();
    f.setPointSize(points);
    painter.setFont(f);
}

void DiagramText(QPainter& painter, int x, int y, const QString& text, const QColor& colour) {
    // save and restore keep the pen colour from leaking into later drawing. Font changes made
    // before the call still stay in effect.
    painter.save();
    painter.setPen(QPen(colour, 1));
    textAt(painter, x, y, text);
    painter.restore();
}

QString DiagramTitleText(const QString& name) {
    return name + QStringLiteral("图");
}

void DiagramTitle(QPainter& painter, int x, int y, const QString& name) {
    // The 12-point font and the transparent background stay set after the call, so callers reset
    // the font size afterwards.
    SetDiagramFontSize(painter, 12);
    painter.setBackgroundMode(Qt::TransparentMode);
    DiagramText(painter, x, y, DiagramTitleText(name), kDiagramGreen);
}

// Both presets set a red pen and an 8-point font. Preset 1 adds a vertical-line purple brush with
// a transparent background, and preset 2 a solid yellow fill with an opaque background. Any other
// value changes only the pen and font.
void SetDiagramFillStyle(QPainter& painter, int preset) {
    painter.setPen(QPen(kDiagramRed, 1));
    SetDiagramFontSize(painter, 8);
    if (preset == 1) {
        painter.setBrush(QBrush(kDiagramPurple, Qt::VerPattern));
        painter.setBackgroundMode(Qt::TransparentMode);
    } else if (preset == 2) {
        painter.setBrush(QBrush(kDiagramYellow, Qt::SolidPattern));
        painter.setBackground(kDiagramYellow);
        painter.setBackgroundMode(Qt::OpaqueMode);
    }
}

// Ten values for stations 0 through 8 plus one more. Shear drops to the negated values up to
// midspan, then rises symmetrically. The other kinds mirror the five values about station 4.
std::array<double, 10> ForceStationValues(const ForceDiagramData& d) {
    const auto& v = d.values;
    if (d.kind == ForceDiagramKind::Shear)
        return {-v[0], -v[1], -v[2], -v[3], -v[4], v[4], v[3], v[2], v[1], v[0]};
    return {v[0], v[1], v[2], v[3], v[4], v[3], v[2], v[1], v[0], 0};
}

bool ForceDiagramFrame(const ForceDiagramData& d, QSize size, ForceFrame& frame) {
    // The scale is set by the larger of the support and midspan magnitudes. The negated test also
    // rejects NaN.
    const double r = std::max(std::abs(d.values[4]), std::abs(d.values[0]));
    if (!(r > 0) || !(d.span > 0))
        return false;
    const int h = size.height();
    if (d.kind == ForceDiagramKind::Shear) {
        // For h = 400, shear puts the axis at 200 with ys = 100 / r, so the largest value reaches
        // y = 100 or y = 300.
        frame.base = h / 2;
        frame.ys = (h / 2 - h / 4) / r;
    } else {
        // For h = 400, the other kinds put the axis at 100 with ys = 200 / r, so a value of r
        // lands at y = 300, three quarters down.
        frame.base = h / 4;
        frame.ys = (h - 2 * (h / 4)) / r;
    }
    return true;
}

bool DrawForceDiagram(QPainter& painter, QSize size, const ForceDiagramData& d) {
    ForceFrame frame;
    if (!ForceDiagramFrame(d, size, frame))
        return false;
    // For example, with width 900 and span 40, xs = 20 and X(4) = 4 · 5 · 20 + 50 = 450, the
    // middle of the picture.
    const double xs = (size.width() - 2 * 50) / d.span;
    auto X = [&](int station) { return px(station * d.span * 0.125 * xs + 50); };
    // Positive values lie below the axis; the shear's left half carries the negated values.
    auto Y = [&](double v) { return px(frame.base + v * frame.ys); };
    const std::array<double, 10> v = ForceStationValues(d);

    // One interval between stations a and a + 1 with the values left and right.
    auto interval = [&](int a, double left, double right, bool lastOfHalf) {
        // The yellow opaque fill comes first. Preset 1 and the blue pen then set up the value
        // labels drawn over it.
        SetDiagramFillStyle(painter, 2);
        painter.drawPolygon(QPolygon({QPoint(X(a), frame.base), QPoint(X(a + 1), frame.base),
                                      QPoint(X(a + 1), Y(right)), QPoint(X(a), Y(left)),
                                      QPoint(X(a), frame.base)}));
        SetDiagramFillStyle(painter, 1);
        painter.setPen(QPen(kDiagramBlue, 1));
        // Each interval labels only its left value, and the last one of a half also labels its
        // right. For shear, station 4 therefore carries both −v[4] and v[4].
        textAt(painter, X(a), Y(left), DiagramNumber(left));
        if (lastOfHalf)
            textAt(painter, X(a + 1), Y(right), DiagramNumber(right));
    };
    if (d.kind == ForceDiagramKind::Shear) {
        for (int a = 0; a < 4; ++a)
            interval(a, v[a], v[a + 1], a == 3);
        // The second half reads v[5] through v[9], starting again at +v[4]. This gives the jump at
        // midspan.
        for (int a = 4; a < 8; ++a)
            interval(a, v[a + 1], v[a + 2], a == 7);
    } else {
        for (int a = 0; a < 8; ++a)
            interval(a, v[a], v[a + 1], a == 7);
    }
    SetDiagramFontSize(painter, 13);
    painter.setPen(QPen(kDiagramGreen, 1));
    painter.setBackgroundMode(Qt::TransparentMode);
    // The title is written without ClearTexts, so other texts do not avoid it and it is not
    // reported.
    textAt(painter, size.width() / 2 - 100, 8, d.title);
    return true;
}

}  // namespace vantry::views

namespace vantry::views {
namespace {

// The colour of the long-term line and legend in the crack diagram.
const QColor kMaroon{128, 0, 0};
constexpr int kMargin = 50;

// Station abscissa: x(X) = X·xs + m with X = station·L/8 and xs = (W − 2m) / L.
struct SpanFrame {
    double span = 0, xs = 0;
    // For example, with width 600 (xs = 500 / span), station 8 maps to 550 and station 4 to 300.
    int x(int station) const { return static_cast<int>(station * span * 0.125 * xs + kMargin); }
};
SpanFrame spanFrame(double span, QSize size) {
    // A span of 0 or less gives xs = 0, which puts every station on the left margin.
    return {span, span > 0 ? (size.width() - 2 * kMargin) / span : 0};
}

template <class T>
std::array<T, 9> mirrored(const std::array<T, 5>& v) {
    // Index 4 is the mirror point, so station 8 repeats station 0.
    return {v[0], v[1], v[2], v[3], v[4], v[3], v[2], v[1], v[0]};
}

// The green axes of the crack and stress diagrams: the span axis with its arrow, caption and
// station texts, and the vertical axis with arrowheads at the top (and bottom when asked).
void spanAxes(QPainter& p, QSize size, const SpanFrame& f, int base, bool bottomArrow,
              ClearTexts& clear) {
    const int w = size.width(), h = size.height(), m = kMargin;
    p.save();
    SetDiagramFontSize(p, 8);
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(QPen(kDiagramGreen, 0));
    // The span axis runs 40 px past the right margin. The two short strokes form an arrowhead 12
    // px long and 8 px wide at its tip.
    p.drawLine(m, base, w - m + 40, base);
    p.drawLine(w - m + 40, base, w - m + 28, base + 4);
    p.drawLine(w - m + 40, base, w - m + 28, base - 4);
    const QFontMetrics fm = p.fontMetrics();
    // The caption starts under the arrow tip, 5 px below the axis; a wide font moves it left
    // to stay in the picture. The station texts keep clear of it: the span's end value moves
    // by its height where it would cover the caption.
    const QString caption = QStringLiteral("主梁位置");
    const int captionWidth = fm.horizontalAdvance(caption);
    // For example, with w = 600 and a caption 48 wide, the position is min(573, 550) = 550.
    const int captionX = std::min(w - m + 23, w - captionWidth - 2);
    DiagramText(p, captionX, base + 5, caption, kDiagramGreen);
    // The caption is reserved before the station values, so a value that would cover it moves down
    // a line.
    clear.Take(caption, QRect(captionX, base + 5, captionWidth, fm.height()));
    for (int i = 0; i < 9; ++i)
        clear.Write(f.x(i) + 2, base + 2, DiagramNumber(i * f.span * 0.125), kDiagramGreen, 1);
    // The vertical axis leaves 30 px at top and bottom. Its arrowheads reach 12 px back from each
    // end.
    p.drawLine(m, 30, m, h - 30);
    p.drawLine(m, 30, m + 4, 42);
    p.drawLine(m, 30, m - 4, 42);
    if (bottomArrow) {
        p.drawLine(m, h - 30, m + 4, h - 42);
        p.drawLine(m, h - 30, m - 4, h - 42);
    }
    p.restore();
}

// Starts at 0, so all-zero arrays give 0 and the callers skip drawing the values.
double largestMagnitude(const std::array<double, 9>& a, const std::array<double, 9>& b) {
    double r = 0;
    for (int i = 0; i < 9; ++i)
        r = std::max({r, std::abs(a[i]), std::abs(b[i])});
    return r;
}

}  // namespace

std::array<double, 9> FlexureStations(const std::array<double, 5>& rows) {
    // The order is reversed relative to mirrored: rows[4] lands at both ends and rows[0] at the
    // middle station.
    return {rows[4], rows[3], rows[2], rows[1], rows[0], rows[1], rows[2], rows[3], rows[4]};
}

bool DrawBendingCapacityDiagram(QPainter& painter, QSize size, const FlexureDiagramData& d,
                                DiagramTexts* texts) {
    const int w = size.width(), h = size.height();
    const SpanFrame f = spanFrame(d.span, size);
    const double r = d.effect[0] > d.resistance[0] ? d.effect[0] : d.resistance[0];
    const int base = h / 4;
    SetDiagramFontSize(painter, 8);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(QPen(kDiagramBlack, 1));
    // The axis is drawn before the checks, so a false return still leaves it on the picture.
    painter.drawLine(kMargin, base, w - kMargin, base);
    if (r == 0 || !(d.span > 0))
        return false;
    // For h = 400, base is 100 and ys = 200 / r, so a value equal to r lands at 300.
    const double ys = (h - 2 * (h / 4)) / r;
    auto Y = [&](double v) { return px(base + v * ys); };
    const auto e = FlexureStations(d.effect);
    const auto res = FlexureStations(d.resistance);
    // Each station's black vertical runs to whichever of effect and resistance has the larger
    // magnitude.
    auto larger = [&](int i) { return std::abs(e[i]) > std::abs(res[i]) ? e[i] : res[i]; };
    ClearTexts clear(painter, size, texts);
    // The title and the legend first: the values keep clear of them.
    {
        SetDiagramFontSize(painter, 12);
        clear.Title(w / 2 - 72, 8, d.title);
        SetDiagramFontSize(painter, 8);
        painter.setBackgroundMode(Qt::TransparentMode);
        clear.Write(w - 130, h - 30, QStringLiteral("绿色线段代表结构抗力"), kDiagramGreen, 1);
        clear.Write(w - 130, h - 15, QStringLiteral("紫色线段代表作用效应"), kDiagramPurple, 1);
    }
    // Values drawn below the axis try places further down first, and values above it try places
    // further up.
    const auto away = [&](double v) { return Y(v) >= base ? 1 : -1; };
    for (int i = 0; i < 8; ++i) {
        painter.setPen(QPen(kDiagramPurple, 1));
        painter.drawLine(f.x(i + 1), Y(e[i + 1]), f.x(i), Y(e[i]));
        painter.setPen(QPen(kDiagramBlack, 1));
        painter.drawLine(f.x(i), base, f.x(i), Y(larger(i)));
        painter.drawLine(f.x(i + 1), base, f.x(i + 1), Y(larger(i + 1)));
        painter.setBrush(QBrush(kDiagramPurple, Qt::VerPattern));
    }
    painter.setPen(QPen(kDiagramGreen, 1));
    painter.drawLine(kMargin, base, kMargin, Y(res[0]));
    for (int i = 0; i < 8; ++i)
        painter.drawLine(f.x(i), Y(res[i]), f.x(i + 1), Y(res[i + 1]));
    painter.drawLine(f.x(8), base, f.x(8), Y(res[8]));
    for (int i = 0; i <= 8; ++i) {
        // Effect labels are placed before resistance labels at each station, so when the two
        // collide the resistance label moves.
        clear.Write(f.x(i), Y(e[i]), DiagramNumber(e[i]), kDiagramPurple, away(e[i]));
        clear.Write(f.x(i), Y(res[i]), DiagramNumber(res[i]), kDiagramGreen, away(res[i]));
    }
    return true;
}

CrackStations CrackNetStresses(const CrackDiagramData& d) {
    std::array<double, 5> s{}, t{};
    // For example, with short-term −3.2, prestress 4.0 and a fully prestressed member, the net
    // value is 3.2 − 3.4 = −0.2.
    const double k = d.fullyPrestressed ? 0.85 : 1.0;
    for (int i = 0; i < 5; ++i) {
        s[i] = std::abs(d.shortTerm[i]) - std::abs(k * d.prestress[i]);
        t[i] = std::abs(d.longTerm[i]) - std::abs(d.prestress[i]);
    }
    return {mirrored(s), mirrored(t)};
}

QString AllowableTensionText(const CrackDiagramData& d) {
    if (d.fullyPrestressed)
        return {};
    // For example, ftk = 2.4 gives 0.7 · 2.4 = 1.68, shown as "1.68". Fully prestressed members
    // return an empty text.
    return QStringLiteral("规范容许拉应力") + QString::asprintf("%3.2f", 0.7 * d.ftk);
}

bool DrawCrackCheckDiagram(QPainter& painter, QSize size, const CrackDiagramData& d,
                           DiagramTexts* texts) {
    const int w = size.width(), h = size.height(), base = h / 2;
    const SpanFrame f = spanFrame(d.span, size);
    const CrackStations st = CrackNetStresses(d);
    const double r = largestMagnitude(st.shortTerm, st.longTerm);
    // The axes, title and legend are drawn whatever this gives. Only the lines and values depend
    // on it.
    const bool drawn = r > 0 && d.span > 0;
    ClearTexts clear(painter, size, texts);
    // The axes, their captions, the title and the legend first: the values keep clear of them.
    spanAxes(painter, size, f, base, false, clear);
    SetDiagramFontSize(painter, 8);
    clear.Write(kMargin + 14, 28, QStringLiteral("压应力"), kDiagramGreen, 1);
    clear.Write(kMargin + 14, h - 38, QStringLiteral("拉应力"), kDiagramGreen, 1);
    SetDiagramFontSize(painter, 12);
    clear.Title(w / 2 - 72, 5, d.title);
    SetDiagramFontSize(painter, 8);
    painter.setBackgroundMode(Qt::TransparentMode);
    clear.Write(w - 215, h - 30, QStringLiteral("蓝色代表短期效应组合截面下缘正应力"), kDiagramBlue,
                1);
    clear.Write(w - 215, h - 15, QStringLiteral("栗色代表长期效应组合截面下缘正应力"), kMaroon, 1);
    if (drawn) {
        // For h = 400, base is 200 and ys = 150 / r, so the largest magnitude reaches 50 px from
        // the top or bottom edge.
        const double ys = (h / 2 - 50) / r;
        auto Y = [&](double v) { return px(base + v * ys); };
        for (int i = 0; i < 8; ++i) {
            painter.setPen(QPen(kDiagramBlue, 1));
            painter.drawLine(f.x(i), Y(st.shortTerm[i]), f.x(i + 1), Y(st.shortTerm[i + 1]));
            painter.setPen(QPen(kMaroon, 1));
            painter.drawLine(f.x(i), Y(st.longTerm[i]), f.x(i + 1), Y(st.longTerm[i + 1]));
        }
        if (!d.fullyPrestressed) {
            // Positive values plot below the axis, so the allowable-tension line sits on the
            // tension side.
            const int y = Y(0.7 * d.ftk);
            painter.setPen(QPen(kDiagramRed, 1));
            painter.drawLine(kMargin, y, w - kMargin, y);
            SetDiagramFontSize(painter, 8);
            clear.Write(w / 2 - 20, y + 5, AllowableTensionText(d), kDiagramRed, 1);
        }
        SetDiagramFillStyle(painter, 1);
        const auto away = [&](double v) { return Y(v) >= base ? 1 : -1; };
        for (int j = 0; j <= 8; ++j) {
            // The labels show the negated net stresses with three decimals, for example 0.2 for
            // −0.2.
            clear.Write(f.x(j), Y(st.shortTerm[j]), QString::asprintf("%5.3f", -st.shortTerm[j]),
                        kDiagramPurple, away(st.shortTerm[j]));
            clear.Write(f.x(j), Y(st.longTerm[j]), QString::asprintf("%5.3f", -st.longTerm[j]),
                        kDiagramPurple, away(st.longTerm[j]));
        }
    }
    return drawn;
}

QStringList StressLimitTexts(const QString& table, double fck, double ftk) {
    QStringList out;
    // Only the persistent table gets the 0.5·fck text. Every other name gets the transient 0.7·fck
    // text.
    if (table == ResultTableName(engine::results::kServiceStressTable))
        out << QStringLiteral("持久状况受压区混凝土最大压应力不超过") +
                   QString::asprintf("%f", 0.5 * fck);
    else
        out << QStringLiteral("短暂状况受压区混凝土最大压应力不超过") +
                   QString::asprintf("%f", 0.7 * fck);
    // Only the transient table adds a second line, 1.15·ftk. For example, fck = 32.4 gives 16.2,
    // which "%f" writes as "16.200000".
    if (table == ResultTableName(engine::results::kTransientStressTable))
        out << QStringLiteral("短暂状况受拉区混凝土最大拉应力不超过") +
                   QString::asprintf("%f", 1.15 * ftk);
    return out;
}

bool DrawStressCheckDiagram(QPainter& painter, QSize size, const StressDiagramData& d,
                            DiagramTexts* texts) {
    const int w = size.width(), h = size.height(), base = h / 2;
    const SpanFrame f = spanFrame(d.span, size);
    const auto top = mirrored(d.top), bottom = mirrored(d.bottom);
    const double r = largestMagnitude(top, bottom);
    const bool drawn = r > 0 && d.span > 0;
    ClearTexts clear(painter, size, texts);
    // The axes, their captions, the title, the legend and the limits first: the values keep
    // clear of them.
    spanAxes(painter, size, f, base, true, clear);
    SetDiagramFontSize(painter, 8);
    clear.Write(kMargin + 14, 22, QStringLiteral("截面上缘"), kDiagramGreen, 1);
    clear.Write(kMargin + 14, h - 30, QStringLiteral("截面下缘"), kDiagramGreen, 1);
    clear.Write(w - 163, h - 30, QStringLiteral("红色线段代表截面上缘正应力"), kDiagramRed, 1);
    clear.Write(w - 163, h - 15, QStringLiteral("蓝色线段代表截面下缘正应力"), kDiagramBlue, 1);
    SetDiagramFontSize(painter, 12);
    clear.Title(w / 2 - 72, 4, d.title);
    SetDiagramFontSize(painter, 10);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QStringList limits = StressLimitTexts(d.table, d.fck, d.ftk);
    for (int i = 0; i < limits.size(); ++i)
        clear.Write(130, h - 15 - 15 * i, limits[i], kDiagramRed, -1);
    if (drawn) {
        const double ys = (h / 2 - 50) / r;
        // Top stresses are drawn above the axis when positive and bottom stresses below it when
        // positive. Both use the same scale, ys.
        auto Yt = [&](double v) { return px(base - v * ys); };
        auto Yb = [&](double v) { return px(base + v * ys); };
        for (int i = 0; i < 8; ++i) {
            painter.setPen(QPen(kDiagramRed, 1));
            painter.drawLine(f.x(i), Yt(top[i]), f.x(i + 1), Yt(top[i + 1]));
            painter.setPen(QPen(kDiagramBlue, 1));
            painter.drawLine(f.x(i), Yb(bottom[i]), f.x(i + 1), Yb(bottom[i + 1]));
        }
        SetDiagramFillStyle(painter, 1);
        for (int j = 0; j <= 8; ++j) {
            // The label direction follows the side of the axis the value landed on, so each label
            // moves away from the axis.
            clear.Write(f.x(j), Yt(top[j]), DiagramNumber(top[j]), kDiagramPurple,
                        Yt(top[j]) >= base ? 1 : -1);
            clear.Write(f.x(j), Yb(bottom[j]), DiagramNumber(bottom[j]), kDiagramPurple,
                        Yb(bottom[j]) >= base ? 1 : -1);
        }
    }
    return drawn;
}

}  // namespace vantry::views
