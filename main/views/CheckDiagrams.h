#pragma once
// Diagrams along the span drawn onto a QPainter of a given image size: the internal forces of
// one girder and load combination at the nine stations 0, L/8, …, L.

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

namespace vantry::views {

// Pen red, font blue size 8, and the brush: preset 1 vertical purple hatching (texts without
// a background box), preset 2 solid yellow (texts on yellow); other presets keep the brush.
void SetDiagramFillStyle(QPainter& painter, int preset);

// The colours of the result diagrams besides those of Diagrams.h: hatching and the texts of
// the effects, the highlight behind a value.
inline const QColor kDiagramPurple{128, 0, 128};
inline const QColor kDiagramYellow{255, 255, 0};

void SetDiagramFontSize(QPainter& painter, int points);

// The texts a diagram wrote and where, for a look at their placement.
using DiagramTexts = std::vector<std::pair<QString, QRect>>;

// A text of the colour with its top-left corner at (x, y); one that would run past the
// picture's right edge (a value at the span's end) is moved left to end inside it.
void DiagramText(QPainter& painter, int x, int y, const QString& text, const QColor& colour);

// The text of a diagram's title: the name with "图" after it ("正截面抗裂验算图").
QString DiagramTitleText(const QString& name);
// A result diagram's title: DiagramTitleText of the name, green, 12 points, from (x, y).
void DiagramTitle(QPainter& painter, int x, int y, const QString& name);

// The texts of one diagram kept clear of each other: a value that would cover a text written
// before it (another value at the same station or node line, the title, the legend) moves by
// its height (and a pixel) away from the axis, then as far the other way, then two heights
// away, two the other way, and so on up to twelve heights each way, to the first place where
// it is clear and inside the picture. Where none of these 25 places is, it is written at its
// own place, over the text it covers: a value is never left out.
class ClearTexts {
  public:
    // `report` (when given) gets every text and its box.
    ClearTexts(QPainter& p, QSize size, DiagramTexts* report);

    // A text of the colour in the painter's font with its top-left corner at (x, y), or moved
    // as above; `away` is +1 when the axis lies above the text, −1 when below (the first move
    // is down for +1, up for −1).
    void Write(int x, int y, const QString& text, const QColor& colour, int away);
    // A text written elsewhere, which later ones keep clear of.
    void Take(const QString& text, const QRect& box);
    // The diagram's title with its top-left corner at (x, y), in the painter's font, taken.
    void Title(int x, int y, const QString& caption);

  private:
    QPainter& p_;
    QSize size_;
    DiagramTexts* report_;
    std::vector<std::pair<QString, QRect>> taken_;
};

enum class ForceDiagramKind { Moment, Shear, MomentWithShear };

struct ForceDiagramData {
    ForceDiagramKind kind = ForceDiagramKind::Moment;
    std::array<double, 5> values{};  // 支点截面 .. 跨中截面 in stored order
    double span = 0;                 // 主梁计算跨径, m
    QString title;
};

// The values at the nine stations: moments mirror about mid-span; shear keeps the table's
// values (and sign) on the left half and their negatives on the right, mid-span carrying one
// value on each side (so ten).
std::array<double, 10> ForceStationValues(const ForceDiagramData& d);

// Baseline and scale of a force diagram: shear H div 2 and (H div 2 − H div 4) / r, the
// others H div 4 and (H − 2·(H div 4)) / r, with r the larger of |V5| and |V1|.
struct ForceFrame {
    int base = 0;
    double ys = 0;
};
// False when there is nothing to scale by (r = 0 or no span): nothing is drawn.
bool ForceDiagramFrame(const ForceDiagramData& d, QSize size, ForceFrame& frame);

// Draws the diagram on the cleared picture; returns false and draws nothing when
// ForceDiagramFrame does.
bool DrawForceDiagram(QPainter& painter, QSize size, const ForceDiagramData& d);

}  // namespace vantry::views

namespace vantry::views {

// The ultimate flexural check: effect E and resistance R of the five rows in stored order
// 跨中截面, 3/8截面, 1/4截面, 1/8截面, 支点截面.
struct FlexureDiagramData {
    std::array<double, 5> effect{};
    std::array<double, 5> resistance{};
    double span = 0;
    QString title;  // the node text; "图" is added
};
// Values at the nine stations X1 .. X9 (row 5 at both supports, row 1 at mid-span).
std::array<double, 9> FlexureStations(const std::array<double, 5>& rows);
// Reference: E of row 1 when greater than R of row 1, else R of row 1 (signed). A zero
// reference or span draws the axis only and returns false. Each value is written at its
// station, moved up or down where it would cover another text; `texts` (when given) gets
// every text and its box.
bool DrawBendingCapacityDiagram(QPainter& painter, QSize size, const FlexureDiagramData& d,
                                DiagramTexts* texts = nullptr);

// The crack check of the normal section, rows 支点截面 .. 跨中截面.
struct CrackDiagramData {
    std::array<double, 5> shortTerm{};  // 作用短期效应组合应力
    std::array<double, 5> longTerm{};   // 作用长期效应组合应力
    std::array<double, 5> prestress{};  // 预加力产生应力
    bool fullyPrestressed = false;      // 预应力构件 = "全预应力构件"
    double ftk = 0;                     // standard tensile strength of the girder concrete
    double span = 0;
    QString title;
};
// Net stresses S = |σst| − |k·σpc| (k 0.85 for a fully prestressed member, else 1) and
// T = |σlt| − |σpc| at the nine stations; tension positive.
struct CrackStations {
    std::array<double, 9> shortTerm{}, longTerm{};
};
CrackStations CrackNetStresses(const CrackDiagramData& d);
// "规范容许拉应力%3.2f" with 0.7·ftk; empty for a fully prestressed member.
QString AllowableTensionText(const CrackDiagramData& d);
// A zero reference (all net stresses 0) or span draws the axes only and returns false.
// The values keep clear of each other and of the axes' texts as in the flexure diagram.
bool DrawCrackCheckDiagram(QPainter& painter, QSize size, const CrackDiagramData& d,
                           DiagramTexts* texts = nullptr);

// Concrete stresses of the persistent or transient situation at the bottom (node line 1) and
// top (third row from the end) edge, rows 支点截面 .. 跨中截面.
struct StressDiagramData {
    QString table;  // "持久状况应力验算表" or "短暂状况应力验算表"
    std::array<double, 5> bottom{};
    std::array<double, 5> top{};
    double fck = 0, ftk = 0;
    double span = 0;
    QString title;
};
// The limit texts in drawing order: the compressive limit, then for the transient table
// the tensile limit.
QStringList StressLimitTexts(const QString& table, double fck, double ftk);
bool DrawStressCheckDiagram(QPainter& painter, QSize size, const StressDiagramData& d,
                            DiagramTexts* texts = nullptr);

}  // namespace vantry::views
