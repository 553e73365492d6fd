/*
 * Gathers the deck data of a run into the plain input structs of the two transverse stages, runs
 * them and writes what they produce to the report, to fort.26 and to the result database. Stage 1
 * (ComputeInfluenceLines) fills the work pool's influence lines and diaphragm moment lines. Stage
 * 2 (ComputeDistributionCoefficients) reads those same pool arrays, so it must run after stage 1.
 * A diaphragm stiffness of exactly 1.0 marks hinged joints in both stages. Stage 1 turns an input
 * of 0 into that mark, and both stages then leave the diaphragm output out.
 */
#include "engines/forsel/DistributionStages.h"

#include <string>
#include <vector>

#include "engines/common/ReportText.h"
#include "engines/forsel/ForselTables.h"
#include "engines/forsel/Stages.h"

namespace forsel {

using engine::Blanks;
using engine::FormatF;
using engine::FormatI;

namespace {

// Copies dimension(1..8) of the record into a zero-based array, dimension k at index k − 1.
std::array<float, 8> TorsionArray(const TorsionRecord& t) {
    std::array<float, 8> a{};
    for (int k = 1; k <= 8; ++k) {
        a[static_cast<std::size_t>(k - 1)] = t.dimension(k);
    }
    return a;
}

// Load kinds shown in the report and the table: 汽车, 特载, then the crowds and dead loads.
constexpr int kShownKinds[] = {1, 8, 9, 10, 11, 12, 13};

}  // namespace

// Reads run.deck on each call, so the diaphragm stiffness it copies is the value after
// ComputeInfluenceLines has turned a 0 into 1.0.
TransverseInput TransverseInputOf(const ForselRun& run) {
    const ForselDeck& d = run.deck;
    TransverseInput in;
    in.girderCount = d.control.girderCount();
    in.nodesPerGirder = d.control.girderNodeCount();
    in.equalSidewalkFlag = d.control.equalSidewalkFlag();
    in.sectionCode = d.control.sectionCode();
    in.span = d.geometry.span();
    in.middleSpacing = d.geometry.middleGirderSpacing();
    in.edgeOverhang = d.geometry.edgeGirderToLeftEdge();
    in.edgeSpacing = d.geometry.edgeToMiddleSpacing();
    in.diaphragmStiffness = d.geometry.diaphragmStiffness();
    in.E = d.material.precastModulus();
    in.Ec = d.material.castModulus();
    in.phi = d.material.flexuralModulusReduction();
    in.edgeTorsion = TorsionArray(d.edgeTorsion);
    in.middleTorsion = TorsionArray(d.middleTorsion);
    in.governingDiaphragmPosition = run.counts.governingDiaphragmPosition;
    in.harmonicCount = run.counts.harmonicCount;
    in.diaphragmHarmonicCount = run.counts.diaphragmHarmonicCount;
    return in;
}

// The three load codes are truncated to int by the cast. Special vehicle values 1..7 go to
// specialVehicle[0..6], the GT1..GT7 that SetParameters reads.
CoefficientInput CoefficientInputOf(const ForselRun& run) {
    const ForselDeck& d = run.deck;
    CoefficientInput in;
    in.girderCount = d.control.girderCount();
    in.nodesPerGirder = d.control.girderNodeCount();
    in.sectionCode = d.control.sectionCode();
    in.vehicleFamilyFlag = d.control.vehicleFamilyFlag();
    in.laneCount = d.control.laneCount();
    in.specialAxleCount = d.control.specialAxleCount();
    in.vehicleClassCode = static_cast<int>(d.load.vehicleClassCode());
    in.checkLoadCode = static_cast<int>(d.load.checkLoadCode());
    in.crawlerCode = static_cast<int>(d.load.crawlerCode());
    in.carriagewayWidth = d.geometry.carriagewayWidth();
    in.leftSidewalkWidth = d.geometry.leftSidewalkWidth();
    in.rightSidewalkWidth = d.geometry.rightSidewalkWidth();
    in.leftRailing = d.geometry.leftRailingCoordinate();
    in.rightRailing = d.geometry.rightRailingCoordinate();
    in.leftRailingAgain = d.geometry.leftRailingCoordinateAgain();
    in.kerbThickness = d.geometry.kerbSurfacingThickness();
    in.centreThickness = d.geometry.centreSurfacingThickness();
    for (int k = 1; k <= 7; ++k) {
        in.specialVehicle[static_cast<std::size_t>(k - 1)] = d.specialVehicle.vehicle.value(k);
    }
    return in;
}

// The edge block comes first and the middle block second, each with its own joint width. The last
// argument is the ratio of the cast to the precast modulus.
engine::GirderSections GirderSectionsOf(const ForselDeck& deck) {
    return engine::GirderSections(
        engine::deck::GeometryBlockOf(deck.edgeSections, deck.geometry.edgeJointWidth()),
        engine::deck::GeometryBlockOf(deck.middleSections, deck.geometry.middleJointWidth()),
        deck.control.girderCount(), deck.material.castModulus() / deck.material.precastModulus());
}

// For member kinds 1 and 2 (index kind − 1), takes the inertia and the torsion constant from the
// mid-span sections. The torsion constant uses that section's top height.
SectionValues SectionValuesOf(const ForselRun& run) {
    const TransverseInput in = TransverseInputOf(run);
    engine::GirderSections sections = GirderSectionsOf(run.deck);
    // The sections the main program's data check takes the torsion constants by too.
    const auto midSpan = engine::MidSpanSections(sections, in.span);
    SectionValues sv;
    for (int kind = 1; kind <= 2; ++kind) {
        const std::size_t i = static_cast<std::size_t>(kind - 1);
        sv.IB[i] = midSpan[i].inertia;
        sv.JT[i] = TorsionConstant(in.sectionCode, MemberData(in, kind), midSpan[i].topHeight);
    }
    return sv;
}

// ------------------------------------------------------------------ stage 1

namespace {

// Completes the influence and diaphragm lines in the pool before anything is printed, so the
// report, fort.26 and the table all show the completed values.
void WriteInfluenceLines(ForselRun& run, const TransverseInput& in) {
    WorkPool& pool = run.pool;
    CompleteInfluenceLines(in, pool.influenceLine, pool.diaphragmLine);

    engine::EngineTextFile& report = run.files->report;
    engine::EngineTextFile& fort26 = run.files->fort26;
    const engine::RealArray1& x = pool.nodeAbscissa;
    const int n = in.girderCount;
    const int m = in.nodesPerGirder;
    const int P = in.influencePointCount();
    std::vector<InfluenceLineRow> rows;
    rows.reserve(static_cast<std::size_t>(n * P));

    report.line();
    report.line(Blanks(21) + "*主梁横向分配影响线*");
    report.line();
    for (int c = 1; c <= n; ++c) {
        report.line();
        report.line(Blanks(25) + "主梁梁号" + FormatI(c, 3));
        report.line();
        fort26.line();
        fort26.line(Blanks(25) + FormatI(c, 3));
        fort26.line();
        // Nodes in blocks of three columns; a column beyond the girder's nodes shows 0.
        for (int block = 1; block <= (m - 1) / 3 + 1; ++block) {
            const int first = 3 * block - 2;
            std::string heading = Blanks(5) + "横座标";
            for (int node = first; node <= first + 2; ++node) {
                heading += Blanks(12) + "腹板" + FormatI(node, 2);
            }
            report.line(heading);
            for (int p = 1; p <= P; ++p) {
                std::string line = Blanks(2) + FormatF(x(p), 8, 4);
                for (int node = first; node <= first + 2; ++node) {
                    // The last block can run past node m. The guard keeps influenceLine from being
                    // read at a node the girder does not have.
                    const float v = node <= m ? pool.influenceLine(c, node, p) : 0.0f;
                    line += Blanks(10) + FormatF(v, 8, 5);
                }
                report.line(line);
                fort26.line(line);
                rows.push_back({GirderKey(c), x(p), pool.influenceLine(c, first, p)});
            }
        }
    }
    DefineResultTable(*run.db, kInfluenceLineTable);
    InsertInfluenceLines(*run.db, rows);

    // After ComputeInfluenceLines, 1.0 is the hinged marker, whether the deck gave 1.0 or 0. The
    // influence line table has been written by this point, and only the diaphragm part is skipped.
    if (in.diaphragmStiffness == 1.0f) {
        return;  // hinged joints carry no diaphragm moment
    }
    report.line();
    report.line(Blanks(24) + "*横隔板弯矩影响线*");
    report.line();
    for (int t = 1; t <= pool.diaphragmLine.extent(1); ++t) {
        for (int i = 1; i <= n - 1; ++i) {
            report.line();
            report.line(Blanks(26) + "主梁" + FormatI(i, 3) + "-主梁" + FormatI(i + 1, 3));
            report.line();
            fort26.line();
            fort26.line(Blanks(26) + FormatI(i, 3) + FormatI(i + 1, 3));
            fort26.line();
            report.line(Blanks(5) + "横座标" + Blanks(11) + "弯矩1" + Blanks(11) + "弯矩2" +
                        Blanks(11) + "弯矩3");
            for (int p = 1; p <= P; ++p) {
                std::string line = Blanks(2) + FormatF(x(p), 8, 4);
                // Girder pair i owns the three diaphragm rows 3i − 2 .. 3i. For example, pair 2
                // prints rows 4, 5 and 6 as moments 1 to 3.
                for (int row = 3 * i - 2; row <= 3 * i; ++row) {
                    line += Blanks(8) + FormatF(pool.diaphragmLine(t, row, p), 9, 5);
                }
                report.line(line);
                fort26.line(line);
            }
        }
    }
}

}  // namespace

// The stiffness must be replaced before TransverseInputOf copies it. Otherwise the model and the
// later stages would see 0 rather than the hinged marker 1.0.
void ComputeInfluenceLines(ForselRun& run) {
    // A stiffness term of 0 means hinged joints, for this and the later stages.
    if (run.deck.geometry.diaphragmStiffness() == 0.0f) {
        run.deck.geometry.diaphragmStiffness() = 1.0f;
    }
    const TransverseInput in = TransverseInputOf(run);
    // With equalSidewalkFlag 1 the model is loaded only at the middle point count of positions.
    // Otherwise it is loaded at every influence point.
    const int loadPositions =
        in.equalSidewalkFlag == 1 ? run.counts.middlePoint : run.counts.influencePointCount;
    const SectionValues sv = SectionValuesOf(run);
    BuildTransverseModel(in, sv, run.pool.nodeAbscissa, loadPositions, run.pool.influenceLine,
                         run.pool.diaphragmLine);
    WriteInfluenceLines(run, in);
}

// ------------------------------------------------------------------ stage 2

void WriteDiaphragmMoments(ForselRun& run, int diaphragmGirders, const engine::RealArray3& T) {
    engine::EngineTextFile& report = run.files->report;
    engine::EngineTextFile& fort26 = run.files->fort26;
    // T holds one harmonic's slice in the layout that ComputeDistributionCoefficients copies into
    // scratch. Pair i reads rows 3i − 2 .. 3i, as in the stage 1 diaphragm lines.
    for (int i = 1; i <= diaphragmGirders - 1; ++i) {
        report.line();
        report.line(Blanks(30) + "梁" + FormatI(i, 2) + "-" + Blanks(2) + "梁" + FormatI(i + 1, 2));
        report.line();
        fort26.line();
        fort26.line(Blanks(30) + FormatI(i, 2) + Blanks(2) + FormatI(i + 1, 2));
        fort26.line();
        // e = 1 is the largest positive effect and e = 2 the largest negative one, with its sign
        // given back by ComputeCoefficients. The sign string only labels the heading.
        for (int e = 1; e <= 2; ++e) {
            const std::string sign = e == 1 ? "+ " : "- ";
            report.line(Blanks(12) + "荷载类别" + Blanks(12) + sign + "弯矩1" + Blanks(6) + sign +
                        "弯矩2" + Blanks(4) + sign + "弯矩3");
            for (int k : kShownKinds) {
                const std::string values = FormatF(T(3 * i - 2, e, k), 12, 6) +
                                           FormatF(T(3 * i - 1, e, k), 12, 6) +
                                           FormatF(T(3 * i, e, k), 12, 6);
                report.line(Blanks(12) + run.label(k) + values);
                // The positive vehicle row stays out of fort.26.
                if (e == 2 || k != 1) {
                    fort26.line(Blanks(12) + values);
                }
            }
        }
    }
}

// Fills the distribution coefficients, the diaphragm coefficients and the governing lane counts in
// the pool from stage 1's lines. ComputeCoefficients throws when any result is not finite, so
// nothing is printed for such a deck.
void ComputeDistributionCoefficients(ForselRun& run) {
    WorkPool& pool = run.pool;
    const CoefficientInput in = CoefficientInputOf(run);
    ComputeCoefficients(in, pool.nodeAbscissa, pool.influenceLine, pool.diaphragmLine,
                        pool.distributionCoefficient, pool.diaphragmCoefficient,
                        pool.governingLaneCount);

    engine::EngineTextFile& report = run.files->report;
    engine::EngineTextFile& fort26 = run.files->fort26;
    const engine::RealArray3& CF = pool.distributionCoefficient;
    std::vector<DistributionCoefficientRow> rows;
    report.line();
    report.line(Blanks(20) + "*****主梁横向分配系数***** ");
    report.line();
    // Prints girders 1 .. computedGirderCount. ComputeCoefficients fills CF for every girder up to
    // CF's own extent.
    for (int g = 1; g <= run.counts.computedGirderCount; ++g) {
        report.line();
        report.line(Blanks(30) + "主梁梁号" + FormatI(g, 3));
        report.line();
        fort26.line();
        fort26.line(Blanks(30) + FormatI(g, 3));
        fort26.line();
        report.line(Blanks(5) + "荷载类别" + Blanks(16) + "跨中" + Blanks(11) + "支点");
        DistributionCoefficientRow midSpan{GirderKey(g), "跨中", {}};
        DistributionCoefficientRow support{GirderKey(g), "支点", {}};
        // Counts shown kinds, not load kinds. Slots 0..6 of each row hold kinds 1, 8, 9, 10, 11,
        // 12 and 13, in kShownKinds order.
        std::size_t column = 0;
        for (int k : kShownKinds) {
            const std::string values = FormatF(CF(g, 1, k), 15, 8) + FormatF(CF(g, 2, k), 15, 8);
            report.line(Blanks(5) + run.label(k) + values);
            fort26.line(Blanks(5) + values);
            midSpan.coefficient[column] = CF(g, 1, k);
            support.coefficient[column] = CF(g, 2, k);
            ++column;
        }
        rows.push_back(std::move(midSpan));
        rows.push_back(std::move(support));
    }
    DefineResultTable(*run.db, kDistributionTable);
    InsertDistributionCoefficients(*run.db, rows);

    // DC is computed for hinged decks too. Only its report and fort.26 output are skipped here.
    if (run.deck.geometry.diaphragmStiffness() == 1.0f) {
        return;  // computed all the same, not written
    }
    const engine::RealArray4& DC = pool.diaphragmCoefficient;
    engine::RealArray3& scratch = pool.coefficientScratch;
    for (int t = 1; t <= DC.extent(1); ++t) {
        report.line();
        report.line(Blanks(21) + "横隔板弯矩影响系数" + Blanks(4) + "N=" + FormatI(t, 2));
        report.line();
        fort26.line();
        fort26.line(Blanks(21) + FormatI(t, 2));
        fort26.line();
        // Copies harmonic t's slice of DC into scratch(s, e, k) so that WriteDiaphragmMoments can
        // index without the harmonic. Every load kind is copied, although only the shown kinds are
        // printed.
        for (int k = 1; k <= kLoadKinds; ++k) {
            for (int e = 1; e <= 2; ++e) {
                for (int s = 1; s <= DC.extent(2); ++s) {
                    scratch(s, e, k) = DC(t, s, e, k);
                }
            }
        }
        WriteDiaphragmMoments(run, run.counts.diaphragmGirderCount, scratch);
    }
}

}  // namespace forsel
