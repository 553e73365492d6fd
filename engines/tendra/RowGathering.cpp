#include "engines/tendra/RowGathering.h"

#include <cmath>

namespace tendra {

namespace {

// The products are formed in double and rounded once, so that a value that is a whole number
// of units in the engine is stored as that number (150 t/m² as 1.5 MPa, not 1.499).
float ToKn(float value) {  // t, t·m → kN, kN·m
    return static_cast<float>(static_cast<double>(value) * 10.0);
}
float ToMpa(float value) {  // t/m² → MPa
    return static_cast<float>(static_cast<double>(value) * 0.01);
}

StressCheckRow StressRow(const std::string& key, const std::string& label, int node,
                         const NodeLineStress& s) {
    return {key,
            label,
            node,
            ToMpa(s.normal),
            ToMpa(s.shear),
            ToMpa(s.principalTension),
            ToMpa(s.principalCompression)};
}

}  // namespace

void GatherSectionRows(RowStore& rows, int kind, const SectionResult& s,
                       const std::vector<float>& controlStress) {
    const std::string key = GirderKey(kind);
    const std::string label = SectionLabel(s.section);
    static const char* const kKinds[3] = {"面积", "重心", "惯矩"};
    for (std::size_t p = 0; p < 3; ++p)
        rows.sectionProperties.push_back({key, label, kKinds[p], s.properties[p]});
    rows.tendonCentroids.push_back({key, label, s.tendonCentroid});
    rows.bendingChecks.push_back(
        {key, label, ToKn(s.resistance), ToKn(s.designMoment), s.compressionDepth});
    rows.normalCrackChecks.push_back(
        {key, label, ToMpa(s.shortTermStress), ToMpa(s.longTermStress), ToMpa(s.prestressStress)});
    for (std::size_t j = 0; j < s.inclinedPrincipalTension.size(); ++j)
        rows.inclinedCrackChecks.push_back(
            {key, label, static_cast<int>(j) + 1, ToMpa(s.inclinedPrincipalTension[j])});
    for (std::size_t j = 0; j < s.serviceStress.size(); ++j)
        rows.serviceStresses.push_back(
            StressRow(key, label, static_cast<int>(j) + 1, s.serviceStress[j]));
    rows.stirrupSpacings.push_back({key, label, s.stirrupSpacing});
    for (std::size_t t = 0; t < s.tendons.size(); ++t) {
        const TendonStress& ts = s.tendons[t];
        const float control = t < controlStress.size() ? ToMpa(controlStress[t]) : 0.0f;
        rows.tendonStresses.push_back({key, label, static_cast<int>(t) + 1, control,
                                       ToMpa(ts.anchored), ToMpa(ts.effective), ToMpa(ts.maximum)});
    }
    for (std::size_t j = 0; j < s.transientStress.size(); ++j)
        rows.transientStresses.push_back(
            StressRow(key, label, static_cast<int>(j) + 1, s.transientStress[j]));
}

GuidePointRow GuidePoints(int kind, int tendon, const TendonGuide& g, float span) {
    GuidePointRow row;
    row.girderKey = GirderKey(kind);
    row.tendon = tendon;
    const float degrees = g.angle * 180.0f / kPi;
    const float hundredths = std::trunc(degrees * 100.0f);
    row.value = {g.px[0], g.py[0],        g.px[4], g.py[4],  span - g.px[4],
                 g.py[4], span - g.px[0], g.py[0], g.radius, hundredths / 100.0f};
    return row;
}

MaterialRow MaterialQuantities(int kind, float precastArea, float fullArea, float overhang,
                               float precastShear, float castShear, float precastWeight,
                               float castWeight, float tendonWeight) {
    MaterialRow row;
    row.girderKey = GirderKey(kind);
    row.precastConcrete = 2.0f * precastArea * overhang + 20.0f * precastShear / precastWeight;
    row.castConcrete = 2.0f * (fullArea - precastArea) * overhang + 20.0f * castShear / castWeight;
    row.tendonWeight = tendonWeight;
    return row;
}

void GatherGirderRows(RowStore& rows, int kind, const GirderKindResult& result,
                      const TendraRun& run) {
    const float span = run.deck.geometry.span();
    for (std::size_t t = 0; t < result.tendons.size(); ++t)
        rows.guidePoints.push_back(
            GuidePoints(kind, static_cast<int>(t) + 1, result.tendons[t], span));
    const std::string key = GirderKey(kind);
    for (const ShearPosition& p : result.shear) {
        if (p.x + 1.0f > span / 4.0f)
            break;
        rows.shearChecks.push_back(
            {key, p.x, p.resistance, ToKn(p.designShear), p.stirrupSpacing, p.stirrupArea});
    }
    DeflectionRow deflection;
    deflection.girderKey = key;
    deflection.value = result.deflections;
    rows.deflections.push_back(deflection);
    rows.materials.push_back(MaterialQuantities(
        kind, result.precastAreaAtSupport, result.fullAreaAtSupport, run.overhang,
        result.precastSupportShear, result.castSupportShear, run.deck.material.precastUnitWeight(),
        run.deck.material.castUnitWeight(), result.tendonWeight));
}

}  // namespace tendra
