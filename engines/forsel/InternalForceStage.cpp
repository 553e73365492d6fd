// Stage 3: internal forces, impact factor, combinations, 内力表, DR, cjxs.out and the
// diaphragm moments.
#include "engines/forsel/InternalForceStage.h"

#include <memory>
#include <optional>

#include "engines/common/EngineError.h"
#include "engines/common/ReportText.h"
#include "engines/forsel/DistributionStages.h"
#include "engines/forsel/ForceFile.h"
#include "engines/forsel/ForceReport.h"
#include "engines/forsel/ForselTables.h"
#include "engines/forsel/Stages.h"

namespace forsel {
namespace {

// The abscissae come back in the block's own order. The self-weight integration runs between
// consecutive entries.
std::vector<float> Abscissae(const SectionBlock& block) {
    std::vector<float> x;
    for (const SectionStation& s : block.stations) {
        x.push_back(s.abscissa);
    }
    return x;
}

// Special-axle loads and positions are copied only when more than one special axle is declared;
// otherwise those vectors stay empty.
TrainSource Traffic(const ForselDeck& deck) {
    TrainSource t;
    t.vehicleClassCode = deck.load.vehicleClassCode();
    t.vehicleFamilyFlag = deck.control.vehicleFamilyFlag();
    t.specialAxleCount = deck.control.specialAxleCount();
    t.span = deck.geometry.span();
    if (t.specialAxleCount > 1) {
        t.specialAxleLoads = deck.specialVehicle.axleLoad.values();
        t.specialAxlePositions = deck.specialVehicle.axlePosition.values();
    }
    return t;
}

void WriteLines(engine::EngineTextFile& file, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        file.line(line);
    }
}

}  // namespace

// The lookup refers to sections, so that object must outlive every call. The last areas live in a
// shared object that travels with the function. When SectionPropertiesAt fails, precast and whole
// keep the last successful values, which are zero before any success. Composite area and inertia
// are read from Properties() on every call.
SectionLookup MakeSectionLookup(engine::GirderSections& sections) {
    auto last = std::make_shared<SectionAreas>();
    return [&sections, last](float x, int girder) {
        float precast = last->precast;
        float whole = last->whole;
        if (sections.SectionPropertiesAt(x, precast, whole, girder)) {
            last->precast = precast;
            last->whole = whole;
        }
        last->compositeArea = sections.Properties().At;
        last->compositeInertia = sections.Properties().It;
        return *last;
    };
}

// Coefficients and governing lane counts come from the run's pool, so stage 2 must have filled
// them before this is called.
InternalForceInput MakeInternalForceInput(const ForselRun& run) {
    const ForselDeck& d = run.deck;
    InternalForceInput in;
    in.span = d.geometry.span();
    in.transition = d.geometry.coefficientChangeDistance();
    in.carriagewayWidth = d.geometry.carriagewayWidth();
    in.kerbSurfacing = d.geometry.kerbSurfacingThickness();
    in.centreSurfacing = d.geometry.centreSurfacingThickness();
    in.precastUnitWeight = d.material.precastUnitWeight();
    in.castUnitWeight = d.material.castUnitWeight();
    in.surfacingUnitWeight = d.material.surfacingUnitWeight();
    in.precastModulus = d.material.precastModulus();
    in.sidewalkCrowd = d.load.sidewalkCrowd();
    in.fullDeckCrowd = d.load.fullDeckCrowd();
    in.sidewalkDead = d.load.sidewalkDeadLoad();
    in.railingDead = d.load.railingDeadLoad();
    in.edgeDiaphragmWeight = d.load.edgeDiaphragmWeight();
    in.middleDiaphragmWeight = d.load.middleDiaphragmWeight();
    in.installation = d.load.installationOrCastWeight();
    in.checkLoadCode = d.load.checkLoadCode();
    in.girderCount = d.control.girderCount();
    in.diaphragmCount = d.control.diaphragmCount();
    in.importanceFactorTimes100 = d.control.importanceFactorTimes100();
    in.traffic = Traffic(d);
    in.coefficients = run.pool.distributionCoefficient;
    in.governingLanes = run.pool.governingLaneCount.values();
    in.edgeStations = Abscissae(d.edgeSections);
    in.middleStations = Abscissae(d.middleSections);
    return in;
}

DiaphragmLoadInput MakeDiaphragmLoadInput(const ForselRun& run, float vehicleImpact) {
    const ForselDeck& d = run.deck;
    DiaphragmLoadInput in;
    in.span = d.geometry.span();
    in.diaphragmCount = d.control.diaphragmCount();
    in.governingPosition = run.counts.governingDiaphragmPosition;
    in.diaphragmGirders = run.counts.diaphragmGirderCount;
    in.sidewalkCrowd = d.load.sidewalkCrowd();
    in.fullDeckCrowd = d.load.fullDeckCrowd();
    in.sidewalkDead = d.load.sidewalkDeadLoad();
    in.railingDead = d.load.railingDeadLoad();
    // This is the same per-metre value as InternalForceInput::surfacingLoad. For example, 0.08 and
    // 0.12 m over 7 m at 23 kN/m³ gives 0.10·7·23 = 16.1 kN/m.
    in.surfacingLoad =
        (d.geometry.kerbSurfacingThickness() + d.geometry.centreSurfacingThickness()) / 2.0F *
        d.geometry.carriagewayWidth() * d.material.surfacingUnitWeight();
    in.traffic = Traffic(d);
    in.vehicleImpact = vehicleImpact;
    return in;
}

