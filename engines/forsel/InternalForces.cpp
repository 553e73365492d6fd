#include "engines/forsel/InternalForces.h"

#include <cmath>

#include "engines/common/SectionGeometry.h"
#include "engines/forsel/LongitudinalLoading.h"

namespace forsel {
namespace {

// Crawler: 111.2 kN/m over 4.5 m.
constexpr float kCrawlerLoad = 111.2F;
constexpr float kCrawlerLength = 4.5F;

// The largest special-vehicle moment and shear of a girder section, and the moment that goes
// with that shear.
struct SpecialMaxima {
    explicit SpecialMaxima(int girders)
        : moment(girders, kForceSections),
          shear(girders, kForceSections),
          shearMoment(girders, kForceSections) {}
    engine::RealArray2 moment;
    engine::RealArray2 shear;
    engine::RealArray2 shearMoment;
};

class LoadCaseBuilder {
  public:
    LoadCaseBuilder(const InternalForceInput& input, const SectionLookup& sections)
        : in_(input),
          sections_(sections),
          nb_(input.computedGirders()),
          forces_(nb_),
          maxima_(nb_) {}

    LoadEffects build() {
        for (int c = 1; c <= 10; ++c) {
            loadPoint(c);
        }
        LoadEffects effects{std::move(forces_), {}};
        assemble(effects);
        return effects;
    }

  private:
    InfluenceSection sectionFor(int c, int g, int k) const {
        return InfluenceSection{c,
                                in_.span,
                                in_.transition,
                                EvaluationAbscissa(c, in_.span),
                                in_.etaMid(g, k),
                                in_.etaSup(g, k)};
    }

    void loadPoint(int c) {
        const bool left = c <= 5;
        for (int k = 1; k <= 13; ++k) {
            if (k == 2 || k == 3 || k == 5 || k == 6) {
                continue;
            }
            if (k == 8 && in_.traffic.specialAxleCount == 1) {
                continue;
            }
            if (k == 4) {
                // A check load only builds its train; its row stays 0.
                continue;
            }
            if (!left && k != 1 && k != 8) {
                continue;
            }
            const VehicleTrain train = DefineVehicleTrains(k, in_.traffic);
            for (int g = 1; g <= nb_; ++g) {
                const InfluenceSection sec = sectionFor(c, g, k);
                if (k == 1) {
                    laneLoad(sec, g);
                } else if (k == 8) {
                    specialVehicle(sec, g, train);
                } else if (k == 7) {
                    crawler(sec, g);
                } else {
                    uniformLoad(sec, g, k);
                }
            }
        }
        if (left) {
            for (int g = 1; g <= nb_; ++g) {
                selfWeight(c, g);
            }
        }
    }

    // Kind 1: lane load; the values are assigned, so the mirror evaluation, computed last,
    // stands for sections 2 to 5 and for the support.
    void laneLoad(const InfluenceSection& sec, int g) {
        const float L = in_.span;
        const float x = sec.x;
        const int s = EvaluationSection(sec.point);
        const LaneLoad lane = LaneLoadValues(in_.traffic.vehicleClassCode,
                                             in_.traffic.vehicleFamilyFlag, L, in_.lanesOf(g));
        InfluenceSection mirrored = sec;  // the section at L − x
        mirrored.x = L - x;

        const float y = x * (L - x) / L;
        const float rightMoment = UniformLoadEffect(sec, L - x, y, lane.qM);
        const float leftMoment = UniformLoadEffect(mirrored, x, y, lane.qM);
        const PointEffect concentrated = PointLoadEffect(sec, x, lane.PM);
        forces_.moment(g, row::Vehicle, s) = rightMoment + leftMoment + concentrated.moment;

        const float right = UniformLoadEffect(sec, L - x, (L - x) / L, lane.qV);
        const float leftPart = UniformLoadEffect(mirrored, x, x / L, lane.qV);
        const float point = PointLoadEffect(sec, x, lane.PV).shear;
        if (leftPart + point < right + point) {
            forces_.shear(g, row::Vehicle, s) = right + point;
            forces_.shearMoment(g, row::Vehicle, s) = rightMoment + concentrated.moment;
        } else {
            forces_.shear(g, row::Vehicle, s) = leftPart + point;
            forces_.shearMoment(g, row::Vehicle, s) = leftMoment + concentrated.moment;
        }
    }

