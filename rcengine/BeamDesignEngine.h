#pragma once
// The reinforced-concrete girder design engine: reads the input deck, input1.dat and the
// force file DR from the current directory, designs the flexural, crack-control and shear
// reinforcement of every computed girder, writes the calculation report while it designs
// and the three result tables afterwards.
//
// Units: m for lengths, cm² for steel areas, m² for concrete areas, kN and kN·m for forces
// and moments, MPa for strengths, mm for bar diameters and crack widths. Inputs and stored
// results are single precision; every design step computes in double.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ado/AdoCommand.h"
#include "ado/AdoConnection.h"
#include "ado/AdoRecordSet.h"
#include "engines/common/EngineError.h"
#include "engines/common/GeneralRecords.h"
#include "engines/common/OneBased.h"
#include "engines/common/ReportText.h"
#include "engines/common/SectionGeometry.h"

namespace armaton {

// Design kinds of a flexural result.
inline constexpr int kNotDesigned = 100;
inline constexpr int kSingleReinforcement = 1;
inline constexpr int kDoubleReinforcement = 2;
inline constexpr int kSectionTooSmall = 3;
// The lower area that marks a section too small to carry its moment (cm²).
inline constexpr double kTooSmallArea = 100000.0;

// Crack flags.
inline constexpr int kRatioWithinLimits = 0;
inline constexpr int kRatioAboveMaximum = 1;
inline constexpr int kRatioBelowMinimum = 2;

// Shear outcomes.
inline constexpr int kStirrupsDesigned = 0;
inline constexpr int kSectionInsufficient = 1;
inline constexpr int kNoShearDesignNeeded = 2;

// Load-case rows and force sections of DR used here.
inline constexpr int kLoadCaseRows = 17;
inline constexpr int kForceSections = 5;
inline constexpr int kUltimateBasicRow = 12;  // 基本组合
inline constexpr int kShortTermRow = 14;      // 作用短期效应组合
inline constexpr int kLongTermRow = 17;       // 作用长期效应组合
inline constexpr int kMidSpanSection = 5;     // L/2

// One section's flexural result.
class CFlexureResult {
  public:
    CFlexureResult() = default;
    CFlexureResult(const CFlexureResult&) = default;
    CFlexureResult& operator=(const CFlexureResult&) = default;
    virtual ~CFlexureResult() = default;

    double m_dLowerArea = 0.0;  // tension steel at the bottom, cm²
    double m_dUpperArea = 0.0;  // compression steel at the top, cm²
    int m_nDesignKind = kNotDesigned;
};

// The section outline at one distance along the girder: node lines from the bottom, each
// with its height above the bottom (m) and the full section width there (m).
struct Outline {
    std::vector<double> heights;  // h[i]
    std::vector<double> widths;   // w[i]
    int n() const { return static_cast<int>(heights.size()); }
    double height(int i) const { return heights.at(static_cast<std::size_t>(i - 1)); }
    double width(int i) const { return widths.at(static_cast<std::size_t>(i - 1)); }
};

// Area (m²) of the compression zone of depth x and the distance of its centroid above the
// neutral axis (m).
struct CompressionZoneResult {
    double A = 0.0;
    double e = 0.0;
};

// Crack-control design of one girder.
struct CrackResult {
    double area = 0.0;   // As, cm²
    double ratio = 0.0;  // ρ
    int flag = kRatioWithinLimits;
};

// Shear design of one girder.
struct ShearResult {
    int outcome = kStirrupsDesigned;
    double spacing = 0.0;               // stirrup spacing Sv, cm
    std::vector<double> bentPositions;  // m from the support, one per bent bar
    std::vector<double> bentAreas;      // cm², one per bent bar
};

// Results of one girder as the tables keep them (single precision).
struct GirderResults {
    std::array<float, 6> upperArea{};  // cm², by section number 2..5
    std::array<float, 6> lowerArea{};  // cm², by section number 2..5
    // Sections too small for their moment: no areas, the report says why.
    std::array<bool, 6> tooSmall{};
    float crackArea = 0.0f;  // cm²
    float crackRatio = 0.0f;
    float stirrupSpacing = 0.0f;      // cm
    std::vector<float> bentPosition;  // m
    std::vector<float> bentArea;      // cm²
};

// Material values of the 2004 highway bridge concrete code (engines/common/MaterialTables.h),
// by the grade texts the dialogs store: fcd of the grades the design takes
// (RcConcreteGrades.h), ftd of every grade (a text the table lacks takes the highest grade's),
// fsd of the four bar grades. Empty for a grade without a value.
std::optional<double> ConcreteFcd(const std::string& grade);
double ConcreteFtd(const std::string& grade);
std::optional<double> SteelFsd(const std::string& steel);
double LimitXiB(const std::string& grade, const std::string& steel);

double Interpolate(double p1, double p2, double va, double vb, double x);
double TrapezoidArea(double a, double b, double t);
double TrapezoidCentroid(double a, double b, double t);
// The compression zone of depth x of an outline of height H = outline top.
CompressionZoneResult CompressionZone(const Outline& outline, double x);

// Bars of diameter d (mm) for an area A (cm²): the whole bars of A, plus 1 (1 for no area,
// k + 1 for exactly k bars' area). More than kMaxBarCount bars throw EngineError: no girder holds
// them, and the count must fit its integer column.
inline constexpr double kMaxBarCount = 1e6;
int BarCount(double area, int diameterMm);

using engine::GeneralNumber;

class CBeamDesignEngine {
  public:
    CBeamDesignEngine();

