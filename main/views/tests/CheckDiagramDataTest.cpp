// The result rows of the check diagrams, profiles and influence line read from a small
// project fixture, and every diagram drawn from them. With LARKSPAN_DIAGRAM_SHOTS naming a
// folder, the pictures are also saved there to be looked at.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>

#include "main/project/ProjectDb.h"
#include "main/tables/InputTables.h"
#include "main/views/CheckDiagramData.h"

using namespace vantry::views;
using vantry::Exec;

namespace {

const char* kSections[] = {"支点截面", "1/8截面", "1/4截面", "3/8截面", "跨中截面"};

// The message of the database error a reader raises; empty when it raises none.
template <class Read>
QString ErrorOf(Read read) {
    try {
        read();
    } catch (const vantry::DatabaseError& e) {
        return e.message();
    }
    return {};
}

class ResultFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check_data"));
        db_.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db_.open());
        // The settings rows with every column their readers read, 控制信息 as an opened project
        // has it (the open's upgrade adds its last two columns).
        for (const char* table :
             {"上构主跨纵向信息", "上构材料信息", "上构主跨横向信息", "上构主跨抗扭刚度数组"})
            Exec(db_,
                 QString::fromStdString(vantry::CreateTableSql(*vantry::FindInputTable(table))));
        for (const char* sql : {
                 "insert into 上构主跨纵向信息 (主梁计算跨径) values (29.16)",
                 "insert into 上构材料信息 (预制梁混凝土强度等级) values ('C50')",
                 "create table 控制信息 (采用规范 text, 结构类型 text, 计算信息 text, "
                 "边中梁截面是否相同 text, 边中梁配筋是否相同 text, 预应力构件 text, "
                 "预应力工艺 text, 结构重要性系数 double, 简支梁结构基频 double, 汽车荷载冲击系数 "
                 "double)",
                 "insert into 控制信息 values ('2004桥梁规范', '预应力混凝土结构', '预应力筋验算', "
                 "'相同', '相同', '部分预应力A类构件', '后张法', 1.1, null, null)",
                 "insert into 上构主跨横向信息 (主梁片数) values (5)",
                 "insert into 上构主跨抗扭刚度数组 (主梁截面形式) values ('T梁')",
                 "create table 承载能力极限状态抗弯验算表 (梁号 text, 截面 text, 结构抗力 double, "
                 "作用效应 double, 受压区高度 double)",
                 "create table 正常使用极限状态正截面抗裂验算表 (梁号 text, 截面 text, "
                 "作用短期效应组合应力 double, 作用长期效应组合应力 double, 预加力产生应力 double)",
                 "create table 持久状况应力验算表 (梁号 text, 截面 text, 节线 text, 砼正应力 "
                 "double, "
                 "砼剪应力 double, 砼主拉应力 double, 砼主压应力 double)",
                 "create table 正常使用极限状态斜截面抗裂验算表 (梁号 text, 截面 text, 节线 "
                 "double, "
                 "主拉应力 double)",
                 "create table 节线特性表 (梁号 text, 截面位置 text, 节线号 double, 节线高 double, "
                 "节线宽 double)",
                 "create table 横向分配影响线 (梁号 varchar(10), 横坐标 double, 影响线值 double)",
             })
            Exec(db_, QString::fromUtf8(sql));
        // Flexure, stored mid-span first: M rises towards mid-span, R above it.
        const double effect[] = {5200, 4900, 3900, 2200, 0};
        const double resist[] = {7600, 7300, 6400, 4700, 2100};
        for (int i = 0; i < 5; ++i)
            Exec(db_,
                 QStringLiteral(
                     "insert into 承载能力极限状态抗弯验算表 values ('边梁', ?, ?, ?, 0.2)"),
                 {QString::fromUtf8(kSections[4 - i]), resist[i], effect[i]});
        for (int i = 0; i < 5; ++i) {
            const QString s = QString::fromUtf8(kSections[i]);
            Exec(db_,
                 QStringLiteral(
                     "insert into 正常使用极限状态正截面抗裂验算表 values ('边梁', ?, ?, ?, ?)"),
                 {s, -2.0 - 3 * i, -1.5 - 2.5 * i, 9.0 + i * 0.5});
            // Five node lines: bottom compression growing to mid-span, top below the flange.
            for (int k = 1; k <= 5; ++k)
                Exec(db_,
                     QStringLiteral(
                         "insert into 持久状况应力验算表 values ('边梁', ?, ?, ?, 0.5, 0.1, ?)"),
                     {s, QString::number(k), k == 1 ? 12.0 - 2 * i : (k == 3 ? 2.0 + 1.8 * i : 5.0),
                      -(4.0 + k)});
        }
        // 跨中截面 node lines of a T girder stored out of order: 0, 0.2, 1.4, 1.6 m.
        const double lines[][2] = {{0, 0.5}, {1.6, 1.8}, {0.2, 0.5}, {1.4, 0.2}};
        const double tension[] = {-0.02, -0.4, -0.3, -0.6};
        for (int k = 0; k < 4; ++k) {
            Exec(db_, QStringLiteral("insert into 节线特性表 values ('边梁', '跨中截面', ?, ?, ?)"),
                 {k + 1, lines[k][0], lines[k][1]});
            Exec(db_,
                 QStringLiteral("insert into 正常使用极限状态斜截面抗裂验算表 values ('边梁', "
                                "'跨中截面', ?, ?)"),
                 {k + 1, tension[k]});
        }
        // Girder 1 of five T girders 1.6 m apart, stored out of abscissa order.
        for (int j = 8; j >= 0; --j)
            Exec(db_, QStringLiteral("insert into 横向分配影响线 values ('1号梁', ?, ?)"),
                 {j * 0.8, 0.6 - 0.2 * j * 0.8 / 1.6});
    }
    void TearDown() override {
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("check_data"));
    }
    void Keep(const QImage& image, const QString& what) {
        const QByteArray folder = qgetenv("LARKSPAN_DIAGRAM_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(QString::fromLocal8Bit(folder));
        image.save(QString::fromLocal8Bit(folder) + QStringLiteral("/check_") + what + ".png");
    }
    template <class Draw>
    QImage Picture(Draw draw) {
        QImage image(760, 420, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        draw(p, image.size());
        return image;
    }
    QSqlDatabase db_;
};

}  // namespace

