#include "Materials.h"

#include <QSqlRecord>

#include "DialogConventions.h"
#include "engines/common/MaterialTables.h"
#include "main/project/ProjectDb.h"
#include "main/project/SettingsRows.h"

namespace vantry {

namespace {

const QString kGrade = QStringLiteral("预制梁混凝土强度等级");
const std::array<const char*, kMaterialFieldCount> kColumns = {
    "预制梁容重", "现浇部分容重", "桥面铺装容重", "预制梁弹性模量", "现浇部分弹性模量"};
// The dialog's captions of the entries, with their units; a modulus is entered by the grade
// picker that stands over its hidden entry, and named by the picker's caption.
const std::array<const char*, kMaterialFieldCount> kCaptions = {
    "预制梁容重(kN/m^3)", "现浇部分容重(kN/m^3)", "桥面铺装容重(kN/m^3)", "预制梁混凝土强度等级",
    "现浇混凝土强度等级"};

using engine::rules::kConcreteGrades;

QStringList grades(size_t count) {
    QStringList items;
    for (size_t i = 0; i < count; ++i) {
        const std::string_view grade = kConcreteGrades[i].grade;
        items << QString::fromLatin1(grade.data(), static_cast<qsizetype>(grade.size()));
    }
    return items;
}

// The modulus as the dialog shows and compares it: the whole number of MPa ("30000").
QString modulusText(const engine::rules::ConcreteGradeRow& row) {
    return QString::number(row.ec);
}

}  // namespace

QString MaterialFieldCaption(MaterialField field) {
    return QString::fromUtf8(kCaptions[static_cast<size_t>(field)]);
}

QStringList PrecastGradeItems() {
    return grades(kConcreteGrades.size());
}

QStringList CastGradeItems() {
    return grades(kConcreteGrades.size() - 1);  // no C80 for the cast-in-place part
}

QString GradeToModulus(const QString& grade) {
    if (const auto* row = engine::rules::FindConcreteGrade(grade.toStdString()))
        return modulusText(*row);
    return {};
}

int ModulusToGrade(const QString& modulus) {
    for (size_t i = 0; i < kConcreteGrades.size(); ++i)
        if (modulus == modulusText(kConcreteGrades[i]))
            return static_cast<int>(i);
    return -1;
}

MaterialEntries LoadMaterials(QSqlDatabase db) {
    const MaterialRow m = ReadMaterialRow(db);
    // In the order of kColumns.
    const std::array<const QVariant*, kMaterialFieldCount> stored = {
        &m.precastWeight, &m.castWeight, &m.surfacingWeight, &m.precastModulus, &m.castModulus};
    MaterialEntries e;
    for (size_t i = 0; i < stored.size(); ++i)
        e.texts[i] = stored[i]->isNull() ? QString() : FloatToText(stored[i]->toDouble());
    e.storedGrade = m.concreteGrade;
    return e;
}

void SaveMaterials(QSqlDatabase db, const MaterialTexts& texts, const QString& grade,
                   const QString& storedGrade) {
    ColumnValues values;
    for (int i = 0; i < kMaterialFieldCount; ++i)
        values.push_back({QString::fromUtf8(kColumns[i]),
                          TextToFloat(texts[i], MaterialFieldCaption(MaterialField(i)))});
    values.push_back({QStringLiteral("抗弯弹性模量折减系数"), 1});
    // A modulus between the grades picks no grade: the stored grade stays.
    values.push_back({kGrade, grade.isEmpty() ? storedGrade : grade});
    DeleteFirstAndWriteNextSettingsRow(db, MaterialTable(), values);
}

}  // namespace vantry
