// The deck values that each stage takes, against the deck's numbering: every value of
// records 2, 3, 4 and 9 differs from all others, so that a stage input filled from the
// wrong position shows, also for values that the example decks happen to write alike (the
// left railing written twice, a right railing equal to the sum of the widths).
#include <gtest/gtest.h>

#include <vector>

#include "engines/forsel/DistributionStages.h"
#include "engines/forsel/InternalForceStage.h"

namespace forsel {
namespace {

// ControlRecord value i = 100 + i, importance factor × 100 = 117; GeometryRecord value i =
// i + 0.5; MaterialRecord value i = i + 0.25; LoadRecord value i = 10·i + 0.5.
ForselRun NumberedRun() {
    ForselRun run;
    ForselDeck& d = run.deck;
    for (int i = 1; i <= engine::ControlRecord::count(); ++i)
        d.control.value(i) = 100 + i;
    d.control.importanceTimes100 = 117.0F;
    for (int i = 1; i <= engine::GeometryRecord::count(); ++i)
        d.geometry.value(i) = static_cast<float>(i) + 0.5F;
    for (int i = 1; i <= engine::MaterialRecord::count(); ++i)
        d.material.value(i) = static_cast<float>(i) + 0.25F;
    for (int i = 1; i <= engine::LoadRecord::count(); ++i)
        d.load.value(i) = 10.0F * static_cast<float>(i) + 0.5F;
    return run;
}

struct Case {
    template <class T>
    Case(const char* what, T value, double want)
        : name(what), read(static_cast<double>(value)), expected(want) {}
    const char* name;
    double read;
    double expected;
};

void ExpectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(c.read, c.expected) << c.name;
}

TEST(StageInputs, TransverseModelAndLoadPlacementTakeTheirDeckPositions) {
    const ForselRun run = NumberedRun();
    const TransverseInput t = TransverseInputOf(run);
    ExpectAll({
        {"n: control 7", t.girderCount, 107},
        {"m: control 9", t.nodesPerGirder, 109},
        {"equal-sidewalk flag: control 4", t.equalSidewalkFlag, 104},
        {"section code: control 3", t.sectionCode, 103},
        {"L: geometry 1", t.span, 1.5},
        {"sm: geometry 5", t.middleSpacing, 5.5},
        {"ee: geometry 6", t.edgeOverhang, 6.5},
        {"se: geometry 7", t.edgeSpacing, 7.5},
        {"ρ: geometry 18", t.diaphragmStiffness, 18.5},
        {"E: material 4", t.E, 4.25},
        {"Ec: material 5", t.Ec, 5.25},
        {"φ: material 6", t.phi, 6.25},
    });

    const CoefficientInput c = CoefficientInputOf(run);
    ExpectAll({
        {"n: control 7", c.girderCount, 107},
        {"m: control 9", c.nodesPerGirder, 109},
        {"section code: control 3", c.sectionCode, 103},
        {"vehicle family flag: control 15", c.vehicleFamilyFlag, 115},
        {"行车道数: control 6", c.laneCount, 106},
        {"special-vehicle axles: control 16", c.specialAxleCount, 116},
        {"vehicle class code: load 1", c.vehicleClassCode, 10},
        {"check-load code: load 2", c.checkLoadCode, 20},
        {"crawler code: load 3", c.crawlerCode, 30},
        {"wC: geometry 2", c.carriagewayWidth, 2.5},
        {"wL: geometry 3", c.leftSidewalkWidth, 3.5},
        {"wR: geometry 4", c.rightSidewalkWidth, 4.5},
        {"D: geometry 8", c.leftRailing, 8.5},
        {"r: geometry 9", c.rightRailing, 9.5},
        {"h: geometry 13", c.leftRailingAgain, 13.5},
        {"kerb surfacing: geometry 11", c.kerbThickness, 11.5},
        {"centre surfacing: geometry 12", c.centreThickness, 12.5},
    });
}

TEST(StageInputs, InternalForcesAndDiaphragmLoadsTakeTheirDeckPositions) {
    const ForselRun run = NumberedRun();
    const InternalForceInput f = MakeInternalForceInput(run);
    ExpectAll({
        {"L: geometry 1", f.span, 1.5},
        {"coefficient change: geometry 10", f.transition, 10.5},
        {"wC: geometry 2", f.carriagewayWidth, 2.5},
        {"kerb surfacing: geometry 11", f.kerbSurfacing, 11.5},
        {"centre surfacing: geometry 12", f.centreSurfacing, 12.5},
        {"precast unit weight: material 1", f.precastUnitWeight, 1.25},
        {"cast unit weight: material 2", f.castUnitWeight, 2.25},
        {"surfacing unit weight: material 3", f.surfacingUnitWeight, 3.25},
        {"precast modulus: material 4", f.precastModulus, 4.25},
        {"sidewalk crowd: load 4", f.sidewalkCrowd, 40.5},
        {"full-deck crowd: load 5", f.fullDeckCrowd, 50.5},
        {"sidewalk dead load: load 6", f.sidewalkDead, 60.5},
        {"railing dead load: load 7", f.railingDead, 70.5},
        {"edge diaphragm: load 8", f.edgeDiaphragmWeight, 80.5},
        {"middle diaphragm: load 9", f.middleDiaphragmWeight, 90.5},
        {"installation or cast weight: load 10", f.installation, 100.5},
        {"check-load code: load 2", f.checkLoadCode, 20.5},
        {"n: control 7", f.girderCount, 107},
        {"diaphragm count: control 14", f.diaphragmCount, 114},
        {"γ0 × 100: control 17", f.importanceFactorTimes100, 117},
        {"train class: load 1", f.traffic.vehicleClassCode, 10.5},
        {"train family: control 15", f.traffic.vehicleFamilyFlag, 115},
        {"train span: geometry 1", f.traffic.span, 1.5},
    });

    const DiaphragmLoadInput g = MakeDiaphragmLoadInput(run, 1.25F);
    ExpectAll({
        {"L: geometry 1", g.span, 1.5},
        {"diaphragm count: control 14", g.diaphragmCount, 114},
        {"sidewalk crowd: load 4", g.sidewalkCrowd, 40.5},
        {"full-deck crowd: load 5", g.fullDeckCrowd, 50.5},
        {"sidewalk dead load: load 6", g.sidewalkDead, 60.5},
        {"railing dead load: load 7", g.railingDead, 70.5},
        // (t11 + t12) / 2 · wC · γ = (11.5 + 12.5) / 2 · 2.5 · 3.25 = 97.5 kN/m
        {"surfacing load", g.surfacingLoad, 97.5},
        {"1 + μ: the run's", g.vehicleImpact, 1.25},
    });
}

}  // namespace
}  // namespace forsel