    // Kind 8: each critical axle over the section in turn; both evaluations of a section feed
    // the same maxima.
    void specialVehicle(const InfluenceSection& sec, int g, const VehicleTrain& train) {
        const int s = EvaluationSection(sec.point);
        const bool left = !sec.mirror();
        for (int i = train.firstCritical; i <= train.lastCritical; ++i) {
            float sumM = 0.0F;
            float sumV = 0.0F;
            float sumVM = 0.0F;
            for (int j = 1; j <= train.axleCount; ++j) {
                const float xi = sec.x - train.position(i) + train.position(j);
                const PointEffect e = PointLoadEffect(sec, xi, train.load(j));
                sumM += e.moment;
                if (left ? j >= train.firstCritical : j <= train.lastCritical) {
                    sumV += e.shear;
                    sumVM += e.moment;
                }
            }
            if (sumM > maxima_.moment(g, s)) {
                maxima_.moment(g, s) = sumM;
            }
            if (sumV > maxima_.shear(g, s)) {
                maxima_.shear(g, s) = sumV;
                maxima_.shearMoment(g, s) = sumVM;
            }
        }
    }

    // Kind 7: the 4.5 m crawler, split by the section in the ratio x : (L − x) for the moment,
    // from the section towards the right-hand support for the shear.
    void crawler(const InfluenceSection& sec, int g) {
        const float L = in_.span;
        const float x = sec.x;
        const int s = EvaluationSection(sec.point);
        const float y = x * (L - x) / L;
        forces_.moment(g, row::Crawler, s) =
            UniformLoadEffect(sec, kCrawlerLength - kCrawlerLength * x / L, y, kCrawlerLoad) +
            UniformLoadEffectEnd(sec, kCrawlerLength * x / L, y, kCrawlerLoad);
        forces_.shearMoment(g, row::Crawler, s) =
            UniformLoadEffect(sec, kCrawlerLength, y, kCrawlerLoad);
        forces_.shear(g, row::Crawler, s) =
            UniformLoadEffect(sec, kCrawlerLength, (L - x) / L, kCrawlerLoad);
    }

    // Kinds 9 to 13: uniform loads over the whole span.
    void uniformLoad(const InfluenceSection& sec, int g, int k) {
        const float L = in_.span;
        const float x = sec.x;
        const int s = EvaluationSection(sec.point);
        float q = 0.0F;
        int r = row::DeckDead;
        switch (k) {
            case 9:
                q = in_.sidewalkCrowd;
                r = row::SidewalkCrowd;
                break;
            case 10:
                q = in_.fullDeckCrowd;
                r = row::FullDeckCrowd;
                break;
            case 11:
                q = in_.sidewalkDead;
                break;
            case 12:
                q = in_.railingDead;
                break;
            default:
                q = in_.surfacingLoad();
                break;
        }
        forces_.moment(g, r, s) += sec.etaMid * q * x * (L - x) / 2.0F;
        // The moment at the section of the load from the section to the right-hand support.
        forces_.shearMoment(g, r, s) += sec.etaMid * q * x * (L - x) * (L - x) / (2.0F * L);
        forces_.shear(g, r, s) += UniformLoadEffect(sec, L - x, (L - x) / L, q);
        // The deck row's accompanying moment ends equal to its moment.
        forces_.shearMoment(g, row::DeckDead, s) = forces_.moment(g, row::DeckDead, s);
    }

    // Self weight of girder g at section s = c from its stations, which run from the left
    // support to mid-span; the girder is symmetric, so the weight of the stations' segments is
    // the support reaction. Then the diaphragms by the installation value.
    void selfWeight(int c, int g) {
        const int s = c;
        const float x = EvaluationAbscissa(c, in_.span);
        const std::vector<float>& stations = g == 1 ? in_.edgeStations : in_.middleStations;
        for (std::size_t j = 0; j + 1 < stations.size(); ++j) {
            const float x0 = stations[j];
            const float x1 = stations[j + 1];
            const SectionAreas a0 = sections_(x0, g);
            const SectionAreas a1 = sections_(x1, g);
            addSegment(g, s, x, x0, x1, a0.precast, a1.precast, in_.precastUnitWeight,
                       row::PrecastGirder);
            addSegment(g, s, x, x0, x1, a0.whole, a1.whole, in_.castUnitWeight, row::CastInPlace);
        }
        diaphragms(c, g);
    }

    void addSegment(int g, int s, float x, float x0, float x1, float area0, float area1,
                    float unitWeight, int r) {
        const engine::TrapezoidStripResult whole =
            engine::TrapezoidStrip(0.0F, x0, x1, area0, area1);
        float leftVolume = 0.0F;
        float leftCentroid = 0.0F;
        if (x - x0 <= 0.01F) {
            // The segment lies right of the section.
        } else if (x >= x1) {
            leftVolume = whole.A;
            leftCentroid = whole.yc;
        } else {
            // Up to the section, with the segment's two station areas as end values.
            const engine::TrapezoidStripResult part =
                engine::TrapezoidStrip(0.0F, x0, x, area0, area1);
            leftVolume = part.A;
            leftCentroid = part.yc;
        }
        forces_.shear(g, r, s) += (whole.A - leftVolume) * unitWeight;
        const float moment = (whole.A * x - (x - leftCentroid) * leftVolume) * unitWeight;
        forces_.moment(g, r, s) += moment;
        forces_.shearMoment(g, r, s) += moment;
    }