    // The whole run in the current directory: inputs, design, report, tables. Returns the
    // exit code (kEngineSuccess, or the failure code of the error that ended the run, after
    // a report line and a line on stderr).
    int RunAll();

    void Run();
    void SaveResultTables();

    // Readers of input.dat, input1.dat and DR in `directory`.
    void ReadInputDat(const std::filesystem::path& directory);
    void ReadInput1Dat(const std::filesystem::path& directory);
    void ReadDR(const std::filesystem::path& directory);
    // Girders computed: half the girders, rounded up, on a symmetric deck (the rule every
    // engine shares, so that the girders designed are the girders DR holds).
    int ComputedGirderCount() const;
    // What the three files give together: a tension cover below the top of every outline
    // designed, and mid-span moments the crack design can work with. Throws DeckError naming
    // the file and line.
    void CheckInputsTogether() const;
    // The line of DR (from 1) that holds force kind k (1 moment, 2 shear, 3 moment with the
    // shear), girder g and load-case row r.
    int DrLine(int kind, int g, int row) const;

    // Design steps.
    void DesignSectionFlexure(int g, int s, CFlexureResult& result);
    CFlexureResult DesignFlexure(double M, double fcd, double fsd, double xiB, double compCover,
                                 double tensCover, int g, int s);
    CrackResult DesignCrack(int g) const;
    ShearResult DesignShear(int g, double As) const;
    double ShearAt(double x, int g) const;
    Outline SectionAt(int g, double x) const;
    Outline InterpolateOutline(double x, int g, int c) const;

    // The section block of girder g: the edge block for girder 1 and the last girder.
    const engine::SectionBlock& BlockOf(int g) const;
    // Height of the top node line of the girder's last station less the tension cover (m).
    double EffectiveDepth(int g) const;
    double Span() const { return m_geometry.span(); }

    // Inputs: records 2 to 9 of the deck.
    engine::ControlRecord m_control;
    engine::GeometryRecord m_geometry;
    engine::MaterialRecord m_material;
    engine::SectionBlock m_edge;    // edge girder stations
    engine::SectionBlock m_middle;  // middle girder stations
    engine::TorsionRecord m_edgeTorsion;
    engine::TorsionRecord m_middleTorsion;
    engine::IntArray1 m_load{10};      // record 9, each value truncated toward zero
    engine::RealArray3 m_moment;       // girder, load-case row, force section (kN·m)
    engine::RealArray3 m_shear;        // kN
    engine::RealArray3 m_shearMoment;  // kN·m

    std::string m_strConcreteGrade;  // 预制梁混凝土强度等级
    std::string m_strSteelGrade;     // 纵向受拉钢筋等级
    int m_nBarDiameter = 0;          // 纵向受拉钢筋直径 d, mm
    float m_fTensCover = 0.0f;       // 重心至梁底的距离 a, m
    float m_fShearShare = 0.0f;      // 混凝土箍筋承担剪力比 ξ
    float m_fMaxCrackWidth = 0.0f;   // 最大裂缝宽度 Wmax, mm
    float m_fBentOverlap = 0.0f;     // 剪力筋重叠宽 s, m (input1.dat gives mm)
    float m_fStirrupArea = 0.0f;     // 箍筋面积 Asv, cm²
    float m_fStirrupFsv = 0.0f;      // fsv, MPa
    float m_fCompCover = 0.05f;      // a′, m

    // Material constants of the current design.
    double m_dFcd = 0.0;
    double m_dFsd = 0.0;
    double m_dXiB = 0.0;
    double m_dCompCover = 0.0;
    double m_dTensCover = 0.0;

    int m_nGirders = 0;
    std::vector<GirderResults> m_results;  // girder g at index g - 1
    std::string m_projectPath;

  private:
    void report(std::string_view utf8 = {});
    void reportHeader();
    void designGirder(int g);
    void checkStoredResults(int g, const GirderResults& res) const;

    std::optional<engine::EngineTextFile> m_report;

    // Declared in this order so that the command and recordset go before the connection.
    CAdoConnection m_connection;
    CAdoCommand m_command;
    CAdoRecordSet m_recordset;
};

}  // namespace armaton
