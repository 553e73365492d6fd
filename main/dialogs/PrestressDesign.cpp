#include "PrestressDesign.h"

#include <QPainter>
#include <QSqlRecord>

#include "main/dialogs/DialogFont.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectTrees.h"
#include "main/project/SettingsRows.h"
#include "main/tables/InputTables.h"

namespace vantry {

namespace {

QString q(const QString& identifier) {
    return QuoteIdentifier(identifier);
}

QString textOf(const QSqlRecord& r, const QString& column) {
    if (r.isEmpty() || r.indexOf(column) < 0 || r.value(column).isNull())
        return {};
    const QVariant v = r.value(column);
    bool numeric = false;
    const double d = v.toDouble(&numeric);
    if (numeric && v.typeId() != QMetaType::QString)
        return FloatToText(d);
    return v.toString();
}

// A typed number, an empty text as no value; a text that is no number is named by its
// caption.
QVariant numberOrNull(const QString& text, bool integer, const QString& caption) {
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType(integer ? QMetaType::Int : QMetaType::Double));
    if (integer)
        return TextToInt(text, caption);
    return TextToFloat(text, caption);
}

}  // namespace

PrestressControl LoadPrestressControl(QSqlDatabase db) {
    const ControlRow c = ReadControlRow(db);
    return {c.structureType, c.calculation, c.method, c.reinforcementAlike};
}

PageArrangement PagesFor(const PrestressControl& c) {
    PageArrangement a;
    if (c.structure == kReinforcedConcrete) {
        a.active = DesignPage::Reinforcement;
        a.caption = kReinforcedConcrete;
    } else if (c.calculation == kTendonCheck) {
        a.tabs = {DesignPage::Basic, DesignPage::Loss};
        a.arrangeLoss = true;
        a.lossPretensioned = c.method == kPretensioned;
        a.lossCaption = a.lossPretensioned ? QStringLiteral("先张法预应力损失计算参数")
                                           : QStringLiteral("后张法预应力损失计算参数");
    } else if (c.calculation == kTendonDesign && c.structure == kPrestressed &&
               c.method == kPretensioned) {
        a.tabs = {DesignPage::Basic, DesignPage::PreDesign, DesignPage::Estimate};
    } else if (c.calculation == kTendonDesign && c.structure == kPrestressed &&
               c.method == kPostTensioned) {
        a.tabs = {DesignPage::Basic, DesignPage::PostDesign, DesignPage::Estimate};
    } else {
        a.unchanged = true;
    }
    return a;
}

std::array<bool, 7> LossRowsShown(bool pretensioned) {
    if (pretensioned)
        return {true, true, true, true, false, false, false};
    return {false, true, true, true, true, true, true};
}

// ---- The two one-row tables ----------------------------------------------------------------

const std::vector<BoundColumn>& BoundColumns() {
    static const std::vector<BoundColumn> columns = [] {
        std::vector<BoundColumn> c;
        const TableDef* t = FindInputTable(PrestressDesignTable().toStdString());
        for (const ColumnDef& col : t->columns) {
            const QString name = QString::fromStdString(col.name);
            if (name == kEstimateAlikeColumn)
                continue;
            c.push_back({name, col.declType == "int"});
        }
        return c;
    }();
    return columns;
}

QString BoundCaption(const QString& column) {
    static const std::map<QString, QString> captions = {
        {QStringLiteral("预应力钢束抗拉强度标准值"), QStringLiteral("抗拉强度标准值(Mpa)")},
        {QStringLiteral("预应力钢束抗拉强度设计值"), QStringLiteral("抗拉强度设计值(Mpa)")},
        {QStringLiteral("预应力钢束弹性模量"), QStringLiteral("弹性模量(Mpa)")},
        {QStringLiteral("预应力钢束张拉控制应力"), QStringLiteral("张拉控制应力(Mpa)")},
        {QStringLiteral("预应力钢束每次起弯数"), QStringLiteral("钢束每次弯起数")},
        {QStringLiteral("锚头至梁顶最小距离"), QStringLiteral("锚头至梁顶的最小距离(m)")},
        {QStringLiteral("边梁锚头中心竖向最小间距"), QStringLiteral("边梁锚头中心竖向最小间距(m)")},
        {QStringLiteral("中梁锚头中心竖向最小间距"), QStringLiteral("中梁锚头中心竖向最小间距(m)")},
        {QStringLiteral("先张法钢束切断率"), QStringLiteral("先张法钢束切断率(%)")},
        {QStringLiteral("先张法每次切断钢束的束数"), QStringLiteral("先张法每次切断钢束的束数")},
        {QStringLiteral("预应力钢束松弛系数"), QStringLiteral("松弛系数ξ")},
        {QStringLiteral("台座温差"), QStringLiteral("台座温差(°C)")},
        {QStringLiteral("孔道摩阻系数"), QStringLiteral("摩擦系数μ")},
        {QStringLiteral("锚具变形"), QStringLiteral("锚具变形(m)")},
        {QStringLiteral("孔道偏差系数"), QStringLiteral("偏差系数k")},
        {QStringLiteral("徐变系数终值"), QStringLiteral("徐变系数终值φ")},
        {QStringLiteral("收缩应变终值"), QStringLiteral("收缩应变终值εcs")}};
    const auto it = captions.find(column);
    return it != captions.end() ? it->second : column;
}

