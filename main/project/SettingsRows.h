#pragma once
// The one-row settings tables read in many places, each read in one place. The first row is
// read: a table without a row reads as empty texts and null values; a missing table throws
// DatabaseError as FirstRow does; a row without one of the columns throws DatabaseError
// naming table and column, except the columns that older files lack until their dialog or
// the open adds them, which read as null (FieldValue).

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

#include "main/project/InputTableNames.h"  // the tables' names (re-exported)

namespace vantry {

// The row of "控制信息": the design code, the kind of girder and what the run computes.
struct ControlRow {
    QString code;           // 采用规范: "2004桥梁规范" or "85桥梁规范"
    QString structureType;  // 结构类型: "预应力混凝土结构" or "钢筋混凝土结构"
    QString calculation;    // 计算信息: design or check of the tendons, or given weights
    QString method;         // 预应力工艺: "后张法" or "先张法"
    QString member;         // 预应力构件: "A类构件" or "全预应力构件"
    QString sectionsAlike;  // 边中梁截面是否相同: "相同" or "不同"
    QString reinforcementAlike;  // 边中梁配筋是否相同: "相同" or "不同"
    // The numbers as stored (null when empty), for the checks that tell an empty value from
    // a text that is no number.
    QVariant importance;  // 结构重要性系数 γ0
    QVariant frequency;  // 简支梁结构基频 (Hz), stored by the computation (kFrequencyBeyondField)
    QVariant impact;  // 汽车荷载冲击系数 1 + μ, stored by the computation

