#pragma once
// The materials row (上构材料信息) as the materials dialog edits it: unit weights, the two
// concretes' elastic moduli picked as concrete grades, and the precast grade.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>

namespace vantry {

// The grades and their elastic moduli Ec are the code's concrete table
// (engines/common/MaterialTables.h); a grade's index there is its item index in the pickers.
// Items of the precast picker (C15..C80) and of the cast-in-place picker (C15..C75).
QStringList PrecastGradeItems();
QStringList CastGradeItems();

// The modulus text of a grade; an empty text for any other text (an empty picker).
QString GradeToModulus(const QString& grade);
// The row of a modulus text that equals a modulus of the table exactly; -1 for none.
int ModulusToGrade(const QString& modulus);

enum class MaterialField {
    PrestressGravity,  // Edt_PrestressGravity 预制梁容重 kN/m³
    CastGravity,       // Edt_CastGravity      现浇部分容重 kN/m³
    DeckGravity,       // Edt_DeckGravity      桥面铺装容重 kN/m³
    PrestressE,        // Edt_PrestressE       预制梁弹性模量 MPa
    CastE,             // Edt_CastE            现浇部分弹性模量 MPa
};
inline constexpr int kMaterialFieldCount = 5;
using MaterialTexts = std::array<QString, kMaterialFieldCount>;
// The entry's caption in the dialog, with its unit ("预制梁容重(kN/m^3)"), a modulus's that of
// the grade picker it is entered by: the dialog takes its captions from here, and a text that
// is no number is refused by the same words.
QString MaterialFieldCaption(MaterialField field);

struct MaterialEntries {
    MaterialTexts texts;  // empty for no value or no row
    QString storedGrade;  // 预制梁混凝土强度等级 as stored
};
// Throws DatabaseError.
MaterialEntries LoadMaterials(QSqlDatabase db);

// Converts the five texts in order, then deletes the table's first row and writes into the
// row that followed it (a new row when none is left): the five numbers, 抗弯弹性模量折减系数 = 1
// and the precast grade; an empty grade (nothing picked) keeps storedGrade. Further rows stay.
// Throws ConversionError naming the first failing text, with nothing written.
void SaveMaterials(QSqlDatabase db, const MaterialTexts& texts, const QString& grade,
                   const QString& storedGrade);

}  // namespace vantry
