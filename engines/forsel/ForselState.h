#pragma once
// The state a Forsel run shares between its main program and its three stages: the deck
// as the stages see it, the derived counts, the work arrays that carry results from one
// stage to the next, the load-kind labels and the open files and connection.
//
// Arrays index from 1 (engine::OneBased) with the first index running fastest, the order
// in which the stages store and the deck gives them.

#include <array>
#include <string>

#include "engines/common/EngineDatabase.h"
#include "engines/common/ForselDeck.h"
#include "engines/common/OneBased.h"
#include "engines/common/ReportText.h"

namespace forsel {

// n = 主梁片数, m = girder node count.
struct DerivedCounts {
    int influencePointCount = 0;              // P = 2·n·m + 1: nodes across the deck
    int middlePoint = 0;                      // P / 2 + 1 (= n·m + 1)
    int computedGirderCount = 0;              // NB: n, or (n − 1)/2 + 1 on a symmetric deck
    int diaphragmGirderCount = 0;             // NG
    int diaphragmSectionCount = 0;            // NM: 0 for a single girder
    int harmonicCount = 1;                    // load harmonics summed in the influence lines
    int diaphragmHarmonicCount = 1;           // harmonics whose diaphragm lines are kept
    float governingDiaphragmPosition = 0.0f;  // m along the span
};

// Arrays sized from the counts once the deck is read (extents in brackets).
struct WorkPool {
    engine::RealArray1 nodeAbscissa;             // x(p) [P], m from the left deck edge
    engine::RealArray3 influenceLine;            // IL(c, j, p) [n, m, P]
    engine::RealArray3 diaphragmLine;            // DL(t, s, p) [harmonics, 3·(n − 1), P]
    engine::RealArray3 distributionCoefficient;  // CF(g, q, k) [NB, 2, 13]: q 1 跨中, 2 支点
    engine::RealArray4 diaphragmCoefficient;     // DC(t, s, e, k) [harmonics, NM, 2, 13]
    engine::RealArray3 coefficientScratch;       // one harmonic's DC(s, e, k) [NM, 2, 13]
    engine::RealArray3 diaphragmMoment;          // D(s, e, k) [NM, 2, 13], kN·m
    engine::IntArray1 governingLaneCount;        // [NB]: vehicles side by side that govern
    engine::RealArray3 moment;                   // M(g, r, s) [NB, 17, 5], kN·m
    engine::RealArray3 shear;                    // V(g, r, s) [NB, 17, 5], kN
    engine::RealArray3 shearMoment;              // VM(g, r, s) [NB, 17, 5], kN·m
};

inline constexpr int kLoadKindCount = 13;

// The open files of a run, in the working directory.
struct ForselFiles {
    engine::EngineTextFile& report;  // <project base name>内力计算结果.txt
    engine::EngineTextFile& fort26;  // fort.26, created on its first line
    engine::EngineTextFile& cjxs;    // cjxs.out, created empty at the start
};

struct ForselRun {
    ForselDeck deck;  // as changed by the main program before the stages
    DerivedCounts counts;
    WorkPool pool;
    // Load kinds 1..13, each label 15 bytes of GBK padded with blanks ("汽    车" ...).
    std::array<std::string, kLoadKindCount> loadKindLabel;
    std::string typeText;  // 15 bytes of GBK: "箱    梁       " ...
    engine::Database* db = nullptr;
    ForselFiles* files = nullptr;

    const std::string& label(int k) const {
        return loadKindLabel.at(static_cast<std::size_t>(k - 1));
    }
};

}  // namespace forsel
