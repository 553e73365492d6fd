#pragma once
// The stages the main program calls for each girder kind, in calling order. Each stage is a
// function over the run (deck and forces in engine units, files, connection) and the girder
// kind's result, so that it can be run alone on a hand-made TendraRun.

#include "engines/tendra/TendraState.h"
#include "engines/tendra/TendraTables.h"

namespace tendra {

// Tendon design (design mode) or check (check mode) of girder kind `kind`, with the section
// properties, the tendon arrangement and the losses and stresses inside it.
// Receives: run (deck, forces in t and t·m, the layer angles in radians, the overhang flag,
// NT and the tendon areas; for kind 2 the middle girder's records in run.deck.middle) and
// rows (the node-line rows gathered so far).
// Produces: result.sections (one SectionResult per check section, sections 1..N with
// 5 <= N <= 20), result.shearPositionCount, result.midspanLayerCount, result.controlStress
// (t/m², one per tendon), result.tendons (guide points), result.precastSupportShear and
// result.castSupportShear (t, from its shear envelope); for the later stages the envelopes
// EM, EV and EVM, result.shearPositionX, result.midspanLayers, the strand count and area of
// the check mode, result.tendonAt and result.sectionAt, and per section its abscissa, node
// count, joint node and (sections 1..5) the prestress moments MPT and MPL. It appends the NL+2
// node-line rows
// of every section it passes to rows.nodeLines (keys GirderKey(kind) and SectionLabel). The
// main program writes 节线特性表 when it returns. Ends the run with TendonStop (1001, 1002,
// 1003) when the tendons cannot be arranged or lie too high.
void DesignTendons(TendraRun& run, int kind, GirderKindResult& result, RowStore& rows);

// Inclined-section shear, stirrups and deflections of girder kind `kind`.
// Receives: run and the result of DesignTendons.
// Produces: result.shear (every check position in its order, design shear in t) and
// result.deflections (the eleven deflections, m).
void ShearAndDeflection(TendraRun& run, int kind, GirderKindResult& result);

// The report block of one check section (and its fort.18 echo).
// Receives: run, the girder kind, the section's result and result.controlStress (t/m²).
// Produces: report lines only.
void WriteSectionReport(TendraRun& run, int kind, const GirderKindResult& result,
                        const SectionResult& section);

// The girder's tendon layout and coordinate report.
// Receives: run, the girder kind and its result.
// Produces: report lines and result.tendonWeight (t), summed by the tendon-length listing.
void WriteTendonReport(TendraRun& run, int kind, GirderKindResult& result);

// The girder's shear, deflection and quantity report.
// Receives: run, the girder kind and its result.
// Produces: report lines and result.precastAreaAtSupport and result.fullAreaAtSupport
// (section properties at x = 0).
void WriteShearDeflectionReport(TendraRun& run, int kind, GirderKindResult& result);

}  // namespace tendra
