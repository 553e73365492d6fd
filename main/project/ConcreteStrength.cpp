/*
 * Finds a grade's text in the engine's concrete table and turns the row into a ConcreteStrength,
 * with the integer grade number widened to double. UnknownGirderGrade runs that lookup first. For
 * reinforced concrete it then checks the narrower reinforced-concrete table, and its message names
 * the first and last grades of the table that refused the grade. GirderConcreteStrength falls back
 * to all zeros.
 */
#include "ConcreteStrength.h"

#include <string>
#include <string_view>

#include "engines/common/MaterialTables.h"
#include "engines/common/RcConcreteGrades.h"

namespace vantry {
namespace {

namespace rules = engine::rules;

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

std::optional<ConcreteStrength> ConcreteStrengthOfGrade(const QString& grade) {
    const rules::ConcreteGradeRow* row = rules::FindConcreteGrade(grade.toStdString());
    if (!row)
        return std::nullopt;
    return ConcreteStrength{row->fck, static_cast<double>(row->number), row->fcd, row->ftk};
}

std::optional<QString> UnknownGirderGrade(const MaterialRow& material, bool reinforcedConcrete) {
    // A grade missing from the general table gets the general message even for a
    // reinforced-concrete girder, because the reinforced-concrete table is consulted only after
    // this passes.
    if (ConcreteStrengthOfGrade(material.concreteGrade)) {
        if (!reinforcedConcrete)
            return std::nullopt;
        const auto& rc = rules::kRcConcreteGrades;
        if (rules::FindRcConcreteGrade(material.concreteGrade.toStdString()))
            return std::nullopt;
        return QStringLiteral(
                   "上构材料信息中的预制梁混凝土强度等级“%1”不在%2至%3之间，普通钢筋混凝土梁"
                   "无法设计，请在材料信息中选择%2至%3之一")
            .arg(material.concreteGrade, text(rc.front().grade), text(rc.back().grade));
    }
    return QStringLiteral(
               "上构材料信息中的预制梁混凝土强度等级“%1”不是%2至%3之一，"
               "请在材料信息中选择混凝土强度等级")
        .arg(material.concreteGrade, text(rules::kConcreteGrades.front().grade),
             text(rules::kConcreteGrades.back().grade));
}

ConcreteStrength GirderConcreteStrength(const MaterialRow& material) {
    // A failed lookup yields the default-constructed struct, so fck, grade, fcd and ftk are all 0.
    return ConcreteStrengthOfGrade(material.concreteGrade).value_or(ConcreteStrength{});
}

ConcreteStrength GirderConcreteStrength(QSqlDatabase db) {
    return GirderConcreteStrength(ReadMaterialRow(db));
}

}  // namespace vantry
