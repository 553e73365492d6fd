#pragma once
// The strength of the girder concrete by its grade, from the code's concrete table that the
// reinforced-concrete engine designs with too (engines/common/MaterialTables.h), read by the
// input deck's strength record and by the check diagrams' limits.

#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "main/project/SettingsRows.h"

namespace vantry {

// Strength of a concrete grade (MPa; grade is the number of the grade, 50 for C50).
struct ConcreteStrength {
    double fck = 0;    // characteristic compressive strength
    double grade = 0;  // 15 for C15 .. 80 for C80
    double fcd = 0;    // design compressive strength
    double ftk = 0;    // characteristic tensile strength
};

// The strength of "C15" .. "C80" (exact text); nothing for any other text.
std::optional<ConcreteStrength> ConcreteStrengthOfGrade(const QString& grade);

// Why the girder concrete of a material row cannot be computed with: a grade the table above
// lacks, named with its table and the grades there are; none for a grade of the table. The
// data check reports it and a computation is refused with it before anything is dropped.
// A reinforced-concrete girder also needs a grade the reinforced-concrete engine designs with
// (C20 to C70, engines/common/RcConcreteGrades.h).
std::optional<QString> UnknownGirderGrade(const MaterialRow& material, bool reinforcedConcrete);

// The strength of the girder concrete of a material row (预制梁混凝土强度等级). A grade outside
// the table gives all four values 0, which the engines refuse: the strength of an earlier
// grade or of another project never stands in for it.
ConcreteStrength GirderConcreteStrength(const MaterialRow& material);
// The same for the open project's row of 上构材料信息; a missing table or column throws
// DatabaseError.
ConcreteStrength GirderConcreteStrength(QSqlDatabase db);

}  // namespace vantry
