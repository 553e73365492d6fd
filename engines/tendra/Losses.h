#pragma once
// Tendon losses and section stresses inside the tendon design. The design calls these at
// the places a trial needs them; their bodies belong with the stress computations.

#include "engines/tendra/TendonDesign.h"

namespace tendra {

// Once per trial, after the control stresses are set and before the first section: the
// anchor-set zone of every post-tensioned tendon (design mode: tendons 1..NT of a
// post-tensioned girder; check mode: tendons strandCount + 1..NT). Reads state.arrangement,
// state.controlStress and the run's material values; keeps what the section steps need.
void PrepareTrialLosses(DesignState& state);

// At one check section, after the flexural check and the section properties with ducts and
// tendons (`section.properties` holds categories 1 to 5, `section.tendonCentroid` Yg) and
// with state.outline extended by the two centroid lines: tendon stresses after anchoring
// and long-term losses, node stresses with the crack checks, principal stresses and the
// stirrup spacing, written into `section` (tendons, serviceStress, transientStress,
// inclinedPrincipalTension, shortTermStress, prestressStress, longTermStress,
// stirrupSpacing). Also gives MPT and MPL of sections 1..5 through `section` when needed.
// Returns false when a crack check fails; the design then abandons the trial (design mode
// only, check mode carries on).
bool SectionStressSteps(DesignState& state, SectionResult& section);

}  // namespace tendra