void UpgradeReinforcementTables(QSqlDatabase db) {
    EnsureColumn(db, RebarTable(), QStringLiteral("纵向受拉钢筋面积"), QStringLiteral("double"));
    EnsureColumn(db, PrestressDesignTable(), kEstimateAlikeColumn, QStringLiteral("varchar(6)"));
}

BoundTexts LoadBoundTexts(QSqlDatabase db) {
    const QSqlRecord r = FirstRow(db, PrestressDesignTable());
    BoundTexts texts;
    for (const BoundColumn& c : BoundColumns())
        texts[c.name] = textOf(r, c.name);
    return texts;
}

bool LoadEstimateAlike(QSqlDatabase db) {
    // Only 不同 gives the middle girder its own estimate (the tree, the drawing, the deck and
    // the layer check): an empty choice, as the column added to an older file holds, is alike.
    return ReadPrestressDesignRow(db).estimateAlike != kDifferent;
}

RebarTexts LoadRebarTexts(QSqlDatabase db) {
    const QSqlRecord r = FirstRow(db, RebarTable());
    RebarTexts t;
    t.pLongGrade = t.rLongGrade = textOf(r, QStringLiteral("纵向受拉钢筋等级"));
    t.pStirrupGrade = t.rStirrupGrade = textOf(r, QStringLiteral("箍筋等级"));
    t.pLongArea = textOf(r, QStringLiteral("纵向受拉钢筋面积"));
    t.pCentroid = t.rCentroid = textOf(r, QStringLiteral("重心至梁底的距离"));
    t.pStirrupArea = t.rStirrupArea = textOf(r, QStringLiteral("箍筋面积"));
    t.rDiameter = textOf(r, QStringLiteral("纵向受拉钢筋直径"));
    t.crackWidth = textOf(r, QStringLiteral("最大裂缝宽度"));
    t.overlap = textOf(r, QStringLiteral("剪力筋重叠宽"));
    t.shearRatio = textOf(r, QStringLiteral("混凝土箍筋承担剪力比"));
    return t;
}

void SaveReinforcement(QSqlDatabase db, const ReinforcementSave& s) {
    const RebarTexts& t = s.rebar;
    ColumnValues rebar;
    // A typed number of 配筋信息 for its column, named by its field's caption.
    const auto number = [](const char* column, const QString& text, const QString& caption) {
        return std::pair<QString, QVariant>{QString::fromUtf8(column), TextToFloat(text, caption)};
    };
    if (s.control.structure == kPrestressed) {
        rebar = {
            {QStringLiteral("纵向受拉钢筋等级"), StoredText(t.pLongGrade)},
            {QStringLiteral("纵向受拉钢筋面积"),
             t.pLongArea.trimmed().isEmpty() ? 0.0 : TextToFloat(t.pLongArea, kLongAreaCaption)},
            number("重心至梁底的距离", t.pCentroid, kCentroidCaption),
            {QStringLiteral("箍筋等级"), StoredText(t.pStirrupGrade)},
            number("箍筋面积", t.pStirrupArea, kStirrupAreaCaption)};
    } else {
        rebar = {{QStringLiteral("纵向受拉钢筋等级"), StoredText(t.rLongGrade)},
                 {QStringLiteral("纵向受拉钢筋直径"), TextToInt(t.rDiameter, kDiameterCaption)},
                 number("重心至梁底的距离", t.rCentroid, kCentroidCaption),
                 {QStringLiteral("箍筋等级"), StoredText(t.rStirrupGrade)},
                 number("箍筋面积", t.rStirrupArea, kStirrupAreaCaption),
                 number("最大裂缝宽度", t.crackWidth, kCrackWidthCaption),
                 number("剪力筋重叠宽", t.overlap, kOverlapCaption),
                 number("混凝土箍筋承担剪力比", t.shearRatio, kShearRatioCaption)};
    }
    ColumnValues design;
    if (s.estimateAlike)
        design.push_back({kEstimateAlikeColumn, *s.estimateAlike ? kAlike : kDifferent});
    for (const BoundColumn& c : BoundColumns()) {
        const auto it = s.changedBound.find(c.name);
        if (it != s.changedBound.end())
            design.push_back({c.name, numberOrNull(it->second, c.integer, BoundCaption(c.name))});
    }
    std::vector<std::pair<QString, ColumnValues>> tables = {{RebarTable(), rebar}};
    if (!design.empty())
        tables.push_back({PrestressDesignTable(), design});
    UpdateSettingsRows(db, tables);
}

