#include "main/views/ResultColumnTitles.h"

#include <gtest/gtest.h>

using vantry::views::ForceUnit;
using vantry::views::ResultColumnTitle;

TEST(ResultColumnTitles, StoredNameWithItsUnit) {
    const std::pair<const char*, const char*> cases[] = {
        {"箍筋间距", "箍筋间距 (cm)"},  // both engines, cm
        {"最大应力", "最大应力 (MPa)"},
        {"砼主压应力", "砼主压应力 (MPa)"},
        {"结构抗力", "结构抗力 (kN·m)"},
        {"箍筋面积", "箍筋面积 (cm²)"},
        {"预应力钢束重", "预应力钢束重 (t)"},
        // Keys and columns whose unit follows another column keep their names.
        {"梁号", "梁号"},
        {"截面", "截面"},
        {"毛截面", "毛截面"},
        {"现浇砼", "现浇砼"},  // a force in the force tables, a volume in 材料数量表
        {"特载", "特载"},
    };
    for (auto [column, title] : cases)
        EXPECT_EQ(ResultColumnTitle(QString::fromUtf8(column)), QString::fromUtf8(title));
}

TEST(ResultColumnTitles, ForceKindsCarryTheirUnits) {
    EXPECT_EQ(ForceUnit(QStringLiteral("弯矩")), QStringLiteral("kN·m"));
    EXPECT_EQ(ForceUnit(QStringLiteral("剪力相应弯矩")), QStringLiteral("kN·m"));
    EXPECT_EQ(ForceUnit(QStringLiteral("剪力")), QStringLiteral("kN"));
    EXPECT_TRUE(ForceUnit(QStringLiteral("轴力")).isEmpty());
}
