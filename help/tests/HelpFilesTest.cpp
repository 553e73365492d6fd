// The help files in the program directory: the user guide covers every result node, and the
// template editor's commands, dialogs and formulas; their links lead somewhere.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <span>
#include <string>

#include "engines/common/DeckRecords.h"
#include "engines/forsel/DistributionCoefficients.h"
#include "engines/forsel/VehicleLoads.h"
#include "main/dialogs/Materials.h"
#include "main/dialogs/TransverseLayout.h"
#include "main/testsupport/TestFiles.h"
#include "templates/FormulaEvaluator.h"

namespace {

namespace fs = std::filesystem;
using vantry::testing::ReadBytes;

std::string Guide(const char* name) {
    return ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "help" / name);
}

// Every link of `guide` within the page has its target; a link to another file names one
// that ships beside it.
void ExpectLinksLeadSomewhere(const std::string& guide) {
    std::set<std::string> ids;
    const std::regex id("id=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), id);
         it != std::sregex_iterator(); ++it)
        ids.insert((*it)[1]);
    const std::regex link("href=\"([^\"]+)\"");
    int links = 0;
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), link);
         it != std::sregex_iterator(); ++it, ++links) {
        const std::string target = (*it)[1];
        if (target.front() == '#')
            EXPECT_TRUE(ids.count(target.substr(1))) << target;
        else
            EXPECT_TRUE(fs::is_regular_file(fs::path(LARKSPAN_BIN_DIR) / target)) << target;
    }
    EXPECT_GT(links, 0);
}

TEST(HelpFiles, ShipInTheProgramDirectory) {
    for (const char* name : {"Girdova.html", "ReadMe.txt", "Profilo.html"}) {
        const fs::path file = fs::path(LARKSPAN_BIN_DIR) / name;
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_EQ(ReadBytes(file), ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "help" / name));
    }
}

// The result tree's nodes; the menu commands the guide describes are those of the main
// window's command table with a help caption, named as the menu shows them in each mode
// (main/mainform/tests/MainFormTest.cpp).
TEST(HelpFiles, GuideNamesEveryResultNode) {
    const std::string guide = Guide("Girdova.html");
    ASSERT_NE(guide.find("<meta charset=\"utf-8\">"), std::string::npos);
    for (const char* text :
         {"横向分配影响线",   "横向分配系数",   "最大弯矩",         "最大剪力",
          "最大剪力相应弯矩", "截面特性表",     "正截面抗弯验算",   "斜截面抗剪验算",
          "正截面抗裂验算",   "斜截面抗裂验算", "持久状况应力验算", "短暂状况应力验算",
          "钢束重心表",       "钢束应力表",     "钢束导线点坐标表", "主梁挠度表",
          "材料数量表",       "正截面抗弯设计", "抗裂设计",         "抗剪设计"})
        EXPECT_NE(guide.find(text), std::string::npos) << text;
    ExpectLinksLeadSomewhere(guide);
}

// What the guide says of lanes is what the program does: the layout dialog proposes up to
// as many lanes as the widest carriageway gives, the deck takes up to the engines' lane
// limit, and Forsel's lane factors stop short of it.
TEST(HelpFiles, GuideStatesTheLaneCountsTheProgramHolds) {
    const std::string guide = Guide("Girdova.html");
    const int proposed = vantry::LaneCountFromWidth(engine::deck::kMaxDeckWidth);
    const int deck = engine::deck::kMaxLanes;
    const auto factors = std::to_string(forsel::kLaneFactor.size());
    for (const std::string& text :
         {"最多给出" + std::to_string(proposed) + "道",
          "行车道数可以改为1至" + std::to_string(deck) + "道",
          "最多" + std::to_string(engine::deck::kMaxGirders) + "片梁、" + std::to_string(deck) +
              "个车道",
          "车道横向折减系数只到" + factors + "个车道：行车道数多于" + factors + "时，若第" +
              std::to_string(forsel::kLaneFactor.size() + 1) +
              "辆并排车辆会起控制作用，Forsel 拒绝计算"})
        EXPECT_NE(guide.find(text), std::string::npos) << text;
}

// The vehicle loads the guide names are the ones Forsel takes: the 车辆荷载 of the diaphragm
// moments, and the urban classes' concentrated loads for shear.
TEST(HelpFiles, GuideStatesTheVehicleLoadsForselTakes) {
    const std::string guide = Guide("Girdova.html");
    const forsel::VehicleTrain truck = forsel::HighwayTruck(1.0F);
    std::string loads;
    std::string spacings;
    float weight = 0.0F;
    for (int a = 1; a <= truck.axleCount; ++a) {
        weight += truck.load(a);
        loads += (a > 1 ? "、" : "") + std::to_string(std::lround(truck.load(a)));
        if (a > 1) {
            char spacing[16];
            std::snprintf(spacing, sizeof spacing, "%g",
                          std::round(10.0 * (truck.position(a) - truck.position(a - 1))) / 10.0);
            spacings += (a > 2 ? "、" : "") + std::string(spacing);
        }
    }
    const auto pv = [](float code, int lanes) {
        return std::to_string(std::lround(forsel::LaneLoadValues(code, 1, 30.0F, lanes).PV));
    };
    for (const std::string& text : {std::to_string(std::lround(weight)) + " kN 的车：轴重 " +
                                        loads + " kN，轴距 " + spacings + " m",
                                    "城市A级 " + pv(1.0F, 4) + " kN、城市B级 " + pv(2.0F, 4) +
                                        " kN，否则 " + pv(2.0F, 3) + " kN"})
        EXPECT_NE(guide.find(text), std::string::npos) << text;
}

