// The input data check: each group's problems on small broken fixtures, the colours of the
// lines and of the closing line, and a run stopped by a missing table.
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextEdit>

#include "DialogTestSupport.h"
#include "main/dialogs/CheckDB.h"
#include "main/dialogs/ControlInfo.h"
#include "main/dialogs/TorsionArray.h"
#include "main/forms/TFrm_CheckDB.h"
#include "main/testsupport/TestFiles.h"

using namespace vantry;
using namespace vantry::testing;

namespace {

// A project that passes every check: three section types, two of different heights and
// node-line counts, with their node-line counts and chord widths, change points of type 1
// only, lengths, materials and the torsion array filled in.
constexpr const char* kClean =
    "update 上构主跨纵向信息 set 主梁计算跨径=30, 相邻跨支座之间的距离=0.5,"
    " 主梁支点与跨中横向分配系数变化点到左支点距离=5;"
    "update 上构材料信息 set 预制梁容重=26, 现浇部分容重=25, 桥面铺装容重=24,"
    " 预制梁弹性模量=34500, 现浇部分弹性模量=32500;"
    "update 上构主跨抗扭刚度数组 set HBT5=0.18, ZHBT5=0.18;"
    "update 普通钢筋信息 set 箍筋面积=1.5;"
    "update 上构主跨横向信息 set 车行道宽度=9, 行车道数=2, 主梁片数=5, 左栏杆内侧坐标=0.25,"
    " 边梁中轴线至左边缘的距离=1.1, 边中梁中轴线之间的距离=2.2, 中梁中轴线之间的距离=2.2;"
    "update 预应力筋设计 set 预应力钢束抗拉强度标准值=1860, 预应力钢束抗拉强度设计值=1260,"
    " 预应力钢束弹性模量=195000, 预应力钢束张拉控制应力=1395;"
    "insert into 截面信息 (截面类型编号, 组合截面, 组合前节线数, 组合后节线数, 上缘计算宽度,"
    " 下缘计算宽度) values (1,'否',2,2,1.6,0.5),(2,'否',3,3,1.6,0.5),(3,'否',2,2,1.6,0.5);"
    "create table 第1类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 double);"
    // Node lines from the soffit up; the top one by 变宽点序号 is the section's height (1.5).
    "insert into 第1类截面参数 values (2,1.6,0,1.5),(1,1.6,0,0);"
    "create table 第2类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 double);"
    "insert into 第2类截面参数 values (1,1.2,0,0),(2,1.6,0,0.2),(3,1.6,0,1.6);"
    "create table 第3类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 double);"
    "insert into 第3类截面参数 values (1,1.6,0,0),(2,1.6,0,1.3);"
    "insert into 上构主跨边梁纵向信息 values (1,0,1),(2,5,1),(3,15,1);"
    "insert into 上构主跨中梁纵向信息 values (1,0,1),(2,15,1);";

const char* kLayerColumns =
    "(本层钢束编号 int,左锚点至支点距离 double,钢束面积 double,孔道面积 double)";

std::string Layer(const char* girder, int layer, const char* rows) {
    const std::string name = std::string(girder) + "第" + std::to_string(layer) + "层钢束信息";
    std::string sql = "create table " + name + " " + kLayerColumns + ";";
    if (*rows)
        sql += "insert into " + name + " values " + rows + ";";
    return sql;
}

// The edge girder's tendons the clean project needs in design mode, as layer 9 so that the
// cases' own layers keep their numbers and rows: one tendon anchored at the support.
const std::string kTendons =
    "insert into 后张法边梁钢束信息 values (9,'相同',0.1,1,0);" + Layer("边梁", 9, "(1,0,0.001,0)");

class DataCheck : public ProjectTest {
  protected:
    // The red lines of a run on the clean project changed by sql, without their line feeds
    // and without the closing line.
    QStringList RedLines(const std::string& sql) {
        TearDown();
        Open(std::string(kClean) + sql + ";" + kTendons);
        return Run();
    }
    // The red lines of a run on the project as it stands.
    QStringList Run() {
        QStringList red;
        lines_.clear();
        final_ = RunDataCheck(db_, [&](CheckState s, const QString& text) {
            lines_ << text;
            if (s == CheckState::Error && text.endsWith('\n'))
                red << text.chopped(1);
        });
        return red;
    }
    QStringList lines_;
    CheckState final_ = CheckState::Ok;
};

TEST_F(DataCheck, CleanProjectIsAllGreen) {
    EXPECT_EQ(RedLines(""), QStringList());
    EXPECT_EQ(lines_, QStringList({"开始数据检查......\n", "控制信息数据检查......\n",
                                   "上构横向信息数据检查......\n", "主梁截面信息检查......\n",
                                   "主梁纵向信息检查......\n", "主梁截面钢束信息检查......\n",
                                   "主梁抗扭刚度数组检查......\n", "上构纵向尺寸检查......\n",
                                   "材料信息检查......\n", "荷载信息检查......\n",
                                   "预应力钢束信息检查......\n", "数据检查完毕!"}));
    EXPECT_EQ(final_, CheckState::Ok);
}

// The shipped examples are what the engines compute: the data check has no red line for
// them, and nothing of theirs is refused before a computation.
TEST_F(DataCheck, TheExamplesPassAndNothingOfThemIsRefused) {
    for (const char* example : {"tgirder30", "slab10"}) {
        SCOPED_TRACE(example);
        TearDown();
        Open(ReadBytes(std::filesystem::path(LARKSPAN_SOURCE_DIR) / "examples" /
                       (std::string(example) + ".sql")));
        EXPECT_EQ(Run(), QStringList());
        EXPECT_EQ(final_, CheckState::Ok);
        EXPECT_EQ(EngineRefusals(db_), std::vector<QString>());
    }
}

TEST_F(DataCheck, ProblemsOfEachGroup) {
    const std::string check = "update 控制信息 set 计算信息='预应力筋验算';";
    const std::string est = "insert into 后张法边梁钢束信息 values ";
    struct Case {
        const char* name;
        std::string sql;
        QStringList red;
    };
    const Case cases[] = {
        // Group 1 and 9: importance factor and vehicle classes.
        {"factor 0.9", "update 控制信息 set 结构重要性系数=0.9", {}},
        {"factor 0.85",
         "update 控制信息 set 结构重要性系数=0.85",
         {"结构重要性系数数据不能小于0.9!"}},
        {"factor negative",
         "update 控制信息 set 结构重要性系数=-1",
         {"结构重要性系数数据不能小于0.9!", "结构重要性系数应在0.5到2之间，而不是-1"}},
        {"factor empty",
         "update 控制信息 set 结构重要性系数=null",
         {"结构重要性系数数据不能小于0.9!", "结构重要性系数应在0.5到2之间，而不是空值"}},
        {"2004 code, 85 class",
         "update 荷载信息 set 汽车荷载等级='汽车-20级'",
         {"汽车荷载等级与04桥梁规范不符,请重新选择汽车荷载!", "汽车荷载等级与规范不符!"}},
        {"85 code, 2004 class",
         "update 控制信息 set 采用规范='85桥梁规范'",
         {"汽车荷载等级与85桥梁规范不符,请重新选择汽车荷载!", "汽车荷载等级与规范不符!"}},
        {"85 code, 85 class",
         "update 控制信息 set 采用规范='85桥梁规范'; update 荷载信息 set "
         "汽车荷载等级='汽车-超20级'",
         {}},
        {"other code",
         "update 控制信息 set 采用规范='89规范'; update 荷载信息 set 汽车荷载等级='汽车-20级'",
         {"汽车荷载等级与04桥梁规范不符,请重新选择汽车荷载!"}},
        // Group 1: a prestressed member's 预应力构件 other than the dialog's two texts; a
        // reinforced-concrete project's engines do not read it.
        {"member fully prestressed", "update 控制信息 set 预应力构件='全预应力构件'", {}},
        {"member '1,5'",
         "update 控制信息 set 预应力构件='1,5'",
         {"控制信息中的预应力构件应为“A类构件”或“全预应力构件”，而不是“1,5”"}},
        {"member empty",
         "update 控制信息 set 预应力构件=''",
         {"控制信息中的预应力构件应为“A类构件”或“全预应力构件”，而不是空值"}},
        {"member null",
         "update 控制信息 set 预应力构件=null",
         {"控制信息中的预应力构件应为“A类构件”或“全预应力构件”，而不是空值"}},
        {"member '1,5' of reinforced concrete",
         "update 控制信息 set 结构类型='钢筋混凝土结构', 预应力构件='1,5';"
         "update 普通钢筋信息 set 纵向受拉钢筋直径=25, 重心至梁底的距离=0.1, 箍筋面积=1,"
         " 最大裂缝宽度=0.2, 剪力筋重叠宽=0, 混凝土箍筋承担剪力比=0.6",
         {}},
        // Group 2: lower bound 0; 0 passes, empty fails; then the engines' ranges.
        {"girders 0", "update 上构主跨横向信息 set 主梁片数=0", {"主梁片数应在1到60之间，而不是0"}},
        {"girders empty, width negative",
         "update 上构主跨横向信息 set 主梁片数=null, 车行道宽度=-0.5",
         {"车行道宽度数据不能小于0!", "主梁片数数据不能小于0!",
          "车行道宽度(m)应在0.5到100之间，而不是-0.5", "主梁片数应在1到60之间，而不是空值"}},
        // Group 3.
        {"no section types", "delete from 截面信息", {"没有定义主梁截面信息!"}},
        // Group 4: a change of height alone is not reported; height and node lines are.
        {"height changes alone",
         "update 上构主跨边梁纵向信息 set 截面类型号=3 where 截面变化点序号=2",
         {}},
        {"height and node lines change",
         "update 上构主跨边梁纵向信息 set 截面类型号=2 where 截面变化点序号=3",
         {"边梁第2号截面和第3号截面高度不相同!"}},
        {"no change points", "delete from 上构主跨边梁纵向信息", {"没有定义上构主跨边梁纵向信息!"}},
        // Group 5: an inner change point left of every tendon (group 4 names its distance,
        // which no girder can have).
        {"check mode, inner point left of the tendons",
         check + "insert into 后张法边梁钢束验算信息 (钢束编号,X1,钢束面积,根数,张拉批次) values "
                 "(1,-0.5,0.001,1,1),(2,-0.2,0.001,1,2);"
                 "update 上构主跨边梁纵向信息 set 距左支点的距离=-0.6 where 截面变化点序号=2;"
                 "update 上构主跨边梁纵向信息 set 距左支点的距离=-9 where 截面变化点序号=1;",
         {"边梁第2号截面变化点的距左支点的距离(m)应在0到300之间，而不是-0.6",
          "边梁变截面1没有钢束通过，请检查数据"}},
        {"reinforced concrete, starts at 0",
         "update 控制信息 set 结构类型='钢筋混凝土结构';"
         "update 普通钢筋信息 set 纵向受拉钢筋直径=25, 重心至梁底的距离=0.1, 箍筋面积=1,"
         " 最大裂缝宽度=0.2, 剪力筋重叠宽=0, 混凝土箍筋承担剪力比=0.6;"
         "insert into 上构主跨中梁纵向信息 values (3,-0.1,1);"
         "update 上构主跨中梁纵向信息 set 距左支点的距离=-0.2 where 截面变化点序号=2;",
         {"中梁变截面1没有钢束通过，请检查数据"}},
        // Group 5 in design mode: the first tendon of each layer table gives the start.
        {"design, first tendon of the layer",
         est + "(1,'相同',0.1,2,0);" + Layer("边梁", 1, "(1,-0.3,0.001,0),(2,-0.45,0.001,0)") +
             "update 上构主跨边梁纵向信息 set 距左支点的距离=-0.4 where 截面变化点序号=2;"
             "update 上构主跨边梁纵向信息 set 距左支点的距离=-9 where 截面变化点序号=1;",
         {"边梁第2号截面变化点的距左支点的距离(m)应在0到300之间，而不是-0.4",
          "边梁变截面1没有钢束通过，请检查数据"}},
        // Pretensioned: the strands of check mode give the start, design mode none.
        {"pretensioned check, strand further left",
         check + "update 控制信息 set 预应力工艺='先张法';"
                 "insert into 先张法边梁钢束验算信息 (钢束编号,X1,钢束面积) values (1,-0.5,0.0001);"
                 "update 上构主跨边梁纵向信息 set 距左支点的距离=-0.4 where 截面变化点序号=2;",
         {"边梁第2号截面变化点的距左支点的距离(m)应在0到300之间，而不是-0.4"}},
        {"pretensioned design, start at 0",
         "update 控制信息 set 预应力工艺='先张法';"
         "insert into 先张法边梁钢束验算信息 (钢束编号,X1,钢束面积) values (1,-0.5,0.0001);"
         "update 上构主跨边梁纵向信息 set 距左支点的距离=-0.4 where 截面变化点序号=2;",
         {"边梁第2号截面变化点的距左支点的距离(m)应在0到300之间，而不是-0.4",
          "边梁变截面1没有钢束通过，请检查数据", "没有定义先张法边梁钢束信息!"}},
        // Group 6: zero tests, an empty HBT5 or ZHBT5 is not 0; but the deck writes it as 0, and
        // a T girder without web and bulb dimensions then has no torsional stiffness.
        {"torsion empty",
         "update 上构主跨抗扭刚度数组 set HBT5=null",
         {"没有定义主梁抗扭刚度数组!"}},
        {"torsion empty, web and bulb given",
         "update 上构主跨抗扭刚度数组 set HBT5=null, HBT1=1.4, HBT2=0.25, HBT6=0.2, HBT7=0.5",
         {}},
        {"torsion 0", "update 上构主跨抗扭刚度数组 set HBT5=0", {"没有定义主梁抗扭刚度数组!"}},
        {"middle torsion empty while alike",
         "update 上构主跨抗扭刚度数组 set ZHBT1=null, ZHBT5=null",
         {}},
        {"middle torsion empty while different",
         "update 控制信息 set 边中梁截面是否相同='不同'; update 上构主跨抗扭刚度数组 set "
         "ZHBT5=null",
         {"没有定义主梁抗扭刚度数组!"}},
        {"middle torsion empty while different, web and bulb given",
         "update 控制信息 set 边中梁截面是否相同='不同'; update 上构主跨抗扭刚度数组 set "
         "ZHBT5=null, ZHBT1=1.4, ZHBT2=0.25, ZHBT6=0.2, ZHBT7=0.5",
         {}},

        {"middle torsion 0",
         "update 控制信息 set 边中梁截面是否相同='不同'; update 上构主跨抗扭刚度数组 set HBT5=0, "
         "ZHBT5=0",
         {"没有定义主梁抗扭刚度数组!"}},
        // Groups 7 and 8: zero tests.
        {"span 0, material empty",
         "update 上构主跨纵向信息 set 主梁计算跨径=0; update 上构材料信息 set 预制梁容重=null, "
         "桥面铺装容重=0",
         {"主梁计算跨径不能为0!", "桥面铺装容重不能为0!",
          "预制梁容重(kN/m3)应在1到200之间，而不是空值"}},
        // A grade without strengths: F5 is refused with the same words.
        {"concrete grade unknown",
         "update 上构材料信息 set 预制梁混凝土强度等级='C90'",
         {"上构材料信息中的预制梁混凝土强度等级“C90”不是C15至C80之一，"
          "请在材料信息中选择混凝土强度等级"}},
        {"reinforced concrete, grade not designed",
         "update 控制信息 set 结构类型='钢筋混凝土结构';"
         "update 普通钢筋信息 set 纵向受拉钢筋直径=25, 重心至梁底的距离=0.1, 箍筋面积=1,"
         " 最大裂缝宽度=0.2, 剪力筋重叠宽=0, 混凝土箍筋承担剪力比=0.6;"
         "update 上构材料信息 set 预制梁混凝土强度等级='C15'",
         {"上构材料信息中的预制梁混凝土强度等级“C15”不在C20至C70之间，普通钢筋混凝土梁无法设计，"
          "请在材料信息中选择C20至C70之一"}},
        {"prestressed C80", "update 上构材料信息 set 预制梁混凝土强度等级='C80'", {}},
        // Group 10: layers by their 层数.
        {"layer tables",
         check + est + "(1,'不同',0.1,3,0),(2,'相同',0.1,4,0),(5,'相同',0.1,1,0);" +
             Layer("边梁", 1, "(1,-1,0.001,0),(2,-1,0.001,0)") + Layer("边梁", 2, "(1,-1,0,0)"),
         {"没有定义后张法边梁钢束验算信息!", "边梁第1层钢束信息数据定义不全，请检查数据",
          "没有定义边梁第2层钢束信息数据", "没有定义边梁第5层钢束信息"}},
        {"middle layer 3 missing, layer 4 its own",
         check +
             "update 控制信息 set 边中梁配筋是否相同='不同';"
             "insert into 后张法中梁钢束信息 values (3,'相同',0.1,1,0),(4,'相同',0.1,1,0);" +
             Layer("中梁", 4, ""),
         {"没有定义后张法边梁钢束验算信息!", "没有定义后张法中梁钢束验算信息!",
          "没有定义中梁第3层钢束信息", "没有定义中梁第4层钢束信息数据"}},
        {"pretensioned: no layer test",
         check + "update 控制信息 set 预应力工艺='先张法';" + est + "(1,'相同',0.1,3,0);",
         {"没有定义先张法边梁钢束验算信息!"}},
        // Group 11: anchors right of the support in design mode, and beyond the next span's
        // support (相邻跨支座之间的距离 0.5 before this one), as the engine refuses them.
        {"anchor right of the support",
         est + "(1,'不同',0.1,2,0);" + Layer("边梁", 1, "(1,-0.4,0.001,0),(2,0.2,0.001,0)"),
         {"边梁第1层第2号钢束左锚点距支点距离不能大于０!"}},
        {"anchor beyond the next span's support",
         est + "(1,'不同',0.1,2,0);" + Layer("边梁", 1, "(2,-0.6,0.001,0),(1,-0.5,0.001,0)"),
         {"边梁第1层钢束信息第2行的左锚点至支点距离为-0.6，在相邻跨支座之外（相邻跨支座之间的距离"
          "为0.5），锚点应在本跨主梁上"}},
        // Group 2: edge and middle girders reinforced apart need a middle girder; F5 is refused
        // with the same words.
        {"different reinforcement, two girders",
         "update 控制信息 set 边中梁配筋是否相同='不同'; update 上构主跨横向信息 set 主梁片数=2",
         {"控制信息中的边中梁配筋是否相同为“不同”，但上构主跨横向信息中的主梁片数为2，没有中梁："
          "请将边中梁配筋是否相同改为“相同”，或输入3片及以上主梁"}},
        // Group 4: the change points reach mid-span, as the engines hold the stations.
        {"sections short of mid-span",
         "update 上构主跨纵向信息 set 主梁计算跨径=30.5",
         {"边梁第3号截面变化点的距左支点的距离15未到跨中15.25，截面变化点应输入到主梁跨中"}},
        {"different reinforcement, three girders",
         "update 控制信息 set 边中梁配筋是否相同='不同'; update 上构主跨横向信息 set 主梁片数=3",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RedLines(c.sql), c.red);
    }
}

// Spans and change points the engines would refuse get a red line naming the field and
// its allowed range; a span of 0 keeps its own line only.
TEST_F(DataCheck, LengthsOutsideTheEnginesRanges) {
    struct Case {
        const char* name;
        std::string sql;
        QStringList red;
    };
    const Case cases[] = {
        {"negative span and change point",
         "update 上构主跨纵向信息 set 主梁计算跨径=-19.5;"
         "update 上构主跨边梁纵向信息 set 距左支点的距离=-9.75 where 截面变化点序号=3",
         {"边梁第3号截面变化点的距左支点的距离(m)应在0到300之间，而不是-9.75",
          "主梁计算跨径(m)应在0.5到300之间，而不是-19.5"}},
        {"span beyond any bridge",
         "update 上构主跨纵向信息 set 主梁计算跨径=301",
         {"主梁计算跨径(m)应在0.5到300之间，而不是301"}},
        {"span 0", "update 上构主跨纵向信息 set 主梁计算跨径=0", {"主梁计算跨径不能为0!"}},
        {"overhang",
         "update 上构主跨边梁纵向信息 set 距左支点的距离=-0.5 where 截面变化点序号=1",
         {}},
        {"overhang too long",
         "update 上构主跨边梁纵向信息 set 距左支点的距离=-10.5 where 截面变化点序号=1",
         {"边梁第1号截面变化点的距左支点的距离(m)应在-10到300之间，而不是-10.5"}},
        {"middle girder alike: not read", "update 上构主跨中梁纵向信息 set 距左支点的距离=-3", {}},
        {"middle girder of its own",
         "update 控制信息 set 边中梁截面是否相同='不同';"
         "update 上构主跨中梁纵向信息 set 距左支点的距离=400 where 截面变化点序号=2",
         {"中梁第2号截面变化点的距左支点的距离(m)应在0到300之间，而不是400"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RedLines(c.sql), c.red);
    }
}

// A prestressed girder needs its tendons: F5 takes the mean tendon area from the edge
// girder's list of the method and mode (the layers of a design, the tendons of a check) and
// refuses a project without any; a check draws the middle girder's own tendons too when its
// reinforcement differs. Each empty list is named as the post-tensioned design's is.
TEST_F(DataCheck, PrestressedWithoutTendons) {
    const std::string pre = "update 控制信息 set 预应力工艺='先张法';";
    const std::string check = "update 控制信息 set 计算信息='预应力筋验算';";
    const std::string differ = "update 控制信息 set 边中梁配筋是否相同='不同';";
    const std::string postEdge =
        "insert into 后张法边梁钢束验算信息 values (1,-0.3,1.2,8,0.1,30,"
        "0.0014,0.0038,1,1);";
    const std::string preEdge =
        "insert into 先张法边梁钢束验算信息 values (1,-0.3,0.1,8,0.1,0.0001,4);";
    struct Case {
        const char* name;
        std::string sql;
        QStringList red;
    };
    const Case cases[] = {
        {"post-tensioned design", "", {"没有定义后张法边梁钢束信息!"}},
        {"pretensioned design", pre, {"没有定义先张法边梁钢束信息!"}},
        {"pretensioned design with its layers",
         pre + "insert into 先张法边梁钢束信息 values (1,0.1,4,0.0001);",
         {}},
        {"post-tensioned check", check, {"没有定义后张法边梁钢束验算信息!"}},
        {"pretensioned check", pre + check, {"没有定义先张法边梁钢束验算信息!"}},
        {"post-tensioned check with its tendons", check + postEdge, {}},
        {"pretensioned check with its tendons", pre + check + preEdge, {}},
        {"post-tensioned check, middle girder differing",
         check + differ + postEdge,
         {"没有定义后张法中梁钢束验算信息!"}},
        {"pretensioned check, both girders differing",
         pre + check + differ,
         {"没有定义先张法边梁钢束验算信息!", "没有定义先张法中梁钢束验算信息!"}},
        {"reinforced concrete",
         "update 控制信息 set 结构类型='钢筋混凝土结构';"
         "update 普通钢筋信息 set 纵向受拉钢筋直径=25, 重心至梁底的距离=0.1, 箍筋面积=1,"
         " 最大裂缝宽度=0.2, 剪力筋重叠宽=0, 混凝土箍筋承担剪力比=0.6",
         {}},
        {"reinforced concrete in check mode",
         check + "update 控制信息 set 结构类型='钢筋混凝土结构';"
                 "update 普通钢筋信息 set 纵向受拉钢筋直径=25, 重心至梁底的距离=0.1, 箍筋面积=1,"
                 " 最大裂缝宽度=0.2, 剪力筋重叠宽=0, 混凝土箍筋承担剪力比=0.6",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Open(std::string(kClean) + c.sql);
        EXPECT_EQ(Run(), c.red);
    }
}

// The middle girder's torsion values left empty while the sections are alike: once the
// sections differ the deck gives the middle girders those empty values as 0, without
// torsional stiffness, and a computation is refused.
TEST_F(DataCheck, MiddleTorsionLeftEmptyWhileAlikeIsRefusedOnceTheSectionsDiffer) {
    RedLines("");
    // Saved while the sections are alike, the torsion row keeps no middle-girder values.
    const HbtTexts edge = {"1.6", "0.25", "0", "0", "0.18", "0.2", "0.5", "0"};
    SaveTorsion(db_, QStringLiteral("T梁"), edge, {});
    ASSERT_EQ(Query("select count(*) from 上构主跨抗扭刚度数组 where ZHBT5 is null"), "1");
    EXPECT_EQ(Run(), QStringList());

    // Sections made different: the empty ZHBT5 still passes the zero test, but the middle
    // girders would have no torsional stiffness.
    ControlChoices control = LoadControlChoices(db_);
    control.section = 1;  // 不同
    SaveControlChoices(db_, control);
    EXPECT_EQ(Run(), QStringList{"没有定义主梁抗扭刚度数组!"});
    EXPECT_EQ(FirstEngineRefusal(db_), QStringLiteral("没有定义主梁抗扭刚度数组!"));

    // A ZHBT5 of 0 entered in the torsion dialog fails it.
    const HbtTexts middle = {"1.6", "0.25", "0", "0", "0", "0.18", "0.5", "0"};
    SaveTorsion(db_, QStringLiteral("T梁"), edge, middle);
    EXPECT_EQ(Run(), QStringList{"没有定义主梁抗扭刚度数组!"});
}

TEST_F(DataCheck, ClosingLineTakesTheColourOfTheLastLine) {
    // A red line of group 10 leaves the closing line red; one of group 1 does not.
    RedLines("update 控制信息 set 结构重要性系数=0.5");
    EXPECT_EQ(final_, CheckState::Ok);
    RedLines(
        "update 控制信息 set 计算信息='预应力筋验算';"
        "insert into 后张法边梁钢束信息 values (1,'相同',0.1,3,0);");
    EXPECT_EQ(final_, CheckState::Error);
}

TEST_F(DataCheck, AnyNumberOfChangePoints) {
    std::string rows;
    for (int k = 1; k <= 25; ++k)
        rows += (k > 1 ? "," : "") + std::string("(") + std::to_string(k) + "," +
                std::to_string(k) + "," + (k % 2 ? "1" : "2") + ")";
    const QStringList red = RedLines(
        "delete from 上构主跨边梁纵向信息; insert into 上构主跨边梁纵向信息 values " + rows);
    ASSERT_EQ(red.size(), 24);
    EXPECT_EQ(red.back(), QStringLiteral("边梁第24号截面和第25号截面高度不相同!"));
}

TEST_F(DataCheck, MissingTableEndsTheRunWithoutClosingLine) {
    EXPECT_THROW(RedLines("update 上构主跨边梁纵向信息 set 截面类型号=7 where 截面变化点序号=2"),
                 DatabaseError);
    EXPECT_EQ(lines_.last(), QStringLiteral("主梁纵向信息检查......\n"));
}

// The checks read inside one transaction, which ends with them, on an error too: nothing of
// it is left open when the computation begins its own for the deck.
TEST_F(DataCheck, TheChecksReadInOneTransactionThatEndsWithThem) {
    const auto inTransaction = [&] {
        try {
            Exec(db_, QStringLiteral("Begin"));
        } catch (const DatabaseError&) {
            return true;
        }
        Exec(db_, QStringLiteral("Rollback"));
        return false;
    };
    for (const char* sql : {"", "drop table 荷载信息"}) {
        SCOPED_TRACE(sql);
        const bool fails = *sql != '\0';
        TearDown();
        Open(std::string(kClean) + kTendons + sql);
        bool during = false;
        const auto run = [&] {
            RunDataCheck(db_, [&](CheckState, const QString& line) {
                if (line.startsWith(QStringLiteral("控制信息数据检查")))
                    during = inTransaction();
            });
        };
        if (fails) {
            EXPECT_THROW(run(), DatabaseError);
            EXPECT_THROW(EngineRefusals(db_), DatabaseError);
        } else {
            run();
            EXPECT_EQ(EngineRefusals(db_), std::vector<QString>());
        }
        EXPECT_TRUE(during);
        EXPECT_FALSE(inTransaction());
    }
}

// A computation refuses in the order of the data check's groups, the member class right after
// the control table's values; the data check shows the same lines in that order. A second run
// on the same connection reads the project as it stands then, not as the first run read it.
TEST_F(DataCheck, RefusalsComeInTheOrderOfTheGroupsAndEachRunReadsAnew) {
    const QStringList inOrder = {
        QStringLiteral("控制信息中的预应力构件应为“A类构件”或“全预应力构件”，而不是“1,5”"),
        QStringLiteral("主梁片数应在1到60之间，而不是70（实际桥梁不会超过此数）"),
        QStringLiteral("边梁抗扭尺寸HBT7(m)应在0到100之间，而不是120"),
        QStringLiteral("主梁计算跨径不能为0!"),
        QStringLiteral("预制梁容重不能为0!"),
        QStringLiteral("荷载信息的安装方式应为0（预制）、100（现浇）或50（部分现浇），而不是7")};
    const QStringList red = RedLines(
        "update 荷载信息 set 安装方式=7; update 上构材料信息 set 预制梁容重=0;"
        "update 上构主跨纵向信息 set 主梁计算跨径=0;"
        "update 上构主跨抗扭刚度数组 set HBT7=120;"
        "update 上构主跨横向信息 set 主梁片数=70;"
        "update 控制信息 set 预应力构件='1,5'");
    QStringList shown;  // the data check's lines of the refusals, in their order
    for (const QString& line : red)
        if (inOrder.contains(line))
            shown << line;
    EXPECT_EQ(shown, inOrder) << red.join('|').toStdString();
    const std::vector<QString> refusals = EngineRefusals(db_);
    EXPECT_EQ(QStringList(refusals.begin(), refusals.end()), inOrder);

    Exec(db_, QStringLiteral("update 控制信息 set 预应力构件='A类构件'"));
    EXPECT_FALSE(Run().contains(inOrder[0]));
    EXPECT_EQ(FirstEngineRefusal(db_), inOrder[1]);
}

// The lines for input an engine stops on are refused by a computation too, in the same
// words; the lines an engine computes past are only shown. Each case was tried with the
// engines: a girder without torsional stiffness (Forsel's influence lines), no section types
// or change points (the deck), change points whose sections differ in height and node lines
// (the engines' interpolation between them), a design's layer without its number, its table
// or its tendons (the deck, or Tendra ending with too few tendons), an anchor beyond the next
// span's support (the deck's rule), and what the deck read back as the engines read it would
// refuse in its own lines: the middle girder's own sections without change points, more
// change points than its count takes, a section type's node-line counts, a checked tendon's
// arc before its anchor or beyond mid-span (the guide points by hand: θ = atan(1.1 / (X2 +
// 0.3)), T = 30·tan(θ/2), start X2 − T·cosθ, end X2 + T), a diaphragm stiffness term (by hand
// from the layout) and a reinforced-concrete girder's tension steel at its section's top;
// besides, a distance of 0 to where the distribution coefficients change (Forsel's shear at
// the support), a designed tendon anchored right of the support (Tendra's guide points out of
// order) and a hollow slab whose flange of 1e-30 m leaves it a torsion constant of
// 4A² / (b1/t1 + b2/t2 + 2s/tw) = 4·(0.55·0.99)² / (0.99/1e-30 + 0.99/0.08 + 2·0.55/0.195) =
// 1.1979e-30 m⁴, whose twist Forsel's joint equations cannot square (its influence lines).
// A T girder's flange thickness of 0 with its web and a check's layers (which no deck reads)
// compute.
TEST_F(DataCheck, WhatStopsAnEngineIsRefusedAndTheRestOnlyNamed) {
    const std::string check = "update 控制信息 set 计算信息='预应力筋验算';";
    const std::string rc =
        "update 控制信息 set 结构类型='钢筋混凝土结构';"
        "update 普通钢筋信息 set 纵向受拉钢筋直径=25, 重心至梁底的距离=0.1, 箍筋面积=1,"
        " 最大裂缝宽度=0.2, 剪力筋重叠宽=0, 混凝土箍筋承担剪力比=0.6;";
    const std::string checkTendons =
        "insert into 后张法边梁钢束验算信息 values (1,-0.3,1.2,8,0.1,30,0.0014,0.0038,1,1);";
    const std::string hollow =
        "update 上构主跨抗扭刚度数组 set 主梁截面形式='空心板', HBT1=0.55, HBT2=0.05, HBT3=0.99,"
        " HBT4=0.99, HBT5=0.08, HBT6=0.195, HBT7=0.195, HBT8=0.08;";
    const std::string allZero =
        "update 上构主跨抗扭刚度数组 set HBT1=0, HBT2=0, HBT3=0, HBT4=0, HBT5=0, HBT6=0, HBT7=0,"
        " HBT8=0;";
    const QString noTorsion = QStringLiteral("没有定义主梁抗扭刚度数组!");
    const auto edgeSlabWithout = [](const char* constant) {
        return QStringLiteral(
                   "边梁（空心板）的抗扭尺寸HBT1至HBT8得不出抗扭刚度（算得抗扭惯性矩为"
                   "%1m4），横向分配影响线无法计算，请检查上构主跨抗扭刚度数组")
            .arg(QString::fromUtf8(constant));
    };
    std::string stations = "insert into 上构主跨边梁纵向信息 values (1,0,1)";
    for (int k = 2; k <= 51; ++k)
        stations += ",(" + std::to_string(k) + "," + std::to_string(k * 0.3) + ",1)";
    struct Case {
        const char* name;
        std::string sql;
        QString line;
        bool refused;
    };
    const Case cases[] = {
        {"T girder, torsion all 0", allZero, noTorsion, true},
        {"T girder, flange 0, web and bulb given",
         "update 上构主跨抗扭刚度数组 set HBT1=1.4, HBT2=0.25, HBT5=0, HBT6=0.2, HBT7=0.5",
         noTorsion, false},
        {"T girder, flange, web and bulb 0",
         "update 上构主跨抗扭刚度数组 set HBT1=1.4, HBT2=0.25, HBT5=0, HBT6=0, HBT7=0", noTorsion,
         true},
        {"solid slab, thickness 0", "update 上构主跨抗扭刚度数组 set 主梁截面形式='实心板', HBT5=0",
         noTorsion, true},
        // Other dimensions than the flange thickness that leave a girder without torsional
        // stiffness are named with the girder: a closed cell without a bottom plate or depth
        // has none (4A² over an infinite sum, or A = 0).
        {"hollow slab, bottom plate 0", hollow + "update 上构主跨抗扭刚度数组 set HBT8=0",
         edgeSlabWithout("0"), true},
        {"hollow slab, depth 0", hollow + "update 上构主跨抗扭刚度数组 set HBT1=0",
         edgeSlabWithout("0"), true},
        {"middle girder's own torsion all 0",
         "update 控制信息 set 边中梁截面是否相同='不同'; update 上构主跨抗扭刚度数组 set"
         " ZHBT1=0, ZHBT2=0, ZHBT5=0, ZHBT6=0, ZHBT7=0",
         noTorsion, true},
        {"no section types", "delete from 截面信息", QStringLiteral("没有定义主梁截面信息!"), true},
        {"no change points", "delete from 上构主跨边梁纵向信息",
         QStringLiteral("没有定义上构主跨边梁纵向信息!"), true},
        {"height and node lines change",
         "update 上构主跨边梁纵向信息 set 截面类型号=2 where 截面变化点序号=3",
         QStringLiteral("边梁第2号截面和第3号截面高度不相同!"), true},
        {"design, layer without its number",
         "insert into 后张法边梁钢束信息 values (null,'相同',0.1,1,0)",
         QStringLiteral("后张法边梁钢束信息第1行的层数没有定义，请检查数据"), true},
        {"design, layer without its table",
         "insert into 后张法边梁钢束信息 values (2,'相同',0.1,1,0)",
         QStringLiteral("没有定义边梁第2层钢束信息"), true},
        {"design, layer without tendons",
         "insert into 后张法边梁钢束信息 values (2,'相同',0.1,1,0);" + Layer("边梁", 2, ""),
         QStringLiteral("没有定义边梁第2层钢束信息数据"), true},
        {"design, distinct layer without tendons",
         "insert into 后张法边梁钢束信息 values (2,'不同',0.1,0,0);" + Layer("边梁", 2, ""),
         QStringLiteral("边梁第2层钢束信息数据定义不全，请检查数据"), true},
        {"check, layer without its table",
         check + checkTendons + "insert into 后张法边梁钢束信息 values (2,'相同',0.1,1,0)",
         QStringLiteral("没有定义边梁第2层钢束信息"), false},
        {"check, layer without tendons",
         check + checkTendons + "insert into 后张法边梁钢束信息 values (2,'相同',0.1,1,0);" +
             Layer("边梁", 2, ""),
         QStringLiteral("没有定义边梁第2层钢束信息数据"), false},
        {"reinforced concrete in design mode, layer without its table",
         rc + "insert into 后张法边梁钢束信息 values (2,'相同',0.1,1,0)",
         QStringLiteral("没有定义边梁第2层钢束信息"), true},
        {"reinforced concrete in design mode, layer without tendons",
         rc + "insert into 后张法边梁钢束信息 values (2,'相同',0.1,1,0);" + Layer("边梁", 2, ""),
         QStringLiteral("没有定义边梁第2层钢束信息数据"), false},
        {"anchor right of the support",
         "insert into 后张法边梁钢束信息 values (1,'不同',0.1,1,0);" +
             Layer("边梁", 1, "(1,0.2,0.001,0)"),
         QStringLiteral("边梁第1层第1号钢束左锚点距支点距离不能大于０!"), true},
        {"distribution change at the support",
         "update 上构主跨纵向信息 set 主梁支点与跨中横向分配系数变化点到左支点距离=0",
         QStringLiteral("主梁支点与跨中横向分配系数变化点到左支点距离不能为0!"), true},
        {"hollow slab, flange 1e-30", hollow + "update 上构主跨抗扭刚度数组 set HBT5=1e-30",
         edgeSlabWithout("1.1979e-30"), true},
        {"middle girder's own sections without change points",
         "update 控制信息 set 边中梁截面是否相同='不同'; update 上构主跨抗扭刚度数组 set"
         " ZHBT1=1.4, ZHBT2=0.25, ZHBT5=0.18, ZHBT6=0.2, ZHBT7=0.5;"
         "delete from 上构主跨中梁纵向信息",
         QStringLiteral("没有定义上构主跨中梁纵向信息!"), true},
        {"more change points than the deck counts", "delete from 上构主跨边梁纵向信息;" + stations,
         QStringLiteral("上构主跨边梁纵向信息的截面变化点数应在1到50之间，而不是51"
                        "（实际桥梁不会超过此数）"),
         true},
        {"section type without node lines",
         "delete from 第1类截面参数; update 截面信息 set 组合后节线数=0 where 截面类型编号=1",
         QStringLiteral("截面信息第1行的组合后节线数应在2到100之间，而不是0"), true},
        {"composite section, node lines before compositing beyond the range",
         "update 截面信息 set 组合截面='是', 组合前节线数=101 where 截面类型编号=1",
         QStringLiteral(
             "截面信息第1行的组合前节线数应在0到100之间，而不是101（实际桥梁不会超过此数）"),
         true},
        {"check, arc ending beyond mid-span",
         check + checkTendons + "update 后张法边梁钢束验算信息 set X2=14",
         QStringLiteral("后张法边梁钢束验算信息第1行的钢束弯曲段终点15.1521超过跨中15，请检查X2(m)"
                        "和半径(m)（导线点应自锚点经弯起点、顶点向跨中排列）"),
         true},
        {"check, arc starting before the anchor",
         check + checkTendons + "update 后张法边梁钢束验算信息 set X2=2",
         QStringLiteral(
             "后张法边梁钢束验算信息第1行的钢束弯起点-4.13885在X1(m)-0.3之前，请检查X2(m)"
             "和半径(m)（导线点应自锚点经弯起点、顶点向跨中排列）"),
         true},
        {"reinforced concrete, tension steel at the section's top",
         rc + "update 普通钢筋信息 set 重心至梁底的距离=1.5",
         QStringLiteral("普通钢筋信息的重心至梁底的距离1.5不小于边梁第1号截面变化点的截面高度1.5"
                        "（第1类截面参数），钢筋不在截面之内"),
         true},
        {"diaphragm height typed in mm",
         "update 上构主跨纵向信息 set 每片梁的中横隔板数=3, 横隔板的高度=1600, 横隔板的厚度=0.16;"
         "update 截面信息 set 翼缘平均厚度=0.2",
         QStringLiteral(
             "上构主跨纵向信息的横隔板刚度项(m3)应在0到1000之间，而不是7.40906e+06"
             "（由横隔板的高度1600、横隔板的厚度0.16、主梁计算跨径30、每片梁的中横隔板数3"
             "及截面信息第1行的翼缘平均厚度0.2算得，请检查这些值，长度以m计）"),
         true},
        // b·h³ / (12·a) = 0.16 × (1e14)³ / (12 × 7.5) = 1.77778e39, beyond single precision.
        {"diaphragm height beyond single precision",
         "update 上构主跨纵向信息 set 每片梁的中横隔板数=3, 横隔板的高度=1e14, 横隔板的厚度=0.16;"
         "update 截面信息 set 翼缘平均厚度=0.2",
         QStringLiteral(
             "上构主跨纵向信息的横隔板刚度项(m3)应在0到1000之间，而不是1.77778e+39"
             "（由横隔板的高度1e+14、横隔板的厚度0.16、主梁计算跨径30、每片梁的中横隔板数3"
             "及截面信息第1行的翼缘平均厚度0.2算得，请检查这些值，长度以m计）"),
         true},
        {"anchor beyond the next span's support",
         "insert into 后张法边梁钢束信息 values (1,'不同',0.1,1,0);" +
             Layer("边梁", 1, "(1,-0.6,0.001,0)"),
         QStringLiteral("边梁第1层钢束信息第1行的左锚点至支点距离为-0.6，在相邻跨支座之外"
                        "（相邻跨支座之间的距离为0.5），锚点应在本跨主梁上"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RedLines(c.sql), QStringList{c.line});
        const std::vector<QString> refusals = EngineRefusals(db_);
        EXPECT_EQ(QStringList(refusals.begin(), refusals.end()),
                  c.refused ? QStringList{c.line} : QStringList());
    }
}

// Where one fault gives several lines, the first is its cause and a computation refuses with
// it: a section type's number that two 截面信息 rows share (or none has) before the change
// point left without its section, a change point or node line without its number before the
// order it upsets, no distance to the next span's support before the anchors it puts beyond
// that support. Where the fault upsets nothing the deck writes, its line is only shown.
TEST_F(DataCheck, TheCauseIsRefusedBeforeItsConsequences) {
    const std::string anchoredLeft = "insert into 后张法边梁钢束信息 values (1,'相同',0.1,1,0);" +
                                     Layer("边梁", 1, "(1,-0.3,0.001,0)");
    struct Case {
        const char* name;
        std::string sql;
        QStringList refused;  // all of them, in order; the red lines begin with them
        QString shownOnly;    // a red line that is not refused
    };
    const Case cases[] = {
        {"section type numbered as another, taken",
         "update 上构主跨边梁纵向信息 set 截面类型号=3 where 截面变化点序号=3;"
         "update 截面信息 set 截面类型编号=1 where 截面类型编号=3",
         {"截面信息中截面类型编号为1的行有2行，编号不可重复!",
          "上构主跨边梁纵向信息第3号截面变化点的截面类型3在截面信息中没有定义!"}},
        {"section type without its number, taken",
         "update 上构主跨边梁纵向信息 set 截面类型号=3 where 截面变化点序号=3;"
         "update 截面信息 set 截面类型编号=null where 截面类型编号=3",
         {"截面信息中有1行的截面类型编号为空，编号不可为空!",
          "上构主跨边梁纵向信息第3号截面变化点的截面类型3在截面信息中没有定义!"}},
        {"section type numbered as another, not taken",
         "update 截面信息 set 截面类型编号=2 where 截面类型编号=3",
         {},
         "截面信息中截面类型编号为2的行有2行，编号不可重复!"},
        // The last point (15 m) taken first: the next (0 m) before it, the last (5 m) short
        // of mid-span (15 m).
        {"last change point without its number",
         "update 上构主跨边梁纵向信息 set 截面变化点序号=null where 截面变化点序号=3",
         {"上构主跨边梁纵向信息中有1行的截面变化点序号为空，编号不可为空!",
          "边梁第1号截面变化点的距左支点的距离(m)应大于第1号截面变化点的15，而不是0",
          "边梁第2号截面变化点的距左支点的距离5未到跨中15，截面变化点应输入到主梁跨中"}},
        {"first change point without its number",
         "update 上构主跨边梁纵向信息 set 截面变化点序号=null where 截面变化点序号=1",
         {},
         "上构主跨边梁纵向信息中有1行的截面变化点序号为空，编号不可为空!"},
        {"top node line without its number",
         "update 第1类截面参数 set 变宽点序号=null where 变宽点序号=2",
         {"第1类截面参数中有1行的变宽点序号为空，编号不可为空!",
          "第1类截面参数第2行的至截面下缘高度(m)不应小于第1行的1.5，而不是0",
          "第1类截面参数第2行（最后一行）的至截面下缘高度(m)应大于第1行的1.5，而不是0"}},
        {"no distance to the next span's support, a tendon anchored left of the support",
         anchoredLeft + "update 上构主跨纵向信息 set 相邻跨支座之间的距离=0",
         {"相邻跨支座之间的距离不能为0!",
          "边梁第1层钢束信息第1行的左锚点至支点距离为-0.3，在相邻跨支座之外（相邻跨支座之间的"
          "距离为0），锚点应在本跨主梁上"}},
        {"no distance to the next span's support, every tendon anchored at it",
         "update 上构主跨纵向信息 set 相邻跨支座之间的距离=0",
         {},
         "相邻跨支座之间的距离不能为0!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList red = RedLines(c.sql);
        const std::vector<QString> refusals = EngineRefusals(db_);
        EXPECT_EQ(QStringList(refusals.begin(), refusals.end()), c.refused);
        EXPECT_EQ(red.mid(0, c.refused.size()), c.refused) << red.join('|').toStdString();
        if (!c.shownOnly.isEmpty()) {
            EXPECT_EQ(red, QStringList{c.shownOnly});
        }
    }
}

// The torsion array's values are held to their range before its stiffness is judged: a wild
// value is named by its range, not as a girder without torsional stiffness, however the
// stiffness would come out; a flange thickness of 0 keeps its own line beside it.
TEST_F(DataCheck, TheTorsionArraysRangesComeBeforeItsStiffness) {
    const std::string differ =
        "update 控制信息 set 边中梁截面是否相同='不同'; update 上构主跨抗扭刚度数组 set"
        " ZHBT1=1.4, ZHBT2=0.25, ZHBT5=0.18, ZHBT6=0.2, ZHBT7=0.5;";
    const std::string slab =
        "update 上构主跨抗扭刚度数组 set 主梁截面形式='实心板', HBT1=0.5, HBT3=1, HBT5=0.5;";
    struct Case {
        const char* name;
        std::string sql;
        QStringList red;  // refused: the first of them
    };
    const Case cases[] = {
        {"HBT2 −1e30",
         "update 上构主跨抗扭刚度数组 set HBT2=-1e30",
         {"边梁抗扭尺寸HBT2(m)应在0到100之间，而不是-1e+30"}},
        {"HBT2 −1",
         "update 上构主跨抗扭刚度数组 set HBT2=-1",
         {"边梁抗扭尺寸HBT2(m)应在0到100之间，而不是-1"}},
        {"HBT2 150",
         "update 上构主跨抗扭刚度数组 set HBT2=150",
         {"边梁抗扭尺寸HBT2(m)应在0到100之间，而不是150"}},
        {"HBT2 −1 and HBT5 0",
         "update 上构主跨抗扭刚度数组 set HBT2=-1, HBT5=0",
         {"边梁抗扭尺寸HBT2(m)应在0到100之间，而不是-1", "没有定义主梁抗扭刚度数组!"}},
        {"ZHBT2 1e30, sections differing",
         differ + "update 上构主跨抗扭刚度数组 set ZHBT2=1e30",
         {"中梁抗扭尺寸ZHBT2(m)应在0到100之间，而不是1e+30"}},
        {"ZHBT6 NaN, sections differing",
         differ + "update 上构主跨抗扭刚度数组 set ZHBT6='NaN'",
         {"中梁抗扭尺寸ZHBT6(m)应在0到100之间，而不是nan"}},
        {"slab, HBT1 to HBT8 NaN",
         slab + "update 上构主跨抗扭刚度数组 set HBT1='NaN', HBT2='NaN', HBT3='NaN',"
                " HBT4='NaN', HBT5='NaN', HBT6='NaN', HBT7='NaN', HBT8='NaN'",
         {"边梁抗扭尺寸HBT1(m)应在0到100之间，而不是nan",
          "边梁抗扭尺寸HBT2(m)应在0到100之间，而不是nan",
          "边梁抗扭尺寸HBT3(m)应在0到100之间，而不是nan",
          "边梁抗扭尺寸HBT4(m)应在0到100之间，而不是nan",
          "边梁抗扭尺寸HBT5(m)应在0到100之间，而不是nan",
          "边梁抗扭尺寸HBT6(m)应在0到100之间，而不是nan",
          "边梁抗扭尺寸HBT7(m)应在0到100之间，而不是nan",
          "边梁抗扭尺寸HBT8(m)应在0到100之间，而不是nan"}},
        // The middle girders of their own section without web or bulb and with a flange of
        // 1e-30 m: (b·t³/3)·(…) = 2.2·(1e-30)³/3 is 0 in single precision, named by the middle
        // girder's dimensions. A flange of 1 mm leaves them 2.2·(1e-3)³/3·(1 − 0.63·1e-3/2.2)
        // = 7.33e-10 m⁴, a twist under the first harmonic (G = 0.425·34500 MPa, a = π/30 m)
        // of 1/(14662.5·7.33e-10·0.010966) = 8.5e6, which the joint equations take.
        {"middle girder without web or bulb, flange 1e-30",
         differ + "update 上构主跨抗扭刚度数组 set ZHBT5=1e-30, ZHBT6=0, ZHBT7=0",
         {"中梁（T梁）的抗扭尺寸ZHBT1至ZHBT8得不出抗扭刚度（算得抗扭惯性矩为0m4），横向分配影响线"
          "无法计算，请检查上构主跨抗扭刚度数组"}},
        {"middle girder without web or bulb, flange 1 mm",
         differ + "update 上构主跨抗扭刚度数组 set ZHBT5=1e-3, ZHBT6=0, ZHBT7=0",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RedLines(c.sql), c.red);
        EXPECT_EQ(FirstEngineRefusal(db_),
                  c.red.isEmpty() ? std::nullopt : std::optional<QString>(c.red.front()));
    }
}

// Damaged data is named as what it is: a text that is no number by its table, row and column
// (as the deck writer refuses it, and no longer as a value below a bound), a settings table
// without its row, a change point without its number, a layer count that is no whole number,
// and the table of a girder without change points.
TEST_F(DataCheck, DamagedDataIsNamedAsWhatItIs) {
    const std::string check =
        "update 控制信息 set 计算信息='预应力筋验算';"
        "insert into 后张法边梁钢束验算信息 values "
        "(1,-0.3,1.2,8,0.1,30,0.0014,0.0038,1,1);";
    struct Case {
        const char* name;
        std::string sql;
        QStringList red;
        bool refused;  // the first of them
    };
    const Case cases[] = {
        {"carriageway 'abc'",
         "update 上构主跨横向信息 set 车行道宽度='abc'",
         {"表“上构主跨横向信息”第1行的车行道宽度的值“abc”不是数值，无法写入计算数据文件"},
         true},
        {"importance factor 'abc'",
         "update 控制信息 set 结构重要性系数='abc'",
         {"表“控制信息”第1行的结构重要性系数的值“abc”不是数值，无法写入计算数据文件"},
         true},
        {"distance '1.2.3'",
         "update 上构主跨边梁纵向信息 set 距左支点的距离='1.2.3' where 截面变化点序号=2",
         {"表“上构主跨边梁纵向信息”第2行的距左支点的距离的值“1.2.3”不是数值，无法写入计算数据"
          "文件"},
         true},
        {"no control row", "delete from 控制信息", {"没有定义控制信息!"}, true},
        {"no transverse row", "delete from 上构主跨横向信息", {"没有定义上构主跨横向信息!"}, true},
        {"no longitudinal row",
         "delete from 上构主跨纵向信息",
         {"没有定义上构主跨纵向信息!"},
         true},
        {"no change points",
         "delete from 上构主跨边梁纵向信息",
         {"没有定义上构主跨边梁纵向信息!"},
         true},
        {"change point without its number",
         "update 上构主跨边梁纵向信息 set 截面变化点序号=null where 截面变化点序号=1",
         {"上构主跨边梁纵向信息中有1行的截面变化点序号为空，编号不可为空!"},
         false},
        // The design's deck reads the layer by its count: refused as the deck writer words it;
        // a check's deck reads no layer.
        {"layer count 1e-07, design",
         "insert into 后张法边梁钢束信息 values (1e-07,'相同',0.1,1,0)",
         {"表“后张法边梁钢束信息”第1行的层数的值“1e-07”不是整数，无法写入计算数据文件"},
         true},
        {"layer count 1e-07, check",
         check + "insert into 后张法边梁钢束信息 values (1e-07,'相同',0.1,1,0)",
         {"后张法边梁钢束信息第1行的层数“1e-07”不是整数，请检查数据"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RedLines(c.sql), c.red);
        EXPECT_EQ(FirstEngineRefusal(db_),
                  c.refused ? std::optional<QString>(c.red.front()) : std::nullopt);
    }
}

// The special vehicle the internal-force engine computes where it is not the one entered: one
// of a single axle it computes as none, and on an urban deck it computes the class's standard
// vehicle in its place (城市A级: 60 + 140 + 140 + 200 + 160 = 700 kN on five axles; 城市B级:
// 60 + 120 + 120 = 300 kN on three). Named in the load group; the engines compute.
TEST_F(DataCheck, ASpecialVehicleTheEngineDoesNotComputeIsNamed) {
    const auto vehicle = [](int axles, const std::string& rows) {
        return "create table 特载信息 (GT1 double,GT2 double,GT3 double,GT4 double,GT5 double,"
               "GT6 double,GT7 double,特载轴位个数 double);"
               "insert into 特载信息 values (1.8,2,0.6,1.3,0.5,0.5,1," +
               std::to_string(axles) +
               ");"
               "drop table if exists 特载轴位个数;"
               "create table 特载轴位个数 (编号 int,坐标 double,轴重 double);"
               "insert into 特载轴位个数 values " +
               rows + ";";
    };
    const std::string four = vehicle(4, "(1,0,250),(2,1.2,250),(3,6,250),(4,7.2,250)");
    struct Case {
        const char* name;
        std::string sql;
        QStringList red;
    };
    const Case cases[] = {
        {"one axle",
         vehicle(1, "(1,0,500)"),
         {"特载信息的特载轴位个数为1：少于2个轴位的特载计算程序不计，特载内力为0，请输入特载的"
          "全部轴位"}},
        {"four axles on a highway deck", four, {}},
        {"four axles on 城市A级",
         four + "update 荷载信息 set 汽车荷载等级='城市A级'",
         {"汽车荷载等级为城市A级，计算程序以城市A级的标准车（5个轴，共700kN）计算特载，特载信息中"
          "的特载（4个轴，共1000kN）不参与计算"}},
        {"four axles on 城市B级",
         four + "update 荷载信息 set 汽车荷载等级='城市B级'",
         {"汽车荷载等级为城市B级，计算程序以城市B级的标准车（3个轴，共300kN）计算特载，特载信息中"
          "的特载（4个轴，共1000kN）不参与计算"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RedLines(c.sql), c.red);
        EXPECT_EQ(EngineRefusals(db_), std::vector<QString>());
    }
}

// The reinforced-concrete engine designs the middle girder of three girders or more: its
// tension steel at or above the top of the middle girder's own section is refused as the
// edge girder's is, with exactly three girders too.
TEST_F(DataCheck, TheTensionSteelIsHeldToTheMiddleGirdersSectionFromThreeGirders) {
    const std::string rc =
        "update 控制信息 set 结构类型='钢筋混凝土结构', 边中梁截面是否相同='不同';"
        "update 普通钢筋信息 set 纵向受拉钢筋直径=25, 重心至梁底的距离=1.4, 箍筋面积=1,"
        " 最大裂缝宽度=0.2, 剪力筋重叠宽=0, 混凝土箍筋承担剪力比=0.6;"
        "update 上构主跨抗扭刚度数组 set ZHBT1=1.4, ZHBT2=0.25, ZHBT5=0.18, ZHBT6=0.2, ZHBT7=0.5;"
        // The middle girder of type 3 (1.3 m high), the edge girder of type 1 (1.5 m).
        "update 上构主跨中梁纵向信息 set 截面类型号=3;";
    const QString middleSteel = QStringLiteral(
        "普通钢筋信息的重心至梁底的距离1.4不小于中梁第1号截面变化点的截面高度1.3"
        "（第3类截面参数），钢筋不在截面之内");
    for (const int girders : {2, 3, 5}) {
        SCOPED_TRACE(girders);
        const QStringList red =
            RedLines(rc + "update 上构主跨横向信息 set 主梁片数=" + std::to_string(girders));
        const QStringList expected = girders >= 3 ? QStringList{middleSteel} : QStringList();
        EXPECT_EQ(red, expected);
        const std::vector<QString> refusals = EngineRefusals(db_);
        EXPECT_EQ(QStringList(refusals.begin(), refusals.end()), expected);
    }
}

// The torsion constant takes the height of the section's top node line at mid-span as the
// internal-force engine finds it along the change points, interpolated where the girder's
// depth varies: a T girder 2.0 m high at the support and 1.0 m at 20 m is 2.0 − 15/20 × 1.0 =
// 1.25 m high at mid-span (15 m); with a bulb of HBT2 = 1.25 m, a flange of 0 and no bulb
// width its web has no height left (1.25 − 0 − 1.25) and the girder no torsional stiffness.
// The section of the change point before mid-span (2.0 m high) would leave it a web of
// 0.75 m.
TEST_F(DataCheck, TheSectionAtMidSpanIsTheOneTheEngineTakes) {
    const std::string varying =
        "insert into 截面信息 (截面类型编号, 组合截面, 组合前节线数, 组合后节线数, 上缘计算宽度,"
        " 下缘计算宽度) values (4,'否',2,2,1.6,0.5),(5,'否',2,2,1.6,0.5);"
        "create table 第4类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
        " 至下缘高度 double);"
        "insert into 第4类截面参数 values (1,0.4,0,0),(2,0.4,0,2.0);"
        "create table 第5类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,"
        " 至下缘高度 double);"
        "insert into 第5类截面参数 values (1,0.4,0,0),(2,0.4,0,1.0);"
        "delete from 上构主跨边梁纵向信息;"
        "insert into 上构主跨边梁纵向信息 values (1,0,4),(2,20,5);"
        "update 上构主跨抗扭刚度数组 set HBT1=1.5, HBT2=1.25, HBT5=0, HBT6=0.2, HBT7=0;";
    EXPECT_EQ(RedLines(varying), QStringList{"没有定义主梁抗扭刚度数组!"});
    EXPECT_EQ(FirstEngineRefusal(db_), QStringLiteral("没有定义主梁抗扭刚度数组!"));
    // A bulb 0.1 m lower leaves the web 0.1 m at mid-span: the girder keeps its stiffness.
    EXPECT_EQ(RedLines(varying + "update 上构主跨抗扭刚度数组 set HBT2=1.15"),
              QStringList{"没有定义主梁抗扭刚度数组!"});
    EXPECT_EQ(FirstEngineRefusal(db_), std::nullopt);
}

class CheckDialog : public HostedDialogTest<TFrm_CheckDB> {
  protected:
    void BeforeActivate() override { form_->FDataFile = QStringLiteral("/tmp/桥.vty"); }
    // The colour of the text at the start of each block (line).
    std::vector<QColor> Colours() const {
        std::vector<QColor> colours;
        for (QTextBlock b = form_->RichEdit1->document()->begin(); b.isValid(); b = b.next())
            colours.push_back(b.begin().fragment().charFormat().foreground().color());
        return colours;
    }
};

// Rows that share their number in a table the grids number 1 to n are named, table, column,
// number and how many rows hold it; the clean project names none.
TEST_F(DataCheck, RowsSharingTheirNumberAreNamed) {
    const struct {
        std::string sql;
        const char* line;
    } cases[] = {
        {"update 截面信息 set 截面类型编号=1 where 截面类型编号=2",
         "截面信息中截面类型编号为1的行有2行，编号不可重复!"},
        {"update 第2类截面参数 set 变宽点序号=2 where 变宽点序号=3",
         "第2类截面参数中变宽点序号为2的行有2行，编号不可重复!"},
        {"update 上构主跨边梁纵向信息 set 截面变化点序号=2 where 截面变化点序号=3",
         "上构主跨边梁纵向信息中截面变化点序号为2的行有2行，编号不可重复!"},
        {"update 控制信息 set 边中梁截面是否相同='不同';"
         "update 上构主跨中梁纵向信息 set 截面变化点序号=1",
         "上构主跨中梁纵向信息中截面变化点序号为1的行有2行，编号不可重复!"},
        {"drop table if exists 特载轴位个数; create table 特载轴位个数 (编号 int,坐标 double,轴重 "
         "double); insert into 特载轴位个数 values (1,0,100),(1,1.4,100),(1,3,100)",
         "特载轴位个数中编号为1的行有3行，编号不可重复!"},
        {"insert into 后张法边梁钢束信息 values (9,'相同',0.2,1,0)",
         "后张法边梁钢束信息中层数为9的行有2行，编号不可重复!"},
        {"insert into 后张法中梁钢束验算信息 (钢束编号) values (1),(1)",
         "后张法中梁钢束验算信息中钢束编号为1的行有2行，编号不可重复!"},
        {Layer("中梁", 3, "(1,0,0.001,0),(2,0,0.001,0),(2,0,0.001,0)"),
         "中梁第3层钢束信息中本层钢束编号为2的行有2行，编号不可重复!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(RedLines(c.sql).contains(QString::fromUtf8(c.line)));
    }
    for (const QString& line : RedLines(""))
        EXPECT_FALSE(line.contains(QStringLiteral("编号不可重复"))) << line.toStdString();
}

TEST_F(CheckDialog, BrokenProjectInRedCleanOneClosedInGreen) {
    Start(
        "update 控制信息 set 计算信息='预应力筋验算';"
        "insert into 后张法边梁钢束信息 values (1,'相同',0.1,3,0);");
    EXPECT_EQ(form_->Edit1->text(), QStringLiteral("/tmp/桥.vty"));
    form_->Button2Click();
    const QString all = form_->RichEdit1->toPlainText();
    EXPECT_TRUE(all.contains(QStringLiteral("没有定义主梁截面信息!\n")));
    const auto colours = Colours();
    const QStringList lines = all.split('\n');
    ASSERT_EQ(static_cast<int>(colours.size()), lines.size());
    const QColor red(255, 0, 0), green(0, 128, 0);
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(colours[i], lines[i].endsWith(QStringLiteral("......")) ? green : red)
            << lines[i].toStdString();
    EXPECT_EQ(lines.last(), kDataCheckDone);

    ExecSql(file_, std::string(kClean) +
                       "update 控制信息 set 计算信息='预应力筋设计';"
                       "delete from 后张法边梁钢束信息;" +
                       kTendons);
    form_->Button2Click();  // a second run starts from an empty box
    EXPECT_EQ(form_->RichEdit1->toPlainText().count(kDataCheckDone), 1);
    EXPECT_EQ(Colours().back(), green);
    EXPECT_FALSE(form_->RichEdit1->toPlainText().contains(QStringLiteral("没有定义")));
}

}  // namespace