// ---- Tendon estimate -----------------------------------------------------------------------

std::map<int, QString> EstimateTitles(const QString& method) {
    if (method == kPostTensioned)
        return {{2, QStringLiteral("重心至梁底距离(m)")}, {4, QStringLiteral("起弯角(°)")}};
    if (method == kPretensioned)
        return {{1, QStringLiteral("重心至梁底距离(m)")}, {3, QStringLiteral("每根钢筋面积(m^2)")}};
    return {};
}

std::optional<int> LayerEditorRows(Girder girder, const QString& layerType, int count) {
    if (girder == Girder::Edge && count == 0)
        return std::nullopt;
    const int rows = layerType == kAlike ? 1 : count;
    if (rows <= 0)
        return std::nullopt;
    return rows;
}

std::optional<QString> CheckLayerTables(QSqlDatabase db, Girder girder) {
    const QString estimate = *EstimateTable(kPostTensioned, girder);
    const auto layers =
        SelectAll(db, QStringLiteral("Select * From %1 Order By rowid").arg(q(estimate)));
    // The i-th row as stored goes with the i-th layer table, whatever its 层数 holds.
    for (size_t i = 0; i < layers.size(); ++i) {
        const QSqlRecord& layer = layers[i];
        const QString name = LayerTable(girder, static_cast<int>(i) + 1);
        if (!TableExists(db, name))
            return QStringLiteral("没有定义") + name;
        const auto tendons =
            SelectAll(db, QStringLiteral("Select * From %1 Order By rowid").arg(q(name)));
        const double lastArea =
            tendons.empty() ? 0.0 : DoubleField(tendons.back(), QStringLiteral("钢束面积"));
        if (TextField(layer, kLayerTypeColumn) == kDifferent) {
            if (static_cast<int>(tendons.size()) != IntField(layer, kLayerCountColumn) ||
                !(lastArea > 0))
                return name + QStringLiteral("不全,") + kLayerHint;
        } else if (!(lastArea > 0)) {
            return QStringLiteral("没有定义") + name;
        }
    }
    return std::nullopt;
}

std::optional<QString> CheckDesignLayers(QSqlDatabase db, const PrestressControl& c) {
    if (c.structure != kPrestressed || c.calculation != kTendonDesign || c.method != kPostTensioned)
        return std::nullopt;
    if (auto m = CheckLayerTables(db, Girder::Edge))
        return m;
    if (c.alike == kDifferent && ReadPrestressDesignRow(db).estimateAlike == kDifferent)
        return CheckLayerTables(db, Girder::Middle);
    return std::nullopt;
}

// ---- Remark pictures ----------------------------------------------------------------------