TEST_F(ResultFixture, RowsOfTheAlongSpanDiagrams) {
    const FlexureDiagramData f = LoadFlexureDiagram(db_, 1);
    EXPECT_EQ(f.effect[0], 5200);  // the first stored row is mid-span
    EXPECT_EQ(f.resistance[4], 2100);
    EXPECT_DOUBLE_EQ(f.span, 29.16);
    EXPECT_EQ(ErrorOf([&] { LoadFlexureDiagram(db_, 2); }),  // no middle girder rows
              QStringLiteral("承载能力极限状态抗弯验算表中中梁的数据不足五行"));

    const CrackDiagramData c = LoadCrackDiagram(db_, 1, 2.65);
    EXPECT_FALSE(c.fullyPrestressed);
    // 预应力构件 read as the deck reads it: of the dialog's two texts, only 全预应力构件 is fully
    // prestressed.
    for (const auto& [member, full] : {std::pair{"全预应力构件", true}, {"A类构件", false}}) {
        Exec(db_, QStringLiteral("update 控制信息 set 预应力构件=?"), {QString::fromUtf8(member)});
        EXPECT_EQ(LoadCrackDiagram(db_, 1, 2.65).fullyPrestressed, full) << member;
    }
    EXPECT_EQ(c.shortTerm[4], -14);
    EXPECT_EQ(c.prestress[0], 9);
    EXPECT_EQ(ErrorOf([&] { LoadCrackDiagram(db_, 2, 2.65); }),
              QStringLiteral("正常使用极限状态正截面抗裂验算表中中梁的支点截面无数据"));

    // Bottom = first row, top = third row from the end (node line 3 of five).
    const StressDiagramData s = LoadStressDiagram(db_, QStringLiteral("持久状况应力验算表"), 1);
    EXPECT_EQ(s.bottom[0], 12);
    EXPECT_DOUBLE_EQ(s.top[4], 2.0 + 7.2);
    EXPECT_EQ(ErrorOf([&] { LoadStressDiagram(db_, QStringLiteral("内力表"), 1); }),
              QStringLiteral("内力表不是应力验算表"));
    Exec(db_, QStringLiteral(
                  "delete from 持久状况应力验算表 where 截面='1/4截面' and 节线 in ('3','4','5')"));
    EXPECT_EQ(ErrorOf([&] { LoadStressDiagram(db_, QStringLiteral("持久状况应力验算表"), 1); }),
              QStringLiteral("持久状况应力验算表中边梁的1/4截面节线少于三条"));
}

// Five moment rows of 1号梁 but four shear rows; the combination 汽车 not stored.
TEST_F(ResultFixture, ForceRowsNeedFiveSectionsAndTheCombinationsColumn) {
    Exec(db_, QStringLiteral("create table 内力表 (梁号 text, 截面位置 text, 内力种类 text, "
                             "基本组合 double)"));
    for (int i = 0; i < 5; ++i) {
        Exec(db_, QStringLiteral("insert into 内力表 values ('1号梁', ?, '弯矩', ?)"),
             {QString::fromUtf8(kSections[i]), 1000.0 * i});
        if (i > 0)
            Exec(db_, QStringLiteral("insert into 内力表 values ('1号梁', ?, '剪力', ?)"),
                 {QString::fromUtf8(kSections[i]), 100.0 * i});
    }
    const auto d = LoadForceDiagram(db_, QStringLiteral("最大弯矩"), QStringLiteral("1号梁"),
                                    QStringLiteral("基本组合"));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->values[4], 4000);
    EXPECT_EQ(ErrorOf([&] {
                  LoadForceDiagram(db_, QStringLiteral("最大剪力"), QStringLiteral("1号梁"),
                                   QStringLiteral("基本组合"));
              }),
              QStringLiteral("内力表中1号梁的剪力不足五行"));
    EXPECT_EQ(ErrorOf([&] {
                  LoadForceDiagram(db_, QStringLiteral("最大弯矩"), QStringLiteral("1号梁"),
                                   QStringLiteral("汽车"));
              }),
              QStringLiteral("内力表中没有汽车列"));
}

