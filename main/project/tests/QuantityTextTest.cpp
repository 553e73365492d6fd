#include "main/project/QuantityText.h"

#include <gtest/gtest.h>

using namespace vantry;

TEST(QuantityText, TheDigitsTheQuantityHas) {
    struct Case {
        Quantity kind;
        double value;
        const char* text;
    };
    const Case cases[] = {
        // Strengths and limits from them, MPa, to 0.01 MPa.
        {Quantity::Strength, 0.5 * 32.4, "16.2"},   // 16.200000 before
        {Quantity::Strength, 1.15 * 2.65, "3.05"},  // 3.0475 rounds up
        {Quantity::Strength, 0.7 * 32.4, "22.68"},
        {Quantity::Strength, 0.7 * 2.40, "1.68"},
        {Quantity::Strength, 1860, "1860"},
        {Quantity::Strength, 0.001, "0"},
        // Halves round away from zero as the decimal they stand for, though the binary
        // value lies a little below: 0.7 × 2.65 = 1.8549999…, 0.2995 = 0.29949999….
        {Quantity::Strength, 0.7 * 2.65, "1.86"},
        {Quantity::Strength, -0.7 * 2.65, "-1.86"},
        {Quantity::Dimension, 0.2995, "0.3"},
        {Quantity::Dimension, 1.0005, "1.001"},
        {Quantity::Dimension, 0.29949, "0.299"},  // below the half: down
        {Quantity::Strength, 1e12 / 3, "333333333333.33"},
        {Quantity::Dimension, 1e-9, "0"},
        // Dimensions, m, to the millimetre.
        {Quantity::Dimension, 0.299995, "0.3"},
        {Quantity::Dimension, 0.18, "0.18"},
        {Quantity::Dimension, 1.2346, "1.235"},
        {Quantity::Dimension, 2, "2"},
        {Quantity::Dimension, -0.25, "-0.25"},
        {Quantity::Dimension, -0.0004, "0"},  // no "-0"
        {Quantity::Dimension, -1, "-1"},      // the section designer's "no such dimension"
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuantityText(c.value, c.kind), QString::fromUtf8(c.text)) << c.value;
}
