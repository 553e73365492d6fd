#pragma once
// The stress distribution over the height of one cross-section beside its outline, and the
// transverse distribution influence line of one girder across the deck, drawn onto a
// QPainter of a given image size.

#include <QPainter>
#include <QSize>
#include <QString>
#include <vector>

#include "main/views/CheckDiagrams.h"

namespace vantry::views {

// One node line of a section: height above the bottom (m), width there (m), the stress.
struct ProfilePoint {
    double height = 0, width = 0, stress = 0;
};

// Sorted by ascending height; the three values of a node line move together.
void SortProfile(std::vector<ProfilePoint>& points);

struct SectionProfileData {
    std::vector<ProfilePoint> points;  // in stored order
    double textThreshold = 0.05;       // |s| above which a node line's stress is written
    QString title;                     // drawn with "图" added
    int titleLeft = 130;               // the title starts at W div 2 − titleLeft
    QString limitText;                 // red, size 10, at (130, H − 30); empty for none
    bool needsStress = false;          // all stresses 0: nothing at all (principal tension)
};
// Stress strips left of x0 = W div 4 (positive to the left) and the outline centred on
// 3W div 4. All stresses 0: the outline only, returning false. No node lines or a zero
// height or width: nothing beyond the title. A value that would cover another text is moved
// up or down by its height; `texts` (when given) gets every text and its box.
bool DrawSectionProfile(QPainter& painter, QSize size, const SectionProfileData& d,
                        DiagramTexts* texts = nullptr);

// "持久状况混凝土主压应力不超过%f" with 0.6·fck for the persistent principal compression;
// empty for any other node and column.
QString PrincipalCompressionLimitText(const QString& node, const QString& column, double fck);

struct InfluencePoint {
    double x = 0, y = 0;  // 横坐标, 影响线值
};
struct InfluenceLineData {
    std::vector<InfluencePoint> points;  // ordered by abscissa
    QString shape;                       // 主梁截面形式
    int girders = 0;                     // 主梁片数
    QString title;                       // drawn with "图" added
};
// True when the point j (1-based) is a girder axis: every even j for "T梁" and "实心板",
// j = 3, 7, 11, … for the other shapes.
bool IsGirderAxisPoint(const QString& shape, int j);
// A zero last abscissa or all ordinates 0 draws the axes only and returns false.
bool DrawInfluenceLine(QPainter& painter, QSize size, const InfluenceLineData& d);

}  // namespace vantry::views