// The materials dialog has no modulus fields: the guide quotes the modulus a grade gives,
// and every modulus it quotes ("C50 为 34500 MPa") is the one the dialog writes.
TEST(HelpFiles, GuideQuotesTheModuliTheGradesGive) {
    const std::string guide = Guide("Girdova.html");
    const std::regex quoted("(C[0-9]+) 为 ([0-9]+) MPa");
    int quotes = 0;
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), quoted);
         it != std::sregex_iterator(); ++it, ++quotes) {
        const QString grade = QString::fromStdString((*it)[1]);
        EXPECT_EQ(vantry::GradeToModulus(grade).toStdString(), (*it)[2].str()) << (*it)[0];
    }
    EXPECT_GE(quotes, 2);
}

TEST(HelpFiles, ProfiloGuideNamesItsCommandsDialogsAndFormulas) {
    const std::string guide = Guide("Profilo.html");
    ASSERT_NE(guide.find("<meta charset=\"utf-8\">"), std::string::npos);
    const char* const commands[] = {
        "新建", "打开", "保存",     "另存为",   "新增",       "删除",       "重命名",   "剪切",
        "复制", "粘贴", "载入位图", "参数定义", "多边形定义", "圆弧线定义", "直线定义", "新建窗口"};
    const char* const dialogs[] = {"字段信息", "多边形信息", "多边形点列表信息", "弧线信息",
                                   "直线信息", "计算",       "#字段名#",         "MOD",
                                   "SQRT",     "F6"};
    const char* const messages[] = {"当前未选中",
                                    "请首先复制一个类型",
                                    "未选中",
                                    "字段名不能为空",
                                    "必须载入位图后才能保存截面模板库文件!",
                                    "不是本模板的参数",
                                    "应为数或函数",
                                    "640000 字节"};
    for (const auto& texts :
         {std::span<const char* const>(commands), std::span<const char* const>(dialogs),
          std::span<const char* const>(messages)})
        for (const char* text : texts)
            EXPECT_NE(guide.find(text), std::string::npos) << text;
    ExpectLinksLeadSomewhere(guide);
}

// The template editor's guide tells formula writers what a formula is worth and which error
// makes a wrong one worth 0: every "<code>formula</code> = value" of the guide is the
// evaluator's value, and every example of a row of the error table gets that row's message.
TEST(HelpFiles, ProfiloGuideFormulaExamplesAreWhatTheEvaluatorSays) {
    std::string guide = Guide("Profilo.html");
    for (std::size_t at; (at = guide.find("−")) != std::string::npos;)  // the minus sign
        guide.replace(at, std::string("−").size(), "-");
    int values = 0;
    const std::regex value("<code>([^<]+)</code> = (-?[0-9.]+)");
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), value);
         it != std::sregex_iterator(); ++it, ++values) {
        templates::CFormulaEvaluator ev((*it)[1].str());
        ev.Parse();
        EXPECT_EQ(ev.ErrorText(), "") << (*it)[1];
        EXPECT_NEAR(ev.m_dResult, std::stod((*it)[2]), 1e-9) << (*it)[1];
    }
    EXPECT_GE(values, 5);

    const std::size_t from = guide.find("id=\"errors\"");
    ASSERT_NE(from, std::string::npos);
    const std::string errors = guide.substr(from, guide.find("<h2", from) - from);
    const std::regex row("<tr><td>[^<]*(应为[^<]+)</td><td>(.*?)</td></tr>");
    const std::regex code("<code>([^<]+)</code>");
    int examples = 0;
    for (auto r = std::sregex_iterator(errors.begin(), errors.end(), row);
         r != std::sregex_iterator(); ++r) {
        const std::string message = (*r)[1];
        const std::string cell = (*r)[2];
        for (auto c = std::sregex_iterator(cell.begin(), cell.end(), code);
             c != std::sregex_iterator(); ++c, ++examples) {
            templates::CFormulaEvaluator ev((*c)[1].str());
            ev.Parse();
            EXPECT_NE(ev.ErrorText().find(message), std::string::npos)
                << (*c)[1] << ": " << ev.ErrorText() << " is not " << message;
        }
    }
    EXPECT_GE(examples, 5);
}

}  // namespace
