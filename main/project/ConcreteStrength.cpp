#include "ConcreteStrength.h"

#include <algorithm>
#include <iterator>

namespace vantry {
namespace {

struct GradeRow {
    const char* grade;
    ConcreteStrength strength;  // fck, grade number, fcd, ftk
};
constexpr GradeRow kGrades[] = {
    {"C15", {10.0, 15, 6.9, 1.27}},  {"C20", {13.4, 20, 9.2, 1.54}},
    {"C25", {16.7, 25, 11.5, 1.78}}, {"C30", {20.1, 30, 13.8, 2.01}},
    {"C35", {23.4, 35, 16.1, 2.20}}, {"C40", {26.8, 40, 18.4, 2.40}},
    {"C45", {29.6, 45, 20.5, 2.51}}, {"C50", {32.4, 50, 22.4, 2.65}},
    {"C55", {35.5, 55, 24.4, 2.74}}, {"C60", {38.5, 60, 26.5, 2.85}},
    {"C65", {41.5, 65, 28.5, 2.93}}, {"C70", {44.5, 70, 30.5, 3.00}},
    {"C75", {47.4, 75, 32.4, 3.05}}, {"C80", {50.2, 80, 34.6, 3.10}},
};

}  // namespace

std::optional<ConcreteStrength> ConcreteStrengthOfGrade(const QString& grade) {
    for (const auto& row : kGrades)
        if (grade == QString::fromUtf8(row.grade))
            return row.strength;
    return std::nullopt;
}

std::optional<QString> UnknownGirderGrade(const MaterialRow& material, bool reinforced) {
    // C20 .. C70 for a reinforced-concrete design, the whole table otherwise.
    const GradeRow* first = std::begin(kGrades) + (reinforced ? 1 : 0);
    const GradeRow* last = std::end(kGrades) - (reinforced ? 2 : 0);
    if (std::any_of(first, last, [&](const GradeRow& row) {
            return material.concreteGrade == QString::fromUtf8(row.grade);
        }))
        return std::nullopt;
    return QStringLiteral(
               "上构材料信息中的预制梁混凝土强度等级“%1”不是%2至%3之一，%4"
               "请在材料信息中选择混凝土强度等级")
        .arg(material.concreteGrade, QString::fromUtf8(first->grade),
             QString::fromUtf8(std::prev(last)->grade),
             reinforced ? QStringLiteral("普通钢筋混凝土梁无法设计，") : QString());
}

ConcreteStrength GirderConcreteStrength(const MaterialRow& material) {
    return ConcreteStrengthOfGrade(material.concreteGrade).value_or(ConcreteStrength{});
}

ConcreteStrength GirderConcreteStrength(QSqlDatabase db) {
    return GirderConcreteStrength(ReadMaterialRow(db));
}

}  // namespace vantry
