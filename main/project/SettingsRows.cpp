#include "SettingsRows.h"

#include <cmath>

#include "ProjectDb.h"
#include "ProjectTrees.h"
#include "main/project/StoredChoices.h"
#include "main/tables/TableNames.h"

namespace vantry {

namespace {

// The first row of a settings table, its columns by name as FieldValue reads them.
class RowReader {
  public:
    RowReader(QSqlDatabase db, const QString& table) : table_(table), row_(FirstRow(db, table)) {}
    QVariant value(const char* column) const { return value(QString::fromUtf8(column)); }
    QVariant value(const QString& column) const { return FieldValue(row_, table_, column); }
    static QString TextOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
    QVariant later(const char* column) const {
        return LaterFieldValue(row_, table_, QString::fromUtf8(column));
    }
    QString text(const char* column) const { return TextOf(value(column)); }
    // A column that older files lack, read as empty where it is missing.
    QString laterText(const char* column) const { return TextOf(later(column)); }
    bool present() const { return !row_.isEmpty(); }

  private:
    const QString& table_;
    QSqlRecord row_;
};

}  // namespace

ControlRow ReadControlRow(QSqlDatabase db) {
    const RowReader r(db, ControlTable());
    ControlRow c;
    c.code = r.text("采用规范");
    c.structureType = r.text("结构类型");
    c.calculation = r.text("计算信息");
    c.method = r.text("预应力工艺");
    c.member = r.text("预应力构件");
    c.sectionsAlike = r.text("边中梁截面是否相同");
    c.reinforcementAlike = r.text("边中梁配筋是否相同");
    c.importance = r.value("结构重要性系数");
    // Added by the open's upgrade; read as null by what runs before it.
    c.frequency = r.later("简支梁结构基频");
    c.impact = r.later("汽车荷载冲击系数");
    return c;
}

std::optional<MemberClass> MemberClassOf(const QString& member) {
    if (member == kMemberA)
        return MemberClass::A;
    if (member == kFullyPrestressed)
        return MemberClass::FullyPrestressed;
    return std::nullopt;
}

LoadRow ReadLoadRow(QSqlDatabase db) {
    const RowReader r(db, LoadTable());
    LoadRow l;
    l.vehicle = r.text("汽车荷载等级");
    l.checkLoad = r.text("验算荷载等级");
    l.crawler = r.value("是否考虑履带车");
    l.sidewalkCrowd = r.value("人行道人群集度");
    l.deckCrowd = r.value("全桥满布人群集度");
    l.sidewalkDeadLoad = r.value("人行道恒载");
    l.railingDeadLoad = r.value("栏杆恒载");
    l.edgeDiaphragm = r.value("边主梁一块横隔板重");
    l.middleDiaphragm = r.value("中主梁一块横隔板重");
    l.erection = r.value("安装方式");
    l.castWeight = r.value("现浇重量");
    l.axleCount = r.value("特载轴位个数");
    return l;
}

TransverseInfoRow ReadTransverseInfoRow(QSqlDatabase db) {
    const RowReader r(db, TransverseTable());
    TransverseInfoRow t;
    t.carriagewayWidth = r.value("车行道宽度");
    t.leftSidewalk = r.value("左侧人行道宽度");
    t.rightSidewalk = r.value("右侧人行道宽度");
    t.laneCount = r.value("行车道数");
    t.girderCount = r.value("主梁片数");
    t.leftRailing = r.value("左栏杆内侧坐标");
    t.edgeAxisToLeftEdge = r.value("边梁中轴线至左边缘的距离");
    t.edgeToMiddleAxes = r.value("边中梁中轴线之间的距离");
    t.middleAxes = r.value("中梁中轴线之间的距离");
    t.leftGirderToCapEnd = r.value("左边梁至盖梁左端点距离");
    t.edgeSymmetric = r.text("边梁是否对称");
    t.edgeMiddleAlike = r.text("边中梁是否相同");
    t.middleSurfacing = r.value("车行道中央处铺装层厚度");
    t.kerbSurfacing = r.value("路缘石处铺装层厚度");
    t.edgeJoint = r.value("边梁现浇接缝宽");
    t.middleJoint = r.value("中梁现浇接缝宽");
    return t;
}

MaterialRow ReadMaterialRow(QSqlDatabase db) {
    const RowReader r(db, MaterialTable());
    MaterialRow m;
    m.precastWeight = r.value("预制梁容重");
    m.castWeight = r.value("现浇部分容重");
    m.surfacingWeight = r.value("桥面铺装容重");
    m.precastModulus = r.value("预制梁弹性模量");
    m.castModulus = r.value("现浇部分弹性模量");
    m.bendingReduction = r.value("抗弯弹性模量折减系数");
    m.concreteGrade = r.text("预制梁混凝土强度等级");
    return m;
}

LongitudinalRow ReadLongitudinalRow(QSqlDatabase db) {
    const RowReader r(db, LongitudinalTable());
    LongitudinalRow l;
    l.span = r.value("主梁计算跨径");
    l.supportGap = r.value("相邻跨支座之间的距离");
    l.distributionChange = r.value("主梁支点与跨中横向分配系数变化点到左支点距离");
    l.diaphragmCount = r.value("每片梁的中横隔板数");
    l.diaphragmHeight = r.value("横隔板的高度");
    l.diaphragmThickness = r.value("横隔板的厚度");
    return l;
}

TorsionRow ReadTorsionRow(QSqlDatabase db) {
    const RowReader r(db, TorsionTable());
    TorsionRow t;
    t.shape = r.text("主梁截面形式");
    for (size_t i = 0; i < t.edge.size(); ++i) {
        t.edge[i] = r.value(QStringLiteral("HBT%1").arg(i + 1));
        t.middle[i] = r.value(QStringLiteral("ZHBT%1").arg(i + 1));
    }
    return t;
}

int GirderNodeCount(const QString& shape) {
    if (shape == QStringLiteral("箱梁") || shape == QStringLiteral("空心板"))
        return 2;
    if (shape == QStringLiteral("T梁") || shape == QStringLiteral("实心板"))
        return 1;
    return 0;
}

std::optional<int> SectionCodeOf(const QString& shape, bool sectionsDiffer) {
    static const std::pair<const char*, int> kCodes[] = {
        {"箱梁", 10}, {"T梁", 20}, {"实心板", 40}, {"空心板", 50}};
    for (const auto& [name, code] : kCodes)
        if (shape == QString::fromUtf8(name))
            return sectionsDiffer ? code + 5 : code;
    return std::nullopt;
}

bool SidewalksAlike(const TransverseInfoRow& transverse) {
    return transverse.leftSidewalk.toDouble() == transverse.rightSidewalk.toDouble();
}

namespace {

// estimateRequired: a missing 边中梁钢束预估信息 is a field error, else it reads as empty.
PrestressDesignRow readPrestressDesign(QSqlDatabase db, bool estimateRequired) {
    const RowReader r(db, PrestressDesignTable());
    PrestressDesignRow d;
    d.tensileStandard = r.value("预应力钢束抗拉强度标准值");
    d.tensileDesign = r.value("预应力钢束抗拉强度设计值");
    d.modulus = r.value("预应力钢束弹性模量");
    d.controlStress = r.value("预应力钢束张拉控制应力");
    d.perBend = r.value("预应力钢束每次起弯数");
    d.anchorToTop = r.value("锚头至梁顶最小距离");
    d.edgeAnchorSpacing = r.value("边梁锚头中心竖向最小间距");
    d.middleAnchorSpacing = r.value("中梁锚头中心竖向最小间距");
    d.cutRate = r.value("先张法钢束切断率");
    d.cutPerStep = r.value("先张法每次切断钢束的束数");
    d.relaxation = r.value("预应力钢束松弛系数");
    d.bedTemperature = r.value("台座温差");
    d.ductFriction = r.value("孔道摩阻系数");
    d.anchorSlip = r.value("锚具变形");
    d.ductDeviation = r.value("孔道偏差系数");
    d.creep = r.value("徐变系数终值");
    d.shrinkage = r.value("收缩应变终值");
    d.estimateAlike =
        estimateRequired ? r.text("边中梁钢束预估信息") : r.laterText("边中梁钢束预估信息");
    return d;
}

}  // namespace

PrestressDesignRow ReadPrestressDesignRow(QSqlDatabase db) {
    return readPrestressDesign(db, true);
}

PrestressDesignRow ReadPrestressDesignRowForLoad(QSqlDatabase db) {
    return readPrestressDesign(db, false);
}

QString ReadEstimateChoiceForLoad(QSqlDatabase db) {
    return RowReader(db, PrestressDesignTable()).laterText("边中梁钢束预估信息");
}

RebarRow ReadRebarRow(QSqlDatabase db) {
    const RowReader r(db, RebarTable());
    RebarRow b;
    b.longGrade = r.text("纵向受拉钢筋等级");
    b.longDiameter = r.value("纵向受拉钢筋直径");
    // Older files lack it until the reinforcement dialog adds it; the views that read this
    // row without showing it open them all the same.
    b.longArea = r.later("纵向受拉钢筋面积");
    b.centroidToBottom = r.value("重心至梁底的距离");
    b.stirrupGrade = r.text("箍筋等级");
    b.stirrupArea = r.value("箍筋面积");
    b.crackWidth = r.value("最大裂缝宽度");
    b.shearOverlap = r.value("剪力筋重叠宽");
    b.stirrupShearShare = r.value("混凝土箍筋承担剪力比");
    return b;
}

NotesRow ReadNotesRow(QSqlDatabase db) {
    const RowReader r(db, NotesTable());
    NotesRow n;
    n.present = r.present();
    n.bridgeName = r.text("桥梁名称");
    n.designUnit = r.text("设计单位");
    n.computedBy = r.text("计算者");
    n.checkedBy = r.text("复核者");
    n.computeDate = r.text("计算日期");
    return n;
}

SpecialVehicleRow ReadSpecialVehicleRow(QSqlDatabase db) {
    SpecialVehicleRow v;
    if (!TableExists(db, SpecialVehicleTable()))
        return v;
    v.tableExists = true;
    const RowReader r(db, SpecialVehicleTable());
    for (size_t i = 0; i < v.gt.size(); ++i)
        v.gt[i] = r.value(QStringLiteral("GT%1").arg(i + 1));
    v.axleCount = r.value("特载轴位个数");
    return v;
}

int SpecialVehicleAxleCount(const SpecialVehicleRow& vehicle) {
    return static_cast<int>(std::lround(vehicle.axleCount.toDouble()));
}

}  // namespace vantry