// The order of steps is required. The load effects come first, then the impact for the diaphragm
// input, then the diaphragm moments. The finiteness check must pass before any file is written.
// Output follows: cjxs.out, report and fort26, the database, the diaphragm section and DR. Last,
// the forces move into the pool, so nothing after that may read effects.forces.
void ComputeInternalForces(ForselRun& run) {
    const ForselDeck& deck = run.deck;
    const int girders = run.counts.computedGirderCount;
    const int specialAxles = deck.control.specialAxleCount();

    // The section lookup holds a reference to this local, so it has to stay in scope while
    // ComputeLoadEffects runs.
    engine::GirderSections sections = GirderSectionsOf(deck);
    const InternalForceInput input = MakeInternalForceInput(run);
    LoadEffects effects = ComputeLoadEffects(input, MakeSectionLookup(sections));
    // The 车辆荷载 on the diaphragm takes the run's 1 + μ, girder 1's, which cjxs.out gives.
    const float impact = effects.dynamics.empty() ? 1.0F : effects.dynamics.front().impact;
    const DiaphragmLoadInput diaphragmInput = MakeDiaphragmLoadInput(run, impact);
    engine::RealArray3 diaphragm =
        ComputeDiaphragmMoments(diaphragmInput, run.pool.diaphragmCoefficient);
    // A span or transition length of 0 divides by zero: stop before any output is written.
    RequireFiniteResults(effects.forces, effects.dynamics);

    // cjxs.out: girder 1's frequency and impact factor, its only line.
    if (!effects.dynamics.empty()) {
        run.files->cjxs.line(DynamicFactorRecord(effects.dynamics.front()));
    }
    // The file is closed even when there are no dynamics, leaving it empty.
    run.files->cjxs.close();

    // With a special vehicle the design rows take its combinations where they govern, for the
    // report, 内力表 and DR alike.
    std::optional<SpecialGovernance> governance;
    // A null pointer below tells the table writer there is no special-vehicle governance.
    if (specialAxles > 1) {
        governance = ApplySpecialVehicleToDesignRows(effects.forces, input.gamma0());
    }

    ReportLines lines;
    AppendForceHeading(lines);
    AppendSpecialVehicleHeading(lines, input.traffic);
    std::vector<InternalForceRow> rows;
    // This reserves room for 15 rows per girder; push_back still grows the vector if a girder
    // yields more.
    rows.reserve(static_cast<std::size_t>(15 * girders));
    for (int g = 1; g <= girders; ++g) {
        // at() throws std::out_of_range if fewer dynamic factors were produced than
        // computedGirderCount.
        AppendGirderForceTables(lines, effects.forces, g,
                                effects.dynamics.at(static_cast<std::size_t>(g - 1)),
                                governance ? &*governance : nullptr);
        for (InternalForceRow& tableRow : InternalForceRows(effects.forces, g)) {
            rows.push_back(std::move(tableRow));
        }
    }
    WriteLines(run.files->report, lines.report);
    WriteLines(run.files->fort26, lines.fort26);

    // The table is defined before the rows are inserted.
    DefineResultTable(*run.db, kInternalForceTable);
    InsertInternalForces(*run.db, rows);

    // A stiffness of exactly 1 skips only the printout. The moments computed above are still
    // stored in the pool at the end.
    if (deck.geometry.diaphragmStiffness() != 1.0F) {
        run.files->report.line();
        run.files->report.line(engine::Blanks(25) + "*****横隔弯矩*****");
        run.files->report.line();
        if (DiaphragmTakesHighwayTruck(diaphragmInput.traffic)) {
            // The vehicle rows do not carry the lane load's vehicle: say which one they carry.
            run.files->report.line(
                engine::Blanks(12) +
                "汽车：车辆荷载550kN（轴重30、120、120、140、140kN，轴距3、1.4、7、1.4m），"
                "冲击系数取1号梁的1+μ=" +
                engine::FormatF(impact, 5, 3));
            run.files->report.line();
        }
        WriteDiaphragmMoments(run, run.counts.diaphragmGirderCount, diaphragm);
    }

    // DR goes into the same directory as cjxs.out.
    const std::filesystem::path dr = run.files->cjxs.path().parent_path() / "DR";
    WriteDr(dr, effects.forces);

    // These moves leave effects.forces hollow, so they must stay the last steps.
    run.pool.moment = std::move(effects.forces.moment);
    run.pool.shear = std::move(effects.forces.shear);
    run.pool.shearMoment = std::move(effects.forces.shearMoment);
    run.pool.diaphragmMoment = std::move(diaphragm);
}

}  // namespace forsel
