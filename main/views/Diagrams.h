#pragma once
// The input pictures of the main window drawn onto a QPainter of a given image size: the
// deck's transverse layout, a section outline, the girder elevation and the tendon layouts
// in design and check mode. Each routine takes plain data (metres, degrees) so it can be
// drawn and checked without the main window; DiagramData.h reads that data from a project.

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QSize>
#include <QString>
#include <vector>

namespace vantry::views {

// The colours of the pictures.
inline const QColor kDiagramBlack{0, 0, 0};
inline const QColor kDiagramBlue{0, 0, 255};
inline const QColor kDiagramRed{255, 0, 0};
inline const QColor kDiagramGreen{0, 128, 0};
inline const QColor kDiagramGray{128, 128, 128};
inline const QColor kDiagramWindow{255, 255, 255};

// A number as the pictures write it: shortest form, at most 15 significant digits.
QString DiagramNumber(double value);

// Fills the whole picture with the window colour.
void ClearDiagram(QPainter& painter, QSize size);

// One row of the transverse information (m; n girders).
struct TransverseData {
    double f = 0, hl = 0, hr = 0, t = 0;  // carriageway, sidewalks, inner edge of left railing
    double v = 0, u = 0, p = 0;           // overhang, edge-to-next axis, middle spacing
    int n = 0;                            // girders
};

// Girder axes in m from the deck's left edge; one girder sits at v, two at v and v + u.
std::vector<double> GirderAxes(const TransverseData& d);

// The deck scheme: left margin `left`, upper dimension band at `top`, girder axes ending at
// `bottom`. Draws nothing when neither the deck nor the kerb lines have a width.
void DrawTransverseLayout(QPainter& painter, QSize size, const TransverseData& d, int left, int top,
                          int bottom);

struct NodeLine {
    double height = 0;  // 至下缘高度, m
    double width = 0;   // 初始宽度, m
};

// The outline of a section from its node lines (in 变宽点序号 order) with its bottom and top
// widths, its height and the caption. An empty table or a zero height or width draws the
// caption only.
void DrawSectionShape(QPainter& painter, QSize size, const std::vector<NodeLine>& lines,
                      const QString& caption);

// The caption of a section table: "第3类截面参数" gives "第3类截面示意图".
QString SectionCaption(const QString& table);

struct ChangePoint {
    double x = 0;       // distance from the left support, m
    double height = 0;  // girder height there, m
};

// The girder elevation from the first to the last change point; labelMode 1 labels the
// lines 支座中心线/主梁中心线, 2 labels them 支点/跨中.
void DrawBeamElevation(QPainter& painter, QSize size, const std::vector<ChangePoint>& points,
                       int left, int top, double scale, int labelMode);

// How a layout maps metres onto pixels: x from the support, d below the top edge.
struct Placement {
    double x0 = 0, y0 = 0, s = 0;
    QPoint at(double x, double d) const;
    // The same point unrounded, for lines that must meet exactly.
    QPointF exact(double x, double d) const;
};
// Margin m on both sides; nullopt-like invalid (s = 0) when xN equals x1 or there are
// no change points.
Placement PlaceElevation(QSize size, const std::vector<ChangePoint>& points, int margin);

// Design-mode tendon layers, lowest first.
struct DesignLayer {
    int tendons = 0;      // 本层钢束总数
    double centroid = 0;  // 重心至梁底的距离, m
    double angleDeg = 0;  // 起弯角°
};
struct DesignParams {
    bool postTensioned = true;
    double anchorTop = 0;      // 锚头至梁顶最小距离 ta
    double anchorSpacing = 0;  // 锚头中心竖向最小间距 sa
    int perBend = 0;           // 预应力钢束每次起弯数 k
};

// The bend of one group: leg length, run to mid-span, radius, tangent length and angle after
// the adjustment; fits is false when no angle within the bounded adjustment gave R ≥ 4 m and
// m ≥ 1 m (or the anchor lies at or below its layer).
struct BendFit {
    bool fits = false;
    double theta = 0;  // radians
    double leg = 0, remaining = 0, radius = 0, tangent = 0, run = 0;
};
BendFit FitBend(double halfSpan, double drop, double thetaRad);

struct DesignOutcome {
    bool anchorsFit = true;  // false: the anchors do not fit above the lowest layer
    int badBends = 0;        // groups whose bend could not be fitted
};

// The design scheme over the elevation: margins 50, labels 支座中心线/主梁中心线, the
// tendons, warnings for anchors that do not fit and bends that could not be fitted, and the
// caption. anchorCount is the anchor rows of the girder kind (AnchorRowCount), one for each
// bend-up group of its layers (BendUpGroups, main/project/MainFormRules.h).
DesignOutcome DrawTendonLayoutDesign(QPainter& painter, QSize size,
                                     const std::vector<ChangePoint>& points,
                                     const std::vector<DesignLayer>& layers,
                                     const DesignParams& params, int anchorCount,
                                     const QString& caption);

// The warning written when the anchors do not fit.
QString AnchorsDoNotFitText();

// Check-mode tendons in ascending Y2.
struct CheckTendon {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, radius = 0;
};
enum class TendonMethod { PostTensioned, Pretensioned, Other };

// The check-mode layout: mode 1/2 with 50-pixel margins, 3/4 with 12; returns the places
// (from 1) of the tendons whose bend does not fit on the leg, each warned in red.
std::vector<int> DrawTendonLayoutCheck(QPainter& painter, QSize size, int mode,
                                       const std::vector<ChangePoint>& points,
                                       const std::vector<CheckTendon>& tendons, TendonMethod method,
                                       const QString& caption);

QString TendonShapeWarning(int place);

// The caption of a tendon layout: kind 1 (and 3) 主梁… when edge and middle girders are
// reinforced alike, else 边梁…; kind 2 (and 4) 中梁….
QString TendonCaption(int kind, bool sameReinforcement);

}  // namespace vantry::views
