// The losses and section stresses of a design trial: the steps of Losses.h run on the trial
// state of the tendon design.
#include <cmath>

#include "engines/tendra/Losses.h"
#include "engines/tendra/TendonDesign.h"

namespace tendra {

namespace {

// Tendon numbers start at 1, so tendon 1 maps to index 0.
std::size_t Index(int t) {
    return static_cast<std::size_t>(t - 1);
}

bool Pretensioned(const DesignState& st) {
    return st.run->deck.prestressControl.pretensioned();
}

// The first tendon tensioned after casting: design mode 1 on a post-tensioned girder (none
// on a pre-tensioned one), check mode the first tendon after the strands.
int FirstPostTensioned(const DesignState& st) {
    // In check mode the strands come first. With 3 strands, the first post-tensioned tendon is 4.
    if (st.checkMode)
        return st.arrangement.strandCount + 1;
    // On a pre-tensioned girder in design mode this returns tendonCount + 1, so loops starting
    // from it run zero times.
    return Pretensioned(st) ? st.arrangement.tendonCount + 1 : 1;
}

// Tendon x is indexed from 1: x[1] to x[4] go into p.x[0] to p.x[3], and x[5] is read separately
// as x5.
TendonPath PathOf(const Tendon& t, float control) {
    TendonPath p;
    for (std::size_t m = 0; m < 4; ++m)
        p.x[m] = t.x[m + 1];
    p.theta = t.theta;
    p.control = control;
    return p;
}

}  // namespace

// Must run before SectionStressSteps, which reads st.loss, st.anchorSets and, when useBatches is
// set, st.batches.
void PrepareTrialLosses(DesignState& st) {
    const TendraRun& run = *st.run;
    const Arrangement& a = st.arrangement;
    st.loss = LossMaterialFrom(run);
    // Every tendon gets an entry, but only post-tensioned ones are computed below. The rest keep a
    // default AnchorSet.
    st.anchorSets.assign(static_cast<std::size_t>(a.tendonCount), AnchorSet{});
    const float half = st.span / 2.0f;
    for (int t = FirstPostTensioned(st); t <= a.tendonCount; ++t) {
        const Tendon& tendon = a.tendons[Index(t)];
        // The anchor set is worked out over half the span, with the slope taken from the tendon
        // ordinate at whatever x is asked.
        st.anchorSets[Index(t)] =
            FrictionAndAnchorSet(PathOf(tendon, st.controlStress[Index(t)]), half, st.loss,
                                 [&tendon](float x) { return TendonOrdinateAt(tendon, x).slope; });
    }
    // Tension batches are read only in check mode on a post-tensioned girder. Otherwise the
    // check-mode anchoring receives nullptr.
    st.useBatches = st.checkMode && !Pretensioned(st);
    if (st.useBatches)
        st.batches = ReadTensionBatches(TensionBatchFileName(st.kind), a.tendonCount);
}

bool SectionStressSteps(DesignState& st, SectionResult& res) {
    const TendraRun& run = *st.run;
    const Arrangement& a = st.arrangement;
    const SectionOutline& o = st.outline;
    const int nt = a.tendonCount;
    const bool pretensioned = Pretensioned(st);
    const float x = res.x;

    SectionLossState s;
    for (std::size_t c = 0; c < 5; ++c)
        s.category[c] = {res.properties[kAreaRow][c], res.properties[kCentroidRow][c],
                         res.properties[kInertiaRow][c]};
    // y4 is the centroid of the fourth category, at index 3.
    s.y4 = res.properties[kCentroidRow][3];
    const int firstPost = FirstPostTensioned(st);
    s.tendons.assign(static_cast<std::size_t>(nt), SectionTendon{});
    for (int t = 1; t <= nt; ++t) {
        const DesignState::TendonAtSection& ta = st.tendonAt[Index(t)];
        const Tendon& tendon = a.tendons[Index(t)];
        const bool strand = st.checkMode && t <= a.strandCount;
        SectionTendon& td = s.tendons[Index(t)];
        td.present = ta.present;
        td.y = ta.y;
        td.phi = ta.slope;
        td.area = ta.area;
        td.ownArea = st.layers.areaOf(t);
        td.ductArea = strand ? a.strandArea : run.deck.prestressMaterial.meanDuctArea();
        td.control = st.controlStress[Index(t)];
        td.x5 = tendon.x[5];
        // Absent tendons, and tendons before the first post-tensioned one, keep their default
        // friction stress.
        if (ta.present && t >= firstPost)
            td.friction = FrictionStress(PathOf(tendon, td.control), st.anchorSets[Index(t)], x,
                                         ta.slope, st.loss);
    }
    // The st force arrays are indexed from 1: st.mx[1..17] go into M[0..16], and likewise for V
    // and VM.
    for (std::size_t r = 0; r < 17; ++r) {
        s.forces.M[r] = st.mx[r + 1];
        s.forces.V[r] = st.vx[r + 1];
        s.forces.VM[r] = st.vmx[r + 1];
    }
    // Called after s.tendons is filled. In the tests, TSA then has one entry per tendon.
    s.reset();

    // A. Stresses after anchoring.
    if (!st.checkMode) {
        if (pretensioned)
            AnchorPretensioned(s, false, 0, 0.0f, st.loss);
        else
            AnchorPostTensionedDesign(s, a.bentCount, st.loss);
    } else {
        if (a.strandCount > 0)
            AnchorPretensioned(s, true, a.strandCount, a.strandArea, st.loss);
        AnchorPostTensionedCheck(s, a.strandCount, st.useBatches ? &st.batches : nullptr, st.loss);
    }
    // B. Long-term losses.
    LongTermLosses(s, pretensioned, st.checkMode, a.strandCount, a.strandArea, st.loss);

    // C. Node stresses, crack checks, principal stresses and the stirrup spacing.
    NodeLines lines;
    lines.count = o.count;
    // Node lines run from 1 to count + 2, so each vector gets count + 2 entries.
    for (int j = 1; j <= o.count + 2; ++j) {
        lines.height.push_back(o.height(j));
        lines.width.push_back(o.calcWidth(j));
    }
    CrackRule rule;
    rule.designMode = !st.checkMode;
    rule.fullyPrestressed = run.deck.control.memberClass() == 1;
    rule.midspan = res.section == 5;
    const SectionStressResult r = SectionStresses(s, lines, st.loss, rule);
    StoreSectionStresses(s, r, res);

    // The prestress moments about the net and the composite transformed centroids, for the
    // deflections.
    if (res.section <= 5) {
        const float y2 = s.cat(2).y;
        const float y5 = s.cat(5).y;
        double mpt = 0, mpl = 0;
        for (std::size_t t = 0; t < s.tendons.size(); ++t) {
            const SectionTendon& td = s.tendons[t];
            if (!td.present)
                continue;
            // The horizontal part of each tendon's force per unit stress. The first moment uses
            // the anchored stress TSA about the net centroid cat(2); the second uses TSX about
            // cat(5).
            const double force = static_cast<double>(td.area) * std::cos(td.phi);
            mpt += (y2 - td.y) * s.TSA[t] * force;
            mpl += (y5 - td.y) * s.TSX[t] * force;
        }
        res.initialPrestressMoment = static_cast<float>(mpt);
        res.effectivePrestressMoment = static_cast<float>(mpl);
    }
    // Returns false when the crack check fails, true otherwise.
    return !r.crackCheckFails;
}

}  // namespace tendra