    // γ0 as a number: 0 for an empty value.
    double importanceFactor() const { return importance.toDouble(); }
};

ControlRow ReadControlRow(QSqlDatabase db);

// The least frequency (Hz) beyond the field of six characters, three of them decimals, in
// which the distribution engine hands the girder's frequency back: a frequency of 100 Hz or
// more is stored as this value, which thus stands for "this or more".
inline constexpr double kFrequencyBeyondField = 100;

// The member class of 预应力构件, as the deck writes it and the crack diagram draws it: class A
// for "A类构件", fully prestressed for "全预应力构件", none for any other text (empty too),
// which a prestressed computation refuses.
enum class MemberClass { A, FullyPrestressed };
std::optional<MemberClass> MemberClassOf(const QString& member);

// In the rows below a number is kept as stored (null for an empty cell, a text that is no
// number as its text): the deck takes toDouble() / toInt() of it (0 for either), the input
// browser and the data check show or judge it as it stands.

// The row of "荷载信息": traffic, crowd and dead loads.
struct LoadRow {
    QString vehicle;            // 汽车荷载等级
    QString checkLoad;          // 验算荷载等级 (85 code)
    QVariant crawler;           // 是否考虑履带车: 1 with the crawler check load (85 code)
    QVariant sidewalkCrowd;     // 人行道人群集度
    QVariant deckCrowd;         // 全桥满布人群集度
    QVariant sidewalkDeadLoad;  // 人行道恒载
    QVariant railingDeadLoad;   // 栏杆恒载
    QVariant edgeDiaphragm;     // 边主梁一块横隔板重
    QVariant middleDiaphragm;   // 中主梁一块横隔板重
    QVariant erection;          // 安装方式: 0 precast, 100 cast in place, 50 partly both
    QVariant castWeight;        // 现浇重量, when partly cast in place
    QVariant axleCount;         // 特载轴位个数, for projects without the 特载信息 table
};

LoadRow ReadLoadRow(QSqlDatabase db);

// The row of "上构主跨横向信息": the cross-section of the deck.
struct TransverseInfoRow {
    QVariant carriagewayWidth;    // 车行道宽度
    QVariant leftSidewalk;        // 左侧人行道宽度
    QVariant rightSidewalk;       // 右侧人行道宽度
    QVariant laneCount;           // 行车道数
    QVariant girderCount;         // 主梁片数
    QVariant leftRailing;         // 左栏杆内侧坐标: inner face of the left railing
    QVariant edgeAxisToLeftEdge;  // 边梁中轴线至左边缘的距离
    QVariant edgeToMiddleAxes;    // 边中梁中轴线之间的距离
    QVariant middleAxes;          // 中梁中轴线之间的距离
    QVariant leftGirderToCapEnd;  // 左边梁至盖梁左端点距离
    QString edgeSymmetric;        // 边梁是否对称: "是" or "否"
    QString edgeMiddleAlike;      // 边中梁是否相同: "是" or "否"
    QVariant middleSurfacing;     // 车行道中央处铺装层厚度
    QVariant kerbSurfacing;       // 路缘石处铺装层厚度
    QVariant edgeJoint;           // 边梁现浇接缝宽
    QVariant middleJoint;         // 中梁现浇接缝宽
};

TransverseInfoRow ReadTransverseInfoRow(QSqlDatabase db);

// The row of "上构材料信息": unit weights and moduli of the girder, the cast parts and the
// surfacing, and the girder's concrete grade.
struct MaterialRow {
    QVariant precastWeight;     // 预制梁容重
    QVariant castWeight;        // 现浇部分容重
    QVariant surfacingWeight;   // 桥面铺装容重
    QVariant precastModulus;    // 预制梁弹性模量
    QVariant castModulus;       // 现浇部分弹性模量
    QVariant bendingReduction;  // 抗弯弹性模量折减系数
    QString concreteGrade;      // 预制梁混凝土强度等级: "C15" .. "C80"
};

MaterialRow ReadMaterialRow(QSqlDatabase db);

// The row of "上构主跨纵向信息": span, span gap and the diaphragms.
struct LongitudinalRow {
    QVariant span;                // 主梁计算跨径
    QVariant supportGap;          // 相邻跨支座之间的距离
    QVariant distributionChange;  // 主梁支点与跨中横向分配系数变化点到左支点距离
    QVariant diaphragmCount;      // 每片梁的中横隔板数
    QVariant diaphragmHeight;     // 横隔板的高度
    QVariant diaphragmThickness;  // 横隔板的厚度
};

LongitudinalRow ReadLongitudinalRow(QSqlDatabase db);

// The row of "上构主跨抗扭刚度数组": the girder shape and the eight torsion dimensions of the
// edge girder (HBT1..HBT8) and of a middle girder (ZHBT1..ZHBT8).
struct TorsionRow {
    QString shape;  // 主梁截面形式: "箱梁", "T梁", "实心板" or "空心板"
    std::array<QVariant, 8> edge;    // HBT1..HBT8
    std::array<QVariant, 8> middle;  // ZHBT1..ZHBT8
};

TorsionRow ReadTorsionRow(QSqlDatabase db);

// Nodes per girder across the deck for a girder shape: 2 for the cells of 箱梁 and 空心板, 1
// for T梁 and 实心板; 0 for any other text.
int GirderNodeCount(const QString& shape);

// The section code of a girder shape as the deck gives it (its control record's third value):
// 10 箱梁, 20 T梁, 40 实心板, 50 空心板, each 5 more where the middle girders' sections differ
// from the edge girder's; none for any other text.
std::optional<int> SectionCodeOf(const QString& shape, bool sectionsDiffer);

// Whether both sidewalks are as wide (左侧人行道宽度 and 右侧人行道宽度 as numbers): the deck's
// equal-sidewalk flag, by which the engines mirror the deck and compute half its girders.
bool SidewalksAlike(const TransverseInfoRow& transverse);

// The row of "预应力筋设计": the prestressing steel, its losses and the tendon layout rules.
struct PrestressDesignRow {
    QVariant tensileStandard;      // 预应力钢束抗拉强度标准值
    QVariant tensileDesign;        // 预应力钢束抗拉强度设计值
    QVariant modulus;              // 预应力钢束弹性模量
    QVariant controlStress;        // 预应力钢束张拉控制应力
    QVariant perBend;              // 预应力钢束每次起弯数
    QVariant anchorToTop;          // 锚头至梁顶最小距离
    QVariant edgeAnchorSpacing;    // 边梁锚头中心竖向最小间距
    QVariant middleAnchorSpacing;  // 中梁锚头中心竖向最小间距
    QVariant cutRate;              // 先张法钢束切断率
    QVariant cutPerStep;           // 先张法每次切断钢束的束数
    QVariant relaxation;           // 预应力钢束松弛系数
    QVariant bedTemperature;       // 台座温差
    QVariant ductFriction;         // 孔道摩阻系数
    QVariant anchorSlip;           // 锚具变形
    QVariant ductDeviation;        // 孔道偏差系数
    QVariant creep;                // 徐变系数终值
    QVariant shrinkage;            // 收缩应变终值
    QString estimateAlike;         // 边中梁钢束预估信息: "相同" or "不同"
};

// A missing 边中梁钢束预估信息 is a field error here: the deck and the views that show it read
// this.
PrestressDesignRow ReadPrestressDesignRow(QSqlDatabase db);
// The same as the tendon drawing reads it, at the project's load among other times: an
// estimateAlike that an older file lacks reads as empty, as ReadEstimateChoiceForLoad has it.
PrestressDesignRow ReadPrestressDesignRowForLoad(QSqlDatabase db);
// 边中梁钢束预估信息 as the project's load reads it (input tree, tendon drawing): empty while an
// older file lacks the column, which the reinforcement dialog adds. As a field error it
// would stop the load, and with it the way to that dialog.
QString ReadEstimateChoiceForLoad(QSqlDatabase db);

// The row of "普通钢筋信息": the ordinary reinforcement.
struct RebarRow {
    QString longGrade;           // 纵向受拉钢筋等级: "R235", "HRB335", "HRB400" or "KL400"
    QVariant longDiameter;       // 纵向受拉钢筋直径 (mm)
    QVariant longArea;           // 纵向受拉钢筋面积 (cm²)
    QVariant centroidToBottom;   // 重心至梁底的距离 (m)
    QString stirrupGrade;        // 箍筋等级
    QVariant stirrupArea;        // 箍筋面积 (cm²)
    QVariant crackWidth;         // 最大裂缝宽度
    QVariant shearOverlap;       // 剪力筋重叠宽 (mm)
    QVariant stirrupShearShare;  // 混凝土箍筋承担剪力比
};

RebarRow ReadRebarRow(QSqlDatabase db);

// The row of "注释信息": the title lines of the deck and the reports.
struct NotesRow {
    bool present = false;  // whether the table holds a row
    QString bridgeName;    // 桥梁名称
    QString designUnit;    // 设计单位
    QString computedBy;    // 计算者
    QString checkedBy;     // 复核者
    QString computeDate;   // 计算日期, as CalculationDateText wrote it
};

NotesRow ReadNotesRow(QSqlDatabase db);

// The row of "特载信息", the special vehicle. Its dialog makes the table; a project without
// it has no special vehicle (tableExists false, every value null).
struct SpecialVehicleRow {
    bool tableExists = false;
    std::array<QVariant, 7> gt;  // GT1..GT7, as the dialog enters them
    QVariant axleCount;          // 特载轴位个数: rows of the axle table of that name
};

SpecialVehicleRow ReadSpecialVehicleRow(QSqlDatabase db);

// The special vehicle's axle count as the deck gives it to the engines: 特载轴位个数 rounded
// to a whole number, 0 for none.
int SpecialVehicleAxleCount(const SpecialVehicleRow& vehicle);

}  // namespace vantry
