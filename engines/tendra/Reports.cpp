#include "engines/tendra/Reports.h"

#include <cmath>

#include "engines/tendra/RowGathering.h"
#include "engines/tendra/Stages.h"
#include "engines/tendra/StressCheckHeading.h"

namespace tendra {

using engine::Blanks;
using engine::FormatF;
using engine::FormatI;

namespace {

// The report and fort.18 of a run.
struct Writer {
    TendraFiles& files;
    void empty() { files.report.line(); }
    void text(const std::string& s) { files.report.line(s); }
    void echoed(const ReportLine& l) {
        files.report.line(l.line());
        files.fort18.line(l.echo());
    }
};

const std::string kPercent(30, '%');

double Mpa(float tPerM2) {
    return static_cast<double>(tPerM2) * 0.01;
}

// The node-line stresses of one situation: the normal stresses at the top, joint and
// bottom node lines, then the listings of the shear, principal tensile and principal
// compressive stresses.
void SituationBlock(Writer& w, const std::vector<NodeLineStress>& s, int n, int joint,
                    const std::string& title, int lead, const int widths[3]) {
    w.empty();
    w.text(Blanks(10) + title);
    w.empty();
    w.text(Blanks(static_cast<std::size_t>(lead)) + "上缘" + Blanks(6) + "现浇预制分阶线" +
           Blanks(5) + "下缘");
    const auto at = [&](int k) {
        return k >= 1 && static_cast<std::size_t>(k) <= s.size()
                   ? Mpa(s[static_cast<std::size_t>(k - 1)].normal)
                   : 0.0;
    };
    w.echoed(ReportLine()
                 .text(Blanks(10) + "(1)砼压应力")
                 .number(FormatF(at(n), widths[0], 2))
                 .number(FormatF(at(joint), widths[1], 2))
                 .number(FormatF(at(1), widths[2], 2)));
    std::vector<float> shear, tension, compression;
    for (const auto& v : s) {
        shear.push_back(v.shear);
        tension.push_back(v.principalTension);
        compression.push_back(v.principalCompression);
    }
    // The section's stresses are all held in t/m².
    const auto listing = [&](const std::vector<float>& values) {
        WriteStressCheckHeading(w.files.report, w.files.fort18, values,
                                HeldIn::TonnesPerSquareMetre, n);
    };
    w.empty();
    w.text(Blanks(10) + "(2)砼剪应力");
    listing(shear);
    w.empty();
    w.text(Blanks(10) + "(3)砼主拉应力");
    listing(tension);
    w.empty();
    w.text(Blanks(10) + "(4)砼主压应力");
    listing(compression);
}

}  // namespace

// ------------------------------------------------------------------ one check section

void WriteSectionReport(TendraRun& run, int, const GirderKindResult& result,
                        const SectionResult& s) {
    Writer w{*run.files};
    const bool full = run.deck.control.memberClass() == 1;
    const int n =
        s.nodeCount > 0 ? s.nodeCount : std::max(0, static_cast<int>(s.serviceStress.size()) - 2);
    const int joint = s.jointNode > 0 ? s.jointNode : n;

    // Heading.
    w.empty();
    w.text(Blanks(23) + kPercent);
    w.empty();
    w.empty();
    w.echoed(ReportLine().text(Blanks(34) + "截面号=").number(FormatI(s.section, 4)));
    w.empty();
    w.echoed(
        ReportLine().text(Blanks(29) + "(截面至支点距离").number(FormatF(s.x, 8, 3)).text(")"));
    w.empty();
    w.empty();
    w.text(Blanks(23) + kPercent);

    // Section properties.
    w.empty();
    w.text(Blanks(28) + "截面特性 ");
    w.empty();
    w.text(Blanks(16) + "毛截面" + Blanks(5) + "净截面" + Blanks(4) + "换算截面" + Blanks(4) +
           "全净截面" + Blanks(4) + "全换算截面");
    static const char* const kRows[3] = {"面积(m^2) ", "重心(m)   ", "惯矩(m^4) "};
    for (std::size_t r = 0; r < 3; ++r) {
        ReportLine l;
        l.text(Blanks(2) + kRows[r]).number(FormatF(s.properties[r][0], 10, 6));
        for (std::size_t c = 1; c < 5; ++c)
            l.number(FormatF(s.properties[r][c], 12, 6));
        w.echoed(l);
    }

    w.empty();
    w.echoed(ReportLine()
                 .text(Blanks(20) + "钢束重心 Yg=")
                 .number(FormatF(s.tendonCentroid, 6, 4))
                 .text("米"));
    w.empty();
    w.echoed(ReportLine().text(Blanks(30) + "受压区高").number(FormatF(s.compressionDepth, 8, 3)));

    // Flexure.
    w.empty();
    w.text(Blanks(10) + "承载能力极限状态正截面抗弯验算");
    w.empty();
    w.echoed(ReportLine()
                 .text(Blanks(20) + "结构抗力")
                 .number(FormatF(static_cast<double>(s.resistance) * 10, 15, 4)));
    w.echoed(ReportLine()
                 .text(Blanks(20) + "作用效应")
                 .number(FormatF(static_cast<double>(s.designMoment) * 10, 15, 4)));

    // Normal-section crack check. The stresses are kept with compression positive and
    // printed so: σst and σlt of a tension show with a minus sign, σpc of a precompression
    // without one, and each difference is the code's tension less precompression.
    const double s1 = Mpa(s.shortTermStress), s2 = Mpa(s.longTermStress),
                 p = Mpa(s.prestressStress);
    const auto value = [&](const std::string& label, double v) {
        w.echoed(ReportLine().text(Blanks(10) + label).number(FormatF(v, 8, 4)));
    };
    w.empty();
    if (full) {
        w.text(Blanks(10) + "正常使用极限状态正截面抗裂验算(全预应力构件) ");
        w.empty();
        value("作用短期效应组合应力σst=", s1);
        value("预加力产生应力σpc=", p);
        value("σst-0.85σpc=", -(s1 + 0.85 * p));
    } else {
        w.text(Blanks(10) + "正常使用极限状态正截面抗裂验算(A类构件)");
        w.empty();
        value("作用短期效应组合应力σst=", s1);
        value("预加力产生应力σpc=", p);
        value("作用长期效应组合应力σlt=", s2);
        value("σst-σpc=", -(s1 + p));
        value("σlt-σpc=", -(s2 + p));
    }

    // Inclined-section crack check.
    w.empty();
    if (full) {
        w.text(Blanks(10) + "正常使用极限状态斜截面抗裂验算(全预应力构件) ");
        w.empty();
        w.text(Blanks(10) + "节线号" + Blanks(10) + "作用短期组合和预加力产生的主拉应力");
    } else {
        w.text(Blanks(10) + "正常使用极限状态斜截面抗裂验算(A类构件) ");
        w.empty();
        w.text(Blanks(12) + "节线点" + Blanks(2) + "作用短期组合和预加力产生的主拉应力");
    }
    for (std::size_t k = 0; k < s.inclinedPrincipalTension.size(); ++k)
        w.echoed(ReportLine()
                     .text(Blanks(10))
                     .number(FormatI(static_cast<long long>(k) + 1, 4))
                     .number(FormatF(Mpa(s.inclinedPrincipalTension[k]), full ? 25 : 15, 4)));

    // Persistent situation.
    static const int kPersistent[3] = {8, 10, 18};
    SituationBlock(w, s.serviceStress, n, joint, "正常使用极限状态作用标准值组合(计预加力)应力验算",
                   24, kPersistent);

    w.empty();
    w.echoed(ReportLine()
                 .text(Blanks(10) + "箍筋间距(单位:厘米)")
                 .number(FormatF(s.stirrupSpacing, 10, 3)));

    // Tendon stresses.
    w.empty();
    w.text(Blanks(25) + "****钢束应力**** (Mpa)");
    w.empty();
    w.text(Blanks(8) + "束号" + Blanks(8) + "控制应力" + Blanks(6) + "锚固应力" + Blanks(8) +
           "永存应力" + Blanks(8) + "最大应力");
    std::vector<std::string> tendonLines;
    for (std::size_t t = 0; t < s.tendons.size(); ++t) {
        const float control = t < result.controlStress.size()
                                  ? static_cast<float>(Mpa(result.controlStress[t]))
                                  : 0.0f;
        const TendonStress& ts = s.tendons[t];
        tendonLines.push_back(FormatI(static_cast<long long>(t) + 1, 11) + FormatF(control, 16, 2) +
                              FormatF(Mpa(ts.anchored), 16, 2) + FormatF(Mpa(ts.effective), 16, 2) +
                              FormatF(Mpa(ts.maximum), 16, 2));
        w.text(tendonLines.back());
    }
    for (const auto& l : tendonLines)
        run.files->fort18.line(l);

    // Transient situation.
    static const int kTransient[3] = {10, 16, 14};
    SituationBlock(w, s.transientStress, n, joint, "永久作用标准值组合下应力验算", 28, kTransient);
}

// ------------------------------------------------------------------ tendons

int CoordinateStations(bool pretensioned, float span) {
    if (pretensioned)
        return 2;
    return static_cast<int>(span / 2 / 0.5f) + 1;
}

float TendonHalfLength(float x1, float y1, float x2, float y2, float x3, float x4, float radius,
                       float angle) {
    float l = std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
    if (std::fabs(radius) >= 0.00001f)
        l += radius * angle + x4 - x3;
    return l;
}

void WriteTendonReport(TendraRun& run, int, GirderKindResult& result) {
    Writer w{*run.files};
    const float L = run.deck.geometry.span();
    const int nt = static_cast<int>(result.tendons.size());
    const bool pre = run.deck.prestressControl.pretensioned();

    // Mid-span layers.
    w.empty();
    w.text(Blanks(10) + "跨中截面钢束布置");
    w.text(Blanks(11) + "层数" + Blanks(12) + "束数" + Blanks(12) + "  钢束重心");
    for (std::size_t i = 0; i < result.midspanLayers.size(); ++i)
        w.echoed(ReportLine()
                     .number(FormatI(static_cast<long long>(i) + 1, 13))
                     .number(FormatI(result.midspanLayers[i].tendons, 17))
                     .number(FormatF(result.midspanLayers[i].height / 1000.0, 23, 3)));
    const float centroid = result.sections.size() >= 5 ? result.sections[4].tendonCentroid : 0.0f;
    w.echoed(ReportLine()
                 .text(Blanks(10) + "总计")
                 .number(FormatI(nt, 16))
                 .number(FormatF(centroid, 23, 3)));

    w.empty();
    w.text(Blanks(20) + "钢束坐标 (米)");

    const int S = CoordinateStations(pre, L);
    result.tendonWeight = 0;
    const auto guide = [&](int J) -> const TendonGuide* {
        return J >= 1 && J <= nt ? &result.tendons[static_cast<std::size_t>(J - 1)] : nullptr;
    };
    for (int g = 1; g <= (nt - 1) / 4 + 1; ++g) {
        // Rows 1..S+2, columns 1..5 (index − 1).
        std::vector<std::array<double, 5>> table(static_cast<std::size_t>(S + 2),
                                                 std::array<double, 5>{});
        for (int J = 4 * g - 3; J <= std::min(4 * g, nt); ++J) {
            const TendonGuide& t = *guide(J);
            const std::size_t c = static_cast<std::size_t>(J - 4 * g + 4);
            for (int m = 1; m <= S + 1; ++m) {
                float x;
                if (m == S)
                    x = (pre || (run.deck.checkMode() && t.strand)) ? t.px[0] : 0.0f;
                else if (m == S + 1 && !pre && run.overhangFlag)
                    x = t.anchor;
                else
                    x = L / 2 - static_cast<float>(m - 1) * 0.5f;
                auto& row = table[static_cast<std::size_t>(m - 1)];
                row[0] = L / 2 - x;
                const TendonPoint pt = result.tendonAt ? result.tendonAt(J, x) : TendonPoint{};
                if (std::fabs(pt.y - kOutsideTendon) >= 0.00001f)
                    row[c] = pt.y;
            }
            const float l = TendonHalfLength(t.px[0], t.py[0], t.px[1], t.py[1], t.px[2], t.px[3],
                                             t.radius, t.angle);
            table[static_cast<std::size_t>(S + 1)][c] = l;
            result.tendonWeight += static_cast<float>(l * 2.0 * t.area * 7.85);
        }
        ReportLine head;
        head.text(Blanks(11) + "坐标");
        for (int J = 4 * g - 3; J <= 4 * g; ++J)
            head.text(Blanks(8) + "束号=").number(FormatI(J, 2));
        w.echoed(head);
        for (int m = 0; m <= S; ++m) {
            ReportLine l;
            for (double v : table[static_cast<std::size_t>(m)])
                l.number(FormatF(v, 15, 3));
            w.echoed(l);
        }
        const auto four = [&](const std::string& label, int width, auto&& value) {
            ReportLine l;
            l.text(label);
            for (int J = 4 * g - 3; J <= 4 * g; ++J) {
                const TendonGuide* t = guide(J);
                l.number(FormatF(t ? value(*t, J) : 0.0, width, 3));
            }
            w.echoed(l);
        };
        four(Blanks(11) + "束长", 15, [&](const TendonGuide&, int J) {
            return table[static_cast<std::size_t>(S + 1)][static_cast<std::size_t>(J - 4 * g + 4)];
        });
        four(Blanks(11) + "半径", 15,
             [](const TendonGuide& t, int) { return static_cast<double>(t.radius); });
        four(Blanks(9) + "弯起角", 15, [](const TendonGuide& t, int) {
            return static_cast<double>(t.angle) * 180.0 / static_cast<double>(kPi);
        });
        for (std::size_t p = 0; p < 5; ++p)
            for (const bool isX : {true, false}) {
                std::string name = isX ? "X" : "Y";
                name += std::to_string(p + 1);
                four(Blanks(12) + name + Blanks(2), 14, [&](const TendonGuide& t, int) {
                    return static_cast<double>(isX ? t.px[p] : t.py[p]);
                });
            }
    }
}

// ------------------------------------------------------------------ shear, deflection, quantities

void WriteShearDeflectionReport(TendraRun& run, int kind, GirderKindResult& result) {
    Writer w{*run.files};
    const float L = run.deck.geometry.span();

    w.empty();
    w.text(Blanks(20) + "承载能力极限状态斜截面抗剪验算(kN,cm)");
    for (const ShearPosition& p : result.shear) {
        if (p.x + 1.0f > L / 4)
            break;
        w.text(Blanks(2) + "截面位置 " + FormatF(static_cast<double>(p.x) * 100, 6, 1) + Blanks(2) +
               "Q(hk+w)=" + FormatF(p.resistance, 8, 2) + Blanks(2) +
               "Q(max)=" + FormatF(static_cast<double>(p.designShear) * 10, 8, 2) + Blanks(2) +
               "DK=" + FormatF(p.stirrupSpacing, 4, 1) + Blanks(2) +
               "SK=" + FormatF(p.stirrupArea, 8, 6));
    }

    const auto& d = result.deflections;
    w.empty();
    w.text(Blanks(30) + "主梁挠度(米)");
    w.empty();
    w.text(Blanks(1) + "预制梁自重" + Blanks(2) + "初始预应力" + Blanks(6) + "有效预应力" +
           Blanks(6) + "现浇砼部分" + Blanks(6) + "桥面系" + Blanks(6) + "徐变");
    ReportLine first;
    first.number(FormatF(d[0], 6, 3));
    for (std::size_t i = 1; i < 6; ++i)
        first.number(FormatF(d[i], 14, 3));
    w.echoed(first);
    w.text(Blanks(1) + "作用短期组合" + Blanks(6) + "作用长期组合" + Blanks(10) + "特载" +
           Blanks(3) + "预制梁+初始应力" + Blanks(4) + "全部恒载+有效应力");
    ReportLine second;
    second.number(FormatF(d[6], 6, 3));
    for (std::size_t i = 7; i < 11; ++i)
        second.number(FormatF(d[i], 15, 3));
    w.echoed(second);

    // Quantities from the support section and the support shears.
    if (result.sectionAt) {
        const SectionAtX a = result.sectionAt(0.0f);
        result.precastAreaAtSupport = a.precastArea;
        result.fullAreaAtSupport = a.fullArea;
    }
    const MaterialRow q = MaterialQuantities(
        kind, result.precastAreaAtSupport, result.fullAreaAtSupport, run.overhang,
        result.precastSupportShear, result.castSupportShear, run.deck.material.precastUnitWeight(),
        run.deck.material.castUnitWeight(), result.tendonWeight);
    w.empty();
    w.text(Blanks(25) + " 主要材料数量");
    w.empty();
    const auto quantity = [&](const std::string& label, double v, const std::string& unit) {
        w.text(Blanks(15) + label);
        w.echoed(ReportLine().number(FormatF(v, 30, 3)).text(Blanks(4) + unit));
    };
    quantity(" 预制梁砼", q.precastConcrete, "立方米");
    w.empty();
    quantity("现浇砼", q.castConcrete, "立方米");
    w.empty();
    quantity("预应力钢束重", q.tendonWeight, "吨");
    const int blank = run.deck.control.reinforcementGroups() >= 2 ? 10 : 3;
    for (int i = 0; i < blank; ++i)
        w.empty();
}

}  // namespace tendra