const std::array<std::array<double, 8>, 5>& CodeTableValues(bool creep) {
    // Columns: notional thickness 100, 200, 300, >= 600 mm at 40% <= RH < 70%, then the same
    // at 70% <= RH < 99%.
    static const std::array<std::array<double, 8>, 5> creepValues = {{
        {3.23, 2.88, 2.68, 2.39, 2.33, 2.15, 2.04, 1.88},  // loaded at 7 days
        {2.83, 2.51, 2.35, 2.09, 2.04, 1.89, 1.79, 1.65},  // 14
        {2.48, 2.20, 2.06, 1.83, 1.79, 1.65, 1.58, 1.44},  // 28
        {2.14, 1.91, 1.78, 1.58, 1.55, 1.43, 1.36, 1.25},  // 60
        {1.99, 1.76, 1.65, 1.46, 1.44, 1.33, 1.26, 1.16},  // 90
    }};
    static const std::array<std::array<double, 8>, 5> shrinkValues = {{
        {0.50, 0.45, 0.38, 0.25, 0.30, 0.26, 0.23, 0.15},  // prestress transfer at 3 to 7 days
        {0.43, 0.41, 0.36, 0.24, 0.25, 0.24, 0.21, 0.14},  // 14
        {0.38, 0.38, 0.34, 0.23, 0.22, 0.22, 0.20, 0.13},  // 28
        {0.31, 0.34, 0.32, 0.22, 0.18, 0.20, 0.19, 0.12},  // 60
        {0.27, 0.32, 0.30, 0.21, 0.16, 0.19, 0.18, 0.12},  // 90
    }};
    return creep ? creepValues : shrinkValues;
}

void DrawCodeTable(QImage& image, bool creep) {
    static const char* const ages[2][5] = {{"3~7", "14", "28", "60", "90"},
                                           {"7", "14", "28", "60", "90"}};
    const auto& values = CodeTableValues(creep);

    QPainter p(&image);
    p.fillRect(image.rect(), Qt::white);
    const QFont font = DialogFont(10);
    p.setFont(font);
    p.setPen(Qt::black);
    const int W = image.width();
    const int left = 40, top = 14, rowH = 16;
    const int colW = (W - 2 - left) / 8;
    const int right = left + 8 * colW;
    p.drawText(QRect(0, 0, W, top), Qt::AlignCenter,
               creep ? QStringLiteral("混凝土徐变系数终极值φ(tu,t0)  (表6.2.7)")
                     : QStringLiteral("混凝土收缩应变终极值εcs(tu,t0)×10³  (表6.2.7)"));
    const int bottom = top + 3 * rowH + 5 * rowH;
    p.drawRect(1, top, right - 1, bottom - top);
    // Header: humidity ranges, then the notional thicknesses.
    p.drawLine(left, top, left, bottom);
    // The humidity ranges divide the table, but not the thickness title that spans both.
    p.drawLine(left + 4 * colW, top, left + 4 * colW, top + rowH);
    p.drawLine(left + 4 * colW, top + 2 * rowH, left + 4 * colW, bottom);
    p.drawLine(left, top + rowH, right, top + rowH);
    p.drawLine(1, top + 3 * rowH, right, top + 3 * rowH);
    p.drawText(QRect(left, top, 4 * colW, rowH), Qt::AlignCenter, QStringLiteral("40%≤RH<70%"));
    p.drawText(QRect(left + 4 * colW, top, 4 * colW, rowH), Qt::AlignCenter,
               QStringLiteral("70%≤RH<99%"));
    p.drawText(QRect(1, top, left - 1, 3 * rowH), Qt::AlignCenter | Qt::TextWordWrap,
               creep ? QStringLiteral("加载龄期(d)") : QStringLiteral("传力龄期(d)"));
    const char* thickness[] = {"100", "200", "300", "≥600"};
    p.drawText(QRect(left, top + rowH, 8 * colW, rowH), Qt::AlignCenter,
               QStringLiteral("理论厚度h(mm)"));
    p.drawLine(left, top + 2 * rowH, right, top + 2 * rowH);
    for (int c = 0; c < 8; ++c) {
        const int x = left + c * colW;
        if (c % 4)
            p.drawLine(x, top + 2 * rowH, x, bottom);
        p.drawText(QRect(x, top + 2 * rowH, colW, rowH), Qt::AlignCenter,
                   QString::fromUtf8(thickness[c % 4]));
    }
    for (int r = 0; r < 5; ++r) {
        const int y = top + (3 + r) * rowH;
        if (r)
            p.drawLine(1, y, right, y);
        p.drawText(QRect(1, y, left - 1, rowH), Qt::AlignCenter,
                   QString::fromUtf8(ages[creep ? 1 : 0][r]));
        for (int c = 0; c < 8; ++c) {
            const double v = values[r][c];
            p.drawText(QRect(left + c * colW, y, colW, rowH), Qt::AlignCenter,
                       QString::number(v, 'f', 2));
        }
    }
}

}  // namespace vantry
