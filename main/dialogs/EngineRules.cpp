#include "EngineRules.h"

#include <QSqlRecord>
#include <algorithm>

#include "main/project/ProjectDb.h"
#include "main/tables/InputTables.h"

namespace vantry {

namespace {

using engine::deck::EnteredValue;
using engine::deck::EnteredWhen;

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The stations' list of a section block, as the engines' bounds name it.
constexpr std::string_view kStationList = "截面变化点位置";

bool isBlank(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// The values of the row being saved, then the stored first rows.
class Lookup {
  public:
    Lookup(QSqlDatabase db, QString table, const ColumnValues* values)
        : db_(db), table_(std::move(table)), values_(values) {}

    QVariant value(const QString& table, const QString& column) const {
        if (values_ != nullptr && table == table_)
            for (const auto& [name, v] : *values_)
                if (name == column)
                    return v;
        if (!TableExists(db_, table))
            return {};
        const QSqlRecord r = FirstRow(db_, table);
        return r.indexOf(column) < 0 ? QVariant() : r.value(column);
    }

    bool applies(EnteredWhen when) const {
        const auto control = [&](const char* column) {
            return value(QStringLiteral("控制信息"), QString::fromUtf8(column)).toString();
        };
        const bool prestressed = control("结构类型") == QStringLiteral("预应力混凝土结构");
        switch (when) {
            case EnteredWhen::Always:
                return true;
            case EnteredWhen::Prestressed:
                return prestressed;
            case EnteredWhen::Pretensioned:
                return prestressed && control("预应力工艺") == QStringLiteral("先张法");
            case EnteredWhen::PostTensioned:
                return prestressed && control("预应力工艺") == QStringLiteral("后张法");
            case EnteredWhen::ReinforcedConcrete:
                return control("结构类型") == QStringLiteral("钢筋混凝土结构");
            case EnteredWhen::PartlyCast:
                return value(QStringLiteral("荷载信息"), QStringLiteral("安装方式")).toInt() == 50;
            case EnteredWhen::SpecialVehicle:
                return value(QStringLiteral("特载信息"), QStringLiteral("特载轴位个数"))
                           .toDouble() > 0;
            case EnteredWhen::TwoGirders:
                return value(QStringLiteral("上构主跨横向信息"), QStringLiteral("主梁片数"))
                           .toDouble() >= 2;
            case EnteredWhen::ThreeGirders:
                return value(QStringLiteral("上构主跨横向信息"), QStringLiteral("主梁片数"))
                           .toDouble() >= 3;
            case EnteredWhen::PostTensionedCheck:
            case EnteredWhen::PretensionedCheck:
            case EnteredWhen::PostTensionedMiddleCheck:
            case EnteredWhen::PretensionedMiddleCheck: {
                const bool post = when == EnteredWhen::PostTensionedCheck ||
                                  when == EnteredWhen::PostTensionedMiddleCheck;
                const bool middle = when == EnteredWhen::PostTensionedMiddleCheck ||
                                    when == EnteredWhen::PretensionedMiddleCheck;
                return prestressed && control("计算信息") == QStringLiteral("预应力筋验算") &&
                       control("预应力工艺") ==
                           (post ? QStringLiteral("后张法") : QStringLiteral("先张法")) &&
                       (!middle || control("边中梁配筋是否相同") == QStringLiteral("不同"));
            }
            case EnteredWhen::PostTensionedDesign:
            case EnteredWhen::PretensionedDesign:
            case EnteredWhen::PostTensionedMiddleDesign:
            case EnteredWhen::PretensionedMiddleDesign: {
                const bool post = when == EnteredWhen::PostTensionedDesign ||
                                  when == EnteredWhen::PostTensionedMiddleDesign;
                const bool middle = when == EnteredWhen::PostTensionedMiddleDesign ||
                                    when == EnteredWhen::PretensionedMiddleDesign;
                if (!prestressed || control("计算信息") != QStringLiteral("预应力筋设计") ||
                    control("预应力工艺") !=
                        (post ? QStringLiteral("后张法") : QStringLiteral("先张法")))
                    return false;
                return !middle ||
                       (control("边中梁配筋是否相同") == QStringLiteral("不同") &&
                        value(QStringLiteral("预应力筋设计"), QStringLiteral("边中梁钢束预估信息"))
                                .toString() == QStringLiteral("不同"));
            }
        }
        return false;
    }

  private:
    QSqlDatabase db_;
    QString table_;
    const ColumnValues* values_;
};

// Why an entered value breaks its rule, or none. what names the row of an item table.
std::optional<QString> breach(const EnteredValue& e, const QVariant& stored, const QString& what) {
    double entered = 0;
    if (!isBlank(stored)) {
        bool ok = false;
        entered = stored.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;  // the deck's own check names a text that is no number
    }
    const QString shown = isBlank(stored) ? QStringLiteral("空值") : RuleNumber(entered);
    const QString name = text(e.name.empty() ? e.rule->name : e.name);
    const double deck = entered * e.scale;
    if (!engine::deck::InRange(*e.rule, deck)) {
        QString message = QStringLiteral("%1%2应在%3到%4之间，而不是%5")
                              .arg(what, name, RuleNumber(e.rule->low / e.scale),
                                   RuleNumber(e.rule->high / e.scale), shown);
        // A note on the upper limit ("实际桥梁不会超过此数") says nothing about a value too
        // small.
        const bool upperNote = e.rule->note == engine::deck::kBeyondAnyBridge ||
                               e.rule->note == engine::deck::kEngineLimit;
        if (!e.rule->note.empty() && (!upperNote || deck > e.rule->high))
            message += QStringLiteral("（%1）").arg(text(e.rule->note));
        return message;
    }
    if (!e.record.empty())
        for (const auto bound : engine::deck::PhysicalBoundsOf(e.record, e.list, e.value)) {
            if (bound == engine::deck::PhysicalBound::AboveZero && !(deck > 0))
                return QStringLiteral("%1%2应大于0，而不是%3").arg(what, name, shown);
            if (bound == engine::deck::PhysicalBound::NotNegative && !(deck >= 0))
                return QStringLiteral("%1%2不应小于0，而不是%3").arg(what, name, shown);
        }
    return std::nullopt;
}

}  // namespace

std::optional<QString> ChangePointOrder(double previous, double distance, const QString& what,
                                        const QString& before) {
    using engine::deck::PhysicalBound;
    const auto bounds =
        engine::deck::PhysicalBoundsOf(engine::deck::kEdgeSectionBlock, kStationList);
    const bool ascending =
        std::find(bounds.begin(), bounds.end(), PhysicalBound::Ascending) != bounds.end();
    if (!ascending || distance > previous)
        return std::nullopt;
    return QStringLiteral("%1%2应大于%3的%4，而不是%5")
        .arg(what, text(engine::deck::kStationAbscissaRule.name), before, RuleNumber(previous),
             RuleNumber(distance));
}

std::optional<QString> CheckEnteredRow(QSqlDatabase db, const QString& table,
                                       const ColumnValues& values) {
    const Lookup lookup(db, table, &values);
    for (const EnteredValue& e : engine::deck::kEnteredValues) {
        if (text(e.table) != table || !lookup.applies(e.when))
            continue;
        const QString column = text(e.column);
        const auto it = std::find_if(values.begin(), values.end(),
                                     [&](const auto& cv) { return cv.first == column; });
        if (it == values.end())
            continue;
        if (auto m = breach(e, it->second, {}))
            return m;
    }
    return std::nullopt;
}

std::vector<EnteredValueProblem> StoredValueProblems(QSqlDatabase db, const QString& table) {
    std::vector<EnteredValueProblem> problems;
    if (!TableExists(db, table))
        return problems;
    const Lookup lookup(db, table, nullptr);
    const TableDef* def = FindInputTable(table.toStdString());
    // The dialogs' own tables: the special vehicle has one row, the axle table one per axle.
    const bool items =
        def != nullptr ? def->kind == TableKind::Items : table != QStringLiteral("特载信息");
    const auto rows = SelectAll(
        db, QStringLiteral("Select * From %1 Order By rowid").arg(QuoteIdentifier(table)));
    for (size_t i = 0; i < rows.size() && (items || i == 0); ++i)
        for (const EnteredValue& e : engine::deck::kEnteredValues) {
            const QString column = text(e.column);
            if (text(e.table) != table || rows[i].indexOf(column) < 0 || !lookup.applies(e.when))
                continue;
            const QVariant v = rows[i].value(column);
            const QString what =
                items ? QStringLiteral("%1第%2行的").arg(table).arg(i + 1) : QString();
            if (auto m = breach(e, v, what)) {
                const double entered = isBlank(v) ? 0.0 : v.toString().trimmed().toDouble();
                problems.push_back(
                    {column, items ? static_cast<int>(i) + 1 : 0, entered, isBlank(v), *m});
            }
        }
    return problems;
}

}  // namespace vantry
