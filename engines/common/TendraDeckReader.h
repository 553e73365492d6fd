#pragma once
// Reading Tendra's deck, record by record, in the order of the file. Every read fits the
// deck writer's lines and checks its values against the rules of engines/common/DeckRecords.h;
// a deck that ends early, holds text where a number belongs or does not fit its records
// throws engine::DeckError naming the record and the line, so that nothing is computed from a
// half-read deck.

#include <functional>
#include <string_view>

#include "engines/common/DeckReader.h"
#include "engines/common/TendraDeck.h"

namespace tendra {

// The whole deck in file order, with DR read where the records say (after the load record):
// records 1 to 9, then `readForces` for the NB computed girders, then records 10 to 20.
TendraDeck ReadTendraDeck(engine::DeckReader& deck,
                          const std::function<void(const TendraDeck&)>& readForces);

// Records 1 to 9: the title lines (dropped), the control, geometry and material records,
// both section blocks (first station abscissae as read), both torsion records and the load
// record (dropped). The forces of DR are read after these.
void ReadDeckHead(engine::DeckReader& deck, TendraDeck& out);

// Records 10 to 20, after DR: the special vehicle (dropped), the prestress, strength and
// girder-kind records, the edge girder's tendons, the span gap, and in check mode the edge
// girder's tendon geometry; then, when the middle girder is reinforced on its own
// (ControlRecord value 8 = 2), its header, tendon block and (check mode) geometry.
void ReadDeckTail(engine::DeckReader& deck, TendraDeck& out);

// Record 15 or 19 with `layerCount` layers. The area line is read when `areaLine` is set.
// In check mode a block whose first line is empty comes from a check table without tendons
// and is refused.
TendonBlock ReadTendonBlock(engine::DeckReader& deck, std::string_view title, int layerCount,
                            bool areaLine, bool checkMode);

// Record 17 or 20 with `levelCount` Y2 levels. A block without tendons is refused, and so
// are check sections and shear positions outside the span (GeometryRecord value 1), guide
// points out of their order along the tendon and anchors beyond the next span's support
// (spanGap, the span gap record).
TendonGeometryBlock ReadTendonGeometry(engine::DeckReader& deck, std::string_view title,
                                       int levelCount, float span, float spanGap);

// Record 18.
MiddleTendonHeader ReadMiddleTendonHeader(engine::DeckReader& deck);

}  // namespace tendra
