// PENDING: the result diagrams are built with the other drawings of the result page. Until
// then each only clears the picture, so that a result node shows its table over a blank
// diagram.
#include "main/mainform/ResultDiagrams.h"
#include "main/mainform/TFrm_Main.h"

namespace vantry::views {

void DrawInfluenceLine(TFrm_Main& form, const QString&) {
    form.ClearImage(form.Image2);
}
void DrawForceDiagram(TFrm_Main& form, const QString&) {
    form.ClearImage(form.Image2);
}
void DrawBendingCapacityDiagram(TFrm_Main& form, int) {
    form.ClearImage(form.Image2);
}
void DrawCrackCheckDiagram(TFrm_Main& form, int) {
    form.ClearImage(form.Image2);
}
void DrawStressCheckDiagram(TFrm_Main& form, const QString&, int) {
    form.ClearImage(form.Image2);
}
void DrawPrincipalTensionProfile(TFrm_Main& form, const QString&, int) {
    form.ClearImage(form.Image2);
}
void DrawSectionStressProfile(TFrm_Main& form, const QString&, const QString&, int) {
    form.ClearImage(form.Image2);
}

}  // namespace vantry::views
