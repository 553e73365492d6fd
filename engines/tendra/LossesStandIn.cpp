// STAND-IN, to be replaced: the losses and section stresses are built with the stress
// computations. Until then a trial computes no losses or stresses and no crack check fails,
// so that the tendon design and the flexural check can run. Delete this file when Losses.h
// gets its real bodies.
#include "engines/tendra/Losses.h"

namespace tendra {

void PrepareTrialLosses(DesignState&) {}

bool SectionStressSteps(DesignState& state, SectionResult& section) {
    const std::size_t lines = static_cast<std::size_t>(state.outline.count + 2);
    section.serviceStress.assign(lines, NodeLineStress{});
    section.transientStress.assign(lines, NodeLineStress{});
    section.inclinedPrincipalTension.assign(lines, 0.0f);
    section.tendons.assign(static_cast<std::size_t>(state.arrangement.tendonCount), TendonStress{});
    return true;
}

}  // namespace tendra
