// The three input files, the computed girder count, bar counts and the report name.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "engines/common/RcConcreteGrades.h"
#include "main/testsupport/ProjectFixture.h"
#include "rcengine/BeamDesignEngine.h"

namespace armaton {
namespace {

namespace fs = std::filesystem;
using vantry::testing::TempDir;

const fs::path kData = ARMATON_ENGINEIO_DATA;

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const engine::EngineError& e) {
        return e.what();
    }
    return "no error";
}

// The main program refuses a reinforced-concrete girder of a grade outside its list before a
// computation: the list is the grades this engine has a design strength for, no more, no less.
TEST(Input1, TheGradesTheMainProgramAllowsAreTheGradesDesignedWith) {
    for (const engine::rules::ConcreteGradeRow& row : engine::rules::kRcConcreteGrades)
        EXPECT_TRUE(ConcreteFcd(std::string(row.grade))) << row.grade;
    for (const char* grade : {"C15", "C75", "C80", "C10", "C"})
        EXPECT_FALSE(ConcreteFcd(grade)) << grade;
}

TEST(Input1, ValuesAndTheOverlapInMillimetres) {
    TempDir dir;
    Write(dir / "input1.dat",
          "C40\r\nHRB400\r\n22.7\r\n0.06\r\n0.6\r\n0.2\r\n50\r\n1.005\r\n195\r\n");
    CBeamDesignEngine e;
    e.ReadInput1Dat(dir.path());
    EXPECT_EQ(e.m_strConcreteGrade, "C40");
    EXPECT_EQ(e.m_strSteelGrade, "HRB400");
    EXPECT_EQ(e.m_nBarDiameter, 22);
    EXPECT_FLOAT_EQ(e.m_fTensCover, 0.06f);
    EXPECT_FLOAT_EQ(e.m_fShearShare, 0.6f);
    EXPECT_FLOAT_EQ(e.m_fMaxCrackWidth, 0.2f);
    EXPECT_FLOAT_EQ(e.m_fBentOverlap, 0.05f);  // 50 mm
    EXPECT_FLOAT_EQ(e.m_fStirrupArea, 1.005f);
    EXPECT_FLOAT_EQ(e.m_fStirrupFsv, 195.0f);
}