// The stress table holds five rows of 跨中截面 and the node lines four: the fifth pairs
// with the last node line. The principal tension takes the node-line count.
TEST_F(ResultFixture, ProfilesPairRowByRow) {
    const auto pts = LoadStressProfile(db_, QStringLiteral("持久状况应力验算"),
                                       QStringLiteral("跨中截面"), QStringLiteral("砼主压应力"), 1);
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_EQ(pts[1].height, 1.6);
    EXPECT_EQ(pts[4].height, 1.4);
    EXPECT_EQ(pts[4].stress, -9);
    EXPECT_EQ(ErrorOf([&] {
                  LoadStressProfile(db_, QStringLiteral("持久状况应力验算"),
                                    QStringLiteral("跨中截面"), QStringLiteral("梁号"), 1);
              }),
              QStringLiteral("持久状况应力验算表中没有应力类别梁号"));
    const auto tension = LoadPrincipalTensionProfile(db_, QStringLiteral("跨中截面"), 1);
    ASSERT_EQ(tension.size(), 4u);
    EXPECT_EQ(tension[3].stress, -0.6);
    EXPECT_EQ(tension[3].width, 0.2);
}

TEST_F(ResultFixture, InfluenceLineInAbscissaOrder) {
    const InfluenceLineData d = LoadInfluenceLine(db_, QStringLiteral("1号梁"));
    ASSERT_EQ(d.points.size(), 9u);
    EXPECT_EQ(d.points.front().x, 0);
    EXPECT_DOUBLE_EQ(d.points.front().y, 0.6);
    EXPECT_NEAR(d.points.back().y, -0.2, 1e-12);
    EXPECT_EQ(d.shape, QStringLiteral("T梁"));
    EXPECT_EQ(d.girders, 5);
}

// Every kind drawn from the fixture (saved when asked for, to be looked at).
TEST_F(ResultFixture, EveryDiagramDraws) {
    const double fck = 32.4, ftk = 2.65;  // the fixture's C50
    FlexureDiagramData f = LoadFlexureDiagram(db_, 1);
    f.title = QStringLiteral("边梁承载能力极限状态抗弯验算");
    Keep(Picture([&](QPainter& p, QSize s) { EXPECT_TRUE(DrawBendingCapacityDiagram(p, s, f)); }),
         QStringLiteral("flexure"));
    CrackDiagramData c = LoadCrackDiagram(db_, 1, ftk);
    c.title = QStringLiteral("边梁正常使用极限状态正截面抗裂验算");
    Keep(Picture([&](QPainter& p, QSize s) { EXPECT_TRUE(DrawCrackCheckDiagram(p, s, c)); }),
         QStringLiteral("crack"));
    StressDiagramData st = LoadStressDiagram(db_, QStringLiteral("持久状况应力验算表"), 1);
    st.fck = fck;
    st.ftk = ftk;
    st.title = QStringLiteral("持久状况应力验算");
    Keep(Picture([&](QPainter& p, QSize s) { EXPECT_TRUE(DrawStressCheckDiagram(p, s, st)); }),
         QStringLiteral("stress"));
    SectionProfileData sp;
    sp.points = LoadStressProfile(db_, QStringLiteral("持久状况应力验算"),
                                  QStringLiteral("跨中截面"), QStringLiteral("砼主压应力"), 1);
    sp.title = QStringLiteral("持久状况应力验算跨中截面砼主压应力");
    sp.limitText = PrincipalCompressionLimitText(QStringLiteral("持久状况应力验算"),
                                                 QStringLiteral("砼主压应力"), fck);
    Keep(Picture([&](QPainter& p, QSize s) { EXPECT_TRUE(DrawSectionProfile(p, s, sp)); }),
         QStringLiteral("profile"));
    SectionProfileData pt;
    pt.points = LoadPrincipalTensionProfile(db_, QStringLiteral("跨中截面"), 1);
    pt.textThreshold = 0.01;
    pt.needsStress = true;
    pt.title = QStringLiteral("跨中截面正常使用极限状态斜截面抗裂验算");
    Keep(Picture([&](QPainter& p, QSize s) { EXPECT_TRUE(DrawSectionProfile(p, s, pt)); }),
         QStringLiteral("tension"));
    InfluenceLineData il = LoadInfluenceLine(db_, QStringLiteral("1号梁"));
    il.title = QStringLiteral("1号梁横向分配影响线");
    Keep(Picture([&](QPainter& p, QSize s) { EXPECT_TRUE(DrawInfluenceLine(p, s, il)); }),
         QStringLiteral("influence"));
}
