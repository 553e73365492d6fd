#pragma once
// The result diagrams drawn on the picture below the result grid (Image2), for the result
// views that show a node. girderKind: 1 edge girder, 2 middle girder. Each clears the
// picture first; a missing result table, column or row then throws DatabaseError.

#include <QString>

class TFrm_Main;

namespace vantry::views {

void DrawInfluenceLine(TFrm_Main& form, const QString& girder);
void DrawForceDiagram(TFrm_Main& form, const QString& combination);
void DrawBendingCapacityDiagram(TFrm_Main& form, int girderKind);
void DrawCrackCheckDiagram(TFrm_Main& form, int girderKind);
void DrawStressCheckDiagram(TFrm_Main& form, const QString& table, int girderKind);
void DrawPrincipalTensionProfile(TFrm_Main& form, const QString& section, int girderKind);
void DrawSectionStressProfile(TFrm_Main& form, const QString& section, const QString& stress,
                              int girderKind);

}  // namespace vantry::views