TEST(Input1, RefusedValuesNameTheirLine) {
    struct Case {
        int line;
        const char* value;
        const char* said;  // part of the message
    } cases[] = {
        {1, "C15", "C20至C70"},
        {1, "C75", "C20至C70"},
        {1, "c30", "C20至C70"},
        {2, "HRB500", "R235"},
        {3, "0", "纵向受拉钢筋直径"},
        {6, "0", "最大裂缝宽度"},
        {5, "0", "混凝土箍筋承担剪力比"},
        {4, "abc", "重心至梁底的距离"},
        {4, "0", "为0,应在0.01与10之间"},
        {8, "0", "箍筋面积"},
        {9, "1e30", "箍筋抗拉强度设计值"},
        {7, "-1", "剪力筋重叠宽"},
        // A stirrup area no girder has (cm²), and the strength the writer always writes.
        {8, "1005", "箍筋面积(cm2))为1005,应在0.0001与100之间"},
        {9, "1950", "箍筋抗拉强度设计值(MPa))为1950,应为195,此值由程序写入,不应改动"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const char* lines[9] = {"C30", "HRB335", "25", "0.045", "0.6", "0.2", "0", "1.005", "195"};
        lines[c.line - 1] = c.value;
        std::string text;
        for (const char* l : lines)
            text += std::string(l) + "\r\n";
        TempDir dir;
        Write(dir / "input1.dat", text);
        CBeamDesignEngine e;
        const std::string message = ErrorOf([&] { e.ReadInput1Dat(dir.path()); });
        EXPECT_NE(message.find("input1.dat 第" + std::to_string(c.line) + "行"), std::string::npos)
            << message;
        EXPECT_NE(message.find(c.said), std::string::npos) << message;
    }
    // A file that ends early, and one that is missing.
    TempDir dir;
    Write(dir / "input1.dat", "C30\r\nHRB335\r\n25\r\n");
    CBeamDesignEngine e;
    EXPECT_NE(ErrorOf([&] { e.ReadInput1Dat(dir.path()); }).find("input1.dat"), std::string::npos);
    fs::remove(dir / "input1.dat");
    EXPECT_NE(ErrorOf([&] { e.ReadInput1Dat(dir.path()); }).find("input1.dat"), std::string::npos);
}

// The two grade refusals in full: the grades they list are those of the material tables.
TEST(Input1, GradeRefusalsWordForWord) {
    struct Case {
        const char* concrete;
        const char* steel;
        const char* message;
    } cases[] = {
        {"C80", "HRB335",
         "input1.dat 第1行: 预制梁混凝土强度等级\"C80\"不在C20至C70之间，普通钢筋混凝土梁无法设计"},
        {"C30", "KL 400",
         "input1.dat 第2行: 纵向受拉钢筋等级\"KL 400\"不是R235、HRB335、HRB400或KL400"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Write(dir / "input1.dat", std::string(c.concrete) + "\r\n" + c.steel +
                                      "\r\n25\r\n0.045\r\n0.6\r\n0.2\r\n0\r\n1.005\r\n195\r\n");
        CBeamDesignEngine e;
        EXPECT_EQ(ErrorOf([&] { e.ReadInput1Dat(dir.path()); }), c.message);
    }
}

TEST(InputDeck, TheReinforcedConcreteExample) {
    TempDir dir;
    fs::copy_file(kData / "slab10.dat", dir / "input.dat");
    CBeamDesignEngine e;
    e.ReadInputDat(dir.path());
    EXPECT_EQ(e.m_control.girderCount(), 8);
    EXPECT_EQ(e.m_control.edgeStationCount(), 2);
    EXPECT_FLOAT_EQ(e.m_geometry.span(), 9.6f);
    EXPECT_FLOAT_EQ(e.m_geometry.value(14), 50.0f);
    ASSERT_EQ(e.m_middle.stations.size(), 2u);
    const engine::SectionStation& mid = e.m_middle.stations[1];
    EXPECT_FLOAT_EQ(mid.x, 4.8f);
    EXPECT_EQ(mid.heights, (std::vector<float>{0, 0.08f, 0.13f, 0.42f, 0.47f, 0.55f}));
    EXPECT_EQ(mid.widths, (std::vector<float>{0.99f, 0.99f, 0.39f, 0.39f, 0.99f, 0.99f}));
    EXPECT_FLOAT_EQ(mid.topChordWidth, 0.99f);
    EXPECT_EQ(e.m_load(1), 2);
    EXPECT_EQ(e.m_load(7), 10);
    EXPECT_EQ(e.ComputedGirderCount(), 4);

    // A deck of the old name in another case is not this deck.
    fs::rename(dir / "input.dat", dir / "input.DAT");
    EXPECT_NE(ErrorOf([&] { e.ReadInputDat(dir.path()); }).find("input.dat"), std::string::npos);
}

TEST(InputDeck, AMalformedValueNamesItsLine) {
    std::ifstream in(kData / "slab10.dat", std::ios::binary);
    std::string deck((std::istreambuf_iterator<char>(in)), {});
    deck.replace(deck.find("26,25,24"), 2, "2x");  // line 8: MaterialRecord
    TempDir dir;
    Write(dir / "input.dat", deck);
    CBeamDesignEngine e;
    const std::string message = ErrorOf([&] { e.ReadInputDat(dir.path()); });
    EXPECT_NE(message.find("第8行"), std::string::npos) << message;
}

TEST(InputDeck, SectionsNoGirderHasAreRefusedNamingTheLine) {
    // Changes of the slab deck's edge section block (stations on line 9, chord widths on
    // lines 13 and 14, node heights on 16 and 17, node widths on 19 and 20) and the middle
    // block (heights on line 29); an empty message for a deck that is read.
    struct Case {
        const char* from;
        const char* to;
        const char* said;
    } cases[] = {
        {"0,4.8,", "4.8,0,",
         "第9行: 边梁截面数据的截面变化点位置第2个值(距左支点的距离(m))为0,不大于前一个值4.8,"
         "应依次增大"},
        // Two stations at one place: Forsel and Tendra refuse them alike.
        {"0,4.8,", "4.8,4.8,",
         "第9行: 边梁截面数据的截面变化点位置第2个值(距左支点的距离(m))为4.8,不大于前一个值4.8,"
         "应依次增大"},
        {"0,4.8,", "0,12,",
         "第9行: 边梁截面数据的截面变化点位置第2个值(距左支点的距离(m))为12,超出主梁计算跨径9.6"},
        {"0.99,0.99,\r\n0.99,0.99,", "0.99,0.99,\r\n0.99,0,",
         "第14行: 边梁截面数据的计算宽度第4个值(下缘计算宽度(m))为0,应在0.001与100之间"},
        {"0,0.08,0.13,0.42,0.47,0.55,", "0,0,0,0,0,0,",
         "第16行: 边梁截面数据的第1截面至下缘高度第6个值(至下缘高度(m))为0,不高于第一个值0,"
         "截面应有高度"},
        {"0,0.08,0.13,0.42,0.47,0.55,", "0.55,0.47,0.42,0.13,0.08,0,",
         "第16行: 边梁截面数据的第1截面至下缘高度第2个值(至下缘高度(m))为0.47,小于前一个值0.55,"
         "应由下往上排列"},
        {"0,0.08,0.13,0.42,0.47,0.55,", "0,0.08,0.08,0.42,0.47,0.55,", ""},  // a step
        {"0.99,0.99,0.39,0.39,0.99,0.99,", "0.99,0.99,0.39,0,0.99,0.99,",
         "第19行: 边梁截面数据的第1截面初始宽度第4个值(初始宽度(m))为0,应在0.001与100之间,"
         "普通钢筋混凝土梁的截面各节线须有宽度"},
        {"0.99,0.99,0.39,0.39,0.99,0.99,", "-0.99,0.99,0.39,0.39,0.99,0.99,",
         "第19行: 边梁截面数据的第1截面初始宽度第1个值(初始宽度(m))为-0.99"},
    };
    std::ifstream in(kData / "slab10.dat", std::ios::binary);
    const std::string seed((std::istreambuf_iterator<char>(in)), {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string deck = seed;
        deck.replace(deck.find(c.from), std::string(c.from).size(), c.to);
        TempDir dir;
        Write(dir / "input.dat", deck);
        CBeamDesignEngine e;
        const std::string message = ErrorOf([&] { e.ReadInputDat(dir.path()); });
        if (*c.said == '\0')
            EXPECT_EQ(message, "no error");
        else
            EXPECT_NE(message.find(std::string("input.dat ") + c.said), std::string::npos)
                << message;
    }
    // The middle girder's block is checked alike (its second station's heights on line
    // 30), unless the deck has no middle girder.
    auto withLine = [](std::string deck, int line, const std::string& text) {
        std::size_t at = 0;
        for (int i = 1; i < line; ++i)
            at = deck.find('\n', at) + 1;
        deck.replace(at, deck.find('\r', at) - at, text);
        return deck;
    };
    const std::string lower = withLine(seed, 30, "0,0.08,0.13,0.42,0.47,0.4,");
    TempDir dir;
    Write(dir / "input.dat", lower);
    CBeamDesignEngine e;
    const std::string message = ErrorOf([&] { e.ReadInputDat(dir.path()); });
    EXPECT_NE(message.find("input.dat 第30行: 中梁截面数据的第2截面至下缘高度第6个值"),
              std::string::npos)
        << message;
    Write(dir / "input.dat", withLine(lower, 6, "1,6,50,1,0,2,2,1,2,2,2,1,0,0,0,0,100"));
    EXPECT_EQ(ErrorOf([&] { e.ReadInputDat(dir.path()); }), "no error");
}

TEST(InputDeck, ComputedGirders) {
    struct Case {
        int girders;
        int equalFlag;
        float left, right;
        int computed;
    } cases[] = {
        {5, 1, 1.0f, 1.0f, 3},  {6, 1, 1.0f, 1.0f, 3},       {5, 1, 1.0f, 0.75f, 5},
        {6, 1, 1.0f, 0.75f, 6}, {5, 1, 1.0f, 1.0000001f, 5}, {5, 0, 1.0f, 1.0f, 5},
        {5, 1, 0.0f, 0.0f, 5},  // no sidewalks: the force engine computes every girder
    };
    for (const Case& c : cases) {
        CBeamDesignEngine e;
        e.m_control.value(7) = c.girders;    // 主梁片数
        e.m_control.value(4) = c.equalFlag;  // 两侧人行道等宽标志
        e.m_geometry.value(3) = c.left;      // 左侧人行道宽度
        e.m_geometry.value(4) = c.right;     // 右侧人行道宽度
        EXPECT_EQ(e.ComputedGirderCount(), c.computed) << c.girders << " " << c.right;
    }
}

// A DR of `girders` girders whose value at (kind k, girder g, row r, section s) is
// k·1000 + g·100 + r + s/10, negative for shear.
std::string DrText(int girders, const std::function<void(std::string&, int)>& edit = {}) {
    std::string text;
    int line = 0;
    for (int k = 1; k <= 3; ++k)
        for (int g = 1; g <= girders; ++g)
            for (int r = 1; r <= 17; ++r) {
                std::string l = "    ";
                for (int s = 1; s <= 5; ++s) {
                    char field[16];
                    const double v = (k == 2 ? -1 : 1) * (k * 1000 + g * 100 + r + s / 10.0);
                    std::snprintf(field, sizeof field, "%9.2f", v);
                    l += field;
                }
                ++line;
                if (edit)
                    edit(l, line);
                text += l + "\r\n";
            }
    return text;
}

TEST(ForceFile, ValuesByKindGirderRowAndSection) {
    TempDir dir;
    // Line 3 holds a value that fills its whole field.
    Write(dir / "DR", DrText(2, [](std::string& l, int line) {
              if (line == 3)
                  l.replace(4, 9, "123456.78");
          }));
    CBeamDesignEngine e;
    e.m_nGirders = 2;
    e.ReadDR(dir.path());
    EXPECT_FLOAT_EQ(e.m_moment(1, 3, 1), 123456.78f);
    EXPECT_FLOAT_EQ(e.m_moment(1, 3, 2), 1103.2f);
    EXPECT_FLOAT_EQ(e.m_moment(2, 12, 5), 1212.5f);
    EXPECT_FLOAT_EQ(e.m_shear(2, 12, 1), -2212.1f);
    EXPECT_FLOAT_EQ(e.m_shearMoment(1, 17, 4), 3117.4f);

    // The widest values the fields hold are read; a value beyond them, given with an
    // exponent, is refused naming its line.
    Write(dir / "DR", DrText(2, [](std::string& l, int line) {
              if (line == 3)
                  l.replace(4, 18, "999999.99-99999.99");
          }));
    e.ReadDR(dir.path());
    EXPECT_FLOAT_EQ(e.m_moment(1, 3, 1), 999999.99f);
    EXPECT_FLOAT_EQ(e.m_moment(1, 3, 2), -99999.99f);
    Write(dir / "DR", DrText(2, [](std::string& l, int line) {
              if (line == 4)
                  l.replace(4, 9, "  1.1e+06");
          }));
    const std::string message = ErrorOf([&] { e.ReadDR(dir.path()); });
    EXPECT_NE(message.find("DR 第4行: 弯矩第1个数\"  1.1e+06\"超出F9.2的宽度(应在-99999.99与"
                           "999999.99之间)"),
              std::string::npos)
        << message;
}

TEST(ForceFile, FaultsNameTheLine) {
    struct Case {
        std::string text;
        const char* said;
    } cases[] = {
        {DrText(2,
                [](std::string& l, int line) {
                    if (line == 40)
                        l.replace(13, 9, "*********");
                }),
         "DR 第40行"},
        {DrText(2,
                [](std::string& l, int line) {
                    if (line == 7)
                        l.replace(13, 9, "   1.2x3 ");
                }),
         "DR 第7行"},
        {DrText(1), "DR 只有51行"},  // one girder where two are computed
        {DrText(3), "DR 第103行"},   // a girder more than computed
        {DrText(2,
                [](std::string& l, int line) {
                    if (line == 5)
                        l.resize(30);
                }),
         "DR 第5行"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        TempDir dir;
        Write(dir / "DR", c.text);
        CBeamDesignEngine e;
        e.m_nGirders = 2;
        const std::string message = ErrorOf([&] { e.ReadDR(dir.path()); });
        EXPECT_NE(message.find(c.said), std::string::npos) << message;
    }
}

TEST(Results, BarCounts) {
    // n = the integer part of A · 400 / (π · d²) plus 1, π = 3.1415926; one bar of 20 mm is
    // 3.1415926 cm², of 25 mm 4.9087384 cm².
    struct Case {
        double area;
        int d;
        int bars;
    } cases[] = {
        {0.0, 20, 1},           // no area: 0 + 1
        {3.0, 20, 1},           // 0.955 bars: 0 + 1
        {3.2, 20, 2},           // 1.019: 1 + 1
        {3.1415926, 20, 2},     // exactly 1 bar: 1 + 1
        {6.2831852, 20, 3},     // exactly 2: 2 + 1
        {12.5663704, 20, 5},    // exactly 4: 4 + 1
        {4.9087384, 25, 1},     // 0.99999999 of a 25 mm bar: 0 + 1
        {100000.0, 25, 20372},  // 20371.83: 20371 + 1
        {-1.0, 20, 1},          // -0.318, cut toward zero: 0 + 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(BarCount(c.area, c.d), c.bars) << c.area;
    // A count no girder holds is not converted: a million bars of 25 mm are 4908738 cm².
    EXPECT_LT(BarCount(4908730.0, 25), 1000000);
    EXPECT_THROW(BarCount(4908750.0, 25), engine::EngineError);
    EXPECT_THROW(BarCount(1e30, 25), engine::EngineError);
}

}  // namespace
}  // namespace armaton
