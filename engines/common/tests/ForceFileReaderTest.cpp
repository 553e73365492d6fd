// The DR reader on hand-written force files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engines/common/EngineError.h"
#include "engines/common/ForceFileReader.h"

namespace {

using engine::ParseF92;
using engine::ReadDrText;

TEST(ParseF92, FieldsAsTheFortranReadTakesThem) {
    struct Case {
        const char* field;
        std::optional<float> value;
    };
    const Case cases[] = {
        {"  1234.56", 1234.56f},     {"    -0.50", -0.5f},
        {"      125", 1.25f},  // no decimal point: the last two digits are decimals
        {"     -125", -1.25f},       {"   1 2.50", 12.5f},  // blanks inside are ignored
        {"  1.5E+02", 150.0f},       {"     .75 ", 0.75f},
        {"*********", std::nullopt}, {"         ", std::nullopt},
        {"   12.3.4", std::nullopt}, {"   abc   ", std::nullopt},
        {"    1.0E+", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto value = ParseF92(c.field);
        ASSERT_EQ(value.has_value(), c.value.has_value()) << "[" << c.field << "]";
        if (c.value) {
            EXPECT_FLOAT_EQ(*value, *c.value) << "[" << c.field << "]";
        }
    }
}

// Every power of ten a field can carry, read again and again in changing order, as a force
// file's fields come: each the value the C library reads from the same text.
TEST(ParseF92, EveryExponentReadsTheValueItWrites) {
    std::vector<int> exponents;
    for (int k = -50; k <= 45; ++k)
        exponents.push_back(k);
    for (int k = 45; k >= -50; k -= 3)
        exponents.push_back(k);
    for (const int k : exponents) {
        for (const char* digits : {"1.25", "-9.5", "125"}) {
            const std::string field = std::string(digits) + "E" + std::to_string(k);
            const double expected =
                std::strtod(field.c_str(), nullptr) *
                (std::string(digits).find('.') == std::string::npos ? 0.01 : 1.0);
            const auto value = ParseF92(field);
            if (std::abs(expected) > 3.0e38) {
                EXPECT_FALSE(value.has_value()) << field;
                continue;
            }
            ASSERT_TRUE(value.has_value()) << field;
            EXPECT_FLOAT_EQ(*value, static_cast<float>(expected)) << field;
        }
    }
}

// A line of four blanks and five F9.2 fields.
std::string Line(float a, float b, float c, float d, float e) {
    std::string line = "    ";
    for (float v : {a, b, c, d, e}) {
        char field[16];
        std::snprintf(field, sizeof field, "%9.2f", static_cast<double>(v));
        line += field;
    }
    return line + "\r\n";
}

// NB girders: line n (from 1) holds n, n + 0.25, −n, 0, n / 100 in its five fields.
std::string File(int nb) {
    std::string text;
    for (int n = 1; n <= 3 * 17 * nb; ++n) {
        const float f = static_cast<float>(n);
        text += Line(f, f + 0.25f, -f, 0.0f, f / 100.0f);
    }
    return text;
}

TEST(ReadDr, OneGirderFillsMomentShearAndShearMomentFromLines1To51) {
    const engine::GirderForces f = ReadDrText(File(1), 1, "DR");
    // Line 1: Moment row 1; line 17: Moment row 17; line 18: Shear row 1; line 51:
    // ShearMoment row 17. The five fields go to Support .. MidSpan in order.
    EXPECT_FLOAT_EQ(f.moment(1, 1, 1), 1.0f);
    EXPECT_FLOAT_EQ(f.moment(1, 1, 2), 1.25f);
    EXPECT_FLOAT_EQ(f.moment(1, 1, 3), -1.0f);
    EXPECT_FLOAT_EQ(f.moment(1, 1, 4), 0.0f);
    EXPECT_FLOAT_EQ(f.moment(1, 1, 5), 0.01f);
    EXPECT_FLOAT_EQ(f.moment(1, 17, 1), 17.0f);
    EXPECT_FLOAT_EQ(f.shear(1, 1, 1), 18.0f);
    EXPECT_FLOAT_EQ(f.shearMoment(1, 17, 3), -51.0f);
}

TEST(ReadDr, GirderByGirderWithinEachArray) {
    const engine::GirderForces f = ReadDrText(File(2) + "\r\n", 2, "DR");
    // Moment: girder 1 lines 1-17, girder 2 lines 18-34; Shear from line 35; ShearMoment
    // girder 2 row 5 on line 2·34 + 17 + 5 = 90.
    EXPECT_FLOAT_EQ(f.moment(2, 1, 1), 18.0f);
    EXPECT_FLOAT_EQ(f.shear(1, 1, 1), 35.0f);
    EXPECT_FLOAT_EQ(f.shearMoment(2, 5, 1), 90.0f);
}

std::string ErrorOf(const std::string& text, int nb) {
    try {
        ReadDrText(text, nb, "DR");
    } catch (const engine::EngineError& e) {
        return e.what();
    }
    return "";
}

TEST(ReadDr, BadFilesNameTheLine) {
    std::string stars = File(1);
    // Line 20, field 3 (Shear row 3, L/4): a value too wide for F9.2.
    const std::size_t at = stars.find(Line(20, 20.25f, -20, 0, 0.2f));
    ASSERT_NE(at, std::string::npos);
    stars.replace(at + 4 + 18, 9, "*********");
    std::string text = File(1);
    text.replace(text.find(Line(7, 7.25f, -7, 0, 0.07f)) + 10, 3, "abc");
    std::string shortLine = File(1);
    shortLine.replace(shortLine.find(Line(3, 3.25f, -3, 0, 0.03f)), 51, "    1.00\r\n");
    // Line 9, field 2: an exponent makes the nine characters hold 1e15.
    std::string huge = File(1);
    huge.replace(huge.find(Line(9, 9.25f, -9, 0, 0.09f)) + 4 + 9, 9, "     1e15");
    // A negative field holds no more than -99999.99: -150000 was not written by Forsel.
    std::string deep = File(1);
    deep.replace(deep.find(Line(9, 9.25f, -9, 0, 0.09f)) + 4 + 9, 9, "-1.50e+05");
    std::string zeros;
    for (int n = 0; n < 51; ++n)
        zeros += Line(0, 0, 0, 0, 0);
    struct Case {
        std::string text;
        int nb;
        std::string expected;
    };
    const Case cases[] = {
        {huge, 1, "DR 第9行: 弯矩第2个数\"     1e15\"超出F9.2的宽度"},
        {deep, 1, "DR 第9行: 弯矩第2个数\"-1.50e+05\"超出F9.2的宽度"},
        {zeros, 1, "DR 中的内力全为0"},
        {stars, 1, "第20行"},
        {stars, 1, "超出F9.2"},
        {text, 1, "第7行"},
        {shortLine, 1, "第3行"},
        // Written for one girder, read for two: the file ends early.
        {File(1), 2, "只有51行,应有102行"},
        // Written for two girders, read for one: the shears would be read from girder 2's
        // moments.
        {File(2), 1, "第52行"},
        {"", 1, "只有0行"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.text, c.nb);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.expected << " in: " << error;
        EXPECT_NE(error.find("DR"), std::string::npos) << error;
    }
}

TEST(ReadDr, AMissingFileIsAnError) {
    EXPECT_THROW(engine::ReadDr("/nonexistent/DR", 1), engine::EngineError);
}

}  // namespace