    void addDiaphragms(int c, int g, int r, float weight) {
        const int s = c;
        const float L = in_.span;
        const InfluenceSection sec{c, L, in_.transition, EvaluationAbscissa(c, L), 1.0F, 1.0F};
        const int nd = in_.diaphragmCount;
        for (int i = 0; i <= nd + 1; ++i) {
            const float xi = static_cast<float>(i) * L / static_cast<float>(nd + 1);
            const PointEffect e = PointLoadEffect(sec, xi, weight);
            forces_.moment(g, r, s) += e.moment;
            forces_.shearMoment(g, r, s) += e.moment;
            forces_.shear(g, r, s) += e.shear;
        }
    }

    // Row 10 becomes the whole section less the precast girder at the cast-in-place unit
    // weight: the cast-in-place strips and the joint.
    void removePrecastFromCast(int g, int s) {
        const float rho = in_.castUnitWeight / in_.precastUnitWeight;
        for (ForceKind kind : kForceKinds) {
            ForceArray& f = forces_.of(kind);
            f(g, row::CastInPlace, s) -= rho * f(g, row::PrecastGirder, s);
        }
    }

    void diaphragms(int c, int g) {
        const int s = c;
        const bool outer = g == 1 || g == in_.girderCount;
        const float weight = outer ? in_.edgeDiaphragmWeight : in_.middleDiaphragmWeight;
        const float u = in_.installation;
        const float code = std::trunc(u * 1000.0F);
        if (code == 100000.0F) {  // cast with the deck
            addDiaphragms(c, g, row::CastInPlace, weight);
            removePrecastFromCast(g, s);
        } else if (code == 0.0F) {  // with the precast girder
            removePrecastFromCast(g, s);
            addDiaphragms(c, g, row::PrecastGirder, weight);
        } else {  // u kN of every diaphragm cast in place, half of it on an outer girder
            const float cast = outer ? u / 2.0F : u;
            addDiaphragms(c, g, row::CastInPlace, cast);
            removePrecastFromCast(g, s);
            addDiaphragms(c, g, row::PrecastGirder, weight - cast);
        }
    }

    void assemble(LoadEffects& effects) {
        GirderForces& f = effects.forces;
        effects.dynamics.assign(static_cast<std::size_t>(nb_), DynamicFactor{});
        const float gamma0 = in_.gamma0();
        for (int g = 1; g <= nb_; ++g) {
            const SectionAreas mid = sections_(in_.span / 2.0F, g);
            const DynamicFactor dynamic =
                ImpactFactor(in_.traffic.vehicleFamilyFlag, in_.span,
                             MidSpanSection{mid.compositeArea, mid.compositeInertia},
                             in_.precastModulus, in_.precastUnitWeight);
            effects.dynamics[static_cast<std::size_t>(g - 1)] = dynamic;
            for (int s = 1; s <= kForceSections; ++s) {
                for (ForceKind kind : kForceKinds) {
                    f.of(kind)(g, row::VehicleTrailer, s) = 0.0F;
                }
                f.moment(g, row::SpecialLoad, s) = maxima_.moment(g, s);
                f.shear(g, row::SpecialLoad, s) = maxima_.shear(g, s);
                f.shearMoment(g, row::SpecialLoad, s) = maxima_.shearMoment(g, s);
                CopyLoadCase(f, g, s, row::DeckDead, row::AllDeadLoad);
                CopyLoadCase(f, g, s, row::PrecastGirder, row::AllDeadLoad);
                CopyLoadCase(f, g, s, row::CastInPlace, row::AllDeadLoad);
                FormCombinations(f, g, s, dynamic.impact, gamma0);
            }
        }
    }

    const InternalForceInput& in_;
    const SectionLookup& sections_;
    int nb_;
    GirderForces forces_;
    SpecialMaxima maxima_;
};

}  // namespace

float EvaluationAbscissa(int point, float span) {
    const int eighths = point <= 5 ? point - 1 : point - 2;
    return static_cast<float>(eighths) * span / 8.0F;
}

int EvaluationSection(int point) {
    return point <= 5 ? point : 11 - point;
}

LoadEffects ComputeLoadEffects(const InternalForceInput& input, const SectionLookup& sections) {
    return LoadCaseBuilder(input, sections).build();
}

}  // namespace forsel
